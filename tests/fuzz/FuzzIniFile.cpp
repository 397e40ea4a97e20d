// IniFile on a hostile file: every section and entry it lists reads back
// through the key functions, and writing or removing one key changes that
// key and nothing else the file holds.

#include "FuzzSupport.h"
#include "IniFile.h"

#include <QDir>

namespace {

using Entries = QList<QPair<QString, QString>>;

const QString kSection = QStringLiteral("FuzzSection");
const QString kKey = QStringLiteral("FuzzKey");
const QString kValue = QStringLiteral("a value ; with = signs");

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Every section's entries in file order, the written key left out.
QList<Entries> contentsWithout(const IniFile& ini, const QString& section, const QString& key)
{
    QList<Entries> contents;
    for (const QString& name : ini.sections()) {
        Entries entries = ini.entries(name);
        if (sameName(name, section))
            entries.removeIf([&](const QPair<QString, QString>& entry) { return sameName(entry.first, key); });
        contents.append(entries);
    }
    return contents;
}

QStringList sectionsWith(QStringList sections, const QString& section)
{
    if (!sections.contains(section, Qt::CaseInsensitive))
        sections.append(section);
    return sections;
}

void checkReads(const IniFile& ini)
{
    // Every read parses the whole file again: a few keys are enough.
    int keysLeft = 8;
    const QStringList sections = ini.sections();
    for (const QString& section : sections) {
        FUZZ_CHECK(sections.count(section) == 1);
        for (const auto& [key, value] : ini.entries(section)) {
            if (keysLeft-- == 0)
                return;
            FUZZ_CHECK(ini.contains(section, key));
            FUZZ_CHECK(ini.readString(section, key, QStringLiteral("\n")) == value);
            // A number reads the same whatever the default; anything else gives the default.
            const int number = ini.readInt(section, key, 7);
            const int again = ini.readInt(section, key, 8);
            if (number != again) {
                FUZZ_CHECK(number == 7 && again == 8);
            } else {
                FUZZ_CHECK(value.toLongLong() == number);
                FUZZ_CHECK(ini.readBool(section, key, number == 0) == (number != 0));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    const QString path = QDir(Fuzz::tempDir()).filePath(QStringLiteral("fuzz.ini"));
    Fuzz::writeFile(path, Fuzz::bytesOf(data, size));
    IniFile ini(path);
    checkReads(ini);

    const QStringList sections = ini.sections();
    const QList<Entries> before = contentsWithout(ini, kSection, kKey);
    QString error;
    FUZZ_CHECK(ini.writeString(kSection, kKey, kValue, &error));
    FUZZ_CHECK(ini.readString(kSection, kKey) == kValue);
    FUZZ_CHECK(ini.sections() == sectionsWith(sections, kSection));
    QList<Entries> expected = before;
    if (!sections.contains(kSection, Qt::CaseInsensitive))
        expected.append(Entries());
    FUZZ_CHECK(contentsWithout(ini, kSection, kKey) == expected);

    FUZZ_CHECK(ini.removeKey(kSection, kKey, &error));
    FUZZ_CHECK(contentsWithout(ini, kSection, kKey) == expected);
    return 0;
}
