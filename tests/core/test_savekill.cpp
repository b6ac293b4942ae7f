// Saves killed at random moments. A child process drills a lesson and saves its
// progress over and over until it is killed with SIGKILL; after every kill the
// progress file must hold exactly the content of the last save that finished
// or of the save under way, and where unnamed temporary files are used a
// temporary file may stay beside it only rarely. TALDORU_KILLS sets the number
// of kills for each way of saving (200 by default); the figures are printed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "common/atomicfile.h"
#include "lesson/lessonwithmemory.h"
#include "lesson/progressfile.h"
#include "memoryfixture.h"

using memoryfixture::Big5Lesson;
using memoryfixture::Bytes;
using memoryfixture::ReadBytes;
using memoryfixture::TempDir;

namespace {

constexpr int kCards = 5;
constexpr std::size_t kContentSize = progressfile::kHeaderSize + kCards * progressfile::kWeightSize;

// What the child tells the parent, in memory shared across the fork. Slot
// `current` holds the content of the last save that finished; while `saving`
// is set, the other slot holds the content of the save under way.
struct Shared {
    std::atomic<int> current;
    std::atomic<int> saving;
    std::atomic<long> saves;
    std::uint8_t content[2][kContentSize];
};

// The bytes a save of the lesson writes.
Bytes SavedBytes(const CLessonWithMemory& lesson) {
    CRouletteWheel part(progressfile::kMinWeight, progressfile::kInitialWeight);
    part.AppendWeights(lesson.GetWheel());
    Bytes out;
    part.WriteWeights([&out](const void* data, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), b, b + n);
        return true;
    });
    return out;
}

[[noreturn]] void SaveUntilKilled(const std::string& lessonPath, Shared& shared) {
    CLessonWithMemory lesson(lessonPath, progressfile::PathFor(lessonPath));
    for (int k = 0;; ++k) {
        lesson.MarkWrong(lesson.GetCard(k % kCards));
        const Bytes next = SavedBytes(lesson);
        const int slot = 1 - shared.current.load();
        std::memcpy(shared.content[slot], next.data(), kContentSize);
        shared.saving.store(1);
        if (!lesson.SaveAllProgress()) {
            _exit(3);
        }
        shared.current.store(slot);
        shared.saving.store(0);
        ++shared.saves;
    }
}

struct Figures {
    int kills = 0;
    int duringSave = 0;    // the kill came while a save was under way
    int leftTempFile = 0;  // a ".tmp-" file stayed beside the progress file
};

class SaveKill : public ::testing::TestWithParam<bool> {
  protected:
    // Unnamed temporary files, or the named fallback.
    bool Unnamed() const { return GetParam(); }
    void TearDown() override { SetAtomicFileFault(std::nullopt); }
};

int KillCount() {
    const char* env = std::getenv("TALDORU_KILLS");
    const int n = env != nullptr ? std::atoi(env) : 0;
    return n > 0 ? n : 200;
}

TEST_P(SaveKill, ProgressIsTheOldOrTheNewContent) {
    if (!Unnamed()) {
        SetAtomicFileFault(AtomicFileFault{SIZE_MAX, false, false, true});
    }
    TempDir dir;
    const std::string lessonPath = dir.Write("unit.b5", Big5Lesson(kCards));
    const std::string progressPath = progressfile::PathFor(lessonPath);
    {
        CLessonWithMemory lesson(lessonPath, progressPath);
        ASSERT_EQ(lesson.GetCardCount(), kCards);
        ASSERT_TRUE(lesson.SaveAllProgress());
    }
    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared{};
    std::mt19937 random(20240611u);
    Figures figures;

    for (int i = 0; i < KillCount(); ++i) {
        const Bytes before = ReadBytes(progressPath);
        ASSERT_EQ(before.size(), kContentSize);
        std::memcpy(shared->content[0], before.data(), kContentSize);
        shared->current = 0;
        shared->saving = 0;
        shared->saves = 0;

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveUntilKilled(lessonPath, *shared);
        }
        // Once the child saves, at a random moment within the next few saves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (shared->saves == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        ASSERT_GT(shared->saves, 0) << "the child never saved";

        ++figures.kills;
        const Bytes now = ReadBytes(progressPath);
        const int current = shared->current;
        const Bytes done(shared->content[current], shared->content[current] + kContentSize);
        const Bytes underWay(shared->content[1 - current],
                             shared->content[1 - current] + kContentSize);
        const bool saving = shared->saving != 0;
        figures.duringSave += saving;
        ASSERT_TRUE(now == done || (saving && now == underWay))
            << "kill " << i << ": the progress file holds neither the old nor the new content";

        bool left = false;
        for (const std::string& name : dir.Entries()) {
            if (name != "unit.b5" && name != "unit.b5.st") {
                ASSERT_EQ(name.rfind("unit.b5.st.tmp-", 0), 0u) << name;
                std::filesystem::remove(dir.File(name));
                left = true;
            }
        }
        figures.leftTempFile += left;
    }
    ::munmap(memory, sizeof(Shared));

    std::printf(
        "[ kill test ] %s: %d kills, %d while a save was under way, "
        "%d left a temporary file\n",
        Unnamed() ? "unnamed temporary file" : "named temporary file", figures.kills,
        figures.duringSave, figures.leftTempFile);
    if (Unnamed()) {
        // Only a kill between naming the file and the rename can leave one:
        // about 1 kill in 50 on a quiet machine, against 2 in 3 with the named
        // file. The bound leaves room for a loaded machine, where a kill lands
        // in that window more often, so that the test does not fail by chance.
        EXPECT_LE(figures.leftTempFile * 10, figures.kills);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, SaveKill, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Unnamed" : "NamedFallback");
});

}  // namespace
