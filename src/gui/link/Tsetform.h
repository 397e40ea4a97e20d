#pragma once

#include "PortSettings.h"

#include <QDialog>
#include <functional>

class Panel;
class PortDiscovery;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RadioGroup;
class SharedTexts;
class SignLink;
class Tformerror;
class TfrmImageViewer;

// The port settings window (objectName "setform"): the port, the hardware
// options of one sign and their sending. Its rules live in PortSettings.
class Tsetform : public QDialog
{
    Q_OBJECT
public:
    Tsetform(const Home& home, SignLink& link, PortDiscovery& discovery, Tformerror* status, TfrmImageViewer* viewer,
             const SharedTexts& texts, QWidget* parent = nullptr);

    PortSettings& settings() { return m_settings; }

    // Discovery took a port: the port group shows it, and the list of ports its name.
    void followPort(int portNumber, const QString& portName = QString());

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    PortSettings::Values chosenValues() const;
    PortChoice chosenPort() const;
    // False when the configuration refused the values; the user has been told.
    bool stored(const PortSettings::Stored& result);
    // The end of every sending handler: nothing without a sign, else the
    // status window around the exchange.
    // Whether every frame was acknowledged: only then are the values stored.
    bool send(const QString& serial, const std::function<bool()>& exchange);
    bool sendCommands(const QString& serial, const QList<PortSettings::Command>& commands);
    void showBBOptions(int outline);
    void showRotation(bool shown);
    // The ports present, the one in use chosen.
    void listPorts();
    // The hint of a USB adapter slow to pass answers on, for the port in use.
    void showLatencyHint();
    void openRotationPicture();

    void Button1Click();
    void Button2Click();
    void rzbtbtn1Click();
    void btn1Click();
    void edtCodeChange(const QString& text);
    void Button3Click();
    void Button4Click();

    PortSettings m_settings;
    SignLink& m_link;
    PortDiscovery& m_discovery;
    Tformerror* m_status;
    TfrmImageViewer* m_viewer;
    const SharedTexts& m_texts;

    RadioGroup* m_rdcom = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QLineEdit* m_edtDevice = nullptr;
    QComboBox* m_cbbPorts = nullptr;
    QLabel* m_lblLatency = nullptr;
    RadioGroup* m_rg1 = nullptr;
    QGroupBox* m_gbBB = nullptr;
    QCheckBox* m_chkSynchronise = nullptr;
    QCheckBox* m_chkRandom = nullptr;
    QComboBox* m_cbb1 = nullptr;
    QSpinBox* m_spinEdit1 = nullptr;
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
    QPushButton* m_rzbtbtn1 = nullptr;
    RadioGroup* m_rgStyle = nullptr;
    QPushButton* m_btn1 = nullptr;
    Panel* m_panel1 = nullptr;
    QLineEdit* m_edtCode = nullptr;
    RadioGroup* m_rgCustomAngle = nullptr;
    QList<QLabel*> m_images;
    QPushButton* m_button3 = nullptr;
    QGroupBox* m_grpDST = nullptr;
    QCheckBox* m_chkDST = nullptr;
    QPushButton* m_button4 = nullptr;
};
