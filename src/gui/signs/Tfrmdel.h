#pragma once

#include <QDialog>

class DemoSign;
class DeviceList;
class QLineEdit;
class QListWidget;
class QPushButton;
class SharedTexts;
class SignLink;

// The list of known signs (objectName "frmdel"): remove signs, add a sign
// by its serial number, and the service command to every sign.
class Tfrmdel : public QDialog
{
    Q_OBJECT
public:
    // The mark of the demonstration sign is the shared text "DemoMark" of the language.
    Tfrmdel(DeviceList& devices, SignLink& link, const SharedTexts* texts = nullptr, QWidget* parent = nullptr);

    QListWidget* list() const { return m_lv1; }
    QPushButton* deleteButton() const { return m_del; }
    QLineEdit* serialField() const { return m_serial; }
    QPushButton* addButton() const { return m_add; }
    // The double-click on the picture.
    void sendServiceCommand();
    // The demonstration sign is marked in the list, and its removal puts the port back.
    void setDemoSign(DemoSign* demo) { m_demo = demo; }
    // The list shows the serial and, for the demonstration sign, a mark.
    QString itemText(const QString& serial) const;
    // Fills the list again, in the current language.
    void reload();

Q_SIGNALS:
    // A sign was added or removed here.
    void devicesChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onDelete();
    void onAdd();

    DeviceList& m_devices;
    SignLink& m_link;
    DemoSign* m_demo = nullptr;
    const SharedTexts* m_texts;
    QListWidget* m_lv1;
    QPushButton* m_del;
    QLineEdit* m_serial;
    QPushButton* m_add;
    QWidget* m_img1;
};
