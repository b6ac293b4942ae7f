// The dictionary file as `taldoru-tool make` uses it: loading it (the whole
// file read, every entry and both indexes checked) against reading its bytes
// alone, and one lookup by either headword (a binary search over the file's
// own indexes) against the same lookup in a hash table built from it in
// memory. Uses the build's real cedict.dict (share/taldoru-cht beside bin/).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/file.h"
#include "common/searchpath.h"
#include "lesson/dictionary.h"
#include "lesson/dictionaryformat.h"

namespace {

constexpr std::size_t kWords = 1000;

struct Fixture {
    std::string path;
    std::optional<CDictionary> dictionary;
    std::vector<std::string> traditional;  // kWords headwords drawn with a fixed seed
    std::vector<std::string> simplified;
    std::unordered_multimap<std::string_view, std::size_t> hash;  // headword -> entry

    Fixture() {
        path = ExecutableDir() + "/../share/taldoru-cht/" + dictionaryformat::kFileName;
        Result<CDictionary> loaded = CDictionary::Load(path);
        if (!loaded) {
            return;
        }
        dictionary = std::move(loaded).Value();
        std::mt19937 random(24);
        std::uniform_int_distribution<std::size_t> pick(0, dictionary->EntryCount() - 1);
        for (std::size_t i = 0; i < kWords; ++i) {
            const DictionaryEntry e = dictionary->Entry(pick(random));
            traditional.emplace_back(e.traditional);
            simplified.emplace_back(e.simplified);
        }
        hash.reserve(dictionary->EntryCount());
        for (std::size_t i = 0; i < dictionary->EntryCount(); ++i) {
            hash.emplace(dictionary->Entry(i).traditional, i);
        }
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

bool Ready(benchmark::State& state) {
    if (!Data().dictionary) {
        state.SkipWithError("no cedict.dict in the build's share/taldoru-cht");
        return false;
    }
    return true;
}

void ReadBytes(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    for (auto _ : state) {
        CFile file = CFile::OpenRead(Data().path);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
        benchmark::DoNotOptimize(file.Read(bytes.data(), bytes.size()));
    }
}
BENCHMARK(ReadBytes)->Unit(benchmark::kMillisecond);

void Load(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CDictionary::Load(Data().path));
    }
    state.counters["entries"] = static_cast<double>(Data().dictionary->EntryCount());
    state.counters["bytes"] = static_cast<double>(Data().dictionary->FileSize());
}
BENCHMARK(Load)->Unit(benchmark::kMillisecond);

// kWords lookups a run.
void LookupInHashTable(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    const Fixture& f = Data();
    for (auto _ : state) {
        for (const std::string& w : f.traditional) {
            std::vector<DictionaryEntry> found;
            const auto [first, last] = f.hash.equal_range(w);
            for (auto it = first; it != last; ++it) {
                found.push_back(f.dictionary->Entry(it->second));
            }
            benchmark::DoNotOptimize(found);
        }
    }
}
BENCHMARK(LookupInHashTable)->Unit(benchmark::kMicrosecond);

void LookupTraditional(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    for (auto _ : state) {
        for (const std::string& w : Data().traditional) {
            benchmark::DoNotOptimize(Data().dictionary->ByTraditional(w));
        }
    }
}
BENCHMARK(LookupTraditional)->Unit(benchmark::kMicrosecond);

void LookupSimplified(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    for (auto _ : state) {
        for (const std::string& w : Data().simplified) {
            benchmark::DoNotOptimize(Data().dictionary->BySimplified(w));
        }
    }
}
BENCHMARK(LookupSimplified)->Unit(benchmark::kMicrosecond);

}  // namespace
