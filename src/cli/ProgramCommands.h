#pragma once

class CommandLine;

// crossctl's commands on program files: program-info lists the items of one.
void addProgramCommands(CommandLine& commandLine);
