// taldoru: the desktop program. See app/commandline.h for its command line
// and app/program.h for each way it runs.

#include <QApplication>
#include <cstdio>

#include "app/commandline.h"
#include "app/program.h"

// Modes that only print exit before a QApplication is created, returning 2 for a usage error. The
// layout and screenshot modes first pick the offscreen platform plugin unless one is already set.
int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.mode) {
        case ProgramMode::kHelp:
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        case ProgramMode::kVersion:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case ProgramMode::kUsageError:
            std::fputs(UsageText().c_str(), stderr);
            return 2;
        case ProgramMode::kLayout:
        case ProgramMode::kScreenshot:
            // They need no display.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            break;
        case ProgramMode::kRun:
            break;
    }
    UseOwnRuntimeFolderWhenUnset();
    // Qt reads QT_QPA_PLATFORM when the QApplication is constructed, which is why the first switch
    // runs before this line.
    QApplication app(argc, argv);
    switch (line.mode) {
        case ProgramMode::kLayout:
            return RunLayout(line);
        case ProgramMode::kScreenshot:
            return RunScreenshot(line);
        // kRun and any other mode run the program.
        default:
            return RunProgram(line);
    }
}
