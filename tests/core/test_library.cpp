// The library of theme lessons in cards/: each is what `taldoru-tool make`
// makes from its word list today (cards/src/make-library.sh), reads to its
// end, and holds 30 to 60 cards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lesson/dictionaryformat.h"
#include "support/testpaths.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;

// Root of the committed lessons: both tests read lessons from here and word lists from its src/
// folder.
const std::string kCards = std::string(testpaths::SourceDir()) + "/cards";

// The lessons the script makes, by the files it writes.
std::vector<std::string> MadeLessons(const TempDir& out) {
    std::vector<std::string> names = out.Entries();
    // Expecting at least 14 files keeps a script that writes nothing from passing, since the
    // comparison loop below would then check no lesson.
    EXPECT_GE(names.size(), 14u);
    return names;
}

TEST(Library, CommittedLessonsAreAFreshMake) {
    const fs::path dictionary = fs::path(testpaths::DataDir()) / dictionaryformat::kFileName;
    if (!fs::exists(dictionary)) {
        GTEST_SKIP() << "no dictionary in this build (" << dictionary << ")";
    }
    TempDir out;
    // The script gets the tool path and the fresh output folder as its two arguments, each passed
    // through ShellQuote before bash parses the line.
    const std::string command = "bash " + ShellQuote(kCards + "/src/make-library.sh") + " " +
                                ShellQuote(testpaths::Tool()) + " " + ShellQuote(out.path());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Only files the script wrote are compared; a file in cards/ that the script no longer makes
    // is not checked here.
    for (const std::string& name : MadeLessons(out)) {
        EXPECT_EQ(ReadText(out.File(name)), ReadText(kCards + "/" + name))
            << name << " differs from a fresh make: run cards/src/make-library.sh";
    }
}

TEST(Library, EveryLessonReadsToItsEnd) {
    int lessons = 0;
    for (const auto& list : fs::directory_iterator(kCards + "/src")) {
        if (list.path().extension() != ".words") {
            continue;
        }
        const std::string stem = list.path().stem().string();
        // For a list such as x.words the lessons are x.b5 and x-zhuyin.b5 in cards/; either may be
        // absent and is then skipped.
        const std::string names[] = {stem + ".b5", stem + "-zhuyin.b5"};
        for (const std::string& name : names) {
            if (!fs::exists(kCards + "/" + name)) {
                continue;
            }
            ++lessons;
            const ToolRun run = RunTool({"check", kCards + "/" + name});
            EXPECT_EQ(run.status, 0) << name << run.err;
            EXPECT_NE(run.out.find("stopped at the end of the file"), std::string::npos) << name;
            const std::size_t at = run.out.find("cards read: ");
            ASSERT_NE(at, std::string::npos) << name;
            // The offset 12 is the length of "cards read: ", so std::stoi parses the number after
            // it and stops at the first non-digit.
            const int cards = std::stoi(run.out.substr(at + 12));
            EXPECT_GE(cards, 30) << name;
            EXPECT_LE(cards, 60) << name;
        }
    }
    // Counting the lessons found keeps an empty or renamed src/ folder from passing with nothing
    // checked.
    EXPECT_GE(lessons, 14);
}

}  // namespace
