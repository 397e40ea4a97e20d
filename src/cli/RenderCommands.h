#pragma once

class CommandLine;

// crossctl's commands that show what a sign receives for a text: render
// draws one family's bitmap, bytes converts a bitmap to the sign's bytes.
void addRenderCommands(CommandLine& commandLine);
