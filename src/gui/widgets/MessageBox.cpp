/*
 * Routes every box through show(). It records the text, then answers from the queue of prepared
 * answers, then, when unattended, with the default button, and only otherwise builds and runs a
 * real QMessageBox. The queue and the flag are file-wide, shared by all callers and kept until
 * changed; answers are taken first in, first out, one per box.
 */
#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QQueue>

namespace {
QQueue<QMessageBox::StandardButton> g_nextAnswers;
bool g_unattended = false;
QString g_lastText;
} // namespace

QMessageBox::StandardButton MessageBox::show(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                             const QString& text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             const QHash<QMessageBox::StandardButton, QString>& captions)
{
    // Recorded before any early return, so lastText() also reports boxes answered in advance.
    g_lastText = text;
    // Prepared answers take precedence over unattended mode.
    if (!g_nextAnswers.isEmpty())
        return g_nextAnswers.dequeue();
    if (g_unattended)
        return defaultButton;
    // Without a caption Qt would show the program's file name: the window's own title speaks instead.
    const QString title = caption.isEmpty() && parent ? parent->window()->windowTitle() : caption;
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // A short question under a long caption: the box is made wide enough for
    // the caption to show whole in its title bar (the window's buttons beside it).
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // The title is measured in the application's font for sub-window title bars, and 80 pixels
        // are added; a 300-pixel title makes the label at least 380 wide. If Qt's internal label
        // is not found, the width is left alone.
        const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
        label->setMinimumWidth(qMax(label->minimumWidth(), titleWidth + 80));
    }
    // A caption for a button that is not in the box is ignored.
    for (auto it = captions.begin(); it != captions.end(); ++it) {
        if (QAbstractButton* button = box.button(it.key()))
            button->setText(it.value());
    }
    // For a box with standard buttons, exec() returns the button pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton MessageBox::question(QWidget* parent, const QString& caption, const QString& text,
                                                 QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, defaultButton);
}

void MessageBox::warning(QWidget* parent, const QString& caption, const QString& text)
{
    show(parent, QMessageBox::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton MessageBox::warningOkCancel(QWidget* parent, const QString& caption, const QString& text,
                                                        QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Warning, caption, text, QMessageBox::Ok | QMessageBox::Cancel, defaultButton);
}

void MessageBox::information(QWidget* parent, const QString& caption, const QString& text)
{
    show(parent, QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton MessageBox::saveDiscardCancel(QWidget* parent, const QString& caption, const QString& text,
                                                          const QString& save, const QString& discard,
                                                          const QString& cancel)
{
    return show(parent, QMessageBox::Question, caption, text,
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel,
                {{QMessageBox::Save, save}, {QMessageBox::Discard, discard}, {QMessageBox::Cancel, cancel}});
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer)
{
    // NoButton is never queued; it empties the queue instead.
    if (answer == QMessageBox::NoButton)
        g_nextAnswers.clear();
    else
        g_nextAnswers.enqueue(answer);
}

void MessageBox::setUnattended(bool unattended)
{
    g_unattended = unattended;
}

QString MessageBox::lastText()
{
    return g_lastText;
}
