#include "app/commandline.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace {

bool IsOption(std::string_view argument) {
    return argument.size() >= 2 && argument.substr(0, 2) == "--";
}

std::optional<int> ParsePresses(std::string_view text) {
    int value = 0;
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value <= kMaxPresses ? std::optional<int>(value) : std::nullopt;
}

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    std::uint32_t value = 0;
    if (text.empty() || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size()
               ? std::optional<std::uint32_t>(value)
               : std::nullopt;
}

CommandLine UsageError() {
    CommandLine line;
    line.mode = ProgramMode::kUsageError;
    return line;
}

// Walks the arguments after the mode's own ones: `option` takes each option
// (returning false for one it does not know or whose value is missing), a
// lesson is taken once. Options end at "--".
template <class OptionHandler>
bool ParseRest(int argc, const char* const* argv, int first, CommandLine& line,
               OptionHandler option) {
    bool optionsEnded = false;
    for (int i = first; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsOption(argument)) {
            if (!option(argument, i)) {
                return false;
            }
        } else if (line.lesson.empty() && !argument.empty()) {
            line.lesson = argument;
        } else {
            return false;
        }
    }
    return true;
}

CommandLine ParseLayout(int argc, const char* const* argv) {
    CommandLine line;
    line.mode = ProgramMode::kLayout;
    const std::optional<LayoutSize> size = argc > 2 ? ParseLayoutSize(argv[2]) : std::nullopt;
    if (!size) {
        return UsageError();
    }
    line.layoutSize = *size;
    const bool ok = ParseRest(argc, argv, 3, line, [&line](std::string_view option, int&) {
        if (option == "--no-canvas" && !line.noCanvas) {
            line.noCanvas = true;
            return true;
        }
        return false;
    });
    return ok ? line : UsageError();
}

CommandLine ParseScreenshot(int argc, const char* const* argv) {
    CommandLine line;
    line.mode = ProgramMode::kScreenshot;
    if (argc <= 2 || argv[2][0] == '\0' || IsOption(argv[2])) {
        return UsageError();
    }
    line.screenshotFile = argv[2];
    bool sized = false;
    bool pressed = false;
    bool noSplash = false;
    const bool ok = ParseRest(argc, argv, 3, line, [&](std::string_view option, int& i) {
        // Taken so that a start's options still work here; a picture has no splash.
        if (option == "--no-splash" && !noSplash) {
            noSplash = true;
            return true;
        }
        if (i + 1 >= argc) {
            return false;
        }
        if (option == "--size" && !sized) {
            const std::optional<LayoutSize> size = ParseLayoutSize(argv[++i]);
            sized = size.has_value();
            line.screenshotSize = size.value_or(line.screenshotSize);
            return sized;
        }
        if (option == "--press" && !pressed) {
            const std::optional<int> presses = ParsePresses(argv[++i]);
            pressed = presses.has_value();
            line.presses = presses.value_or(0);
            return pressed;
        }
        if (option == "--seed" && !line.seed) {
            line.seed = ParseSeed(argv[++i]);
            return line.seed.has_value();
        }
        return false;
    });
    return ok && !line.lesson.empty() ? line : UsageError();
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    if (argc < 2) {
        return {};
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "--version") {
        if (argc != 2) {
            return UsageError();
        }
        CommandLine line;
        line.mode = first == "--help" ? ProgramMode::kHelp : ProgramMode::kVersion;
        return line;
    }
    if (first == "--layout") {
        return ParseLayout(argc, argv);
    }
    if (first == "--screenshot") {
        return ParseScreenshot(argc, argv);
    }
    CommandLine line;
    const bool ok = ParseRest(argc, argv, 1, line, [&line](std::string_view option, int&) {
        if (option == "--no-splash" && line.splash) {
            line.splash = false;
            return true;
        }
        if (option == "--quit-when-painted" && !line.quitWhenPainted) {
            line.quitWhenPainted = true;
            return true;
        }
        return false;
    });
    return ok ? line : UsageError();
}

std::string UsageText() {
    return "usage: taldoru [--no-splash] [LESSON]\n"
           "       taldoru --screenshot FILE [--size WIDTHxHEIGHT] [--press N] [--seed N]\n"
           "                            [--no-splash] LESSON\n"
           "       taldoru --layout WIDTHxHEIGHT [--no-canvas] [LESSON]\n"
           "       taldoru --help | --version\n";
}

std::string HelpText() {
    return "Taldoru CHT: a flash-card drill for traditional Chinese characters.\n"
           "\n" +
           UsageText() +
           "\n"
           "  LESSON              the lesson file to open (.b5, .gb, .euk, .jis, .kf, ...).\n"
           "                      If Taldoru is running already, that copy opens it and\n"
           "                      comes to the front; this one ends.\n"
           "  --no-splash         start without the picture shown for three seconds\n"
           "                      (with --screenshot it changes nothing)\n"
           "  --quit-when-painted quit as soon as the first card is on screen (to time\n"
           "                      the start)\n"
           "  --screenshot FILE   open LESSON with your settings, lay the window out at\n"
           "                      --size (default 380x550), press the down arrow --press\n"
           "                      times (0: the question, 1: the answer, ...), save the\n"
           "                      window with its menu as a PNG picture and exit;\n"
           "                      --seed N draws the same cards for the same N\n"
           "  --layout WxH        print where each part of the drill window goes in a\n"
           "                      client area of W x H pixels and exit; --no-canvas lays\n"
           "                      it out with the canvas switched off\n"
           "  --                  the next argument is the lesson, even if it starts\n"
           "                      with --\n"
           "\n"
           "--screenshot and --layout need no display, read your settings and write\n"
           "nothing: no settings, no progress.\n"
           "Help > Contents in the program opens the help book.\n";
}

std::string VersionText() {
    return std::string("Taldoru CHT ") + kProgramVersion + "\n";
}
