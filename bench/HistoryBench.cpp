// The history of sends as it grows: recording a program send with the copy
// of its 44-item program; with 10,000 records (each with its detail rows)
// the history window shown with its grid filled, and the newest record
// re-applied up to the moment its send would start.
//
// Run: build/bin/bench_history (configured with CROSS_BUILD_BENCH=ON).

#include "BenchProgramHome.h"
#include "HistoryDatabase.h"
#include "SendHistory.h"
#include "SpecialPeriods.h"
#include "Translation.h"
#include "history/HistoryListModel.h"
#include "history/TfrmHistory.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRecords = 10000;

SendHistory::Settings settingsOf(const ProgramHome& home)
{
    return SendHistory::Settings::fromHome(IniFile(home.iniPath()), ProgramKind::Normal, QDate::currentDate());
}

ProgramTransfer::Request requestOf(ProgramHome& home)
{
    ProgramTransfer::Request request;
    request.store = &home.store;
    request.type = SendType::ProgramWithSettings;
    request.targets = {kSerial, QStringLiteral("XA010-0007")};
    return request;
}

// kRecords records of every kind in turn, with the rows each kind has, in
// one transaction; the program copies are not written (only the newest,
// recorded afterwards, is re-applied).
bool fillHistory(const QString& home, QString* error)
{
    HistoryDatabase db(home);
    if (!db.open(error))
        return false;
    const QString hours = WorkingHours().snapshot();
    const QString periods = SpecialPeriods().snapshot();
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0));
    return db.transaction(
        [&](QString* why) {
            for (int i = 0; i < kRecords; ++i) {
                const int kinds[] = {0, 1, 2, 4, 5};
                const int kind = kinds[i % 5];
                const QDateTime time = start.addSecs(qint64(i) * 3600);
                const std::optional<int> id =
                    db.InsertList(kind, HistoryDatabase::timeText(time), QStringLiteral("Record %1").arg(i), why);
                if (!id || !db.InsertSn(*id, kSerial, true, false, why) ||
                    !db.InsertSn(*id, QStringLiteral("XA010-0007"), true, false, why))
                    return false;
                bool ok = true;
                if (kind == 0 || kind >= 4)
                    ok = ok && db.InserttimeField(*id, time, why);
                if (kind == 1 || kind == 4)
                    ok = ok && db.InsertBright(*id, 2, 2, why);
                if (kind == 5)
                    ok = ok && db.InsertBright2(*id, 2, 2, why) && db.InsertSpecialTimePeriod(*id, periods, why);
                if (kind == 2 || kind == 4)
                    ok = ok && db.InsertNormalTimePeriod(*id, hours, why);
                if (kind >= 4)
                    ok = ok && db.InsertProgram(*id, QStringLiteral("temp/%1.db").arg(*id), why);
                if (!ok || !db.InsertOutcome(*id, i % 7 != 0 ? HistoryOutcome::Ok : HistoryOutcome::Failed,
                                             i % 7 ? QString() : QStringLiteral("x: y: z"), why))
                    return false;
            }
            return true;
        },
        error);
}

void recordProgramSend(benchmark::State& state)
{
    ProgramHome home;
    if (!home.build()) {
        state.SkipWithError(qPrintable(home.error));
        return;
    }
    const SendHistory::Settings settings = settingsOf(home);
    const ProgramTransfer::Request request = requestOf(home);
    QString error;
    for (auto _ : state) {
        SendHistory history(home.dir.path());
        if (!history.record(request, settings, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["items"] = home.store.itemCount(ProgramKind::Normal);
}
BENCHMARK(recordProgramSend)->Unit(benchmark::kMillisecond)->Iterations(50);

// A home with kRecords records and, newest, a recorded send of the
// 44-item program; the history window on it, over a store of its own.
struct FullHistory
{
    ProgramHome home;
    SharedTexts texts;
    ProgramStore store;
    std::unique_ptr<TfrmHistory> window;

    // False, with the benchmark skipped, when the home cannot be built.
    bool build(benchmark::State& state)
    {
        SendHistory history(home.dir.path());
        if (!home.build() || !fillHistory(home.dir.path(), &home.error) ||
            !history.record(requestOf(home), settingsOf(home), &home.error)) {
            state.SkipWithError(qPrintable(home.error));
            return false;
        }
        window = std::make_unique<TfrmHistory>(Home(home.dir.path()), store, texts);
        return true;
    }
};

void showHistoryWindow(benchmark::State& state)
{
    FullHistory full;
    if (!full.build(state))
        return;
    TfrmHistory& window = *full.window;
    const ProgramStore& store = full.store;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.show();
        // The grid laid out and painted.
        QCoreApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (window.model()->rowCount() != kRecords + 1) {
            state.SkipWithError("the grid is not filled");
            break;
        }
        window.hide();
    }
    state.counters["records"] = window.model()->rowCount();
}
BENCHMARK(showHistoryWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void reapplyNewestRecord(benchmark::State& state)
{
    FullHistory full;
    if (!full.build(state))
        return;
    TfrmHistory& window = *full.window;
    const ProgramStore& store = full.store;
    QSignalSpy started(&window, &TfrmHistory::reapplyRequested);
    for (auto _ : state) {
        window.show();
        QCoreApplication::processEvents();
        // From the button to the send asked for: the record read, the
        // settings and the program restored.
        QElapsedTimer timer;
        timer.start();
        window.reapplySelected();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (store.itemCount(ProgramKind::Normal) != ProgramStore::kNormalLimit) {
            state.SkipWithError("the program was not restored");
            break;
        }
    }
    state.counters["items"] = store.itemCount(ProgramKind::Normal);
    state.counters["sends"] = started.count();
}
BENCHMARK(reapplyNewestRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
