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
#include "lesson/lesson.h"
#include "lesson/progressfile.h"
#include "lesson/roulettewheel.h"
#include "lessonfixture.h"

namespace memoryfixture {

using ::Bytes;
using ::ReadBytes;
using ::TempDir;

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

inline std::vector<float> WeightsOf(const CRouletteWheel& wheel) {
    std::vector<float> out;
    for (int i = 0; i < wheel.GetCount(); ++i) {
        out.push_back(wheel.GetWeight(i));
    }
    return out;
}

// The card's index in the lesson (file order), or -1.
inline int IndexOf(const CLesson& lesson, const CCard* card) {
    for (int i = 0; i < lesson.GetCardCount(); ++i) {
        if (lesson.GetCard(i) == card) {
            return i;
        }
    }
    return -1;
}

}  // namespace memoryfixture
