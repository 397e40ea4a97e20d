#pragma once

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

QString language(const Home& home);
QString caption(const Home& home);

} // namespace ShellSettings
