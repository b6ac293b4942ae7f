// Progress files: the byte layout, the reading rules, one file per lesson file,
// and saves that never destroy the previous progress.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/file.h"
#include "lesson/lessonwithmemory.h"
#include "lesson/progressfile.h"
#include "lesson/roulettewheel.h"
#include "memoryfixture.h"

using memoryfixture::Big5Lesson;
using memoryfixture::Bytes;
using memoryfixture::Progress;
using memoryfixture::ReadBytes;
using memoryfixture::TempDir;
using memoryfixture::WeightsOf;

namespace {

// Clears the fault hook whatever the test does.
struct FaultGuard {
    // Setting the hook in the constructor and clearing it in the destructor means a failed ASSERT
    // that leaves the scope still resets the fault, so later saves and later tests run without it.
    explicit FaultGuard(AtomicFileFault fault) { SetAtomicFileFault(fault); }
    ~FaultGuard() { SetAtomicFileFault(std::nullopt); }
};

}  // namespace

// --- reading -------------------------------------------------------------------

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One case: the file's bytes, what ReadWeights should return, and the weights and total the wheel
// should hold afterwards; the total is the sum of the weights read, never the file's stored total.
struct ReadCase {
    const char* what;
    Bytes bytes;
    bool complete;
    std::vector<float> weights;
    float total;
};

// Google Test uses this overload to describe a failing parameter by its name instead of dumping
// its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class ReadWeights : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadWeights, FollowsTheRules) {
    const ReadCase& c = GetParam();
    TempDir dir;
    CFile file = CFile::OpenRead(dir.Write("p.st", c.bytes));
    CRouletteWheel wheel(1.0f, 6.0f);
    // Every expected list lacks 42, even for the empty file, so ReadWeights drops the wheel's
    // earlier weights whether or not the read completes.
    wheel.AddWeight(42.0f);  // replaced, never kept
    EXPECT_EQ(wheel.ReadWeights(file), c.complete);
    EXPECT_EQ(WeightsOf(wheel), c.weights);
    EXPECT_EQ(wheel.GetTotal(), c.total);
}

// Worked rows: "0.5 raised to the minimum" reads 0.5 and 6, raises 0.5 to the file minimum 1 and
// sums to 7; "fewer weights than the count" keeps the two weights present, totals 4 and reports
// incomplete; a count of 0x7FFFFFFF with no weights reads nothing and also reports incomplete.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadWeights,
    ::testing::Values(
        ReadCase{"three weights", Progress(6, 18, 1, 3, {6, 12, 6}), true, {6, 12, 6}, 24},
        ReadCase{"stored total ignored", Progress(6, 999, 1, 2, {2, 3}), true, {2, 3}, 5},
        ReadCase{"0.5 raised to the minimum", Progress(6, 6.5f, 1, 2, {0.5f, 6}), true, {1, 6}, 7},
        ReadCase{"count 0", Progress(6, 0, 1, 0, {}), true, {}, 0},
        ReadCase{"negative count reads nothing", Progress(6, 0, 1, -3, {5, 5, 5}), true, {}, 0},
        ReadCase{"bytes after the weights ignored", Progress(6, 0, 1, 1, {4, 5}), true, {4}, 4},
        ReadCase{"empty file", Bytes{}, false, {}, 0},
        ReadCase{"header cut short", Bytes(15, 0), false, {}, 0},
        ReadCase{"fewer weights than the count", Progress(6, 0, 1, 3, {2, 2}), false, {2, 2}, 4},
        ReadCase{"huge count, no weights", Progress(6, 0, 1, 0x7FFFFFFF, {}), false, {}, 0},
        ReadCase{
            "huge count, two weights", Progress(6, 0, 1, 0x7FFFFFFF, {2, 3}), false, {2, 3}, 5},
        // A weight that is no finite number reads as the starting weight.
        ReadCase{"NaN weight reads as 6", Progress(6, 0, 1, 3, {kNaN, 2, 3}), true, {6, 2, 3}, 11},
        ReadCase{
            "infinite weights read as 6", Progress(6, 0, 1, 2, {kInf, -kInf}), true, {6, 6}, 12},
        ReadCase{"negative weight raised to the minimum",
                 Progress(6, 0, 1, 2, {-5, 2}),
                 true,
                 {1, 2},
                 3},
        // A minimum that is no finite positive number reads as 1.0.
        ReadCase{"NaN minimum floors at 1", Progress(6, 0, kNaN, 2, {0.5f, 3}), true, {1, 3}, 4},
        ReadCase{"zero minimum floors at 1", Progress(6, 0, 0, 2, {0, 3}), true, {1, 3}, 4},
        ReadCase{"negative minimum floors at 1", Progress(6, 0, -2, 1, {-1}), true, {1}, 1},
        ReadCase{"infinite minimum floors at 1", Progress(6, 0, kInf, 1, {2}), true, {2}, 2}),
    [](const auto& info) {
        // Parameter names may hold only letters, digits and underscores, so every other character
        // becomes '_': "0.5 raised to the minimum" becomes "0_5_raised_to_the_minimum".
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// The header's 4.5 and 2.5 replace the wheel's own starting and minimum weights, and the minimum
// applies at once: the stored 2.0 reads as 2.5.
TEST(Progress, ReadKeepsTheFilesInitialAndMinimumWeights) {
    TempDir dir;
    CFile file = CFile::OpenRead(dir.Write("p.st", Progress(4.5f, 0, 2.5f, 2, {2.0f, 3.0f})));
    CRouletteWheel wheel(1.0f, 6.0f);
    ASSERT_TRUE(wheel.ReadWeights(file));
    EXPECT_EQ(wheel.GetInitialWeight(), 4.5f);
    EXPECT_EQ(wheel.GetMinWeight(), 2.5f);
    EXPECT_EQ(WeightsOf(wheel), (std::vector<float>{2.5f, 3.0f}));
}

TEST(Progress, UnsoundHeaderWeightsReadAsSixAndOne) {
    TempDir dir;
    // Each bad value fills both the initial-weight and the minimum slot of the header; all five
    // must fall back to 6.0 and 1.0.
    for (float bad : {kNaN, kInf, -kInf, 0.0f, -1.0f}) {
        CFile file = CFile::OpenRead(dir.Write("p.st", Progress(bad, 0, bad, 1, {3})));
        CRouletteWheel wheel(1.0f, 6.0f);
        ASSERT_TRUE(wheel.ReadWeights(file));
        EXPECT_EQ(wheel.GetInitialWeight(), 6.0f) << bad;
        EXPECT_EQ(wheel.GetMinWeight(), 1.0f) << bad;
    }
}

TEST(Progress, ANaNWeightLeavesReviewWorkingAndIsNotSavedBack) {
    TempDir dir;
    const std::string lessonPath = dir.Write("unit.b5", Big5Lesson(3));
    // Read as 6, 2 and 6, since NaN and infinity become the starting weight, the weights total 14
    // whatever the header holds.
    dir.Write("unit.b5.st", Progress(6, kNaN, kNaN, 3, {kNaN, 2, kInf}));
    CLessonWithMemory lesson(lessonPath, lessonPath + ".st");
    EXPECT_EQ(lesson.GetWheel().GetTotal(), 14.0f);
    // Review draws from the wheel: it never hands out the same card twice in a
    // row, which the plain order (card 0, 1, 2, then none) would not show.
    lesson.SetUseWheel(1);
    const CCard* last = nullptr;
    for (int i = 0; i < 20; ++i) {
        const CCard* card = lesson.NextCard(1);
        ASSERT_NE(card, nullptr);
        EXPECT_NE(card, last);
        last = card;
    }
    // A right answer takes card 1 from 2 to 1, so the saved total is 6 + 1 + 6 = 13, and the
    // header is written with 6.0 and 1.0 rather than the NaN values read.
    lesson.MarkRight(lesson.GetCard(1));
    lesson.SaveProgress();
    EXPECT_EQ(ReadBytes(lessonPath + ".st"), Progress(6, 13, 1, 3, {6, 1, 6}));
}

TEST(Progress, LoadTellsWhatItFound) {
    TempDir dir;
    const std::string good = dir.Write("good.st", Progress(6, 12, 1, 2, {6, 6}));
    const std::string shortFile = dir.Write("short.st", Progress(6, 12, 1, 2, {6}));
    struct Case {
        std::string path;
        int cards;
        progressfile::State state;
    };
    // The short file declares two weights but holds one; asked for 1 card it reports kIncomplete,
    // not kCountMismatch, so an incomplete file is reported before the count is compared. A folder
    // path reads as kMissing like an absent file.
    for (const Case& c : {Case{good, 2, progressfile::State::kMatches},
                          Case{good, 3, progressfile::State::kCountMismatch},
                          Case{shortFile, 1, progressfile::State::kIncomplete},
                          Case{dir.File("none.st"), 2, progressfile::State::kMissing},
                          Case{dir.path(), 0, progressfile::State::kMissing}}) {
        CRouletteWheel wheel(1.0f, 6.0f);
        EXPECT_EQ(progressfile::Load(c.path, c.cards, wheel), c.state) << c.path;
    }
}

// --- writing -------------------------------------------------------------------

TEST(Progress, NewThreeCardLessonWritesTwentyEightBytes) {
    TempDir dir;
    const std::string lessonPath = dir.Write("unit.b5", Big5Lesson(3));
    {
        CLessonWithMemory lesson(lessonPath, lessonPath + ".st");
        lesson.SaveProgress();
    }
    // A 16-byte header of four 4-byte fields, then 4 bytes per card: 16 + 3 × 4 = 28 bytes, with a
    // total of 3 × 6.0 = 18.0.
    const Bytes expected = {
        0x00, 0x00, 0xC0, 0x40,  // initial weight 6.0
        0x00, 0x00, 0x90, 0x41,  // total 18.0
        0x00, 0x00, 0x80, 0x3F,  // minimum 1.0
        0x03, 0x00, 0x00, 0x00,  // count 3
        0x00, 0x00, 0xC0, 0x40, 0x00, 0x00, 0xC0, 0x40, 0x00, 0x00, 0xC0, 0x40,
    };
    EXPECT_EQ(ReadBytes(lessonPath + ".st"), expected);

    // One wrong answer on the second card: 6, 12, 6, total 24.
    {
        CLessonWithMemory lesson(lessonPath, lessonPath + ".st");
        lesson.SetRecordAnswers(1);
        // A wrong answer adds 6 to the card's weight, 6 to 12, so the total becomes 6 + 12 + 6 =
        // 24.
        lesson.MarkWrong(lesson.GetCard(1));
        lesson.SaveProgress();
    }
    EXPECT_EQ(ReadBytes(lessonPath + ".st"), Progress(6, 24, 1, 3, {6, 12, 6}));
    // Only the lesson and its progress file remain: saving leaves no temporary file in the folder.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"unit.b5", "unit.b5.st"}));
}

TEST(Progress, LessonWithoutCardsWritesAHeaderOnly) {
    TempDir dir;
    // Two bytes that yield no card: the save still writes the 16-byte header, with count 0 and
    // total 0.
    const std::string lessonPath = dir.Write("empty.b5", Bytes{'x', '\n'});
    CLessonWithMemory lesson(lessonPath, lessonPath + ".st");
    lesson.SaveProgress();
    EXPECT_EQ(ReadBytes(lessonPath + ".st"), Progress(6, 0, 1, 0, {}));
}

TEST(Progress, WeightsBelowOneAreWrittenAsOne) {
    // A file minimum of 0.5 lets weights sink below 1.0 in the lesson; they are
    // stored as 1.0, and the header holds 6.0 and 1.0 again.
    TempDir dir;
    const std::string lessonPath = dir.Write("unit.b5", Big5Lesson(2));
    // Read under the file's minimum of 0.5, the weights stay 0.5 and 0.999; saving writes both as
    // 1, so the total is 2.
    dir.Write("unit.b5.st", Progress(3, 0, 0.5f, 2, {0.5f, 0.999f}));
    CLessonWithMemory lesson(lessonPath, lessonPath + ".st");
    ASSERT_EQ(lesson.GetWheel().GetWeight(0), 0.5f);
    lesson.SaveProgress();
    EXPECT_EQ(ReadBytes(lessonPath + ".st"), Progress(6, 2, 1, 2, {1, 1}));
}

TEST(Progress, MultiFileLessonWritesEachFilesShare) {
    TempDir dir;
    const std::string a = dir.Write("a.b5", Big5Lesson(3));
    const std::string b = dir.Write("b.b5", Big5Lesson(2));
    dir.Write("b.b5.st", Progress(6, 0, 1, 2, {4.0f, 0.5f}));
    std::vector<float> weights;
    {
        CLessonWithMemory lesson(a, a + ".st");
        lesson.AddOpenFile(CFile::OpenRead(b), b, b + ".st");
        ASSERT_EQ(lesson.GetCardCount(), 5);
        ASSERT_EQ(lesson.GetProgressFiles().GetCount(), 2u);
        EXPECT_EQ(lesson.GetProgressFiles()[1]->GetCardCount(), 2);
        // A has no progress file and gets 6 per card; B's stored 0.5 is raised to B's minimum of
        // 1, giving 4 and 1 and a total of 18 + 5 = 23.
        EXPECT_EQ(WeightsOf(lesson.GetWheel()), (std::vector<float>{6, 6, 6, 4, 1}));
        EXPECT_EQ(lesson.GetWheel().GetTotal(), 23.0f);
        lesson.SetRecordAnswers(1);
        lesson.MarkWrong(lesson.GetCard(0));  // file A, card 0
        lesson.MarkRight(lesson.GetCard(2));  // file A, card 2
        lesson.MarkWrong(lesson.GetCard(4));  // file B, card 1
        weights = WeightsOf(lesson.GetWheel());
        lesson.SaveProgress();
    }
    // Card 0: 6 + 6 = 12; card 2: 6 − 1 = 5; card 4, B's second: 1 + 6 = 7. Each file then gets
    // its own slice, so A's total is 23 and B's is 11.
    EXPECT_EQ(weights, (std::vector<float>{12, 6, 5, 4, 7}));
    EXPECT_EQ(ReadBytes(a + ".st"), Progress(6, 23, 1, 3, {12, 6, 5}));
    EXPECT_EQ(ReadBytes(b + ".st"), Progress(6, 11, 1, 2, {4, 7}));

    // Built again, file after file with AddFile, the lesson has the same weights.
    CLessonWithMemory again(a, a + ".st");
    // AddFile opens B by its path, where AddOpenFile was handed an open file; both routes must
    // give the same five weights.
    again.AddFile(b, b + ".st");
    EXPECT_EQ(WeightsOf(again.GetWheel()), weights);
}

TEST(Progress, AddedFileWithStaleProgressGetsInitialWeights) {
    TempDir dir;
    const std::string a = dir.Write("a.b5", Big5Lesson(3));
    const std::string b = dir.Write("b.b5", Big5Lesson(2));
    dir.Write("a.b5.st", Progress(6, 0, 1, 3, {2, 3, 4}));
    // B's file stores 3 weights for a lesson of 2 cards, so both of B's cards get 6 instead; the
    // missing lesson adds no card yet still adds a progress entry, with 0 cards.
    dir.Write("b.b5.st", Progress(6, 0, 1, 3, {9, 9, 9}));  // B had 3 cards then
    CLessonWithMemory lesson(a, a + ".st");
    lesson.AddFile(b, b + ".st");
    lesson.AddFile(dir.File("missing.b5"), dir.File("missing.b5.st"));
    EXPECT_EQ(WeightsOf(lesson.GetWheel()), (std::vector<float>{2, 3, 4, 6, 6}));
    ASSERT_EQ(lesson.GetProgressFiles().GetCount(), 3u);
    EXPECT_EQ(lesson.GetProgressFiles()[2]->GetCardCount(), 0);
}

// A lesson file that could not be opened or read says nothing about its
// progress: saving leaves its progress file as it was, or creates none.
struct UnreadCase {
    const char* what;
    // Builds the unreadable lesson path, inside the test's folder where the case needs one.
    std::string (*lessonPath)(const TempDir& dir);
};

void PrintTo(const UnreadCase& c, std::ostream* os) {
    *os << c.what;
}

class UnreadLesson : public ::testing::TestWithParam<UnreadCase> {};

TEST_P(UnreadLesson, GetsNoProgressFile) {
    TempDir dir;
    // The progress path is fixed and separate from the lesson path, so each phase below can check
    // whether a file appears there.
    const std::string lessonPath = GetParam().lessonPath(dir);
    const std::string progressPath = dir.File("progress.st");
    {
        CLessonWithMemory lesson(lessonPath, progressPath);
        EXPECT_EQ(lesson.GetCardCount(), 0);
        // With no cards read there is nothing to save, which counts as success and creates no
        // file.
        EXPECT_TRUE(lesson.SaveAllProgress());
        EXPECT_FALSE(std::filesystem::exists(progressPath));
    }
    const Bytes old = Progress(6, 9, 1, 3, {2, 3, 4});
    dir.Write("progress.st", old);
    {
        CLessonWithMemory lesson(lessonPath, progressPath);
        lesson.SaveProgress();
        EXPECT_EQ(ReadBytes(progressPath), old);
    }
    // Added to a lesson that was read: only the other file's progress is written.
    const std::string good = dir.Write("good.b5", Big5Lesson(2));
    std::filesystem::remove(progressPath);
    CLessonWithMemory lesson(good, good + ".st");
    // The unreadable file adds no cards, yet saving writes good.b5's progress and still reports
    // success.
    lesson.AddFile(lessonPath, progressPath);
    EXPECT_TRUE(lesson.SaveAllProgress());
    EXPECT_EQ(ReadBytes(good + ".st"), Progress(6, 12, 1, 2, {6, 6}));
    EXPECT_FALSE(std::filesystem::exists(progressPath));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadLesson,
    ::testing::Values(UnreadCase{"Missing", [](const TempDir& d) { return d.File("mistyped.b5"); }},
                      UnreadCase{"Directory",
                                 [](const TempDir& d) {
                                     std::filesystem::create_directory(d.File("folder.b5"));
                                     return d.File("folder.b5");
                                 }},
                      UnreadCase{"PathOf5000Bytes",
                                 [](const TempDir& d) {
                                     // Appends "/deeper" until the path reaches 4990 characters,
                                     // then cuts it to 4995 and adds ".b5", giving a path of 4998
                                     // characters.
                                     std::string path = d.path();
                                     while (path.size() < 4990) {
                                         path += "/deeper";
                                     }
                                     return path.substr(0, 4995) + ".b5";
                                 }},
                      // A regular file whose every read fails with an I/O error.
                      UnreadCase{"ReadError",
                                 [](const TempDir&) { return std::string("/proc/self/mem"); }}),
    [](const auto& info) { return std::string(info.param.what); });

// --- saving safely --------------------------------------------------------------

void PrintTo(const AtomicFileFault& f, std::ostream* os) {
    // Checks run in this order, so a fault with more than one flag is printed by the first one
    // set, and the named-file note is appended to any of them.
    if (f.failSync) {
        *os << "failed sync";
    } else if (f.failRename) {
        *os << "failed rename";
    } else {
        *os << "write fails after " << f.failAfterBytes << " bytes";
    }
    if (f.noUnnamedFiles) {
        *os << ", named temporary file";
    }
}

class FailedSave : public ::testing::TestWithParam<AtomicFileFault> {};

TEST_P(FailedSave, KeepsTheOldFileByteIdentical) {
    TempDir dir;
    const std::string lessonPath = dir.Write("unit.b5", Big5Lesson(3));
    const Bytes old = Progress(6, 24, 1, 3, {6, 12, 6});
    dir.Write("unit.b5.st", old);
    CLessonWithMemory lesson(lessonPath, lessonPath + ".st");
    lesson.SetRecordAnswers(1);
    // The wrong answer changes card 0 from 6 to 12, so the save attempted under the fault would
    // write bytes different from those the file holds.
    lesson.MarkWrong(lesson.GetCard(0));
    {
        FaultGuard guard(GetParam());
        const ProgressSaveResult saved = lesson.SaveAllProgress();
        EXPECT_FALSE(saved);
        // The only failed path is the progress file itself, and the failed save leaves no
        // temporary file in the folder.
        EXPECT_EQ(saved.failedPaths, (std::vector<std::string>{lessonPath + ".st"}));
    }
    EXPECT_EQ(ReadBytes(lessonPath + ".st"), old);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"unit.b5", "unit.b5.st"}));
    // Once the fault is gone the save goes through.
    EXPECT_TRUE(lesson.SaveAllProgress());
    // With the guard gone the same weights save: 12 + 12 + 6 = 30.
    EXPECT_EQ(ReadBytes(lessonPath + ".st"), Progress(6, 30, 1, 3, {12, 12, 6}));
}

// The byte offsets fall before the header, inside the 16-byte header, among the 12 bytes of
// weights and at the last of the 28 bytes; SIZE_MAX lets every write through, so only the flagged
// step fails.
INSTANTIATE_TEST_SUITE_P(Faults, FailedSave,
                         ::testing::Values(AtomicFileFault{0, false, false},   // nothing written
                                           AtomicFileFault{10, false, false},  // mid header
                                           AtomicFileFault{20, false, false},  // mid weights
                                           AtomicFileFault{27, false, false},  // last byte
                                           AtomicFileFault{SIZE_MAX, true, false},
                                           AtomicFileFault{SIZE_MAX, false, true},
                                           // where the file system lacks O_TMPFILE
                                           AtomicFileFault{20, false, false, true},
                                           AtomicFileFault{SIZE_MAX, true, false, true},
                                           AtomicFileFault{SIZE_MAX, false, true, true}));

TEST(Progress, OneUnwritableFileDoesNotStopTheOthers) {
    // A's progress path is a folder: its save fails; B is still written.
    TempDir dir;
    const std::string a = dir.Write("a.b5", Big5Lesson(1));
    const std::string b = dir.Write("b.b5", Big5Lesson(1));
    // A folder, with a file in it, sits where A's progress file would go, so A's replacement must
    // fail without touching the folder or its content.
    std::filesystem::create_directory(a + ".st");
    dir.Write("a.b5.st/keep", Bytes{1, 2, 3});
    CLessonWithMemory lesson(a, a + ".st");
    lesson.AddFile(b, b + ".st");
    EXPECT_EQ(lesson.SaveAllProgress().failedPaths, (std::vector<std::string>{a + ".st"}));
    EXPECT_EQ(ReadBytes(a + ".st/keep"), (Bytes{1, 2, 3}));
    // B's single card saves as 6, with a total of 6.
    EXPECT_EQ(ReadBytes(b + ".st"), Progress(6, 6, 1, 1, {6}));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.b5", "a.b5.st", "b.b5", "b.b5.st"}));
    // A folder that does not exist: nothing to write into, nothing created.
    CLessonWithMemory nowhere(a, dir.File("no/such/folder.st"));
    EXPECT_EQ(nowhere.SaveAllProgress().failedPaths,
              (std::vector<std::string>{dir.File("no/such/folder.st")}));
}

class AtomicFileNaming : public ::testing::TestWithParam<bool> {
  protected:
    // Unnamed temporary files, or the named fallback.
    bool Unnamed() const { return GetParam(); }
    // A false parameter sets a fault that lets every write through and only forbids unnamed files,
    // so the named fallback runs; TearDown clears it either way.
    void SetUp() override {
        if (!Unnamed()) {
            SetAtomicFileFault(AtomicFileFault{SIZE_MAX, false, false, true});
        }
    }
    void TearDown() override { SetAtomicFileFault(std::nullopt); }
};

INSTANTIATE_TEST_SUITE_P(Both, AtomicFileNaming, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Unnamed" : "NamedFallback");
});

TEST_P(AtomicFileNaming, AbandonedWriteLeavesNothingBehind) {
    TempDir dir;
    const std::string target = dir.Write("t", Bytes{'o', 'l', 'd'});
    {
        // The file is dropped without being completed, so leaving the scope must discard the new
        // content and keep "old".
        CAtomicFile file(target);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.Write("new", 3));
        // The content written so far can be read back.
        EXPECT_EQ(ReadBytes(file.TempPath()), (Bytes{'n', 'e', 'w'}));
        if (Unnamed()) {
            // Nothing to see in the folder while the new content is written.
            EXPECT_EQ(file.TempPath().rfind("/proc/self/fd/", 0), 0u);
            EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"t"}));
        } else {
            EXPECT_EQ(file.TempPath().rfind(target + ".tmp-", 0), 0u);
            EXPECT_EQ(dir.Entries().size(), 2u);  // the target and the temporary file
        }
    }
    EXPECT_EQ(ReadBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"t"}));
    // A writer callback that returns false makes WriteFileAtomically fail, and the target and
    // folder stay as they were.
    EXPECT_FALSE(WriteFileAtomically(target, [](CAtomicFile& f) {
        f.Write("x", 1);
        return false;
    }));
    EXPECT_EQ(ReadBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"t"}));
}

TEST_P(AtomicFileNaming, ReplacementKeepsPermissionsAndFollowsLinks) {
    TempDir dir;
    const std::string real = dir.Write("real", Bytes{'o'});
    ::chmod(real.c_str(), 0640);
    const std::string link = dir.File("link");
    std::filesystem::create_symlink(real, link);
    // Written through the link: the link stays a link and the new bytes land in the file it points
    // to.
    ASSERT_TRUE(WriteFileAtomically(link, [](CAtomicFile& f) { return f.Write("new", 3); }));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), (Bytes{'n', 'e', 'w'}));
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type; the replaced file must keep 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file is left next to the link or its target.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link", "real"}));
}
