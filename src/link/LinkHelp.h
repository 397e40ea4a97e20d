#pragma once

#include <QString>
#include <QUrl>

// What the link's windows show when the transmitter or a sign lets the user
// down: help texts in the user's language and the after-sales address.
namespace LinkHelp {

// The languages the fixed help texts exist in.
enum class Language { French, English, Dutch, Italian, Other };

// The help language of a translation file's name ("FRANCAIS", "ENGLISH",
// "NEDERLANDS", "ITALIANO"); any other name, in any other case, is Other.
Language languageOf(const QString& language);

// "SupportMail" of section "system": the installation's after-sales
// address; empty when none is set, and the windows then show no address.
QString supportMail(const QString& iniPath);

// The address as a mailto: link; an invalid URL for a blank address.
QUrl mailTo(const QString& address);

} // namespace LinkHelp
