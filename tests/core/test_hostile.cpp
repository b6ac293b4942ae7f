// Hostile inputs: files made to hurt the readers. Each must give its
// specified result or a clear failure, never a crash, a hang or an allocation
// out of proportion to the file. The big files are generated in a temporary
// folder; the readers run in a child process, so that its peak memory can be
// measured and a hang ends at an alarm instead of holding the test run.
// (Lesson paths that are folders or too long are in test_progress.cpp.)

#include <gtest/gtest.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/environment.h"
#include "common/file.h"
#include "common/searchpath.h"
#include "core/strokefixture.h"
#include "fonts/hbfreader.h"
#include "lesson/lesson.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwithmemory.h"
#include "lesson/progressfile.h"
#include "memoryfixture.h"
#include "strokes/datafile.h"
#include "strokes/feedbackrecord.h"
#include "strokes/grading.h"
#include "strokes/storablecelllist.h"
#include "strokes/storablestrokelist.h"
#include "strokes/strokeformat.h"

#if defined(__SANITIZE_ADDRESS__)
#define TALDORU_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALDORU_ASAN 1
#endif
#endif

using memoryfixture::Progress;
using strokefixture::DataDir;

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

// Memory figures mean little under AddressSanitizer (shadow memory, redzones,
// quarantine): there only the behaviour is checked.
bool MeasuresMemory() {
#ifdef TALDORU_ASAN
    return false;
#else
    return true;
#endif
}

// What a child process reported.
struct ChildRun {
    bool finished = false;    // exited normally (no crash, no alarm)
    long result = -1;         // the value the work returned
    std::int64_t growth = 0;  // peak resident memory added by the work, bytes
    double seconds = 0;       // wall time of the work
};

// The peak resident memory of this process (VmHWM), in bytes.
std::int64_t PeakResident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoll(line.substr(6)) * 1024;
        }
    }
    return -1;
}

// Runs `work` in a child process that an alarm ends after `timeout` seconds.
// The child starts its measure from what it really holds: the free memory its
// heap kept from the parent is returned first and the peak is reset to the
// current size.
ChildRun RunInChild(const std::function<long()>& work, unsigned timeout = 30) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(timeout);
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::int64_t before = PeakResident();
        const auto start = std::chrono::steady_clock::now();
        ChildRun run;
        run.result = work();
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.growth = PeakResident() - before;
        run.finished = true;
        const bool written = ::write(fds[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
        _exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    ChildRun run;
    const bool read =
        pid > 0 && ::read(fds[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
    ::close(fds[0]);
    int status = 0;
    if (pid > 0) {
        ::waitpid(pid, &status, 0);
    }
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return run;
}

// Writes `size` bytes of a fixed pseudo-random stream.
std::string WriteRandomFile(const std::string& path, std::int64_t size) {
    std::ofstream out(path, std::ios::binary);
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::vector<std::uint64_t> block(kMiB / 8);
    for (std::int64_t done = 0; done < size; done += kMiB) {
        for (std::uint64_t& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(std::min<std::int64_t>(kMiB, size - done)));
    }
    return path;
}

void Report(const std::string& what, const ChildRun& run, std::int64_t fileSize) {
    std::printf("[ hostile   ] %s: %.0f MB file, result %ld, %.2f s, peak memory +%.1f MB\n",
                what.c_str(), static_cast<double>(fileSize) / 1e6, run.result, run.seconds,
                static_cast<double>(run.growth) / 1e6);
}

int CountOpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++n;
    }
    return n;
}

}  // namespace

// --- lessons -----------------------------------------------------------------

TEST(HostileLesson, HundredMegabytesOfRandomBytesStopAtTheFirstIncompleteCard) {
    TempDir dir;
    constexpr std::int64_t kSize = 100 * 1000 * 1000;
    const std::string path = WriteRandomFile(dir.File("noise.b5"), kSize);
    // The cards of the whole file are those of its first 64 KiB: loading ends
    // at the first incomplete card, long before the end.
    std::string head(64 * 1024, '\0');
    std::ifstream(path, std::ios::binary)
        .read(head.data(), static_cast<std::streamsize>(head.size()));
    const std::string headPath = dir.Write("head.b5", head);
    const int headCards = CLesson(headPath).GetCardCount();

    const ChildRun run = RunInChild([&path] {
        CLessonWithMemory lesson(path, path + ".st");
        return static_cast<long>(lesson.GetCardCount());
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.result, headCards);
    Report("random lesson", run, kSize);
    if (MeasuresMemory()) {
        EXPECT_LT(run.growth, 2 * kSize);
    }
}

TEST(HostileLesson, OneCardOfFiftyMegabytesLoadsWhole) {
    TempDir dir;
    constexpr std::size_t kCharacters = 8 * 1000 * 1000;  // 16 MB of Big5 characters
    constexpr std::size_t kReading = 17 * 1000 * 1000;
    constexpr std::size_t kMeaning = 17 * 1000 * 1000;
    std::string bytes;
    bytes.reserve(2 * kCharacters + kReading + kMeaning + 16);
    for (std::size_t i = 0; i < kCharacters; ++i) {
        bytes += "\xA4\x40";
    }
    bytes += " [" + std::string(kReading, 'a') + "]\r\n" + std::string(kMeaning, 'm') + "\r\n";
    const std::string path = dir.Write("huge.b5", bytes);
    const auto size = static_cast<std::int64_t>(bytes.size());
    bytes = std::string();

    // The alarm only guards against a hang: under the sanitizers this load
    // takes about 35 s, and over two minutes on a machine with every core busy.
    const ChildRun run = RunInChild(
        [&path] {
            CLesson lesson(path);
            if (lesson.GetCardCount() != 1) {
                return -1L;
            }
            const CCard& card = *lesson.GetCard(0);
            const bool whole = card.characters.GetCount() == kCharacters &&
                               card.characterFlags.GetCount() == kCharacters &&
                               card.reading.GetCount() == kReading &&
                               card.readingFlags.GetCount() == kReading &&
                               card.meaning.size() == kMeaning;
            return whole ? 1L : 0L;
        },
        400);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.result, 1);
    Report("one 50 MB card", run, size);
    if (MeasuresMemory()) {
        // Cells take two bytes a byte, the meaning's UTF-16 two, lists double.
        EXPECT_LT(run.growth, 8 * size);
    }
}

TEST(HostileLesson, FifoAndDeviceAreNotReadAndGetNoProgressFile) {
    TempDir dir;
    const std::string fifo = dir.File("pipe.b5");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        const std::string progress = dir.File("progress.st");
        const ChildRun run = RunInChild(
            [&] {
                CLessonWithMemory lesson(path, progress);
                lesson.SaveProgress();
                return static_cast<long>(lesson.GetCardCount());
            },
            10);
        ASSERT_TRUE(run.finished) << path;  // no hang waiting for a writer
        EXPECT_EQ(run.result, 0) << path;
        EXPECT_FALSE(std::filesystem::exists(progress)) << path;
    }
}

// --- progress files --------------------------------------------------------------

TEST(HostileProgress, ACountOfTwoToTheThirtyOneIsReadToTheEndOfTheFileOnly) {
    TempDir dir;
    const std::string lessonPath = dir.Write("unit.b5", memoryfixture::Big5Lesson(3));
    // A header claiming 2^31 - 1 weights, then a million of them (4 MB).
    Bytes progress = Progress(6, 0, 1, 0x7FFFFFFF, {});
    std::uint8_t weight[progressfile::kWeightSize];
    progressfile::PutFloat(weight, 2.0f);
    for (int i = 0; i < 1000 * 1000; ++i) {
        progress.insert(progress.end(), weight, weight + sizeof weight);
    }
    dir.Write("unit.b5.st", progress);
    const auto size = static_cast<std::int64_t>(progress.size());
    const ChildRun run = RunInChild([&lessonPath] {
        CLessonWithMemory lesson(lessonPath, lessonPath + ".st");
        // Incomplete, so every card starts at 6.0.
        return static_cast<long>(lesson.GetWheel().GetTotal());
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.result, 18);
    Report("progress claiming 2^31-1 weights", run, size);
    if (MeasuresMemory()) {
        EXPECT_LT(run.growth, 4 * size);
    }
}

// --- HBF fonts -----------------------------------------------------------------

class HostileHbf : public ::testing::Test {
  protected:
    void SetUp() override {
        environment.diagnostics = [this](std::string_view text) { diagnostics.emplace_back(text); };
    }

    // A 16 x 12 font whose code ranges are `ranges` (full HBF_CODE_RANGE lines).
    static std::string Definition(const std::string& ranges) {
        return "HBF_START_FONT 1.1\nHBF_CODE_SCHEME Big5\nFONT test\nSIZE 12 75 75\n"
               "HBF_BITMAP_BOUNDING_BOX 16 12 0 0\nFONTBOUNDINGBOX 16 12 0 0\n"
               "HBF_START_CODE_RANGES\n" +
               ranges + "HBF_END_CODE_RANGES\nHBF_END_FONT\n";
    }

    TempDir dir;
    Environment environment;  // the fonts' own, which keeps their diagnostics
    std::vector<std::string> diagnostics;
};

constexpr int kGlyphBytes = 12 * 2;
constexpr int kManyFiles = 10000;

// Sets the soft limit of open files for the life of the object.
class FileLimit {
  public:
    explicit FileLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        struct rlimit limit = saved_;
        limit.rlim_cur = std::min(soft, saved_.rlim_max);
        ok_ = limit.rlim_cur == soft && ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    ~FileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    bool Ok() const { return ok_; }

  private:
    struct rlimit saved_ {};
    bool ok_ = false;
};

// A font of 10,000 code ranges, each naming a one-glyph bitmap file of its
// own; the files are made once for the suite.
class ManyBitmapFiles : public HostileHbf {
  protected:
    static void SetUpTestSuite() {
        files_ = new TempDir;
        std::string ranges;
        for (int i = 0; i < kManyFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "g%05d.bin", i);
            files_->Write(name, std::string(kGlyphBytes, static_cast<char>(i)));
            char line[96];
            std::snprintf(line, sizeof line, "HBF_CODE_RANGE 0x%04X-0x%04X %s 0\n", 0x100 + i,
                          0x100 + i, name);
            ranges += line;
        }
        definition_ = new std::string(files_->Write("many.hbf", Definition(ranges)));
    }
    static void TearDownTestSuite() {
        delete definition_;
        delete files_;
    }

    static TempDir* files_;
    static std::string* definition_;
};

TempDir* ManyBitmapFiles::files_ = nullptr;
std::string* ManyBitmapFiles::definition_ = nullptr;

TEST_F(ManyBitmapFiles, OpenWhenDescriptorsAllow) {
    const int before = CountOpenDescriptors();
    FileLimit limit(static_cast<rlim_t>(before + kManyFiles + 64));
    if (!limit.Ok()) {
        GTEST_SKIP() << "the hard limit of open files is below " << before + kManyFiles + 64;
    }
    auto font = OpenHbfFont(*definition_, environment).ValueOr(nullptr);
    ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
    EXPECT_EQ(font->codeRanges.size(), static_cast<std::size_t>(kManyFiles));
    EXPECT_EQ(font->bitmapFiles.size(), static_cast<std::size_t>(kManyFiles));
    std::vector<std::uint8_t> glyph(HbfGlyphBytes(*font));
    ASSERT_NE(ReadGlyphBitmap(*font, 0x100 + kManyFiles - 1, glyph.data()), nullptr);
    EXPECT_EQ(glyph, std::vector<std::uint8_t>(
                         kGlyphBytes, static_cast<std::uint8_t>(~(kManyFiles - 1) & 0xFF)));
    CloseHbfFont(std::move(font));
    EXPECT_EQ(CountOpenDescriptors(), before);
}

TEST_F(ManyBitmapFiles, FailCleanlyWhenDescriptorsRunOut) {
    const int before = CountOpenDescriptors();
    {
        FileLimit limit(static_cast<rlim_t>(before + 500));
        ASSERT_TRUE(limit.Ok());
        EXPECT_FALSE(OpenHbfFont(*definition_, environment));
    }
    ASSERT_EQ(diagnostics.size(), 1u) << ::testing::PrintToString(diagnostics);
    EXPECT_EQ(diagnostics[0].rfind("can't open bitmap file '" + files_->File("g"), 0), 0u)
        << diagnostics[0];
    EXPECT_EQ(CountOpenDescriptors(), before);  // every file opened was closed again
}

TEST_F(HostileHbf, DevicesAndFifosAreRefusedWithoutWaiting) {
    const std::string fifo = dir.File("pipe.bin");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string definitionFifo = dir.File("pipe.hbf");
    ASSERT_EQ(::mkfifo(definitionFifo.c_str(), 0600), 0);
    // As a bitmap file: the open fails and says which file.
    for (const std::string& bitmap : {std::string("/dev/zero"), fifo}) {
        diagnostics.clear();
        const std::string definition =
            dir.Write("font.hbf", Definition("HBF_CODE_RANGE 0xA440-0xA440 " + bitmap + " 0\n"));
        const ChildRun run = RunInChild(
            [&] {
                auto font = OpenHbfFont(definition, environment);
                return font ? 1L : 0L;
            },
            10);
        ASSERT_TRUE(run.finished) << bitmap;
        EXPECT_EQ(run.result, 0) << bitmap;
        // The diagnostic went to the child's sink; the parent opens once more.
        EXPECT_FALSE(OpenHbfFont(definition, environment));
        EXPECT_EQ(diagnostics, std::vector<std::string>{"can't open bitmap file '" + bitmap + "'"});
    }
    // As the definition file itself.
    for (const std::string& definition : {std::string("/dev/zero"), definitionFifo}) {
        const ChildRun run =
            RunInChild([&] { return OpenHbfFont(definition, environment) ? 1L : 0L; }, 10);
        ASSERT_TRUE(run.finished) << definition;
        EXPECT_EQ(run.result, 0) << definition;
    }
}

// --- stroke data -----------------------------------------------------------------

TEST(HostileStrokeData, IndexOffsetsPastTheDataFileFindNoRecord) {
    DataDir dir;
    dir.WriteDataSet("set", {{0xA440, strokefixture::FeedbackBytes({{1, 2, 3}})}});
    const std::int64_t dataSize = CFile::OpenRead(dir.File("set.dat")).Size();
    // Keys pointing at the end of the data, past it, and 4 GiB away.
    Bytes index;
    const std::uint32_t offsets[] = {static_cast<std::uint32_t>(dataSize),
                                     static_cast<std::uint32_t>(dataSize + 1000), 0xFFFFFFFFu};
    std::uint32_t key = 0xA441;
    for (std::uint32_t offset : offsets) {
        std::uint8_t record[strokeformat::kIndexRecordSize];
        strokeformat::EncodeIndexRecord({key++, offset}, record);
        index.insert(index.end(), record, record + sizeof record);
    }
    dir.Write("set.ind", index);
    const SearchPath path{dir.path()};
    key = 0xA441;
    for (std::uint32_t offset : offsets) {
        const std::uint32_t k = key++;
        EXPECT_EQ(FindIndexRecord("set.ind", k, path), offset);
        Result<CFile> opened = OpenDataFile("set.dat", path);
        ASSERT_TRUE(opened);
        CFile& data = *opened;
        for (bool compact : {true, false}) {
            ASSERT_TRUE(data.Seek(offset));
            CStorableCellList cells;
            EXPECT_FALSE(cells.Read(data, compact));
            EXPECT_EQ(cells.GetCount(), 0u);
            ASSERT_TRUE(data.Seek(offset));
            CStorableStrokeList strokes;
            EXPECT_FALSE(strokes.Read(data, compact));
            EXPECT_EQ(strokes.GetCount(), 0u);
        }
        ASSERT_TRUE(data.Seek(offset));
        std::vector<FeedbackEntry> entries;
        EXPECT_FALSE(ReadFeedbackRecord(data, entries));
        EXPECT_TRUE(entries.empty());
        EXPECT_FALSE(FindFeedbackStrokeCount(k, "set.ind", "set.dat", path));
        // Grading treats the character as one without feedback data.
        JpnCharList characters;
        characters.Add(JpnChar{static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)});
        Stroke stroke;
        EXPECT_EQ(
            GradeCardStroke(stroke, 0, characters, LessonType::kBig5, "set.ind", "set.dat", path),
            StrokeGrade::kCorrect);
    }
}
