// Reading a Big5 lesson of 10,000 cards, against decoding the same bytes to
// UTF-8 with iconv(3) in the same run. Target: the lesson read takes at most
// three times as long as the iconv decode.

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/encodingconverter.h"
#include "common/file.h"
#include "lesson/lesson.h"

namespace {

constexpr int kCards = 10000;

struct Word {
    const char* hanzi;  // UTF-8, converted to Big5 when the lesson is made
    const char* reading;
    const char* meaning;
};

constexpr Word kWords[] = {
    {"一", "yi1", "one"},
    {"中國", "zhong1 guo2", "China"},
    {"謝謝", "xie4 xie5", "thank you/thanks"},
    {"學生", "xue2 sheng1", "student"},
    {"老師", "lao3 shi1", "teacher"},
    {"電話", "dian4 hua4", "telephone"},
    {"水", "shui3", "water"},
    {"再見", "zai4 jian4", "goodbye"},
    {"朋友", "peng2 you5", "friend"},
    {"圖書館", "tu2 shu1 guan3", "library"},
};

std::string ToBig5(const std::string& utf8) {
    const std::optional<std::string> big5 = CEncodingConverter("UTF-8", "BIG5").Convert(utf8);
    if (!big5) {
        std::abort();
    }
    return *big5;
}

// The generated lesson, written once to a temporary file.
const std::string& LessonPath() {
    static const std::string path = [] {
        char tmpl[] = "/tmp/taldoru-bench-XXXXXX";
        const int fd = mkstemp(tmpl);
        close(fd);
        const std::string p = std::string(tmpl) + ".b5";
        std::rename(tmpl, p.c_str());
        std::string bytes;
        std::vector<std::string> hanzi;
        for (const Word& w : kWords) {
            hanzi.push_back(ToBig5(w.hanzi));
        }
        for (int i = 0; i < kCards; ++i) {
            const std::size_t k = static_cast<std::size_t>(i) % std::size(kWords);
            bytes += hanzi[k] + " [" + kWords[k].reading + "]\r\n" + kWords[k].meaning + " " +
                     std::to_string(i) + "\r\n";
        }
        std::ofstream(p, std::ios::binary) << bytes;
        std::atexit([] { std::remove(LessonPath().c_str()); });
        return p;
    }();
    return path;
}

// Reading only: the lesson is built from the file; freeing it is left out.
void BM_ReadLesson(benchmark::State& state) {
    const std::string& path = LessonPath();
    for (auto _ : state) {
        auto lesson = std::make_unique<CLesson>(path);
        if (lesson->GetCardCount() != kCards) {
            state.SkipWithError("wrong card count");
            break;
        }
        benchmark::DoNotOptimize(lesson->GetCard(kCards - 1));
        state.PauseTiming();
        lesson.reset();
        // glibc merges the freed small chunks at the next large request; make
        // that happen here rather than inside the next timed read.
        benchmark::DoNotOptimize(std::make_unique<char[]>(64 * 1024).get());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * CFile::OpenRead(path).Size());
}

// The whole life of a lesson: read, then freed with its 10,000 cards.
void BM_ReadAndFreeLesson(benchmark::State& state) {
    const std::string& path = LessonPath();
    for (auto _ : state) {
        CLesson lesson(path);
        benchmark::DoNotOptimize(lesson.GetCard(kCards - 1));
    }
    state.SetBytesProcessed(state.iterations() * CFile::OpenRead(path).Size());
}

// The reference: read the same file and decode all of it to UTF-8.
void BM_IconvDecode(benchmark::State& state) {
    const std::string& path = LessonPath();
    std::string out;
    std::int64_t size = 0;
    for (auto _ : state) {
        CFile file = CFile::OpenRead(path);
        size = file.Size();
        std::string in(static_cast<std::size_t>(size), '\0');
        file.Read(in.data(), in.size());
        out.resize(in.size() * 2);
        iconv_t cd = iconv_open("UTF-8", "BIG5");
        char* src = in.data();
        std::size_t srcLeft = in.size();
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
            state.SkipWithError("iconv failed");
        }
        iconv_close(cd);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

BENCHMARK(BM_ReadLesson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndFreeLesson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IconvDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
