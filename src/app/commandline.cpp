/*
 * Turns argv into a CommandLine by choosing a form from argv[1]: --help or --version alone,
 * --layout with a size, --screenshot with a file, and otherwise the run form. Each form takes a
 * COptionParser from FormOptions, adds its own flags and values, and lets ParseRest take what is
 * left as the lesson. Any mismatch gives a line in kUsageError mode instead. Values given as text
 * (sizes, presses, seed) are checked after parsing, so a bad one also gives the usage error and
 * never a half-filled line.
 */
#include "app/commandline.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "common/optionparser.h"

namespace {

bool IsOption(std::string_view argument) {
    // "--" on its own and any "--name" both count; ParseScreenshot uses this to refuse an option
    // where the file name belongs.
    return argument.size() >= 2 && argument.substr(0, 2) == "--";
}

std::optional<int> ParsePresses(std::string_view text) {
    int value = 0;
    // Signs, spaces and empty text are refused before parsing, so "-1" and "" give nullopt; five
    // digits at most keeps the number far inside int, and "99999" parses but fails the kMaxPresses
    // test.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    // The result is not checked: after the tests above, the text is one to five digits and always
    // fits an int.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value <= kMaxPresses ? std::optional<int>(value) : std::nullopt;
}

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    std::uint32_t value = 0;
    // Unlike presses there is no length cap: "4294967296" passes this test, but from_chars reports
    // it out of range and the check below turns it into nullopt.
    if (text.empty() || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A seed counts only when from_chars succeeded and used every character.
    return error == std::errc() && end == text.data() + text.size()
               ? std::optional<std::uint32_t>(value)
               : std::nullopt;
}

CommandLine UsageError() {
    // Every other field keeps its default; callers only look at the mode.
    CommandLine line;
    line.mode = ProgramMode::kUsageError;
    return line;
}

// The options of every form: each at most once, only "--name" is one, and
// "--" ends them.
COptionParser FormOptions() {
    COptionParser options;
    options.Once().LongOptionsOnly().EndOfOptions();
    return options;
}

// Parses argv[first...] with `options`; what is left is at most one lesson,
// not empty. False for anything else.
bool ParseRest(const COptionParser& options, int argc, const char* const* argv, int first,
               CommandLine& line) {
    const Result<std::vector<std::string>> rest = options.Parse(argc, argv, first);
    // Fails on a parse error, on two or more leftovers, and on a single empty leftover such as an
    // argument given as "".
    if (!rest || rest->size() > 1 || (rest->size() == 1 && rest->front().empty())) {
        return false;
    }
    // No leftover leaves the lesson empty, which CommandLine reads as none.
    line.lesson = rest->empty() ? std::string() : rest->front();
    return true;
}

CommandLine ParseLayout(int argc, const char* const* argv) {
    CommandLine line;
    line.mode = ProgramMode::kLayout;
    // The size must be argv[2]; with argc 2 there is none and the usage error follows. Options and
    // the lesson start at argv[3].
    const std::optional<LayoutSize> size = argc > 2 ? ParseLayoutSize(argv[2]) : std::nullopt;
    if (!size) {
        return UsageError();
    }
    line.layoutSize = *size;
    COptionParser options = FormOptions();
    // The flag writes straight into the line that is returned.
    options.Flag("--no-canvas", &line.noCanvas);
    return ParseRest(options, argc, argv, 3, line) ? line : UsageError();
}

CommandLine ParseScreenshot(int argc, const char* const* argv) {
    CommandLine line;
    line.mode = ProgramMode::kScreenshot;
    // The file must be argv[2], not empty and not an option, so "--screenshot --size 10x10 a.b5"
    // is a usage error.
    if (argc <= 2 || argv[2][0] == '\0' || IsOption(argv[2])) {
        return UsageError();
    }
    line.screenshotFile = argv[2];
    bool noSplash = false;  // taken so that a start's options still work; a picture has no splash
    std::optional<std::string> size;
    std::optional<std::string> presses;
    std::optional<std::string> seed;
    COptionParser options = FormOptions();
    options.Flag("--no-splash", &noSplash)
        .Value("--size", &size)
        .Value("--press", &presses)
        .Value("--seed", &seed);
    // Only this form requires a lesson; without one there is nothing to photograph.
    if (!ParseRest(options, argc, argv, 3, line) || line.lesson.empty()) {
        return UsageError();
    }
    // Without --size, the screenshotSize default of kDefaultScreenshotSize stays.
    if (size) {
        const std::optional<LayoutSize> parsed = ParseLayoutSize(*size);
        if (!parsed) {
            return UsageError();
        }
        line.screenshotSize = *parsed;
    }
    if (presses) {
        const std::optional<int> parsed = ParsePresses(*presses);
        if (!parsed) {
            return UsageError();
        }
        line.presses = *parsed;
    }
    if (seed) {
        // The parsed optional goes straight into the line, and its emptiness is the failure test.
        line.seed = ParseSeed(*seed);
        if (!line.seed) {
            return UsageError();
        }
    }
    return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    if (argc < 2) {
        // No arguments give the default line: the run mode with the splash and no lesson.
        return {};
    }
    const std::string_view first = argv[1];
    // These two are recognised only as argv[1] and must stand alone; "taldoru --help x" is a usage
    // error.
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
    bool noSplash = false;
    COptionParser options = FormOptions();
    // --no-splash fills a local that is inverted below, so a line without the flag keeps splash
    // true.
    options.Flag("--no-splash", &noSplash).Flag("--quit-when-painted", &line.quitWhenPainted);
    // The options start at argv[1], because this form has no leading keyword.
    if (!ParseRest(options, argc, argv, 1, line)) {
        return UsageError();
    }
    line.splash = !noSplash;
    return line;
}

std::string UsageText() {
    return "usage: taldoru [--no-splash] [LESSON]\n"
           "       taldoru --screenshot FILE [--size WIDTHxHEIGHT] [--press N] [--seed N]\n"
           "                            [--no-splash] LESSON\n"
           "       taldoru --layout WIDTHxHEIGHT [--no-canvas] [LESSON]\n"
           "       taldoru --help | --version\n";
}

std::string HelpText() {
    // The usage text is built into the help, so the forms it lists are the same ones a usage error
    // prints.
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
