#include "SignPortFactory.h"

#include "QtSignPort.h"
#include "RoutedSignPort.h"

SignPortFactory::SignPortFactory(std::shared_ptr<InProcessSign> sign, const QString& signPath)
    : m_sign(std::move(sign))
    , m_signPath(signPath)
{
}

std::unique_ptr<SignPort> SignPortFactory::make() const
{
    if (!m_sign)
        return std::make_unique<QtSignPort>();
    return std::make_unique<RoutedSignPort>(m_sign, m_signPath);
}
