/*
 * Keeps the serial of one sign and, when its only button is clicked or DiscoverPort is called,
 * passes that serial and the sign link to the port discovery, returning what the discovery
 * reports.
 */
#include "TForm1.h"

#include "PortDiscovery.h"

#include <QPushButton>
#include <QVBoxLayout>

TForm1::TForm1(PortDiscovery& discovery, SignLink& link, QWidget* parent)
    : QDialog(parent)
    , m_discovery(discovery)
    , m_link(link)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Port"));
    auto* button = new QPushButton(QStringLiteral("查询"), this);
    button->setObjectName(QStringLiteral("Button2"));
    connect(button, &QPushButton::clicked, this, &TForm1::DiscoverPort);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(button);
}

void TForm1::SetDeviceSN(const QString& serial)
{
    m_deviceSN = serial;
}

QString TForm1::DeviceSN() const
{
    return m_deviceSN;
}

bool TForm1::DiscoverPort()
{
    // An empty serial is passed on as it is; what it then means is up to the discovery.
    return m_discovery.discover(m_deviceSN, m_link);
}
