/*
 * Implements the FSRS arithmetic: parsing, checking and formatting the weights, the CFsrs memory
 * transitions, and turning an unrounded interval into whole, optionally fuzzed, days. CFsrs
 * computes F from w20 once at construction. For a stability inside the clamp range, Retrievability
 * and Interval therefore invert each other. Next clamps its inputs and its results, so S stays in
 * [0.001, 36500] and D in [1, 10]. FsrsWeightsFrom only returns weights with a positive w20, which
 * both the curve's exponent and F divide by.
 */
#include "study/fsrs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500.0;
constexpr double kMinDifficulty = 1.0;
constexpr double kMaxDifficulty = 10.0;

// floor(x + 0.5) rounds halves upward, negatives too: 2.5 gives 3 and -2.5 gives -2.
double RoundHalfUp(double x) {
    return std::floor(x + 0.5);
}

double ClampStability(double s) {
    return std::clamp(s, kMinStability, kMaxStability);
}

double ClampDifficulty(double d) {
    return std::clamp(d, kMinDifficulty, kMaxDifficulty);
}

}  // namespace

const FsrsWeights kDefaultFsrsWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                         0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                         1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

std::optional<Rating> RatingFromNumber(int number) {
    if (number < 1 || number > 4) {
        return std::nullopt;
    }
    return static_cast<Rating>(number);
}

Result<FsrsWeights> FsrsWeightsFrom(const std::vector<double>& numbers) {
    // Checking the count first keeps the loop below inside the 21-slot array.
    if (numbers.size() != kFsrsWeightCount && numbers.size() != kFsrs5WeightCount) {
        return Status::Error(ErrorKind::kInvalid,
                             "the weights are 21 numbers (FSRS-6) or 19 (FSRS-5), not " +
                                 std::to_string(numbers.size()));
    }
    FsrsWeights weights{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!std::isfinite(numbers[i])) {
            return Status::Error(ErrorKind::kInvalid,
                                 "weight w" + std::to_string(i) + " is not a number");
        }
        weights[i] = numbers[i];
    }
    // FSRS-5 weights leave slots 19 and 20 zero from weights{}; w19 = 0 makes the same-day
    // increase independent of S.
    if (numbers.size() == kFsrs5WeightCount) {
        weights[19] = 0.0;
        weights[20] = 0.5;
    }
    // This can only fail for 21 numbers. A zero or negative w20 is refused because w20 is an
    // exponent and a divisor in F.
    if (weights[20] <= 0.0) {
        return Status::Error(ErrorKind::kInvalid, "weight w20 must be greater than 0");
    }
    return weights;
}

Result<FsrsWeights> ParseFsrsWeights(std::string_view text) {
    std::vector<double> numbers;
    std::size_t i = 0;
    const auto isSeparator = [](char c) {
        return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    // Runs of separators, leading and trailing ones too, are skipped, so "1,, 2" gives two
    // numbers. An empty text gives no numbers and the count error.
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isSeparator(text[end])) {
            ++end;
        }
        double value = 0.0;
        const char* first = text.data() + i;
        const char* last = text.data() + end;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // from_chars must consume the whole token, so "1.5x" is rejected rather than read as 1.5.
        // from_chars also rejects a leading '+'.
        if (ec != std::errc() || ptr != last) {
            return Status::Error(ErrorKind::kInvalid,
                                 "\"" + std::string(first, last) + "\" is not a number");
        }
        numbers.push_back(value);
        i = end;
    }
    return FsrsWeightsFrom(numbers);
}

std::string FormatFsrsWeights(const FsrsWeights& weights) {
    std::string text;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        char buffer[32];
        // to_chars without a format writes the shortest text that reads back as the same double,
        // and 32 characters hold any double.
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, weights[i]);
        if (i > 0) {
            text += ", ";
        }
        // If to_chars fails, only the separator is appended for that weight.
        text.append(buffer, ec == std::errc() ? ptr : buffer);
    }
    return text;
}

// With w20 = 0.5, F = 0.9^-2 - 1 ≈ 0.2346.
CFsrs::CFsrs(const FsrsWeights& weights)
    : w_(weights), factor_(std::pow(0.9, -1.0 / weights[20]) - 1.0) {}

double CFsrs::Retrievability(double elapsedDays, double stability) const {
    // At t = S this gives (1 + F)^(-w20) = 0.9 for any weights, which makes S the point where
    // recall falls to 90 %.
    return std::pow(1.0 + factor_ * elapsedDays / ClampStability(stability), -w_[20]);
}

double CFsrs::Interval(double retention, double stability) const {
    // With retention 0.9 the bracket equals F, so the interval is exactly S.
    return stability / factor_ * (std::pow(retention, -1.0 / w_[20]) - 1.0);
}

double CFsrs::InitialDifficulty(Rating rating, bool clamp) const {
    // For Good with the defaults: 6.4133 - e^1.6668 + 1 ≈ 6.4133 - 5.295 + 1 ≈ 2.12.
    const double d = w_[4] - std::exp(w_[5] * (RatingNumber(rating) - 1)) + 1.0;
    return clamp ? ClampDifficulty(d) : d;
}

MemoryState CFsrs::Initial(Rating rating) const {
    // The first stability is the rating's own weight, w0 for Again up to w3 for Easy; a first Good
    // gives 2.3065 days with the defaults.
    return {ClampStability(w_[static_cast<std::size_t>(RatingNumber(rating) - 1)]),
            InitialDifficulty(rating)};
}

MemoryState CFsrs::Next(const MemoryState& before, int elapsedDays, Rating rating) const {
    const double s = ClampStability(before.stability);
    const double d = ClampDifficulty(before.difficulty);
    const int g = RatingNumber(rating);

    // Difficulty: linear damping towards 10, then mean reversion towards the
    // (unclamped) difficulty of a first Easy.
    const double delta = -w_[6] * (g - 3);
    // Good gives a delta of 0. Again raises D and Easy lowers it, and the (10 - d) / 9 factor
    // shrinks the change as D nears 10.
    const double damped = d + delta * (10.0 - d) / 9.0;
    // w7 is the pull towards the target; the default 0.001 moves D only a thousandth of the way.
    const double reverted =
        w_[7] * InitialDifficulty(Rating::kEasy, false) + (1.0 - w_[7]) * damped;

    double next = s;
    // Answers on the same day use the short-term formula; from Hard up the factor is at least 1,
    // so S never falls.
    if (elapsedDays <= 0) {
        const double increase = std::exp(w_[17] * (g - 3 + w_[18])) * std::pow(s, -w_[19]);
        // Again alone may lower S on the same day, when the increase is below 1.
        next = g >= 2 ? s * std::max(increase, 1.0) : s * increase;
    } else {
        const double r = Retrievability(elapsedDays, s);
        // A lapse takes the post-lapse formula, capped at S / e^(w17 w18), which is S divided by
        // the same-day factor of Good without its S term.
        if (rating == Rating::kAgain) {
            const double lapse = w_[11] * std::pow(d, -w_[12]) * (std::pow(s + 1.0, w_[13]) - 1.0) *
                                 std::exp(w_[14] * (1.0 - r));
            next = std::min(lapse, s / std::exp(w_[17] * w_[18]));
        } else {
            const double hard = rating == Rating::kHard ? w_[15] : 1.0;
            const double easy = rating == Rating::kEasy ? w_[16] : 1.0;
            // The growth is larger when recall was less likely (small r), for easier cards (small
            // d) and for smaller S. Hard scales it by w15 and Easy by w16.
            next = s * (1.0 + std::exp(w_[8]) * (11.0 - d) * std::pow(s, -w_[9]) *
                                  (std::exp(w_[10] * (1.0 - r)) - 1.0) * hard * easy);
        }
    }
    // Both results are clamped, so every state Next returns is in range.
    return {ClampStability(next), ClampDifficulty(reverted)};
}

MemoryState CFsrs::Step(const std::optional<MemoryState>& before, int elapsedDays,
                        Rating rating) const {
    return before ? Next(*before, elapsedDays, rating) : Initial(rating);
}

int ScheduledDays(double interval, int maximumInterval) {
    // An interval of 0.3 still schedules 1 day, and a maximum below 1 counts as 1.
    const double days = std::max(1.0, RoundHalfUp(interval));
    return static_cast<int>(std::min(days, static_cast<double>(std::max(1, maximumInterval))));
}

int FuzzedDays(double interval, int elapsedDays, int maximumInterval, double uniform) {
    if (interval < 2.5) {
        return ScheduledDays(interval, maximumInterval);
    }
    // For I = 10: delta = 1 + 0.15 * 4.5 + 0.10 * 3 = 1.975, so the range is round(8.025) ..
    // round(11.975) = 8 .. 12.
    const double delta = 1.0 + 0.15 * std::max(std::min(interval, 7.0) - 2.5, 0.0) +
                         0.10 * std::max(std::min(interval, 20.0) - 7.0, 0.0) +
                         0.05 * std::max(interval - 20.0, 0.0);
    const double maximum = std::max(1, maximumInterval);
    double lo = std::max(2.0, RoundHalfUp(interval - delta));
    const double hi = std::min(RoundHalfUp(interval + delta), maximum);
    // When the interval exceeds the elapsed days, the earliest day becomes elapsedDays + 1. lo is
    // then pulled back to hi, so the range never empties under a small maximum.
    if (interval > elapsedDays) {
        lo = std::max(lo, static_cast<double>(elapsedDays) + 1.0);
    }
    lo = std::min(lo, hi);
    // Keeping uniform below 1 keeps u * (hi - lo + 1) under the width, so the floor lands in lo ..
    // hi.
    const double u = std::clamp(uniform, 0.0, std::nextafter(1.0, 0.0));
    return static_cast<int>(std::floor(u * (hi - lo + 1.0) + lo));
}
