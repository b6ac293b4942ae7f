// The study plan through taldoru-tool: a scripted drill on one day makes the
// right cards due on the right later days (`due --now`), --no-save and
// --practise record nothing, `stats` and `study export`, and drills killed at
// random moments (SIGKILL) leave a plan that passes its integrity check and
// has lost at most the answer being given. TALDORU_KILLS sets the number of
// kills (200 by default).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "memoryfixture.h"
#include "support/testpaths.h"
#include "support/toolrun.h"

using memoryfixture::Big5Lesson;

namespace {

// Sets an environment variable for the object's lifetime.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A folder in memory where there is one: the kills need no disk's flushes.
std::string FastFolder() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
}

// The tool in a time zone and with a study plan of the test's own.
class ToolStudyTest : public ::testing::Test {
  protected:
    ToolRun Tool(const std::string& arguments) { return RunToolLine(arguments); }
    std::string Plan() const { return data_ + "/taldoru-cht/study.sqlite"; }

    TempDir dir_{FastFolder()};
    const std::string data_ = dir_.File("data");
    const std::string lesson_ = dir_.Write("five.b5", Big5Lesson(5));
    ScopedEnv zone_{"TZ", "UTC"};
    ScopedEnv plan_{"XDG_DATA_HOME", data_};
};

std::string JsonStringOf(const std::string& asciiText) {
    return "\"" + asciiText + "\"";
}

// Big5 A440 ... A444 in UTF-8.
const char* const kCharacters[] = {"一", "乙", "丁", "七", "乃"};

// "date characters" of each line of `due` (tab-separated: date, kind,
// characters, reading, lesson).
std::vector<std::string> DueLines(const std::string& out) {
    std::vector<std::string> lines;
    const std::regex line(R"(([0-9-]+)\t(review|new)\t([^\t]+)\t(r[0-9])\t([^\n]+)\n)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
         ++it) {
        lines.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
    }
    return lines;
}

TEST_F(ToolStudyTest, AScriptedDrillMakesTheRightCardsDueOnTheRightDays) {
    // Good (2 days), Wrong (1 day, and again the same day: Good, 1 day),
    // Hard (1 day), Easy (8.3 days, fuzzed to 6-10), Good (2 days).
    const ToolRun drill =
        Tool("drill --order file --now 2027-03-01T10:00 --answers RW24RR " + ShellQuote(lesson_));
    ASSERT_EQ(drill.status, 0) << drill.err;
    EXPECT_EQ(drill.out, "0\tR\n1\tW\n2\t2\n3\t4\n4\tR\n1\tR\ncomplete\n  5 /   6 =  83% (  5)\n");
    EXPECT_EQ(drill.err, "");

    EXPECT_EQ(Tool("due --now 2027-03-01T23:00").out, "");
    EXPECT_EQ(DueLines(Tool("due --now 2027-03-02T04:00").out),
              (std::vector<std::string>{"2027-03-02 review 乙", "2027-03-02 review 丁"}));
    // Before 04:00 it is still the day before.
    EXPECT_EQ(Tool("due --now 2027-03-02T03:59").out, "");
    // Two days on: the lowest recall first (乙's stability is the smallest).
    EXPECT_EQ(DueLines(Tool("due --now 2027-03-03T12:00").out),
              (std::vector<std::string>{"2027-03-02 review 乙", "2027-03-02 review 丁",
                                        "2027-03-03 review 一", "2027-03-03 review 乃"}));
    // The Easy card on one day of its fuzz range, the same in text and JSON.
    std::string easyDay;
    for (int day = 7; day <= 11; ++day) {
        const std::string date =
            "2027-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        const ToolRun due = Tool("due --json --now " + date + "T12:00 " + ShellQuote(lesson_));
        ASSERT_EQ(due.status, 0);
        if (easyDay.empty() && due.out.find("\"七\"") != std::string::npos) {
            easyDay = date;
            EXPECT_NE(due.out.find("{\"characters\":\"七\",\"reading\":\"r3\",\"due\":\"" + date +
                                   "\",\"new\":false,\"lesson\":" + JsonStringOf(lesson_)),
                      std::string::npos)
                << due.out;
        }
    }
    EXPECT_NE(easyDay, "") << "the Easy card is due 6 to 10 days later";
    EXPECT_EQ(Tool("due --now 2027-03-01T12:00 --json").out, "[]\n");
}

TEST_F(ToolStudyTest, NewCardsComeWithinTheDailyLimitAndOnlyForTheLessonsAsked) {
    const std::string other = dir_.Write("other.b5", Big5Lesson(3));
    ASSERT_EQ(
        Tool("drill --answers R --order file --now 2027-03-01T10:00 " + ShellQuote(lesson_)).status,
        0);
    ASSERT_EQ(Tool("drill --answers X --now 2027-03-01T11:00 " + ShellQuote(other)).status, 0);
    // other.b5 was opened last; 一 (in both) was answered today.
    EXPECT_EQ(DueLines(Tool("due --now 2027-03-01T12:00").out),
              (std::vector<std::string>{"2027-03-01 new 乙", "2027-03-01 new 丁",
                                        "2027-03-01 new 七", "2027-03-01 new 乃"}));
    EXPECT_EQ(DueLines(Tool("due --now 2027-03-01T12:00 " + ShellQuote(other)).out),
              (std::vector<std::string>{"2027-03-01 new 乙", "2027-03-01 new 丁"}));
}

TEST_F(ToolStudyTest, NoSaveAndPractiseRecordNothing) {
    ASSERT_EQ(Tool("drill --no-save --answers RR " + ShellQuote(lesson_)).status, 0);
    EXPECT_FALSE(std::filesystem::exists(Plan()));
    EXPECT_FALSE(std::filesystem::exists(lesson_ + ".st"));
    ASSERT_EQ(Tool("drill --practise --answers RR " + ShellQuote(lesson_)).status, 0);
    EXPECT_TRUE(std::filesystem::exists(lesson_ + ".st"));  // the weights are kept
    EXPECT_EQ(Tool("study export").out,
              "card_id,review_time,review_rating,review_state,review_duration\n");
    EXPECT_EQ(Tool("due").out, "");  // the lesson was not listed either
}

TEST_F(ToolStudyTest, StatsAndExport) {
    // No study plan: figures of nothing, and none is made by looking.
    const ToolRun empty = Tool("stats --now 2027-03-01T10:00");
    ASSERT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out.substr(0, 44), "Study day: 2027-03-01\nDue today: 0, new: 0\nF");
    EXPECT_FALSE(std::filesystem::exists(Plan()));

    ASSERT_EQ(Tool("drill --order file --now 2027-03-01T10:00 --answers 1RR " + ShellQuote(lesson_))
                  .status,
              0);
    const ToolRun stats = Tool("stats --now 2027-03-02T10:00");
    EXPECT_NE(stats.out.find("Due today: 1, new: 2\n"), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("Reviews, last 90 days: 3 (again 1, hard 0, good 2, easy 0)\n"),
              std::string::npos);
    EXPECT_NE(stats.out.find("Cards: new 2, learning 1, young 2, mature 0\n"), std::string::npos);
    const ToolRun json = Tool("stats --json --now 2027-03-02T10:00");
    EXPECT_NE(json.out.find("\"forecast\":[1,2,0,"), std::string::npos) << json.out;
    EXPECT_NE(
        json.out.find("{\"date\":\"2027-03-01\",\"again\":1,\"hard\":0,\"good\":2,\"easy\":0}"),
        std::string::npos);
    EXPECT_NE(json.out.find("\"lessons\":[{\"path\":" + JsonStringOf(lesson_) +
                            ",\"cards\":5,\"due\":1,\"mature\":0}]"),
              std::string::npos);

    const std::string csv = dir_.File("log.csv");
    ASSERT_EQ(Tool("study export " + ShellQuote(csv)).status, 0);
    const std::string t = std::to_string(1803895200000LL);  // 2027-03-01T10:00 UTC
    EXPECT_EQ(ReadText(csv),
              "card_id,review_time,review_rating,review_state,review_duration\n"
              "1," +
                  t + ",1,0,0\n2," + t + ",3,0,0\n3," + t + ",3,0,0\n");
    EXPECT_EQ(Tool("due --now tomorrow").status, 2);
}

// The number of rows of a table, and whether the plan passes its integrity
// check; -1 when it cannot be read.
struct PlanState {
    bool intact = false;
    long reviews = -1;
    long consistent = -1;  // cards whose review count matches the log
    long cards = -1;
};

PlanState ReadPlan(const std::string& path) {
    PlanState state;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return state;
    }
    const auto number = [db](const char* sql) -> long {
        sqlite3_stmt* s = nullptr;
        long value = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            value =
                sqlite3_column_type(s, 0) == SQLITE_TEXT
                    ? (std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok"
                           ? 1
                           : 0)
                    : sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
        return value;
    };
    state.intact = number("PRAGMA integrity_check") == 1;
    state.reviews = number("SELECT count(*) FROM reviews");
    state.cards = number("SELECT count(*) FROM cards");
    state.consistent = number(
        "SELECT count(*) FROM cards c WHERE c.reviews = "
        "(SELECT count(*) FROM reviews r WHERE r.card = c.id)");
    sqlite3_close(db);
    return state;
}

TEST_F(ToolStudyTest, KilledDrillsLoseAtMostTheAnswerBeingGiven) {
    const char* env = std::getenv("TALDORU_KILLS");
    const int kills = env != nullptr ? std::atoi(env) : 200;
    const std::string lesson = dir_.Write("forty.b5", Big5Lesson(40));
    const std::string out = dir_.File("out");
    std::mt19937 random(30);
    std::vector<std::string> args = {
        testpaths::Tool(), "drill", "--answers", std::string(200, 'R'), "--mode", "review", lesson};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    long before = 0;
    int killedWhileAnswering = 0;
    for (int k = 0; k < kills; ++k) {
        std::filesystem::remove(out);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Once the drill answers (its first line is out), a random moment of
        // its answers.
        const auto start = std::chrono::steady_clock::now();
        while (ReadText(out).empty() &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 10000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // A line "index<TAB>R" is printed before its answer is given: every
        // answer but the one under way is in the plan.
        const std::string printed = ReadText(out);
        const long lines = std::count(printed.begin(), printed.end(), '\n');
        const PlanState plan = ReadPlan(Plan());
        ASSERT_TRUE(plan.intact) << "kill " << k;
        ASSERT_EQ(plan.consistent, plan.cards) << "kill " << k;
        const long added = plan.reviews - before;
        ASSERT_GE(added, std::max(0L, lines - 1)) << "kill " << k << ": " << printed;
        ASSERT_LE(added, lines) << "kill " << k;
        killedWhileAnswering += lines > 0 && WIFSIGNALED(status);
        before = plan.reviews;
    }
    std::printf("%d kills, %d while answering, %ld answers recorded\n", kills, killedWhileAnswering,
                before);
    EXPECT_GT(killedWhileAnswering, kills / 2);
}

}  // namespace
