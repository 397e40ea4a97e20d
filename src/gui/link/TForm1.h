#pragma once

#include <QDialog>

class PortDiscovery;
class SignLink;

// The holder of the port discovery (objectName "Form1"); never shown. Its
// button runs the discovery for the sign DeviceSN.
class TForm1 : public QDialog
{
    Q_OBJECT
public:
    TForm1(PortDiscovery& discovery, SignLink& link, QWidget* parent = nullptr);

    void SetDeviceSN(const QString& serial);
    QString DeviceSN() const;
    // What Button2 does.
    bool DiscoverPort();

private:
    PortDiscovery& m_discovery;
    SignLink& m_link;
    QString m_deviceSN;
};
