#pragma once

#include <QUrl>

class IniFile;

// The after-sales diagnostic page the brightness window links to: key
// "DiagnosticUrl" of section "system", our own page when it is missing.
class DiagnosticPage
{
public:
    static const char* const kDefaultUrl;

    // Only a complete http or https address is taken from the file: the
    // link opens in the browser and must not start anything else.
    static QUrl url(const IniFile& ini);
};
