#pragma once
// CFsrs: the FSRS-6 memory model (Free Spaced Repetition Scheduler) as
// published: a card's memory is its stability S (days until the recall
// probability falls to 90 %) and its difficulty D (1-10); each answer moves
// both, and the next interval is the time until recall falls to the desired
// retention. Pure arithmetic in double precision, no state but the weights.
//
// Days are whole study days (studyday.h): t = 0 is an answer on the same day
// as the one before it, which takes the same-day formula.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

// The four answers: Again (forgotten), Hard, Good, Easy.
enum class Rating { kAgain = 1, kHard = 2, kGood = 3, kEasy = 4 };

// The rating's number 1-4 as the review log stores it.
constexpr int RatingNumber(Rating rating) {
    return static_cast<int>(rating);
}
// A stored number 1-4 back to its rating; nullopt for anything else.
std::optional<Rating> RatingFromNumber(int number);

// A card's memory after at least one answer.
struct MemoryState {
    double stability = 0.0;   // days
    double difficulty = 0.0;  // 1 (easy) to 10 (hard)

    bool operator==(const MemoryState&) const = default;
};

constexpr std::size_t kFsrsWeightCount = 21;
constexpr std::size_t kFsrs5WeightCount = 19;
using FsrsWeights = std::array<double, kFsrsWeightCount>;

// The published FSRS-6 defaults.
extern const FsrsWeights kDefaultFsrsWeights;

// 21 numbers (FSRS-6) as they are, or 19 (FSRS-5) with w19 = 0 and w20 = 0.5
// appended; any other count, a number that is not finite, or a w20 that is
// not positive is an error naming what is wrong.
Result<FsrsWeights> FsrsWeightsFrom(const std::vector<double>& numbers);
// The same from text: numbers separated by commas and/or white space.
Result<FsrsWeights> ParseFsrsWeights(std::string_view text);
// The 21 weights as text, comma and space between them, as few digits as
// give the same double back.
std::string FormatFsrsWeights(const FsrsWeights& weights);

// The range of the desired retention a learner may choose, and its default.
constexpr double kMinDesiredRetention = 0.80;
constexpr double kMaxDesiredRetention = 0.97;
constexpr double kDefaultDesiredRetention = 0.90;
// The longest interval, in days (100 years), and the default maximum.
constexpr int kLongestInterval = 36500;

class CFsrs {
  public:
    explicit CFsrs(const FsrsWeights& weights = kDefaultFsrsWeights);

    const FsrsWeights& Weights() const { return w_; }

    // F = 0.9^(-1/w20) - 1, the forgetting curve's factor.
    double Factor() const { return factor_; }

    // The probability of recall t days after the last answer with stability S:
    // (1 + F t / S)^(-w20).
    double Retrievability(double elapsedDays, double stability) const;

    // The interval (unrounded days) after which recall falls to `retention`
    // (0 < retention <= 1): S / F * (retention^(-1/w20) - 1).
    double Interval(double retention, double stability) const;

    // The memory after the very first answer.
    MemoryState Initial(Rating rating) const;

    // The memory after an answer `elapsedDays` whole days after the one
    // before (0: the same study day). S and D are clamped to their ranges
    // first.
    MemoryState Next(const MemoryState& before, int elapsedDays, Rating rating) const;

    // Initial() for a card without memory, else Next().
    MemoryState Step(const std::optional<MemoryState>& before, int elapsedDays,
                     Rating rating) const;

    // D0(G) = w4 - e^(w5 (G - 1)) + 1, clamped to [1, 10] unless asked not to.
    double InitialDifficulty(Rating rating, bool clamp = true) const;

  private:
    FsrsWeights w_;
    double factor_;
};

// Whole days for an unrounded interval: min(max(1, round(I)), maximum),
// rounding half up.
int ScheduledDays(double interval, int maximumInterval);

// The same with the published fuzz, for an interval of at least 2.5 days
// (shorter ones are not fuzzed): a day drawn with `uniform` (in [0, 1)) from
// a range that widens with the interval (10 -> 8..12, 30 -> 27..33), never
// below 2, never above the maximum, and after more days than have elapsed
// when the interval is longer than they are.
int FuzzedDays(double interval, int elapsedDays, int maximumInterval, double uniform);
