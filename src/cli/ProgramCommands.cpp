/*
 * Adds two commands that work on a program file. program-info reads the file's rows and prints
 * each item, last row first, as a tab-separated line or as one JSON array. preview maps the rows
 * into an opened program inside a temporary folder and writes the preview family's bitmaps there.
 * It then loads the animations from the user's home and has PreviewExport record the chosen item
 * or the whole program as a GIF. Afterwards it prints the frame count, the length, any warnings
 * and whether the recording stopped at its limit.
 */
#include "ProgramCommands.h"

#include "AnimationLibrary.h"
#include "BitmapFile.h"
#include "CommandLine.h"
#include "Home.h"
#include "ItemPreview.h"
#include "PreviewExport.h"
#include "PreviewRecorder.h"
#include "ProgramFile.h"
#include "ProgramRowMapping.h"
#include "RenderFamily.h"
#include "TLedProgram.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using Context = CommandLine::Context;

// The code is narrowed to a byte before the lookup. The later check on 255 keeps a larger code
// from being named by its low byte: 300 would look up 44 but prints as "code 300".
QString kindName(int code)
{
    const std::optional<TLedProgram> kind = KindCode::kindOf(quint8(code));
    if (!kind || code > 255)
        return QStringLiteral("code %1").arg(code);
    switch (*kind) {
    case TLedProgram::mbAnimination:
        return QStringLiteral("animation %1").arg(code);
    case TLedProgram::mbdate:
        return QStringLiteral("date");
    case TLedProgram::mbtime:
        return QStringLiteral("clock");
    case TLedProgram::mbtemp:
        return QStringLiteral("temperature");
    case TLedProgram::mbtext:
        return QStringLiteral("text");
    case TLedProgram::mbtext2:
        return QStringLiteral("text2");
    }
    return QString();
}

int programInfoCommand(Context& c, const QStringList& arguments)
{
    // Takes exactly one argument, the program file.
    if (arguments.size() != 1) {
        c.err << "usage: crossctl program-info PROGRAM.db\n";
        return CommandLine::UsageError;
    }
    QString error;
    const std::optional<QVector<ProgramRow>> rows = ProgramFile::read(arguments.first(), &error);
    if (!rows) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return CommandLine::UsageError;
    }
    // The file keeps the last item first.
    QJsonArray items;
    // Walking the rows backwards prints the items in play order, since the file stores the last
    // item first.
    for (auto row = rows->crbegin(); row != rows->crend(); ++row) {
        // Bit 7 of inspeed is the static flag and the low seven bits are the speed. For example,
        // 0x85 reads as speed 5, static.
        const bool isStatic = row->inspeed & 0x80;
        // An item counts as checked only when its time field is exactly "0".
        const bool checked = row->time == QLatin1String("0");
        if (c.json) {
            // A position that is not a number becomes 0 through toInt.
            items.append(QJsonObject{{QStringLiteral("position"), row->index.toInt()},
                                     {QStringLiteral("caption"), row->caption},
                                     {QStringLiteral("kind"), kindName(row->name.toInt())},
                                     {QStringLiteral("entryEffect"), row->inmode},
                                     {QStringLiteral("exitEffect"), row->outmode},
                                     {QStringLiteral("speed"), row->inspeed & 0x7F},
                                     {QStringLiteral("static"), isStatic},
                                     {QStringLiteral("pause"), row->stoptime},
                                     {QStringLiteral("checked"), checked}});
            // In JSON mode nothing is printed per row; the array is printed once after the loop.
            continue;
        }
        // Index and caption come from the file and go through printable before printing.
        c.out << CommandLine::printable(row->index) << '\t' << CommandLine::printable(row->caption) << '\t'
              << kindName(row->name.toInt()) << '\t' << "effects " << row->inmode << '/' << row->outmode << '\t'
              << "speed " << (row->inspeed & 0x7F) << (isStatic ? " static" : "") << '\t' << "pause " << row->stoptime
              << '\t' << (checked ? "checked" : "unchecked") << '\n';
    }
    if (c.json)
        CommandLine::printJson(c, items);
    return CommandLine::Ok;
}

const char kPreviewUsage[] = "usage: crossctl preview PROGRAM.db OUT.gif [--item N] [--every-tick]\n";

// The text items' bitmaps of the preview family, out of the program file
// into `home`, where the items look for them.
bool writePreviewBitmaps(const OpenedProgram& opened, QString* error)
{
    // The path bitmapPath gives for an empty name ends in the preview family's part. It serves as
    // a suffix that picks out that family's bitmaps among all the files.
    const QString suffix = RenderFamily::bitmapPath(QString(), ItemPreview::kFamily);
    for (const auto& [path, bytes] : opened.bitmapFiles) {
        // Files with no bytes are skipped, as are files of other families.
        if (bytes.isEmpty() || !path.endsWith(suffix))
            continue;
        // The first failed rewrite stops the loop, with its message left in error.
        if (!BitmapFile::rewrite(path, bytes, error))
            return false;
    }
    return true;
}

int previewCommand(Context& c, const QStringList& arguments)
{
    QStringList args = arguments;
    // The flag and the --item value are taken out before the count check. The two remaining
    // arguments are then the program file and the GIF path.
    bool everyTick = false;
    QString itemText;
    if (!CommandLine::takeFlag(c, args, QStringLiteral("--every-tick"), &everyTick) ||
        !CommandLine::takeValue(c, args, QStringLiteral("--item"), &itemText))
        return CommandLine::UsageError;
    if (args.size() != 2) {
        c.err << kPreviewUsage;
        return CommandLine::UsageError;
    }
    // Without --item, the whole program is recorded.
    int position = PreviewExport::kWholeProgram;
    if (!itemText.isEmpty()) {
        bool ok = false;
        position = itemText.toInt(&ok);
        // Only negative or non-numeric positions are refused here. A position past the last item
        // is passed on to PreviewExport::save unchecked.
        if (!ok || position < 0) {
            c.err << "crossctl: --item takes a position as program-info lists it (0, 1, ...), not \""
                  << CommandLine::printable(itemText) << "\"\n";
            return CommandLine::UsageError;
        }
    }
    QString error;
    const std::optional<QVector<ProgramRow>> rows = ProgramFile::read(args.at(0), &error);
    // The temporary folder is removed when home goes out of scope at the end of the command.
    QTemporaryDir home;
    if (!rows || !home.isValid()) {
        // When the rows were read, the failure can only be the folder, so its error is printed
        // instead of the read error.
        c.err << "crossctl: " << CommandLine::printable(rows ? home.errorString() : error) << '\n';
        return CommandLine::UsageError;
    }
    // Nothing of the user's home is touched: the bitmaps go to a folder of their own.
    const OpenedProgram opened = ProgramRowMapping::fromRows(*rows, home.path(), TheAnimationData(), QByteArray(), 0);
    QVector<TheAnimationItem> items;
    for (const OpenedProgram::Item& item : opened.items)
        items.append(item.item);
    // The animations come from the user's home, in the list of the signs the
    // program was made for: its items keep their sign class.
    AnimationLibrary animations(Home(c.home).dir());
    // The first item's XBXCarray selects the animation list. An empty program falls back to 3.
    animations.rebuild(items.isEmpty() ? 3 : items.first().XBXCarray, false);
    PreviewExport::Summary summary;
    // The bitmaps are written before save, so the preview finds them on disk. A failure in either
    // step is printed the same way.
    if (!writePreviewBitmaps(opened, &error) ||
        !PreviewExport::save(items, position, PreviewHome(home.path(), &animations), QDateTime::currentDateTime(),
                             everyTick, args.at(1), &error, &summary)) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return CommandLine::UsageError;
    }
    // Warnings go to c.err but do not change the Ok result.
    for (const QString& warning : summary.warnings)
        c.err << "crossctl: warning: " << CommandLine::printable(warning) << '\n';
    // durationMs is shown in seconds with two decimals, so 12345 ms prints as "12.35 s".
    c.out << "wrote " << CommandLine::printable(QDir::toNativeSeparators(args.at(1))) << ": " << summary.frames
          << " frames, " << QString::number(summary.durationMs / 1000.0, 'f', 2) << " s\n";
    if (summary.cut()) {
        // When the item plays longer than could be measured, its length is prefixed with "more
        // than".
        const QString plays = summary.playsLonger()
                                  ? QStringLiteral("more than ") + PreviewExport::lengthText(summary.playsMs)
                                  : PreviewExport::lengthText(summary.playsMs);
        // The limit is printed in whole minutes, using integer division of kLimitMs.
        c.out << "the recording stopped at " << PreviewRecorder::kLimitMs / 60000 << " minutes of "
              << (position == PreviewExport::kWholeProgram ? "a program" : "an item") << " that plays for " << plays
              << '\n';
    }
    return CommandLine::Ok;
}

} // namespace

void addProgramCommands(CommandLine& commandLine)
{
    commandLine.addCommand({QStringLiteral("program-info"), QStringLiteral("program-info PROGRAM.db"),
                            QStringLiteral("lists the items of a program file, one a line: position, caption, "
                                           "kind, entry/exit effects, speed, pause, checked"),
                            programInfoCommand});
    // The summary gives the frame pacing the export uses: a frame every 20 ms at most, or every
    // tick's frame with --every-tick.
    commandLine.addCommand({QStringLiteral("preview"),
                            QStringLiteral("preview PROGRAM.db OUT.gif [--item N] [--every-tick]"),
                            QStringLiteral("saves the on-screen preview as an animated GIF of the cross: one pass of "
                                           "the program, or item N's run; a frame every 20 ms at most, every tick's "
                                           "frame with --every-tick"),
                            previewCommand, true});
}
