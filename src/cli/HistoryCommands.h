#pragma once

class CommandLine;

// crossctl's history of sends: listing, sending a record again, clearing;
// and the window commands a running editor takes from other programs.
void addHistoryCommands(CommandLine& commandLine);
