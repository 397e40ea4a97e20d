/*
 * Builds the modal warning that explains the normal program's two check boxes and asks whether to
 * show it again. The two buttons map straight onto accept and reject, and askNotAgain turns the
 * dialog's result into a bool.
 */
#include "TfrmMessage.h"

#include "widgets/LegendCheckBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMessage::TfrmMessage(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Warning"));
    auto* title = new QLabel(QStringLiteral("Warning:"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    auto* notAgain = new QLabel(QStringLiteral("DO NOT SHOW THIS MESSAGE AGAIN"), this);
    notAgain->setObjectName(QStringLiteral("Label2"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto* no = new QPushButton(QStringLiteral("NO"), this);
    no->setObjectName(QStringLiteral("Button2"));
    // OK accepts and NO rejects. Escape or the close button also reject, so every way out except
    // OK reads as "show it again".
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    // The first sample box is created checked and the second unchecked, each beside the text
    // saying what that state means.
    layout->addWidget(
        legendCheckBox("CheckBox1", QStringLiteral("= Entertainment runs during opening hours. "), true, this));
    layout->addWidget(
        legendCheckBox("CheckBox2",
                       QStringLiteral("=The animation takes place outside opening hours (standby program). "
                                      "This function does not delete the animation, To delete it click on "
                                      "the -"),
                       false, this));
    layout->addWidget(notAgain);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(no);
    layout->addLayout(buttons);
}

bool TfrmMessage::askNotAgain()
{
    // exec() blocks until the window closes, and only an accept through OK gives true.
    return exec() == QDialog::Accepted;
}
