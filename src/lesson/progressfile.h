#pragma once
// The progress file of a lesson file: "<lesson path>.st" beside it, holding one
// weight per card of that file, in the order the cards are read.
//
// Layout, little-endian whatever the host, no gaps, 16 + 4 * count bytes:
//   0  float32  initial weight (6.0 when written)
//   4  float32  total: single-precision sum of the weights (ignored when read)
//   8  float32  minimum weight (1.0 when written)
//  12  int32    count of weights
//  16  float32  weights[count], each at least 1.0 when written
// Nothing else ties the file to its lesson: only the count is compared.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class CRouletteWheel;

namespace progressfile {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kOffsetInitialWeight = 0;
constexpr std::size_t kOffsetTotal = 4;
constexpr std::size_t kOffsetMinWeight = 8;
constexpr std::size_t kOffsetCount = 12;
constexpr std::size_t kWeightSize = 4;

// The weights a new wheel starts with and the floor of every weight.
constexpr float kInitialWeight = 6.0f;
constexpr float kMinWeight = 1.0f;

constexpr const char* kSuffix = ".st";

// "<lesson path>.st".
inline std::string PathFor(const std::string& lessonPath) {
    return lessonPath + kSuffix;
}

inline void PutUint32(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v >> 16);
    out[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint32_t GetUint32(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

inline void PutFloat(std::uint8_t* out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutUint32(out, bits);
}

inline float GetFloat(const std::uint8_t* in) {
    const std::uint32_t bits = GetUint32(in);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// What was found at a progress path for a lesson file of `expectedCount` cards.
enum class State {
    kMatches,        // complete, and its count equals the number of cards
    kMissing,        // absent or cannot be opened for reading
    kIncomplete,     // ends before its header or before `count` weights
    kCountMismatch,  // complete, but for another number of cards
};

// Reads the file at `path` into `wheel` (ReadWeights). Unless the result is
// kMatches the caller gives the cards the initial weight instead; `wheel`
// then holds whatever could be read (nothing when missing).
State Load(const std::string& path, int expectedCount, CRouletteWheel& wheel);

// A short English word for a state: "present", "missing", "incomplete",
// "count mismatch".
const char* StateName(State state);

}  // namespace progressfile
