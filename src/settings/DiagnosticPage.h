#pragma once

#include <QUrl>

class IniFile;

// The after-sales diagnostic page the brightness window links to: key
// "DiagnosticUrl" of section "system"; none while the installation sets
// none, and the window then shows no link.
class DiagnosticPage
{
public:
    // Only a complete http or https address is taken from the file: the
    // link opens in the browser and must not start anything else. An
    // invalid URL otherwise.
    static QUrl url(const IniFile& ini);
};
