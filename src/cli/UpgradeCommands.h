#pragma once

class CommandLine;

// crossctl's upgrade of signs from a package: firmware, options and animations.
void addUpgradeCommands(CommandLine& commandLine);
