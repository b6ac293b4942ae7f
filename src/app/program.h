#pragma once
// The desktop program's ways to run, one per form of the command line
// (app/commandline.h). Each needs the QApplication and returns the exit
// status.

#include "app/commandline.h"

// Before the QApplication: without XDG_RUNTIME_DIR (root, SSH, a bare
// session) Qt warns on standard error and makes a folder of its own; the
// program's own runtime folder (CSingleInstance::RuntimeFolder) is named
// there instead, so every form of the program prints only its own text.
void UseOwnRuntimeFolderWhenUnset();

// The program: one copy per user (a second start hands its lesson to the
// running copy and ends with 0), the main window at the saved placement with
// the lesson, the splash, the event loop; then the drill window is deleted,
// which writes the settings.
int RunProgram(const CommandLine& line);

// --screenshot: the main window with the lesson at the size asked for, the
// down arrow pressed, saved as a PNG. Shows nothing on screen, never meets a
// running copy, writes no settings and no progress. 0 when the picture was
// written, 1 when it could not be, 2 for a lesson it cannot read or whose
// fonts are missing.
int RunScreenshot(const CommandLine& line);

// --layout: prints the drill window's layout at the size asked for (see
// FormatDrillLayout). Writes nothing. 0, or 2 for a lesson it cannot read.
int RunLayout(const CommandLine& line);
