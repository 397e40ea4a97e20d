#pragma once

#include "CommandLine.h"
#include "ProgramFileContext.h"
#include "ProgramRowMapping.h"
#include "ProgramStore.h"
#include "SendType.h"

#include <QStringList>

// One send of crossctl, whichever command asked for it.
struct CliSend
{
    ProgramStore* store = nullptr;
    ProgramKind kind = ProgramKind::Normal;
    SendType type = SendType::ProgramWithSettings;
    QStringList targets;
    bool synchronise = false;
    int randomAnswer = 0; // 0 ask, 1 yes, 2 no
    // A program file already in the store but not yet in the home: checked
    // as the send checks it, then its bitmaps and settings written, only then sent.
    const OpenedProgram* opened = nullptr;
    ProgramFileContext* openedContext = nullptr;
};

// Sends with the settings of the home's vivizudu.ini, recording the send in
// the history; the exit status of the send commands.
int runSend(CommandLine::Context& c, const CliSend& send);

// crossctl's sends through the program transfer: a program file with its
// settings, or the brightness or the hours alone.
void addSendCommands(CommandLine& commandLine);
