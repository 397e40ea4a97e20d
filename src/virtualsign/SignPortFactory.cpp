/*
 * Makes ports: a plain QtSignPort when no in-process signs are set, otherwise a RoutedSignPort
 * sharing the same InProcessSigns, which the single-sign constructor builds from one sign and its
 * path.
 */
#include "SignPortFactory.h"

#include "InProcessSigns.h"
#include "QtSignPort.h"
#include "RoutedSignPort.h"

SignPortFactory::SignPortFactory(std::shared_ptr<const InProcessSigns> signs)
    : m_signs(std::move(signs))
{
}

SignPortFactory::SignPortFactory(std::shared_ptr<InProcessSign> sign, const QString& signPath)
{
    auto signs = std::make_shared<InProcessSigns>();
    signs->add(signPath, std::move(sign));
    m_signs = std::move(signs);
}

std::unique_ptr<SignPort> SignPortFactory::make() const
{
    if (!m_signs)
        return std::make_unique<QtSignPort>();
    return std::make_unique<RoutedSignPort>(m_signs);
}
