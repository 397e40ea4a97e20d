/*
 * Lays out the port settings dialog and wires its buttons to PortSettings, the sign link and port
 * discovery. Each time the window opens, showEvent reloads the controls from the stored values and
 * the link's port choice, and hides the style, access-code and rotation parts again. Sending
 * handlers read the controls through chosenPort and chosenValues. They run the sign commands
 * through send, which wraps the exchange in the status window, and store the values only when the
 * exchange reports success. stored() shows a warning when storing fails. The detail button or a
 * matching access code reveals the style and rotation rows.
 */
#include "Tsetform.h"

#include "CommandSequence.h"
#include "DeviceMap.h"
#include "FtdiLatency.h"
#include "PortDiscovery.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "SummerTimeStep.h"
#include "Tformerror.h"
#include "TfrmImageViewer.h"
#include "Translation.h"
#include "widgets/MessageBox.h"
#include "widgets/Panel.h"
#include "widgets/RadioGroup.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>

namespace {

// Each helper creates the widget under the given parent and sets its objectName, so the widget can
// be found by name.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// A green cross with a white mark on its top arm, turned as the sign would show it.
QPixmap crossPicture(int degrees)
{
    // A 40×40 transparent pixmap. Both arms are centred on the origin: the vertical arm is 12 wide
    // and 36 tall, the horizontal arm 36 wide and 12 tall.
    constexpr int kSize = 40;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre before rotating, so the cross turns in place. At 90 degrees
    // the mark at y -16..-9 on the top arm ends up on the right arm.
    painter.translate(kSize / 2.0, kSize / 2.0);
    painter.rotate(degrees);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0xA0, 0x3C));
    painter.drawRect(QRectF(-6, -18, 12, 36));
    painter.drawRect(QRectF(-18, -6, 36, 12));
    painter.setBrush(Qt::white);
    const QPointF mark[] = {{0, -16}, {-4, -9}, {4, -9}};
    painter.drawPolygon(mark, 3);
    return pixmap;
}

} // namespace

Tsetform::Tsetform(const Home& home, SignLink& link, PortDiscovery& discovery, Tformerror* status,
                   TfrmImageViewer* viewer, const SharedTexts& texts, QWidget* parent)
    : QDialog(parent)
    , m_settings(home)
    , m_link(link)
    , m_discovery(discovery)
    , m_status(status)
    , m_viewer(viewer)
    , m_texts(texts)
{
    setObjectName(QStringLiteral("setform"));
    setWindowTitle(QStringLiteral("Port"));
    // Single border, close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();
    // The angle choice is set from the stored values only here. showEvent does not reset it, so a
    // choice made earlier stays when the window reopens.
    m_rgCustomAngle->setItemIndex(m_settings.values().customAngle);
}

void Tsetform::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    // With a fixed size constraint the dialog follows its contents, so hiding the style, code or
    // rotation rows shrinks the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The port: a numbered one, the manual switch, or a device without a number.
    auto* portRow = new QHBoxLayout;
    m_rdcom = new RadioGroup(QStringLiteral("rdcom"),
                             {QStringLiteral("Com1"), QStringLiteral("Com2"), QStringLiteral("Com3"),
                              QStringLiteral("Com4"), QStringLiteral("Com5"), QStringLiteral("Com6")},
                             this);
    m_rdcom->setTitle(QStringLiteral("Port"));
    portRow->addWidget(m_rdcom);
    auto* portColumn = new QVBoxLayout;
    auto* manualRow = new QHBoxLayout;
    manualRow->addWidget(label(QStringLiteral("lbl1"), QStringLiteral("REGLAGE MANUEL:"), this));
    m_checkBox1 = checkBox(QStringLiteral("CheckBox1"), QString(), this);
    manualRow->addWidget(m_checkBox1);
    manualRow->addStretch(1);
    portColumn->addLayout(manualRow);
    QLabel* deviceLabel = label(QStringLiteral("lblDevice"), QStringLiteral("CHEMIN DU PORT:"), this);
    m_edtDevice = new QLineEdit(this);
    m_edtDevice->setObjectName(QStringLiteral("edtDevice"));
    m_edtDevice->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    deviceLabel->setBuddy(m_edtDevice);
    portColumn->addWidget(deviceLabel);
    portColumn->addWidget(m_edtDevice);
    QLabel* portsLabel = label(QStringLiteral("lblPorts"), QStringLiteral("PORTS PRÉSENTS:"), this);
    m_cbbPorts = new QComboBox(this);
    m_cbbPorts->setObjectName(QStringLiteral("cbbPorts"));
    m_cbbPorts->setProperty("crossLiteral", true); // port names
    portsLabel->setBuddy(m_cbbPorts);
    portColumn->addWidget(portsLabel);
    portColumn->addWidget(m_cbbPorts);
    portColumn->addStretch(1);
    portRow->addLayout(portColumn, 1);
    layout->addLayout(portRow);
    m_lblLatency = label(QStringLiteral("lblLatency"), QString(), this);
    m_lblLatency->setWordWrap(true);
    m_lblLatency->setMaximumWidth(360);
    // The hint stays hidden until showLatencyHint finds a latency timer for the port in use.
    m_lblLatency->hide();
    layout->addWidget(m_lblLatency);

    auto* outlineRow = new QHBoxLayout;
    m_rg1 = new RadioGroup(QStringLiteral("rg1"), {QStringLiteral("BB1"), QStringLiteral("BB2")}, this, Qt::Horizontal);
    m_rg1->setTitle(QStringLiteral("Example"));
    outlineRow->addWidget(m_rg1);
    m_gbBB = new QGroupBox(QStringLiteral("BB"), this);
    m_gbBB->setObjectName(QStringLiteral("gbBB"));
    auto* bb = new QVBoxLayout(m_gbBB);
    m_chkSynchronise = checkBox(QStringLiteral("chkSYNCHRONISE"), QStringLiteral("SYNCHRONISE"), m_gbBB);
    m_chkRandom = checkBox(QStringLiteral("chkRANDOM"), QStringLiteral("RANDOM"), m_gbBB);
    bb->addWidget(m_chkSynchronise);
    bb->addWidget(m_chkRandom);
    outlineRow->addWidget(m_gbBB);
    layout->addLayout(outlineRow);

    m_cbb1 = new QComboBox(this);
    m_cbb1->setObjectName(QStringLiteral("cbb1"));
    m_cbb1->setProperty("crossLiteral", true); // serial numbers
    m_cbb1->setMinimumWidth(160);
    layout->addWidget(m_cbb1);

    auto* sendRow = new QHBoxLayout;
    m_spinEdit1 = new QSpinBox(this);
    m_spinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The temperature range comes from the sign command limits, so the spin box cannot produce a
    // value outside them.
    m_spinEdit1->setRange(SignCommands::kTemperatureMin, SignCommands::kTemperatureMax);
    m_spinEdit1->setValue(0);
    m_button2 = button(QStringLiteral("Button2"), QStringLiteral("℃"), this);
    m_button1 = button(QStringLiteral("Button1"), QStringLiteral("OK"), this);
    m_rzbtbtn1 = button(QStringLiteral("rzbtbtn1"), QString(), this);
    m_rzbtbtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_rzbtbtn1->setFixedSize(24, 24);
    m_rzbtbtn1->setFlat(true);
    sendRow->addWidget(m_spinEdit1);
    sendRow->addWidget(m_button2);
    sendRow->addStretch(1);
    sendRow->addWidget(m_button1);
    sendRow->addWidget(m_rzbtbtn1);
    layout->addLayout(sendRow);

    auto* styleRow = new QHBoxLayout;
    m_rgStyle = new RadioGroup(QStringLiteral("rgStyle"), {QStringLiteral("DM13"), QStringLiteral("595")}, this,
                               Qt::Horizontal);
    m_btn1 = button(QStringLiteral("btn1"), QStringLiteral("OK"), this);
    styleRow->addWidget(m_rgStyle, 1);
    styleRow->addWidget(m_btn1);
    layout->addLayout(styleRow);

    m_panel1 = new Panel(QStringLiteral("Panel1"), this);
    m_edtCode = new QLineEdit(m_panel1);
    m_edtCode->setObjectName(QStringLiteral("edtCode"));
    // The access code is masked. Each keystroke is checked in edtCodeChange.
    m_edtCode->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(m_panel1))->addWidget(m_edtCode);
    layout->addWidget(m_panel1);

    auto* rotationRow = new QHBoxLayout;
    m_rgCustomAngle =
        new RadioGroup(QStringLiteral("rgCustomAngle"), {QString(), QString(), QString()}, this, Qt::Horizontal);
    // The pictures go between the radio buttons of the group's box layout. Starting from three
    // buttons at positions 0, 1 and 2, inserting at 1, then 3, then 5 places each picture right
    // after its own button.
    auto* choices = qobject_cast<QBoxLayout*>(m_rgCustomAngle->layout());
    // These angles pair, by index, with the choice passed to rotationPicture and to
    // rotationCommands.
    const int degrees[] = {0, 90, 270};
    for (int i = 0; i < 3; ++i) {
        QLabel* image = label(QStringLiteral("Image%1").arg(i + 1), QString(), m_rgCustomAngle);
        image->setProperty("crossLiteral", true);
        image->setPixmap(crossPicture(degrees[i]));
        choices->insertWidget(2 * i + 1, image);
        m_images << image;
        // A click opens the help picture of the choice; choosing by program does not.
        connect(m_rgCustomAngle->button(i), &QRadioButton::clicked, this, [this] {
            if (isVisible())
                openRotationPicture();
        });
    }
    m_button3 = button(QStringLiteral("Button3"), QStringLiteral("OK"), this);
    rotationRow->addWidget(m_rgCustomAngle, 1);
    rotationRow->addWidget(m_button3);
    layout->addLayout(rotationRow);

    auto* dstRow = new QHBoxLayout;
    m_grpDST = new QGroupBox(this);
    m_grpDST->setObjectName(QStringLiteral("grpDST"));
    m_chkDST = checkBox(QStringLiteral("chkDST"), QStringLiteral("HEURE ETE HIVER"), m_grpDST);
    // DST is checked once, when the window is built. showEvent does not reset it, so it keeps the
    // user's last setting between openings.
    m_chkDST->setChecked(true);
    (new QVBoxLayout(m_grpDST))->addWidget(m_chkDST);
    m_button4 = button(QStringLiteral("Button4"), QStringLiteral("OK"), this);
    dstRow->addWidget(m_grpDST, 1);
    dstRow->addWidget(m_button4);
    layout->addLayout(dstRow);

    // These start hidden here, and showEvent hides them again on every opening.
    m_rgStyle->hide();
    m_btn1->hide();
    m_panel1->hide();
    showRotation(false);

    // The manual switch is written straight into the link's port choice. It is not stored until a
    // sending button stores the port.
    connect(m_checkBox1, &QCheckBox::toggled, this, [this](bool manual) {
        PortChoice choice = m_link.portChoice();
        choice.manual = manual;
        m_link.setPortChoice(choice);
    });
    // A port chosen from the list is used as typed.
    connect(m_cbbPorts, &QComboBox::activated, this,
            [this](int index) { m_edtDevice->setText(m_cbbPorts->itemText(index)); });
    // Both the typed path and the numbered port feed chosenPort, so either change refreshes the
    // latency hint.
    connect(m_edtDevice, &QLineEdit::textChanged, this, &Tsetform::showLatencyHint);
    connect(m_rdcom, &RadioGroup::itemIndexChanged, this, &Tsetform::showLatencyHint);
    // The BB options follow the outline choice as soon as it changes.
    connect(m_rg1, &RadioGroup::itemIndexChanged, this, &Tsetform::showBBOptions);
    connect(m_button1, &QPushButton::clicked, this, &Tsetform::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &Tsetform::Button2Click);
    connect(m_rzbtbtn1, &QPushButton::clicked, this, &Tsetform::rzbtbtn1Click);
    connect(m_btn1, &QPushButton::clicked, this, &Tsetform::btn1Click);
    connect(m_edtCode, &QLineEdit::textChanged, this, &Tsetform::edtCodeChange);
    connect(m_button3, &QPushButton::clicked, this, &Tsetform::Button3Click);
    connect(m_button4, &QPushButton::clicked, this, &Tsetform::Button4Click);
}

void Tsetform::showEvent(QShowEvent* event)
{
    const PortSettings::Values& values = m_settings.values();
    const PortChoice& port = m_link.portChoice();
    m_rgStyle->hide();
    m_btn1->hide();
    m_panel1->hide();
    showRotation(false);

    // portItem turns the stored port number into the radio index.
    m_rdcom->setItemIndex(PortSettings::portItem(port.portNumber));
    m_checkBox1->setChecked(port.manual);
    m_edtDevice->setText(port.devicePath);
    // The port list is rebuilt on each opening, so devices plugged in since the last opening
    // appear.
    listPorts();
    showLatencyHint();
    m_rg1->setItemIndex(values.outline);
    m_rgStyle->setItemIndex(values.hardStyle);
    // This reads the group's index back rather than the stored outline, so the BB box matches the
    // radio button actually shown.
    showBBOptions(m_rg1->itemIndex());
    m_chkSynchronise->setChecked(values.synchronise);
    m_chkRandom->setChecked(values.random);
    m_spinEdit1->setValue(values.temperature);

    const QStringList serials = m_settings.knownSigns();
    m_cbb1->clear();
    m_cbb1->addItems(serials);
    // signIndex gives the stored sign's position among the known serials. That sign is preselected
    // as the target of every send.
    m_cbb1->setCurrentIndex(PortSettings::signIndex(serials, values.hardSN));

    m_edtCode->clear();
    const bool summerTime = m_settings.summerTimeOffered();
    // The summer-time row and its button appear only when the settings offer summer time.
    m_grpDST->setVisible(summerTime);
    m_button4->setVisible(summerTime);
    QDialog::showEvent(event);
}

void Tsetform::followPort(int portNumber, const QString& portName)
{
    m_rdcom->setItemIndex(PortSettings::portItem(portNumber));
    // The port name is matched case-insensitively. A name that is not listed gives -1, which
    // leaves no port selected.
    if (!portName.isEmpty())
        m_cbbPorts->setCurrentIndex(m_cbbPorts->findText(portName, Qt::MatchFixedString));
    showLatencyHint();
}

void Tsetform::listPorts()
{
    m_cbbPorts->clear();
    for (const SerialDevice& device : m_discovery.devices().devices())
        m_cbbPorts->addItem(device.port);
    const PortChoice& port = m_link.portChoice();
    // The device path wins over the port name. For example, an empty path and port name "COM3"
    // selects the "COM3" entry if it is listed.
    const QString inUse = port.devicePath.isEmpty() ? port.portName : port.devicePath;
    m_cbbPorts->setCurrentIndex(inUse.isEmpty() ? -1 : m_cbbPorts->findText(inUse, Qt::MatchFixedString));
}

void Tsetform::showLatencyHint()
{
    // The hint is built from the chosen port, not the stored one, so it follows unsaved edits.
    const QString port = chosenPort().path();
    const std::optional<int> timer = FtdiLatency().timerToLower(port);
    if (timer)
        m_lblLatency->setText(m_texts.text(QStringLiteral("LatencyHint")).arg(PortChoice::comName(port)).arg(*timer));
    // Without a timer the label hides but keeps its last text.
    m_lblLatency->setVisible(timer.has_value());
}

void Tsetform::showBBOptions(int outline)
{
    // When the outline does not offer BB options, the box is disabled and its boxes hidden.
    // chosenValues still reads their checked states.
    const bool offered = PortSettings::bbOptionsOffered(outline);
    m_gbBB->setEnabled(offered);
    m_chkSynchronise->setVisible(offered);
    m_chkRandom->setVisible(offered);
}

void Tsetform::showRotation(bool shown)
{
    m_rgCustomAngle->setVisible(shown);
    // Each angle picture shows and hides together with its radio group.
    for (QLabel* image : std::as_const(m_images))
        image->setVisible(shown);
    m_button3->setVisible(shown);
}

PortSettings::Values Tsetform::chosenValues() const
{
    // This starts from the stored values and overrides only what the controls hold. A group with
    // no choice (index -1) keeps the stored value, such as the stored hardStyle.
    PortSettings::Values chosen = m_settings.values();
    if (m_rg1->itemIndex() >= 0)
        chosen.outline = m_rg1->itemIndex();
    if (m_rgStyle->itemIndex() >= 0)
        chosen.hardStyle = m_rgStyle->itemIndex();
    chosen.synchronise = m_chkSynchronise->isChecked();
    chosen.random = m_chkRandom->isChecked();
    chosen.temperature = m_spinEdit1->value();
    chosen.hardSN = m_cbb1->currentText();
    return chosen;
}

PortChoice Tsetform::chosenPort() const
{
    // choosePort combines the link's current choice, the radio index and the typed path.
    return PortSettings::choosePort(m_link.portChoice(), m_rdcom->itemIndex(), m_edtDevice->text());
}

bool Tsetform::stored(const PortSettings::Stored& result)
{
    // Any status other than Failed counts as stored.
    if (result.status != PortSettings::Stored::Failed)
        return true;
    MessageBox::warning(this, m_texts.text(QStringLiteral("SystemMSG")), result.error);
    return false;
}

bool Tsetform::send(const QString& serial, const std::function<bool()>& exchange)
{
    // Without a sign nothing is sent. The false result keeps callers from storing the values.
    if (!PortSettings::hasSign(serial))
        return false;
    // The status window brackets the whole exchange, whatever its result.
    m_status->beginCommand();
    const bool acknowledged = exchange();
    m_status->endCommand();
    return acknowledged;
}

bool Tsetform::sendCommands(const QString& serial, const QList<PortSettings::Command>& commands)
{
    // The commands are captured by reference. This holds because send runs the exchange before
    // returning.
    return send(serial, [this, &commands] { return CommandSequence::sendAll(m_link, commands); });
}

// The port is this computer's choice and is kept at once; the values are
// the sign's and are kept only once it has them.
void Tsetform::Button1Click()
{
    const PortChoice port = chosenPort();
    m_link.setPortChoice(port);
    const PortSettings::Values chosen = chosenValues();
    if (!stored(m_settings.storePortChoice(port)))
        return;
    // The window closes before the commands go out. The sign's values are stored afterwards, only
    // when every frame was acknowledged.
    close();
    if (sendCommands(chosen.hardSN, PortSettings::portCommands(chosen.hardSN, chosen)))
        stored(m_settings.storePort(chosen, port));
}

// This follows the same order as Button1Click but sends only the temperature, and the window stays
// open.
void Tsetform::Button2Click()
{
    const PortChoice port = chosenPort();
    m_link.setPortChoice(port);
    const PortSettings::Values chosen = chosenValues();
    if (!stored(m_settings.storePortChoice(port)))
        return;
    if (sendCommands(chosen.hardSN, PortSettings::temperatureCommands(chosen.hardSN, chosen.temperature)))
        stored(m_settings.storeTemperature(chosen, port));
}

void Tsetform::rzbtbtn1Click()
{
    // toggleStyle receives whether the style row is shown now and returns which parts to show
    // next.
    const PortSettings::StyleToggle toggle = m_settings.toggleStyle(!m_rgStyle->isHidden());
    m_rgStyle->setVisible(toggle.style);
    m_btn1->setVisible(toggle.style);
    showRotation(toggle.rotation);
    // The code panel is touched only when custom angles are enabled. Otherwise it keeps its
    // current visibility.
    if (m_settings.values().customAngleEnable)
        m_panel1->setVisible(toggle.codePanel);
}

void Tsetform::btn1Click()
{
    // With no style chosen, nothing is sent.
    const int style = m_rgStyle->itemIndex();
    if (style < 0)
        return;
    const QString serial = m_cbb1->currentText();
    if (sendCommands(serial, PortSettings::styleCommands(serial, style)))
        stored(m_settings.storeStyle(style, serial));
}

void Tsetform::edtCodeChange(const QString& text)
{
    // Only a matching code reveals the rotation row. Its picture opens at once for the current
    // choice.
    if (!m_settings.accessCodeMatches(text))
        return;
    m_panel1->hide();
    showRotation(true);
    openRotationPicture();
}

void Tsetform::openRotationPicture()
{
    const int choice = m_rgCustomAngle->itemIndex();
    // With no angle chosen there is no picture. The rotation OK button is enabled only when the
    // viewer could show the picture.
    if (choice < 0)
        return;
    m_button3->setEnabled(m_viewer->showPicture(m_settings.rotationPicture(choice)));
}

void Tsetform::Button3Click()
{
    const int choice = m_rgCustomAngle->itemIndex();
    if (choice < 0)
        return;
    // Rotating asks for confirmation first. Anything other than OK sends nothing.
    if (MessageBox::warningOkCancel(this, m_texts.text(QStringLiteral("SystemMSG")),
                                    QStringLiteral("Are you sure you want to rotate?")) != QMessageBox::Ok)
        return;
    const QString serial = m_cbb1->currentText();
    if (sendCommands(serial, PortSettings::rotationCommands(serial, choice)))
        stored(m_settings.storeRotation(choice));
}

void Tsetform::Button4Click()
{
    // Unlike Button1Click and Button2Click, the port is set on the link here but not stored.
    m_link.setPortChoice(chosenPort());
    const PortSettings::Values chosen = chosenValues();
    // The sign may hang on another transmitter than last time.
    if (PortSettings::hasSign(chosen.hardSN))
        m_discovery.discoverFor(chosen.hardSN, m_link);
    // The checkbox is read before the window closes.
    const bool wanted = m_chkDST->isChecked();
    close();
    // The summer-time step's result is converted to bool. The choice is stored only when it is
    // true.
    if (send(chosen.hardSN,
             [this, &chosen, wanted] { return bool(SummerTimeStep::run(m_link, chosen.hardSN, wanted)); }))
        stored(m_settings.storeSummerTime(chosen, wanted));
}
