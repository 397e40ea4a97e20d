#pragma once

#include <QLocale>
#include <QString>

class Home;

// The keys of vivizudu.ini that the application shell reads and writes.
namespace ShellSettings {

QString productLabel();

// What the main window's creation reads and writes.
struct StartState
{
    int portNumber = 1;
    QString devicePath; // a port without a number, typed in the port settings
    bool fontRegistered = false;
};

// Reads "commport" and "font", registers the home's display font "aa.ttf" for
// this process and marks the font as installed ("font" = 1). The font lives in
// the application font database, so it is registered at every start.
StartState startMainWindow(const Home& home, QString* error = nullptr);

// The language of the configuration; without one (a first start) the
// system's, when it is one of the shipped languages, else French.
QString language(const Home& home);
// The editor's first start writes the language it chose into the
// configuration, so that every program on the home (crossctl under another
// locale too) uses the same one. A language already there stays. The one
// in force is returned; a write that fails is logged, not fatal.
QString settleLanguage(const Home& home);
QString languageOfLocale(const QLocale& locale);
QString caption(const Home& home);

} // namespace ShellSettings
