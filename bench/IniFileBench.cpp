// What reading and writing the configuration and the language files cost:
// one read, the reads of a start's translation (about 910 lookups in the
// language file), the same with a language file near the size limit, and one
// write.

#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

// About the size of a configuration with working hours, special periods and
// the animation lists filled in.
void writeConfiguration(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("[system]\ncommport=1\nfont=1\n[Animination]\ntotal=200\n");
    for (int i = 1; i <= 200; ++i)
        file.write(QStringLiteral("Animation%1=1\n").arg(i).toUtf8());
    file.write("[time]\n");
    for (int d = 1; d <= 7; ++d) {
        for (int p = 1; p <= 2; ++p) {
            for (const char* key : {"starth", "startm", "endh", "endm"})
                file.write(QStringLiteral("%1%2.%3=09\n").arg(QLatin1String(key)).arg(d).arg(p).toUtf8());
        }
    }
    file.write("[Language]\nLanguage=FRANCAIS\n");
}

constexpr int kStartLookups = 910;

QString translationKey(int i)
{
    return QStringLiteral("form%1.control%2.Caption").arg(i % 40).arg(i);
}

// A language file of about the given size: the keys a start looks up, then filler.
void writeLanguage(const QString& path, qint64 size)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("[Translations]\n");
    for (int i = 0; file.size() < size; ++i)
        file.write((translationKey(i) + QStringLiteral("=Texte traduit numéro %1\n").arg(i)).toUtf8());
    file.write("[Message]\nSending=Envoi en cours\n");
}

// The files of the read benchmarks, written once and then left alone for a few
// seconds: a file changed just before is compared byte for byte at each read,
// which a start long after the last change never needs.
struct Files
{
    Files()
    {
        writeConfiguration(configuration);
        writeLanguage(language, 10 * 1024);
        writeLanguage(largeLanguage, 3900 * 1024);
        QThread::sleep(4);
    }

    QTemporaryDir dir;
    QString configuration = dir.filePath(QStringLiteral("vivizudu.ini"));
    QString language = dir.filePath(QStringLiteral("FRANCAIS.ini"));
    QString largeLanguage = dir.filePath(QStringLiteral("LARGE.ini"));
};

const Files& files()
{
    static const Files instance;
    return instance;
}

void readKey(benchmark::State& state)
{
    const IniFile ini(files().configuration);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("language"), QStringLiteral("language")));
}
BENCHMARK(readKey);

// Right after a write, by this program or another one.
void readKeyJustWritten(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vivizudu.ini"));
    writeConfiguration(path);
    const IniFile ini(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("language"), QStringLiteral("language")));
}
BENCHMARK(readKeyJustWritten)->MinTime(0.5);

void translate(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        // Each window asks through its own file object, as the translation does.
        const IniFile ini(path);
        for (int i = 0; i < kStartLookups; ++i)
            benchmark::DoNotOptimize(ini.readString(QStringLiteral("Translations"), translationKey(i)));
    }
}

void startTranslation(benchmark::State& state)
{
    translate(state, files().language);
}
BENCHMARK(startTranslation)->Unit(benchmark::kMillisecond);

void startTranslationLargeLanguage(benchmark::State& state)
{
    translate(state, files().largeLanguage);
}
BENCHMARK(startTranslationLargeLanguage)->Unit(benchmark::kMillisecond)->Iterations(1);

void writeKey(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vivizudu.ini"));
    writeConfiguration(path);
    IniFile ini(path);
    int value = 0;
    for (auto _ : state)
        ini.writeInt(QStringLiteral("system"), QStringLiteral("commport"), ++value % 9 + 1);
}
BENCHMARK(writeKey);

} // namespace

BENCHMARK_MAIN();
