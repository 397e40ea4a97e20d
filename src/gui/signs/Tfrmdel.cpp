/*
 * A dialog listing the DeviceList's serials, with adding, removing, and a command to every sign on
 * a double-click of its picture. Each opening refills the list through reload(); items show
 * itemText() but keep the bare serial under Qt::UserRole for deletion. The demonstration serial is
 * removed through the DemoSign given to setDemoSign(), if any, and every other serial through the
 * DeviceList. Every delete and each successful add end with reload() and devicesChanged().
 */
#include "Tfrmdel.h"

#include "CommandFrame.h"
#include "DemoSignHome.h"
#include "DeviceList.h"
#include "SerialNumber.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "Translation.h"
#include "shell/DemoSign.h"
#include "widgets/MessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A small drawing of a cross sign for the picture.
QPixmap crossPicture()
{
    // A black 48-pixel square with two crossing green bars, each 16 pixels wide.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.fillRect(16, 2, 16, 44, QColor(0, 200, 0));
    painter.fillRect(2, 16, 44, 16, QColor(0, 200, 0));
    return pixmap;
}

} // namespace

Tfrmdel::Tfrmdel(DeviceList& devices, SignLink& link, const SharedTexts* texts, QWidget* parent)
    : QDialog(parent)
    , m_devices(devices)
    , m_link(link)
    , m_texts(texts)
    , m_lv1(new QListWidget(this))
    , m_del(new QPushButton(QStringLiteral("Supprimer"), this))
    , m_serial(new QLineEdit(this))
    , m_add(new QPushButton(QStringLiteral("Ajouter"), this))
{
    setObjectName(QStringLiteral("frmdel"));
    setWindowTitle(QStringLiteral("Enseignes connues"));
    m_lv1->setObjectName(QStringLiteral("lv1"));
    m_lv1->setProperty("crossLiteral", true);
    m_lv1->setViewMode(QListView::IconMode);
    m_lv1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_del->setObjectName(QStringLiteral("btnDel"));
    m_serial->setObjectName(QStringLiteral("edtSerial"));
    m_serial->setPlaceholderText(QStringLiteral("XA010-0006"));
    m_add->setObjectName(QStringLiteral("btnAdd"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("img1"));
    picture->setPixmap(crossPicture());
    // Lets eventFilter() catch the picture's double-click; m_img1 is what it compares against.
    picture->installEventFilter(this);
    m_img1 = picture;

    auto* add = new QHBoxLayout;
    add->addWidget(m_serial, 1);
    add->addWidget(m_add);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(picture);
    bottom->addStretch(1);
    bottom->addWidget(m_del);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lv1, 1);
    layout->addLayout(add);
    layout->addLayout(bottom);
    resize(380, 320);

    connect(m_del, &QPushButton::clicked, this, &Tfrmdel::onDelete);
    connect(m_add, &QPushButton::clicked, this, &Tfrmdel::onAdd);
    connect(m_serial, &QLineEdit::returnPressed, this, &Tfrmdel::onAdd);
}

void Tfrmdel::showEvent(QShowEvent* event)
{
    reload();
    QDialog::showEvent(event);
}

bool Tfrmdel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_img1 && event->type() == QEvent::MouseButtonDblClick) {
        sendServiceCommand();
        // Consumed, so the label itself never sees the double-click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString Tfrmdel::itemText(const QString& serial) const
{
    if (!DemoSignHome::isDemo(serial))
        return serial;
    // Missing texts or an empty DemoMark fall back to a fixed mark: serial S shows as "S
    // (demonstration)".
    const QString mark = m_texts ? m_texts->text(QStringLiteral("DemoMark")) : QString();
    return serial + QLatin1Char(' ') + (mark.isEmpty() ? QStringLiteral("(demonstration)") : mark);
}

void Tfrmdel::reload()
{
    m_lv1->clear();
    for (const QString& serial : m_devices.serials()) {
        auto* item = new QListWidgetItem(itemText(serial), m_lv1);
        // The bare serial, since the shown text may carry the mark.
        item->setData(Qt::UserRole, serial);
    }
}

void Tfrmdel::onDelete()
{
    QStringList errors;
    const auto selected = m_lv1->selectedItems();
    for (const QListWidgetItem* item : selected) {
        const QString serial = item->data(Qt::UserRole).toString();
        QString error;
        // Without a DemoSign the demonstration serial is removed from the DeviceList like any
        // other.
        if (m_demo && DemoSignHome::isDemo(serial)) {
            if (const DemoSign::Result removed = m_demo->remove(); !removed)
                errors << removed.message;
        } else if (!m_devices.remove(serial, &error)) {
            errors << error;
        }
    }
    // Runs whatever failed, so the list shows what was really removed; the failures are then shown
    // together, one per line.
    reload();
    Q_EMIT devicesChanged();
    if (!errors.isEmpty())
        MessageBox::warning(this, windowTitle(), errors.join(QLatin1Char('\n')));
}

void Tfrmdel::onAdd()
{
    // Whether a serial, even an empty one, is accepted is for DeviceList::add() to decide; on
    // failure the field keeps its text.
    const QString serial = m_serial->text().trimmed();
    QString error;
    if (!m_devices.add(serial, &error)) {
        MessageBox::warning(this, windowTitle(), error);
        return;
    }
    m_serial->clear();
    reload();
    Q_EMIT devicesChanged();
}

void Tfrmdel::sendServiceCommand()
{
    // No payload is sent, and the link's result is not examined.
    m_link.SendFrameAwaitEcho(CommandFrame::body(SerialNumber::kEverySign, SignCommands::ServiceToAll));
}
