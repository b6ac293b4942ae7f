#pragma once
// Small lessons and progress files written by the tests into a temporary
// directory, and a way to make the generator's next number a chosen one.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "common/random.h"
#include "lesson/progressfile.h"

namespace memoryfixture {

using Bytes = std::vector<std::uint8_t>;

class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/taldoru-memory-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string p = File(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    // Names of the entries of the directory, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string path_;
};

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A Big5 lesson of `cards` cards: card i has the one character A4 (40 + i),
// the reading "r<i>" and the meaning "m<i>", two lines each ending in CR LF.
inline Bytes Big5Lesson(int cards) {
    Bytes out;
    for (int i = 0; i < cards; ++i) {
        const std::string reading = " [r" + std::to_string(i) + "]\r\n";
        const std::string meaning = "m" + std::to_string(i) + "\r\n";
        out.push_back(0xA4);
        out.push_back(static_cast<std::uint8_t>(0x40 + i));
        out.insert(out.end(), reading.begin(), reading.end());
        out.insert(out.end(), meaning.begin(), meaning.end());
    }
    return out;
}

// A progress file with the given header fields and weights.
inline Bytes Progress(float initial, float total, float minimum, std::int32_t count,
                      std::initializer_list<float> weights) {
    Bytes out(progressfile::kHeaderSize + progressfile::kWeightSize * weights.size());
    progressfile::PutFloat(&out[progressfile::kOffsetInitialWeight], initial);
    progressfile::PutFloat(&out[progressfile::kOffsetTotal], total);
    progressfile::PutFloat(&out[progressfile::kOffsetMinWeight], minimum);
    progressfile::PutUint32(&out[progressfile::kOffsetCount], static_cast<std::uint32_t>(count));
    std::size_t at = progressfile::kHeaderSize;
    for (float w : weights) {
        progressfile::PutFloat(&out[at], w);
        at += progressfile::kWeightSize;
    }
    return out;
}

// The seed after which taldoru::rand() returns r next: the state whose successor
// has r in bits 16-30 and zeros elsewhere.
inline std::uint32_t SeedForNextRand(int r) {
    const std::uint32_t a = 214013u;
    std::uint32_t inverse = a;  // Newton's iteration for a^-1 mod 2^32
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - a * inverse;
    }
    const std::uint32_t next = static_cast<std::uint32_t>(r) << 16;
    return (next - 2531011u) * inverse;
}

inline void MakeNextRand(int r) {
    taldoru::srand(SeedForNextRand(r));
}

}  // namespace memoryfixture
