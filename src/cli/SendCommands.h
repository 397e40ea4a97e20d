#pragma once

class CommandLine;

// crossctl's sends through the program transfer: a program file with its
// settings, or the brightness or the hours alone.
void addSendCommands(CommandLine& commandLine);
