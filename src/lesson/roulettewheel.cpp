#include "lesson/roulettewheel.h"

#include <cmath>
#include <cstdint>

#include "common/random.h"
#include "lesson/progressfile.h"

namespace {

// Rounds to single precision here and now: the volatile store keeps the
// compiler from carrying extra precision or fusing operations across it.
float Single(double v) {
    volatile float f = static_cast<float>(v);
    return f;
}

// trunc(100 * v), the product formed in double precision (exact for a float).
// Kept as a double so that no value, however large or NaN, is converted to an
// integer type.
double Hundredths(double v) {
    return std::trunc(100.0 * v);
}

// A header weight that is not a finite positive number stands for `fallback`:
// a NaN minimum would floor nothing, and a minimum of 0 or below would let
// weights reach 0 and below.
float PositiveOr(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}

// A four-byte little-endian field of the progress file, read byte by byte.
bool ReadField(CFile& file, std::uint8_t (&bytes)[4]) {
    for (std::uint8_t& b : bytes) {
        const int c = file.ReadByte();
        if (c < 0) {
            return false;
        }
        b = static_cast<std::uint8_t>(c);
    }
    return true;
}

}  // namespace

CRouletteWheel::CRouletteWheel(float minWeight, float initialWeight)
    : initialWeight_(initialWeight), minWeight_(minWeight) {}

CRouletteWheel::~CRouletteWheel() = default;

std::unique_ptr<CRouletteWheel> CRouletteWheel::WithInitialWeights(int count) {
    auto wheel =
        std::make_unique<CRouletteWheel>(progressfile::kMinWeight, progressfile::kInitialWeight);
    for (int i = 0; i < count; ++i) {
        wheel->AddWeight(wheel->initialWeight_);
    }
    return wheel;
}

int CRouletteWheel::Spin() {
    const int r = taldoru::rand();
    if (weights_.IsEmpty()) {
        return -1;
    }
    const float x = Single(static_cast<double>(r) / 32767.0 * static_cast<double>(total_));
    const double target = Hundredths(x);
    float s = 0.0f;
    for (std::size_t i = 0; i < weights_.GetCount(); ++i) {
        s = Single(static_cast<double>(s) + static_cast<double>(weights_[i]));
        if (Hundredths(s) > target) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CRouletteWheel::AdjustWeight(int index, float delta) {
    if (index < 0 || index >= GetCount()) {
        return;
    }
    float& weight = weights_[static_cast<std::size_t>(index)];
    const float w = weight;
    const float adjusted = Single(static_cast<double>(w) + static_cast<double>(delta));
    if (Hundredths(adjusted) <= Hundredths(minWeight_)) {
        const float drop = Single(static_cast<double>(w) - static_cast<double>(minWeight_));
        total_ = Single(static_cast<double>(total_) - static_cast<double>(drop));
        weight = minWeight_;
    } else {
        total_ = Single(static_cast<double>(total_) + static_cast<double>(delta));
        weight = adjusted;
    }
}

void CRouletteWheel::AppendWeights(const CRouletteWheel& other) {
    AppendWeights(other, 0, other.GetCount());
}

void CRouletteWheel::AppendWeights(const CRouletteWheel& other, int start, int count) {
    for (int i = start; i < start + count && i >= 0 && i < other.GetCount(); ++i) {
        float w = other.GetWeight(i);
        if (Hundredths(w) < Hundredths(minWeight_)) {
            w = minWeight_;
        }
        AddWeight(w);
    }
}

void CRouletteWheel::AddWeight(float weight) {
    weights_.Add(weight);
    total_ = Single(static_cast<double>(total_) + static_cast<double>(weight));
}

bool CRouletteWheel::ReadWeights(CFile& file) {
    std::uint8_t field[4];
    weights_.RemoveAll();
    total_ = 0.0f;
    if (!ReadField(file, field)) {
        return false;
    }
    initialWeight_ = PositiveOr(progressfile::GetFloat(field), progressfile::kInitialWeight);
    if (!ReadField(file, field)) {  // the stored total is not used
        return false;
    }
    if (!ReadField(file, field)) {
        return false;
    }
    minWeight_ = PositiveOr(progressfile::GetFloat(field), progressfile::kMinWeight);
    if (!ReadField(file, field)) {
        return false;
    }
    const auto count = static_cast<std::int32_t>(progressfile::GetUint32(field));
    for (std::int32_t i = 0; i < count; ++i) {
        if (!ReadField(file, field)) {
            return false;
        }
        float w = progressfile::GetFloat(field);
        // One NaN would make the total NaN and every spin fail, for good once
        // saved back; an infinite weight would swallow all the others.
        if (!std::isfinite(w)) {
            w = progressfile::kInitialWeight;
        }
        if (minWeight_ > w) {
            w = minWeight_;
        }
        AddWeight(w);
    }
    return true;
}

bool CRouletteWheel::WriteWeights(const ByteWriter& write) const {
    std::uint8_t field[4];
    const auto put = [&](float f) {
        progressfile::PutFloat(field, f);
        return write(field, sizeof field);
    };
    if (!put(initialWeight_) || !put(total_) || !put(minWeight_)) {
        return false;
    }
    progressfile::PutUint32(field, static_cast<std::uint32_t>(GetCount()));
    if (!write(field, sizeof field)) {
        return false;
    }
    for (float w : weights_) {
        if (!put(w)) {
            return false;
        }
    }
    return true;
}

void CRouletteWheel::RestoreWeight(int index, float weight, float total) {
    if (index >= 0 && index < GetCount()) {
        weights_[static_cast<std::size_t>(index)] = weight;
    }
    total_ = total;
}
