/*
 * Writes a config file's four option bytes to a sign and reads them back: a path that is not a
 * file gives the default Skipped result, a failed write ends as Failed, and the read-back,
 * expected to equal the same four bytes, decides between Succeeded and Failed.
 */
#include "SystemOptionsStep.h"

#include "CommandFrame.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "uIniConfig/TIniOptions.h"

#include <QFileInfo>

namespace SystemOptionsStep {

Result run(SignLink& link, const QString& serial, const QString& configPath)
{
    if (!QFileInfo(configPath).isFile())
        return {};
    UIniConfig::TIniOptions options;
    options.LoadFromFile(configPath);
    const QByteArray four = options.bytes();

    const QByteArray write = CommandFrame::frame(
        CommandFrame::body(serial, SignCommands::WriteSystemOptions, CommandFrame::withChecksum(four)));
    LinkResult result = link.WriteFrameNoAnswer(write);
    if (!result)
        return {Outcome::Failed, result};
    link.PauseWithMessages(100);
    const QByteArray read = CommandFrame::frame(CommandFrame::body(serial, SignCommands::ReadSystemOptions));
    result = link.SendFrameAwaitFour(read, four);
    return {result ? Outcome::Succeeded : Outcome::Failed, result};
}

} // namespace SystemOptionsStep
