#pragma once

class CommandLine;

// crossctl's commands over the list of known signs: add-sign, remove-sign, signs.
void addDeviceCommands(CommandLine& commandLine);
