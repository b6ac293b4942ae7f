// taldoru-tool drill and progress, run as the built binary: scripted drills
// that follow the lesson's sequencing and weighting and are reproducible with a
// fixed seed, the saved progress, and the interactive drill on a terminal.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "common/environment.h"
#include "lesson/lessonwithmemory.h"
#include "lesson/progressfile.h"
#include "memoryfixture.h"
#include "support/testpaths.h"
#include "support/toolrun.h"

using memoryfixture::Big5Lesson;
using memoryfixture::Bytes;
using memoryfixture::IndexOf;
using memoryfixture::Progress;
using memoryfixture::ReadBytes;
using memoryfixture::TempDir;

namespace {

// Builds the status line the drill prints last. An empty selection prints "Done", no answers
// counts as 100%, and the percentage truncates. For example right 3, wrong 1, total 3 gives 300 /
// 4 = 75, printed as "  3 /   4 =  75% (  3)"; 1 right of 3 would give 33.
std::string Status(int right, int wrong, int total) {
    if (total == 0) {
        return "Done";
    }
    const int answered = right + wrong;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%3d / %3d = %3d%% (%3d)", right, answered,
                  answered == 0 ? 100 : right * 100 / answered, total);
    return buffer;
}

// What the drill must print for `letters` in Review mode with random order and
// a fixed seed, worked out on the lesson itself in this process.
std::string ExpectedReview(const std::vector<std::string>& paths, std::uint32_t seed,
                           const std::string& letters) {
    // The seed is set before the lesson is built so the random order here follows the same
    // sequence as the tool's run with that seed.
    Environment environment;
    environment.fixedSeed = seed;
    // Each lesson reads its progress from its own path plus ".st", as the tool does; cards of
    // later files come after those of the first.
    CLessonWithMemory lesson(paths[0], paths[0] + ".st", environment);
    for (std::size_t i = 1; i < paths.size(); ++i) {
        lesson.AddFile(paths[i], paths[i] + ".st");
    }
    lesson.SetRecordAnswers(1);
    lesson.SetUseWheel(0);
    lesson.SetUseWheel(1);
    // Selecting every card makes the status total the card count across all files.
    lesson.SelectAll();
    lesson.Restart();
    CCard* card = lesson.NextCard(1);
    int right = 0;
    int wrong = 0;
    std::string out;
    // Each letter answers the current card. X restarts and zeroes both counts, R marks the card
    // right, and any other letter marks it wrong. The next card is fetched after every letter, a
    // restart included. No "complete" line is ever produced here.
    for (char letter : letters) {
        if (letter == 'X') {
            lesson.Restart();
            right = wrong = 0;
            out += "restart\n";
        } else {
            // The index is the card's position in the lesson, the same number the tool prints
            // before the letter.
            out += std::to_string(IndexOf(lesson, card)) + "\t" + letter + "\n";
            if (letter == 'R') {
                lesson.MarkRight(card);
                ++right;
            } else {
                lesson.MarkWrong(card);
                ++wrong;
            }
        }
        card = lesson.NextCard(1);
    }
    return out + Status(right, wrong, lesson.GetSelectionSize()) + "\n";
}

}  // namespace

// One scripted drill: the test name, the card count of the generated lesson, the options put
// before --answers, the answer letters and the whole expected standard output.
struct ScriptCase {
    const char* what;
    int cards;
    const char* options;
    const char* answers;
    const char* expected;
};

// Lets googletest name a failing case by its label instead of dumping its bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.what;
}

class ScriptedDrill : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedDrill, PrintsEachActionAndTheStatusLine) {
    const ScriptCase& c = GetParam();
    TempDir dir;
    const std::string lesson = dir.Write("unit.b5", Big5Lesson(c.cards));
    // --no-save keeps the drill from writing a progress file; the check of the directory's entries
    // below depends on it.
    const ToolRun run = RunToolLine(std::string("drill ") + c.options + " --no-save --answers " +
                                    c.answers + " " + lesson);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.expected);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"unit.b5"}));
}

// After a restart the counts start over, so restart_after_complete ends at 1 of 2 answered with 2
// selected. A lowercase w is printed and counted as W. An empty lesson is complete at once and,
// with nothing selected, ends with "Done".
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedDrill,
    ::testing::Values(
        // A missed card comes back after the pass; the drill ends after a pass
        // without wrong answers; after "complete" only X goes on.
        ScriptCase{"missed_card_returns", 3, "--order file", "RWRRRX",
                   "0\tR\n1\tW\n2\tR\n1\tR\ncomplete\n  3 /   4 =  75% (  3)\n"},
        ScriptCase{"restart_after_complete", 2, "--order file", "RRXRw",
                   "0\tR\n1\tR\ncomplete\nrestart\n0\tR\n1\tW\n  1 /   2 =  50% (  2)\n"},
        ScriptCase{"no_answers", 2, "--order=file", "X", "restart\n  0 /   0 = 100% (  2)\n"},
        ScriptCase{"wrong_every_time", 1, "--mode normal", "WWWR",
                   "0\tW\n0\tW\n0\tW\n0\tR\ncomplete\n  1 /   4 =  25% (  1)\n"},
        ScriptCase{"empty_lesson", 0, "--mode review", "XR", "complete\nrestart\ncomplete\nDone\n"},
        // Quiz 25 of 3 cards selects all 3; a selection total of 3.
        ScriptCase{"quiz_of_a_small_lesson", 3, "--mode quiz25 --order file", "RRR",
                   "0\tR\n1\tR\n2\tR\ncomplete\n  3 /   3 = 100% (  3)\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ToolDrill, QuizSelectsTwentyFiveCardsInFileOrder) {
    TempDir dir;
    const std::string lesson = dir.Write("unit.b5", Big5Lesson(40));
    const ToolRun run =
        RunToolLine("drill --mode quiz25 --order file --seed 9 --no-save --answers " +
                    std::string(25, 'R') + " " + lesson);
    ASSERT_EQ(run.status, 0);
    std::vector<int> shown;
    std::size_t at = 0;
    // Collects the leading number of each line that starts with a digit and stops at the first
    // line that does not, here "complete". At then points at the rest of the output.
    while (at < run.out.size() && std::isdigit(static_cast<unsigned char>(run.out[at]))) {
        shown.push_back(std::stoi(run.out.substr(at)));
        at = run.out.find('\n', at) + 1;
    }
    ASSERT_EQ(shown.size(), 25u);
    // Strictly rising indexes show the quiz kept file order and picked 25 different cards out of
    // 40.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LT(shown[i - 1], shown[i]);
    }
    EXPECT_EQ(run.out.substr(at), "complete\n 25 /  25 = 100% ( 25)\n");
}

TEST(ToolDrill, FixedSeedReviewIsReproducibleAndMatchesTheLesson) {
    TempDir dir;
    const std::string a = dir.Write("a.b5", Big5Lesson(4));
    const std::string b = dir.Write("b.b5", Big5Lesson(3));
    // Only b gets a progress file, so its stored weights feed the review while a starts from the
    // default weights.
    dir.Write("b.b5.st", Progress(6, 0, 1, 3, {30, 1, 2}));
    const std::string letters = "RWWRRRWRRRRXRWRWRRRRRRWRRRRRRWWR";
    // The expected text is worked out in this process from the same files and seed, so the tool
    // must follow the lesson's own sequencing and weighting.
    const std::string expected = ExpectedReview({a, b}, 4242, letters);
    const std::string args =
        "drill --mode review --seed 4242 --no-save --answers " + letters + " " + a + " " + b;
    const ToolRun first = RunToolLine(args);
    // A second run with the same seed must print exactly the same text.
    const ToolRun second = RunToolLine(args);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, expected);
    EXPECT_EQ(second.out, first.out);
    // Review never shows the same card twice in a row here (no fallback).
    std::string previous;
    // Only lines holding a tab are card lines, so "restart" and the status line are skipped, and
    // previous carries over a restart.
    for (std::size_t at = 0; at < first.out.size();) {
        const std::size_t end = first.out.find('\n', at);
        const std::string line = first.out.substr(at, end - at);
        const std::string index = line.substr(0, line.find('\t'));
        if (line.find('\t') != std::string::npos) {
            EXPECT_NE(index, previous) << first.out;
            previous = index;
        }
        at = end + 1;
    }
}

TEST(ToolDrill, SavesTheProgressOfEveryFileUnlessTold) {
    TempDir dir;
    const std::string a = dir.Write("a.b5", Big5Lesson(3));
    const std::string b = dir.Write("b.b5", Big5Lesson(2));
    // Without --no-save each lesson gets its own progress file. Indexes run on across files: 0 to
    // 2 come from a, 3 and 4 from b.
    const ToolRun run = RunToolLine("drill --order file --answers RWRWR " + a + " " + b);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0\tR\n1\tW\n2\tR\n3\tW\n4\tR\n  3 /   5 =  60% (  5)\n");
    // A first right answer takes a card from 6 to 5 and a first wrong one to 12, so R W R gives a
    // {5, 12, 5} and W R gives b {12, 5}. The second value equals the sum of the weights: 5 + 12 +
    // 5 = 22 and 12 + 5 = 17.
    EXPECT_EQ(ReadBytes(a + ".st"), Progress(6, 22, 1, 3, {5, 12, 5}));
    EXPECT_EQ(ReadBytes(b + ".st"), Progress(6, 17, 1, 2, {12, 5}));
    // A second drill starts from the saved weights; --no-save keeps them.
    ASSERT_EQ(RunToolLine("drill --order file --no-save --answers WWWWW " + a + " " + b).status, 0);
    // The second drill answered every card wrong, yet a's weights stay as saved because of
    // --no-save.
    EXPECT_EQ(ReadBytes(a + ".st"), Progress(6, 22, 1, 3, {5, 12, 5}));
}

TEST(ToolDrill, RejectsBadArgumentsWithoutTouchingFiles) {
    TempDir dir;
    const std::string lesson = dir.Write("unit.b5", Big5Lesson(2));
    struct Case {
        std::string args;
        int status;
    };
    // Usage errors end with status 2, and a lesson that cannot be opened ends with status 1.
    // 4294967296 is one past the largest 32-bit unsigned seed. None of these runs may print to
    // standard output.
    for (const Case& c :
         {Case{"drill --answers R", 2}, Case{"drill --mode fast --answers R " + lesson, 2},
          Case{"drill --order backwards --answers R " + lesson, 2},
          Case{"drill --seed -1 --answers R " + lesson, 2},
          Case{"drill --seed 4294967296 --answers R " + lesson, 2},
          Case{"drill --answers RQ " + lesson, 2}, Case{"drill --answers R --bogus " + lesson, 2},
          Case{"drill " + lesson, 2},  // no terminal, no --answers
          Case{"drill --answers R " + dir.File("none.b5"), 1}}) {
        const ToolRun run = RunToolLine(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
    }
    // No rejected run may leave a progress file behind.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"unit.b5"}));
}

TEST(ToolProgress, ListsHeaviestFirstAndTellsWhetherTheFileMatches) {
    TempDir dir;
    const std::string lesson = dir.Write("unit.b5", Big5Lesson(3));
    const std::string st = lesson + ".st";
    // Every report starts with the lesson's card count and its progress file's path, then the
    // state of that file.
    const std::string head = lesson + ": 3 cards; progress file " + st + ": ";
    // card i: index, weight, characters (Big5 A4 40+i), reading, meaning
    const char* chars[] = {"\xE4\xB8\x80", "\xE4\xB9\x99", "\xE4\xB8\x81"};
    const auto row = [&](int i, const char* weight) {
        return std::to_string(i) + "\t" + weight + "\t" + chars[i] + "\tr" + std::to_string(i) +
               "\tm" + std::to_string(i) + "\n";
    };
    // A progress file that is missing or does not fit gives every card the default 6.00, listed in
    // file order.
    const std::string initial = row(0, "6.00") + row(1, "6.00") + row(2, "6.00");

    ToolRun run = RunToolLine("progress " + lesson);
    EXPECT_EQ(run.out, head + "missing; every card weighs 6.00\n" + initial);

    dir.Write("unit.b5.st", Progress(6, 0, 1, 3, {2, 13, 7}));
    run = RunToolLine("progress " + lesson);
    // Rows sort heaviest first: weights 2, 13 and 7 list card 1, then card 2, then card 0.
    EXPECT_EQ(run.out, head + "present\n" + row(1, "13.00") + row(2, "7.00") + row(0, "2.00"));

    dir.Write("unit.b5.st", Progress(6, 0, 1, 2, {2, 13}));
    run = RunToolLine("progress " + lesson);
    EXPECT_EQ(run.out, head + "count mismatch (2 weights); every card weighs 6.00\n" + initial);

    dir.Write("unit.b5.st", Progress(6, 0, 1, 3, {2, 13}));
    run = RunToolLine("progress " + lesson);
    // Two weights that claim three are reported as incomplete rather than as a count mismatch; the
    // command still succeeds in every one of these states.
    EXPECT_EQ(run.out, head + "incomplete; every card weighs 6.00\n" + initial);
    EXPECT_EQ(run.status, 0);

    // A lesson that cannot be opened gives status 1.
    EXPECT_EQ(RunToolLine("progress " + dir.File("none.b5")).status, 1);
}

// --- the interactive drill on a pseudo-terminal --------------------------------

namespace {

// Reads from the terminal until `text` has appeared `times` times in all
// output so far (or the child closes it); false on a timeout.
bool WaitFor(int master, std::string& output, const std::string& text, int times) {
    // Counts matches across all output read so far, overlapping ones included, so times counts
    // every appearance since the drill started, not since the last call.
    for (;;) {
        int found = 0;
        for (std::size_t at = output.find(text); at != std::string::npos;
             at = output.find(text, at + 1)) {
            ++found;
        }
        if (found >= times) {
            return true;
        }
        pollfd p{master, POLLIN, 0};
        // Each wait for more output is capped at ten seconds, so a stuck drill fails the test
        // instead of hanging it.
        if (::poll(&p, 1, 10000) <= 0) {
            return false;
        }
        char buffer[1024];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        // A read of zero or an error means the child's side of the terminal is gone.
        if (got <= 0) {
            return false;
        }
        output.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

TEST(ToolDrill, InteractiveDrillOnATerminal) {
    TempDir dir;
    const std::string lesson = dir.Write("unit.b5", Big5Lesson(3));
    int master = -1;
    // forkpty gives the child a pseudo-terminal as its standard streams, so the drill sees a
    // terminal and runs interactively without --answers.
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    // In the child, exec replaces the process with the tool. _exit(127) is reached only if exec
    // fails, and it skips the test framework's exit handling.
    if (child == 0) {
        ::execl(testpaths::Tool(), testpaths::Tool(), "drill", "--order", "file", lesson.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string out;
    // Writes one key byte; a failed ASSERT inside the lambda returns only from the lambda, not
    // from the test.
    const auto send = [&](const char* key) { ASSERT_EQ(::write(master, key, 1), 1); };
    // The first card shows its meaning and keeps its characters hidden until Enter.
    ASSERT_TRUE(WaitFor(master, out, "[Enter] show", 1)) << out;
    EXPECT_NE(out.find("meaning:    m0"), std::string::npos) << out;
    EXPECT_EQ(out.find("characters:"), std::string::npos) << "characters hidden at first";
    // This r comes before the card is shown and must not count; the final 1 of 2 answered confirms
    // it.
    send("r");  // no answer before the card is shown
    send("\n");
    ASSERT_TRUE(WaitFor(master, out, "[r] right", 1)) << out;
    EXPECT_NE(out.find("characters: \xE4\xB8\x80"), std::string::npos) << out;
    send("r");
    // A second "[Enter] show" shows the drill moved on to the next card after the answer.
    ASSERT_TRUE(WaitFor(master, out, "[Enter] show", 2)) << out;
    send("\n");
    ASSERT_TRUE(WaitFor(master, out, "[r] right", 2)) << out;
    send("w");
    ASSERT_TRUE(WaitFor(master, out, "[Enter] show", 3)) << out;
    // Keys were not echoed; the terminal is back to normal once the drill quits.
    send("q");
    // This marker byte is never printed, so the call reads until the child closes the terminal or
    // the wait times out.
    WaitFor(master, out, "\x01", 1);  // read to the end
    int status = 0;
    // Reaping the child ensures its progress file is written before the end of the test reads it.
    // There card 0 drops from 6 to 5, card 1 rises to 12, card 2 keeps 6, and 5 + 12 + 6 = 23.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Two answers out of a three-card selection: 1 right of 2 is 50%.
    EXPECT_NE(out.find("  1 /   2 =  50% (  3)"), std::string::npos) << out;
    struct termios mode {};
    // Canonical input and echo must be on again once the drill has quit.
    if (::tcgetattr(master, &mode) == 0) {
        EXPECT_TRUE(mode.c_lflag & ICANON);
        EXPECT_TRUE(mode.c_lflag & ECHO);
    }
    ::close(master);
    // q saves: card 0 right, card 1 wrong.
    EXPECT_EQ(ReadBytes(lesson + ".st"), Progress(6, 23, 1, 3, {5, 12, 6}));
}
