/*
 * Applies a translation file to a window and writes translators' templates out again.
 * TranslateWindow paints the window white, translates each entry from collectWindowTexts, forces
 * label and button text black, centres a secondary window on the main one, and reloads the shared
 * texts to relabel two preview buttons. ExportTemplate reuses the same entry list, so the keys it
 * writes are the ones TranslateWindow looks up.
 */
#include "WindowTranslator.h"

#include "IniFile.h"
#include "Translation.h"
#include "WindowTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

// The main window keeps its caption without the product label here, so that
// translating twice does not put the label in front twice.
const char* const kBaseCaption = "crossBaseCaption";

void setTextColourBlack(QWidget* window)
{
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QGroupBox*>(w))
            continue;
        // crossKeepColour lets a control keep its own text colour.
        if (w->property("crossKeepColour").toBool())
            continue;
        QPalette palette = w->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::ButtonText, Qt::black);
        w->setPalette(palette);
    }
}

} // namespace

void TranslateWindow(const TranslationFile& file, QWidget* window, QWidget* mainWindow, SharedTexts& shared)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    const bool isMain = window == mainWindow;
    QList<WindowText> texts = collectWindowTexts(window);
    for (int i = 0; i < texts.size(); ++i) {
        WindowText& text = texts[i];
        // On the first call no base is stored and the title as shown is translated; later calls
        // translate the stored base. The title becomes lbl4's text followed by the translation, or
        // the translation alone when there is no lbl4.
        if (i == 0 && isMain) {
            const QVariant base = window->property(kBaseCaption);
            const QString translated = file.translation(text.key, base.isValid() ? base.toString() : text.text);
            window->setProperty(kBaseCaption, translated);
            const auto* label = window->findChild<QLabel*>(QStringLiteral("lbl4"));
            window->setWindowTitle((label ? label->text() : QString()) + translated);
            continue;
        }
        const QString translated = file.translation(text.key, text.text);
        // Texts the file leaves unchanged are not applied, so a non-editable combo keeps its
        // selection in that case.
        if (translated != text.text)
            text.apply(translated);
    }
    setTextColourBlack(window);

    if (!isMain && mainWindow) {
        const QRect frame = window->frameGeometry();
        // The window's frame centre is placed on the main window's frame centre: a 400 by 300
        // frame goes 200 left and 150 up from that point.
        window->move(mainWindow->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    }

    // Shared texts follow the same file, and StartPreview, when the file gives it, overrides
    // whatever the window-level translation set on the two preview buttons.
    shared.reload(file.ini());
    const QString startPreview = shared.text(QStringLiteral("StartPreview"));
    if (!startPreview.isEmpty()) {
        for (const char* name : {"button16", "cxButton6"}) {
            if (auto* button = window->findChild<QPushButton*>(QLatin1String(name)))
                button->setText(startPreview);
        }
    }
}

bool ExportTemplate(QWidget* window, IniFile& out, QString* error)
{
    QList<QPair<QString, QString>> entries;
    const QList<WindowText> texts = collectWindowTexts(window);
    const QVariant base = window->property(kBaseCaption);
    for (int i = 0; i < texts.size(); ++i) {
        if (!texts.at(i).exported)
            continue;
        // Entry 0 of the main window exports the stored base caption, not the title with lbl4's
        // text in front.
        const QString value = (i == 0 && base.isValid()) ? base.toString() : texts.at(i).text;
        entries.append({texts.at(i).key, value});
    }
    return out.writeStrings(QStringLiteral("Translations"), entries, error);
}

bool ExportSharedTexts(const SharedTexts& shared, IniFile& out, QString* error)
{
    QList<QPair<QString, QString>> entries;
    for (const QString& key : SharedTexts::exportedMessageKeys())
        entries.append({key, shared.text(key)});
    return out.writeStrings(QStringLiteral("Message"), entries, error);
}
