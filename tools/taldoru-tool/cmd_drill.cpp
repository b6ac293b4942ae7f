// taldoru-tool drill: drills a lesson the way the desktop program does, either
// scripted (--answers, one letter per user action, for reproducible runs) or
// interactively on a terminal. The lesson is opened, started, answered and
// saved through the same lesson operations as the drill window uses, so a
// scripted drill with --seed shows exactly the cards and weights the program
// would.

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "common/codepage.h"
#include "common/file.h"
#include "common/random.h"
#include "lesson/lessontext.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwithmemory.h"
#include "lesson/progressfile.h"
#include "toolsupport.h"

namespace {

constexpr const char* kUsage =
    "[--mode normal|quiz25|quiz50|review] [--order random|file] [--seed N] "
    "[--answers LETTERS] [--no-save] LESSON...";

enum class Mode { kNormal, kQuiz25, kQuiz50, kReview };

// The drill controller's part of a drill: the lesson, the card on screen and
// the status line's counters.
class Drill {
  public:
    // The first file builds the lesson, each further one is added as
    // Multi-Open adds it; progress paths are "<lesson path>.st".
    explicit Drill(const std::vector<std::string>& paths) {
        lesson_ = std::make_unique<CLessonWithMemory>(paths[0], progressfile::PathFor(paths[0]));
        NoteTypes(paths[0]);
        for (std::size_t i = 1; i < paths.size(); ++i) {
            lesson_->AddFile(paths[i], progressfile::PathFor(paths[i]));
            NoteTypes(paths[i]);
        }
        lesson_->SetRecordAnswers(1);
    }

    // Starts a mode as the drill window does; the status total is the selection.
    void Start(Mode mode, int randomOrder) {
        randomOrder_ = randomOrder;
        lesson_->SetUseWheel(0);
        switch (mode) {
            case Mode::kQuiz25:
                lesson_->SelectRandom(25);
                break;
            case Mode::kQuiz50:
                lesson_->SelectRandom(50);
                break;
            case Mode::kReview:
                lesson_->SetUseWheel(1);
                lesson_->SelectAll();
                break;
            case Mode::kNormal:
                lesson_->SelectAll();
                break;
        }
        Restart();
        total_ = lesson_->GetSelectionSize();
    }

    void Restart() {
        lesson_->Restart();
        right_ = wrong_ = 0;
        Advance();
    }

    void AnswerRight() {
        lesson_->MarkRight(card_);
        ++right_;
        Advance();
    }

    void AnswerWrong() {
        lesson_->MarkWrong(card_);
        ++wrong_;
        Advance();
    }

    const CCard* Card() const { return card_; }

    // The card's index in the lesson: file order, files in the order given.
    int CardIndex() const {
        for (int i = 0; i < lesson_->GetCardCount(); ++i) {
            if (lesson_->GetCard(i) == card_) {
                return i;
            }
        }
        return -1;
    }

    // The status line's score text.
    std::string Status() const {
        if (total_ == 0) {
            return "Done";
        }
        const int answered = right_ + wrong_;
        const int percent = answered == 0 ? 100 : right_ * 100 / answered;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%3d / %3d = %3d%% (%3d)", right_, answered, percent,
                      total_);
        return buffer;
    }

    std::string Characters() const { return CellsToUtf8(card_->characters, CardType()); }
    std::string Reading() const { return CellsToUtf8(card_->reading, CardType()); }
    std::string Meaning() const { return Utf16ToUtf8(card_->meaning); }

    bool Save() { return lesson_->SaveAllProgress(); }

  private:
    void Advance() { card_ = lesson_->NextCard(randomOrder_); }

    void NoteTypes(const std::string& path) {
        cardTypes_.resize(static_cast<std::size_t>(lesson_->GetCardCount()), GetLessonType(path));
    }

    int CardType() const {
        const int i = CardIndex();
        return i < 0 ? kLessonTypeEuc : cardTypes_[static_cast<std::size_t>(i)];
    }

    std::unique_ptr<CLessonWithMemory> lesson_;
    std::vector<int> cardTypes_;  // lesson type of each card's file
    CCard* card_ = nullptr;
    int randomOrder_ = 1;
    int right_ = 0;
    int wrong_ = 0;
    int total_ = 0;
};

void PrintLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// --answers: R and W answer the card on screen, X restarts. Once the drill is
// complete only an X lets it go on.
void RunScript(Drill& drill, const std::string& letters) {
    if (drill.Card() == nullptr) {
        PrintLine("complete");
    }
    for (const char raw : letters) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        if (drill.Card() == nullptr && letter != 'X') {
            break;
        }
        if (letter == 'X') {
            drill.Restart();
            PrintLine("restart");
        } else {
            PrintLine(std::to_string(drill.CardIndex()) + "\t" + letter);
            if (letter == 'R') {
                drill.AnswerRight();
            } else {
                drill.AnswerWrong();
            }
        }
        if (drill.Card() == nullptr) {
            PrintLine("complete");
        }
    }
    PrintLine(drill.Status());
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

void ShowQuestion(const Drill& drill) {
    if (drill.Card() == nullptr) {
        std::printf("\nThe drill is complete.   %s\n  [x] restart   [q] quit\n",
                    drill.Status().c_str());
        return;
    }
    std::printf("\n  meaning:    %s\n  reading:    %s\n  [Enter] show   [x] restart   [q] quit\n",
                drill.Meaning().c_str(), drill.Reading().c_str());
}

void ShowAnswer(const Drill& drill) {
    std::printf("  characters: %s\n  [r] right   [w] wrong   [x] restart   [q] quit\n",
                drill.Characters().c_str());
}

void RunInteractive(Drill& drill, const char* name) {
    RawTerminal terminal;
    std::printf("Drilling %s: %s\n", name, drill.Status().c_str());
    ShowQuestion(drill);
    bool revealed = false;
    for (;;) {
        std::fflush(stdout);
        const int key = ReadKey();
        if (key < 0 || key == 'q' || key == 'Q' || key == 4) {
            break;
        }
        if (key == 'x' || key == 'X') {
            drill.Restart();
            revealed = false;
            std::printf("\nRestarted.   %s\n", drill.Status().c_str());
            ShowQuestion(drill);
        } else if (drill.Card() == nullptr) {
            continue;
        } else if (!revealed && (key == '\n' || key == '\r' || key == ' ')) {
            revealed = true;
            ShowAnswer(drill);
        } else if (revealed && (key == 'r' || key == 'R' || key == 'w' || key == 'W')) {
            if (key == 'r' || key == 'R') {
                drill.AnswerRight();
            } else {
                drill.AnswerWrong();
            }
            revealed = false;
            std::printf("  %s\n", drill.Status().c_str());
            ShowQuestion(drill);
        }
    }
    std::printf("\n%s\n", drill.Status().c_str());
    std::fflush(stdout);
}

// --- the command -----------------------------------------------------------------

int UsageError(const char* message) {
    std::fprintf(stderr, "taldoru-tool drill: %s\nusage: taldoru-tool drill %s\n", message, kUsage);
    return 2;
}

int RunDrill(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    bool missing[4] = {false, false, false, false};
    const auto modeText = TakeOption(args, "--mode", &missing[0]);
    const auto orderText = TakeOption(args, "--order", &missing[1]);
    const auto seedText = TakeOption(args, "--seed", &missing[2]);
    const auto answers = TakeOption(args, "--answers", &missing[3]);
    const bool save = !TakeFlag(args, "--no-save");
    for (bool m : missing) {
        if (m) {
            return UsageError("an option lacks its value");
        }
    }

    Mode mode = Mode::kNormal;
    if (modeText) {
        if (*modeText == "normal") {
            mode = Mode::kNormal;
        } else if (*modeText == "quiz25") {
            mode = Mode::kQuiz25;
        } else if (*modeText == "quiz50") {
            mode = Mode::kQuiz50;
        } else if (*modeText == "review") {
            mode = Mode::kReview;
        } else {
            return UsageError("--mode is normal, quiz25, quiz50 or review");
        }
    }
    int randomOrder = 1;
    if (orderText) {
        if (*orderText == "random" || *orderText == "file") {
            randomOrder = *orderText == "random" ? 1 : 0;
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
        taldoru::SetFixedSeed(static_cast<std::uint32_t>(seed));
    }
    if (answers) {
        for (const char c : *answers) {
            const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (u != 'R' && u != 'W' && u != 'X') {
                return UsageError("--answers takes the letters R, W and X");
            }
        }
    }
    for (const std::string& a : args) {
        if (a.rfind("--", 0) == 0) {
            return UsageError(("unknown option " + a).c_str());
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

    Drill drill(args);
    drill.Start(mode, randomOrder);
    if (answers) {
        RunScript(drill, *answers);
    } else {
        RunInteractive(drill, args[0].c_str());
    }
    std::fflush(stdout);
    if (save && !drill.Save()) {
        std::fprintf(stderr,
                     "taldoru-tool drill: could not save the progress; the old file is kept\n");
        return 1;
    }
    return 0;
}

}  // namespace

TALDORU_TOOL_COMMAND(drill, "drill", kUsage,
                     "drill a lesson as the program does (scripted with --answers, or on a "
                     "terminal); saves its progress",
                     RunDrill);
