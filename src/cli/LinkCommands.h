#pragma once

class CommandLine;

// crossctl's commands that talk to signs over the link: version, clock,
// outline, temperature, driver style, rotation, summer time.
void addLinkCommands(CommandLine& commandLine);
