#pragma once

#include <QString>

class IniFile;
class QWidget;
class SharedTexts;
class TranslationFile;

// Applies a translation file to one window and reloads the shared texts.
// The main window's caption is its product label followed by the translated
// caption; every other window is centred on the main window.
void TranslateWindow(const TranslationFile& file, QWidget* window, QWidget* mainWindow, SharedTexts& shared);

// Writes the window's current texts into a translators' template file.
bool ExportTemplate(QWidget* window, IniFile& out, QString* error = nullptr);
// Then the shared texts that the template lists in section "Message".
bool ExportSharedTexts(const SharedTexts& shared, IniFile& out, QString* error = nullptr);
