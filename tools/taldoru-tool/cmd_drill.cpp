// taldoru-tool drill: drills a lesson the way the desktop program does, either
// scripted (--answers, one letter per user action, for reproducible runs) or
// interactively on a terminal. The drill runs in CDrill, the class behind the
// drill window, so a scripted drill with --seed shows exactly the cards and
// weights the program would, and records every answer in the study plan as the
// program does (not with --practise or --no-save).

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/drill.h"
#include "command.h"
#include "common/codepage.h"
#include "common/environment.h"
#include "common/file.h"
#include "common/optionparser.h"
#include "lesson/lessontext.h"
#include "toolsupport.h"

namespace {

constexpr const char* kUsage =
    "[--mode normal|quiz25|quiz50|review] [--order random|file] [--seed N] "
    "[--answers LETTERS] [--no-save] [--practise] [--now TIME] LESSON...";

// The status line's score text.
std::string Status(const CDrill& drill) {
    const DrillView view = drill.View();
    return DrillScoreText(view.right, view.wrong, view.total);
}

std::string Characters(const CDrill& drill) {
    return CellsToUtf8(drill.Card()->characters, drill.CardType());
}

std::string Reading(const CDrill& drill) {
    return CellsToUtf8(drill.Card()->reading, drill.CardType());
}

std::string Meaning(const CDrill& drill) {
    return Utf16ToUtf8(drill.Card()->meaning);
}

// Each line reaches a reader as soon as it is printed, also through a pipe:
// the line of an answer comes after the answer before it is recorded.
void PrintLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// --answers: R and W answer the card on screen, the digits 1-4 answer it
// with Again, Hard, Good or Easy, X restarts. Once the drill is complete only
// an X lets it go on.
void RunScript(CDrill& drill, const std::string& letters) {
    if (drill.Card() == nullptr) {
        PrintLine("complete");
    }
    for (const char raw : letters) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        if (drill.Card() == nullptr && letter != 'X') {
            break;
        }
        if (letter == 'X') {
            drill.RestartLesson();
            PrintLine("restart");
        } else {
            PrintLine(std::to_string(drill.CardIndex()) + "\t" + letter);
            if (letter == 'R') {
                drill.AnswerRight();
            } else if (letter == 'W') {
                drill.AnswerWrong();
            } else {
                drill.ShowAnswer();
                drill.GiveAnswer(Answer::Key(*RatingFromNumber(letter - '0')));
            }
        }
        if (drill.Card() == nullptr) {
            PrintLine("complete");
        }
    }
    PrintLine(Status(drill));
}

// --- interactive drill ------------------------------------------------------------

struct termios g_savedTerminal;
volatile sig_atomic_t g_terminalRaw = 0;

void RestoreTerminal() {
    if (g_terminalRaw) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        g_terminalRaw = 0;
    }
}

void OnFatalSignal(int sig) {
    RestoreTerminal();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Single keys without echo for the lifetime of the object; the terminal is
// restored on every way out, signals included.
class RawTerminal {
  public:
    RawTerminal() {
        if (::tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0) {
            return;
        }
        struct termios raw = g_savedTerminal;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            ::signal(sig, OnFatalSignal);
        }
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) {
            g_terminalRaw = 1;
        }
    }
    ~RawTerminal() { RestoreTerminal(); }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
};

// One key, or -1 at the end of the input.
int ReadKey() {
    unsigned char c;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got == 1) {
            return c;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return -1;
    }
}

void ShowQuestion(const CDrill& drill) {
    if (drill.Card() == nullptr) {
        std::printf("\nThe drill is complete.   %s\n  [x] restart   [q] quit\n",
                    Status(drill).c_str());
        return;
    }
    std::printf("\n  meaning:    %s\n  reading:    %s\n  [Enter] show   [x] restart   [q] quit\n",
                Meaning(drill).c_str(), Reading(drill).c_str());
}

void ShowAnswer(const CDrill& drill) {
    std::printf("  characters: %s\n  [r] right   [w] wrong   [x] restart   [q] quit\n",
                Characters(drill).c_str());
}

void RunInteractive(CDrill& drill, const char* name) {
    RawTerminal terminal;
    std::printf("Drilling %s: %s\n", name, Status(drill).c_str());
    ShowQuestion(drill);
    for (;;) {
        std::fflush(stdout);
        const int key = ReadKey();
        if (key < 0 || key == 'q' || key == 'Q' || key == 4) {
            break;
        }
        const DrillState state = drill.State();
        if (key == 'x' || key == 'X') {
            drill.RestartLesson();
            std::printf("\nRestarted.   %s\n", Status(drill).c_str());
            ShowQuestion(drill);
        } else if (state == DrillState::kQuestion && (key == '\n' || key == '\r' || key == ' ')) {
            drill.ShowAnswer();
            ShowAnswer(drill);
        } else if (state == DrillState::kAnswer && (key == 'r' || key == 'R' || key == 'w' ||
                                                    key == 'W' || (key >= '1' && key <= '4'))) {
            if (key == 'r' || key == 'R') {
                drill.AnswerRight();
            } else if (key == 'w' || key == 'W') {
                drill.AnswerWrong();
            } else {
                drill.GiveAnswer(Answer::Key(*RatingFromNumber(key - '0')));
            }
            std::printf("  %s\n", Status(drill).c_str());
            ShowQuestion(drill);
        }
    }
    std::printf("\n%s\n", Status(drill).c_str());
    std::fflush(stdout);
}

// --- the command -----------------------------------------------------------------

int UsageError(const char* message) {
    std::fprintf(stderr, "taldoru-tool drill: %s\nusage: taldoru-tool drill %s\n", message, kUsage);
    return 2;
}

int RunDrill(const std::vector<std::string>& arguments) {
    std::optional<std::string> modeText;
    std::optional<std::string> orderText;
    std::optional<std::string> seedText;
    std::optional<std::string> answers;
    std::optional<std::string> nowText;
    bool noSave = false;
    bool practise = false;
    constexpr const char* kLacksValue = "an option lacks its value";
    COptionParser options;
    options.Value("--mode", &modeText, kLacksValue)
        .Value("--order", &orderText, kLacksValue)
        .Value("--seed", &seedText, kLacksValue)
        .Value("--answers", &answers, kLacksValue)
        .Value(kNowOption, &nowText, kNowProblem)
        .Flag("--no-save", &noSave)
        .Flag("--practise", &practise);
    const Result<std::vector<std::string>> parsed = options.Parse(arguments);
    if (!parsed) {
        return UsageError(parsed.Message().c_str());
    }
    const std::vector<std::string>& args = *parsed;
    const bool save = !noSave;
    Environment environment;
    if (const auto now = NowOption(nowText, environment); !now) {
        std::fprintf(stderr, "taldoru-tool drill: %s\n", now.Message().c_str());
        return 2;
    }

    DrillSettings settings;
    if (modeText) {
        if (*modeText == "normal") {
            settings.mode = DrillMode::kNormal;
        } else if (*modeText == "quiz25") {
            settings.mode = DrillMode::kQuiz25;
        } else if (*modeText == "quiz50") {
            settings.mode = DrillMode::kQuiz50;
        } else if (*modeText == "review") {
            settings.mode = DrillMode::kReview;
        } else {
            return UsageError("--mode is normal, quiz25, quiz50 or review");
        }
    }
    if (orderText) {
        if (*orderText == "random" || *orderText == "file") {
            settings.randomOrder = *orderText == "random";
        } else {
            return UsageError("--order is random or file");
        }
    }
    if (seedText) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long seed = std::strtoull(seedText->c_str(), &end, 10);
        if (seedText->empty() || *end != '\0' || errno != 0 || seed > 0xFFFFFFFFull ||
            !std::isdigit(static_cast<unsigned char>((*seedText)[0]))) {
            return UsageError("--seed takes a number from 0 to 4294967295");
        }
        environment.fixedSeed = static_cast<std::uint32_t>(seed);
    }
    if (answers) {
        for (const char c : *answers) {
            const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (u != 'R' && u != 'W' && u != 'X' && (u < '1' || u > '4')) {
                return UsageError("--answers takes the letters R, W and X and the digits 1-4");
            }
        }
    }
    if (args.empty()) {
        return UsageError("no lesson given");
    }
    if (!answers && !::isatty(STDIN_FILENO)) {
        return UsageError("give --answers when the input is not a terminal");
    }
    // The program would drill a missing file as an empty lesson and leave a
    // progress file beside it; the tool refuses instead.
    for (const std::string& path : args) {
        if (!CFile::OpenRead(path).IsOpen()) {
            std::fprintf(stderr, "taldoru-tool drill: cannot open %s\n", path.c_str());
            return 1;
        }
    }

    // One file opens as Open does, several as Multi-Open does.
    // --no-save leaves no trace at all: no progress, no study plan.
    std::unique_ptr<CStudyRecorder> recorder = save ? MakeStudyRecorder(environment) : nullptr;
    CDrill drill(environment);
    drill.SetSettings(settings);
    drill.SetSaveEachAnswer(save);
    drill.SetPractise(practise);
    drill.SetRecorder(recorder.get());
    if (args.size() == 1) {
        drill.OpenLesson(args[0]);
    } else {
        drill.OpenLessons(args);
    }
    if (answers) {
        RunScript(drill, *answers);
    } else {
        RunInteractive(drill, args[0].c_str());
    }
    std::fflush(stdout);
    if (recorder) {
        PrintStudyMessages(*recorder, "drill");
    }
    if (!save) {
        drill.DiscardLesson();
    } else if (!drill.CloseLesson()) {
        std::fprintf(stderr,
                     "taldoru-tool drill: could not save the progress; the old file is kept\n");
        return 1;
    }
    return 0;
}

}  // namespace

TALDORU_TOOL_COMMAND(drill, "drill", kUsage,
                     "drill a lesson as the program does (scripted with --answers, or on a "
                     "terminal); saves its progress and records the answers in the study plan",
                     RunDrill);
