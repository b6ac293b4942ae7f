// Fuzz target over progress files: arbitrary bytes are read with ReadWeights.
// Checks that the read stops at the end of the input, reports completeness
// exactly when the header and `count` weights were there, keeps the header's
// weights only when they are finite and positive, reads every weight as a
// finite number at least the minimum, and that the wheel read can be drawn
// from, adjusted, saved (the lesson's way: floored into a fresh wheel) and
// written back with the same weights.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/file.h"
#include "common/random.h"
#include "fuzzinput.h"
#include "lesson/progressfile.h"
#include "lesson/roulettewheel.h"

namespace {

using fuzzinput::Check;

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzinput::MemoryFile input("fuzz_weights");
    input.Write(data, size);
    CFile file = CFile::OpenRead(input.Path());
    Check(file.IsOpen());
    CRouletteWheel wheel(progressfile::kMinWeight, progressfile::kInitialWeight);
    const bool complete = wheel.ReadWeights(file);

    const std::size_t header = progressfile::kHeaderSize;
    const std::size_t available = size >= header ? (size - header) / progressfile::kWeightSize : 0;
    if (size < header) {
        Check(!complete && wheel.GetCount() == 0);
    } else {
        const auto count =
            static_cast<std::int32_t>(progressfile::GetUint32(data + progressfile::kOffsetCount));
        const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
        Check(complete == (available >= wanted));
        Check(static_cast<std::size_t>(wheel.GetCount()) == (complete ? wanted : available));
        const auto sound = [](float stored, float fallback) {
            return std::isfinite(stored) && stored > 0.0f ? stored : fallback;
        };
        const float minimum = sound(progressfile::GetFloat(data + progressfile::kOffsetMinWeight),
                                    progressfile::kMinWeight);
        const float initial =
            sound(progressfile::GetFloat(data + progressfile::kOffsetInitialWeight),
                  progressfile::kInitialWeight);
        Check(Bits(wheel.GetMinWeight()) == Bits(minimum));
        Check(Bits(wheel.GetInitialWeight()) == Bits(initial));
        for (int i = 0; i < wheel.GetCount(); ++i) {
            Check(std::isfinite(wheel.GetWeight(i)) && wheel.GetWeight(i) >= minimum);
        }
    }

    // Draws stay inside the wheel whatever the weights.
    taldoru::srand(static_cast<std::uint32_t>(size));
    for (int i = 0; i < 8; ++i) {
        const int k = wheel.Spin();
        Check(k >= -1 && k < wheel.GetCount());
        wheel.AdjustWeight(k, (i & 1) ? 6.0f : -1.0f);
    }

    // Saved the lesson's way, then written: the same weights come out.
    CRouletteWheel saved(progressfile::kMinWeight, progressfile::kInitialWeight);
    saved.AppendWeights(wheel);
    std::vector<std::uint8_t> bytes;
    Check(saved.WriteWeights([&bytes](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return true;
    }));
    Check(bytes.size() == header + progressfile::kWeightSize * saved.GetCount());
    Check(progressfile::GetFloat(&bytes[progressfile::kOffsetInitialWeight]) == 6.0f);
    Check(progressfile::GetFloat(&bytes[progressfile::kOffsetMinWeight]) == 1.0f);
    for (int i = 0; i < saved.GetCount(); ++i) {
        Check(progressfile::GetUint32(&bytes[header + progressfile::kWeightSize * i]) ==
              Bits(saved.GetWeight(i)));
    }
    return 0;
}
