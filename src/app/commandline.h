#pragma once
// The desktop program's command line. Qt-free.
//
//   taldoru [--no-splash] [--quit-when-painted] [--] [LESSON]
//   taldoru --screenshot FILE [--size WIDTHxHEIGHT] [--press N] [--seed N] [--no-splash]
//                         [--] LESSON
//   taldoru --layout WIDTHxHEIGHT [--no-canvas] [--] [LESSON]
//   taldoru --help | --version
//
// Paths stay the bytes they were given. "--" ends the options, so a lesson
// whose name starts with "--" can still be named.

#include <cstdint>
#include <optional>
#include <string>

#include "app/drilllayout.h"

// The version --version prints and the About box shows.
constexpr const char* kProgramVersion = "6.0.38932.1";

// The window size of --screenshot without --size: a first run's window.
constexpr LayoutSize kDefaultScreenshotSize{380, 550};
// The most down-arrow presses --press accepts.
constexpr int kMaxPresses = 10000;

enum class ProgramMode {
    kRun,         // the desktop program
    kHelp,        // print the help text
    kVersion,     // print the name and version
    kLayout,      // print the drill window's layout at a size
    kScreenshot,  // save a picture of the main window
    kUsageError,  // arguments that fit no form: the usage, exit status 2
};

struct CommandLine {
    ProgramMode mode = ProgramMode::kRun;
    std::string lesson;  // empty: none
    // kRun
    bool splash = true;
    bool quitWhenPainted = false;
    // kLayout
    LayoutSize layoutSize;
    bool noCanvas = false;
    // kScreenshot
    std::string screenshotFile;
    LayoutSize screenshotSize = kDefaultScreenshotSize;
    int presses = 0;
    // Every seeding of the drill takes this instead of the clock: the same
    // cards for the same seed. Empty: the clock.
    std::optional<std::uint32_t> seed;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The forms of the command line, for standard error after a usage error.
std::string UsageText();
// What --help prints: what the program is, the forms and every option.
std::string HelpText();
// What --version prints: "Taldoru CHT <version>".
std::string VersionText();
