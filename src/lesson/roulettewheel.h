#pragma once
// CRouletteWheel: a weighted random chooser over single-precision weights.
//
// Weight i belongs to card i of the lesson. The arithmetic is fixed to the
// bit, because stored progress and reproducible drills depend on it: weights
// and the running total are single-precision and rounded after every
// operation; comparisons are made in hundredths, 100 * w formed in double
// precision and truncated toward zero. `total` is kept up to date by each
// operation, never recomputed (except when weights are read from a file).
// Random numbers come from the lesson engine's one generator (common/random.h).

#include <cstddef>
#include <functional>
#include <memory>

#include "common/file.h"
#include "common/ptrarray.h"

class CRouletteWheel {
  public:
    // Minimum weight first, then the initial weight (the program uses 1.0, 6.0).
    CRouletteWheel(float minWeight, float initialWeight);
    virtual ~CRouletteWheel();

    // A wheel (1.0, 6.0) holding `count` weights of 6.0.
    static std::unique_ptr<CRouletteWheel> WithInitialWeights(int count);

    // An index drawn with a probability proportional to its weight, or -1 when
    // the wheel is empty or no running sum passes the target (r = 32767, or
    // rounding). Always takes one number from the generator.
    int Spin();

    // Adds delta to weight i, flooring it at the minimum (compared in
    // hundredths); no upper bound. An index outside the wheel changes nothing.
    void AdjustWeight(int index, float delta);

    // Puts back weight i and the total as they were before an answer moved
    // them (taking the answer back); an index outside the wheel changes only
    // the total.
    void RestoreWeight(int index, float weight, float total);
    // Appends every weight of `other`, each raised to this wheel's minimum
    // when below it in hundredths.
    void AppendWeights(const CRouletteWheel& other);
    // The same for the weights start ... start + count - 1 of `other`.
    void AppendWeights(const CRouletteWheel& other, int start, int count);

    // Appends one weight as it stands and adds it to the total.
    void AddWeight(float weight);

    // Replaces the contents by a progress file's (progressfile.h): initial
    // and minimum weight from the header (6.0 and 1.0 instead of one that is
    // not a finite positive number), the stored total ignored, each weight
    // raised to the minimum (a weight that is not a finite number reads as
    // 6.0 first). False when the file ends before its header or before
    // `count` weights; the wheel then holds what was read. A count of 0 or
    // less reads no weights.
    bool ReadWeights(CFile& file);

    // Writes the header (initial weight, total, minimum, count) and the
    // weights, four bytes at a time, little-endian. False when a write fails.
    using ByteWriter = std::function<bool(const void* data, std::size_t n)>;
    bool WriteWeights(const ByteWriter& write) const;

    int GetCount() const { return static_cast<int>(weights_.GetCount()); }
    float GetWeight(int index) const { return weights_[static_cast<std::size_t>(index)]; }
    float GetTotal() const { return total_; }
    float GetInitialWeight() const { return initialWeight_; }
    float GetMinWeight() const { return minWeight_; }

  private:
    float initialWeight_;
    float total_ = 0.0f;
    CFloatArray weights_{100, 100};
    float minWeight_;
};
