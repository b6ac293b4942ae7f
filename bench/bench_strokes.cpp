// MarkStrokeFlags keeps the stroke indexes on disk and opens, binary-searches
// and closes an index file for every lookup (up to three per character). This
// measures what that costs against the same lookups in an in-memory sorted
// array, over a 10,000-card lesson and 7,000-key indexes made here.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/environment.h"
#include "common/searchpath.h"
#include "lesson/lesson.h"
#include "lesson/lessontype.h"
#include "strokes/datafile.h"
#include "strokes/strokeflags.h"
#include "strokes/strokeformat.h"

namespace {

constexpr int kCards = 10000;
constexpr int kCharsPerCard = 2;
constexpr std::size_t kIndexKeys = 7000;
// Lesson characters are drawn from this many codes, so about 1 in 5 lacks data.
constexpr std::size_t kLessonCodes = 8750;

struct Fixture {
    std::string dir;
    std::string lessonPath;
    std::vector<std::uint32_t> codes;  // valid Big5 codes in ascending order
    std::vector<std::uint32_t> lessonKeys;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> memoryIndex;
    Environment environment;  // the lesson's: each benchmark sets its search path
    std::unique_ptr<CLesson> lesson;

    Fixture() {
        char tmpl[] = "/tmp/taldoru-bench-strokes-XXXXXX";
        dir = ::mkdtemp(tmpl);
        for (std::uint32_t lead = 0xA4; codes.size() < kLessonCodes; ++lead) {
            for (std::uint32_t trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail <= 0x7E || trail >= 0xA1) {
                    codes.push_back(lead << 8 | trail);
                }
            }
        }
        codes.resize(kLessonCodes);
        for (const char* base : {strokeformat::kLargeStrokeBaseName, strokeformat::kStrokeBaseName,
                                 strokeformat::kFeedbackBaseName}) {
            WriteIndex(strokeformat::IndexFileName(base));
        }
        for (std::size_t i = 0; i < kIndexKeys; ++i) {
            memoryIndex.emplace_back(codes[i], static_cast<std::uint32_t>(i * 10));
        }

        std::uint32_t state = 12345;
        std::string text;
        for (int c = 0; c < kCards; ++c) {
            for (int j = 0; j < kCharsPerCard; ++j) {
                state = state * 214013u + 2531011u;
                const std::uint32_t key = codes[(state >> 8) % codes.size()];
                lessonKeys.push_back(key);
                text += static_cast<char>(key >> 8);
                text += static_cast<char>(key & 0xFF);
            }
            text += " [x]\r\nm\r\n";
        }
        lessonPath = dir + "/bench.b5";
        std::ofstream(lessonPath, std::ios::binary) << text;
        lesson = std::make_unique<CLesson>(lessonPath, environment);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }

    // The first kIndexKeys codes, each with a made-up data offset.
    void WriteIndex(const std::string& name) const {
        std::ofstream out(dir + "/" + name, std::ios::binary);
        for (std::size_t i = 0; i < kIndexKeys; ++i) {
            std::uint8_t rec[strokeformat::kIndexRecordSize];
            strokeformat::EncodeIndexRecord({codes[i], static_cast<std::uint32_t>(i * 10)}, rec);
            out.write(reinterpret_cast<const char*>(rec), sizeof rec);
        }
    }

    bool InMemory(std::uint32_t key) const {
        const auto it = std::lower_bound(memoryIndex.begin(), memoryIndex.end(), key,
                                         [](const std::pair<std::uint32_t, std::uint32_t>& e,
                                            std::uint32_t k) { return e.first < k; });
        return it != memoryIndex.end() && it->first == key;
    }
};

Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

// The data in the first directory of the search path, or behind `misses`
// directories that lack it (an installed program without InstallDir tries
// "." and the start directory first).
void MarkOnDisk(benchmark::State& state) {
    Fixture& f = GetFixture();
    if (f.lesson->GetCardCount() != kCards) {
        state.SkipWithError("lesson did not load");
        return;
    }
    SearchPath path;
    for (int i = 0; i < state.range(0); ++i) {
        path.push_back(f.dir + "/missing" + std::to_string(i));
    }
    path.push_back(f.dir);
    f.environment.searchPath = path;
    for (auto _ : state) {
        MarkStrokeFlags(*f.lesson, LessonType::kBig5, strokeformat::kLargeStrokeBaseName,
                        strokeformat::kStrokeBaseName, strokeformat::kFeedbackBaseName);
        benchmark::DoNotOptimize(f.lesson->GetCard(0)->characterFlags[0]);
    }
    state.counters["chars"] = static_cast<double>(f.lessonKeys.size());
}

// The same lookups, in the same order (large, else normal, then feedback), in
// a sorted in-memory array.
void MarkInMemory(benchmark::State& state) {
    Fixture& f = GetFixture();
    std::vector<std::uint8_t> flags(f.lessonKeys.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < f.lessonKeys.size(); ++i) {
            const std::uint32_t key = f.lessonKeys[i];
            std::uint8_t v = 0;
            if (f.InMemory(key) || f.InMemory(key)) {
                v |= 1;
            }
            if (f.InMemory(key)) {
                v |= 2;
            }
            flags[i] = v;
        }
        benchmark::DoNotOptimize(flags.data());
        benchmark::ClobberMemory();
    }
    state.counters["chars"] = static_cast<double>(f.lessonKeys.size());
}

}  // namespace

BENCHMARK(MarkInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkOnDisk)->Arg(0)->Arg(2)->ArgName("misses")->Unit(benchmark::kMillisecond);
