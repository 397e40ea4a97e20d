/*
 * Builds a single horizontal line of plain labels and LinkLabel links and re-emits each link's
 * click as a request signal; "try the demonstration sign" and "start it again" both send
 * demoRequested. showNotice alone decides what is visible, and the constructor ends with Hidden,
 * so the bar stays hidden until the first notice arrives.
 */
#include "FirstStartBar.h"

#include "widgets/LinkLabel.h"

#include <QHBoxLayout>
#include <QLabel>

FirstStartBar::FirstStartBar(QWidget* parent)
    : QWidget(parent)
    , m_noSign(new QLabel(QStringLiteral("No sign is registered."), this))
    , m_addSign(new LinkLabel(QStringLiteral("lblAddSign"), QStringLiteral("add a sign"), this))
    , m_tryDemo(new LinkLabel(QStringLiteral("lblTryDemo"), QStringLiteral("try the demonstration sign"), this))
    , m_demoStopped(new QLabel(QStringLiteral("The demonstration sign is not running."), this))
    , m_restartDemo(new LinkLabel(QStringLiteral("lblRestartDemo"), QStringLiteral("start it again"), this))
    , m_removeDemo(new LinkLabel(QStringLiteral("lblRemoveDemo"), QStringLiteral("remove it"), this))
{
    setObjectName(QStringLiteral("FirstStartBar"));
    m_noSign->setObjectName(QStringLiteral("lblNoSign"));
    m_demoStopped->setObjectName(QStringLiteral("lblDemoStopped"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Links are cast to QLabel only so that one initializer list holds all six parts in display
    // order.
    for (QLabel* part : {m_noSign, static_cast<QLabel*>(m_addSign), static_cast<QLabel*>(m_tryDemo), m_demoStopped,
                         static_cast<QLabel*>(m_restartDemo), static_cast<QLabel*>(m_removeDemo)})
        layout->addWidget(part);
    layout->addStretch(1);

    connect(m_addSign, &LinkLabel::clicked, this, &FirstStartBar::addSignRequested);
    connect(m_tryDemo, &LinkLabel::clicked, this, &FirstStartBar::demoRequested);
    connect(m_restartDemo, &LinkLabel::clicked, this, &FirstStartBar::demoRequested);
    connect(m_removeDemo, &LinkLabel::clicked, this, &FirstStartBar::demoRemovalRequested);
    showNotice(DemoSign::Notice::Hidden);
}

// NoSign shows the first three parts and DemoStopped the last three. Every other notice hides the
// whole bar.
void FirstStartBar::showNotice(DemoSign::Notice notice)
{
    const bool noSign = notice == DemoSign::Notice::NoSign;
    const bool demoStopped = notice == DemoSign::Notice::DemoStopped;
    m_noSign->setVisible(noSign);
    m_addSign->setVisible(noSign);
    m_tryDemo->setVisible(noSign);
    m_demoStopped->setVisible(demoStopped);
    m_restartDemo->setVisible(demoStopped);
    m_removeDemo->setVisible(demoStopped);
    setVisible(noSign || demoStopped);
}
