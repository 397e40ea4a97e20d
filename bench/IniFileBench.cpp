// Every configuration read opens and parses the file, so that nothing is
// cached between the editor and other tools: this measures what one read and
// one write cost on a configuration of realistic size.

#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// About the size of a configuration with working hours, special periods and
// the animation lists filled in.
QString makeConfiguration(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("vivizudu.ini"));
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
    return path;
}

void readKey(benchmark::State& state)
{
    QTemporaryDir dir;
    IniFile ini(makeConfiguration(dir));
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("language"), QStringLiteral("language")));
}
BENCHMARK(readKey);

void writeKey(benchmark::State& state)
{
    QTemporaryDir dir;
    IniFile ini(makeConfiguration(dir));
    int value = 0;
    for (auto _ : state)
        ini.writeInt(QStringLiteral("system"), QStringLiteral("commport"), ++value % 9 + 1);
}
BENCHMARK(writeKey);

} // namespace

BENCHMARK_MAIN();
