// The FSRS-6 scheduler against the published reference values (to 1e-4),
// the interval rounding and fuzz, the weights as settings, and the study day.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "study/fsrs.h"
#include "study/studyday.h"

namespace {

// Every EXPECT_NEAR against reference values passes within this absolute difference, so agreement
// to four decimals is enough.
constexpr double kTolerance = 1e-4;

// These are nineteen weights, two short of the 21 the scheduler takes. FsrsWeightsFrom fills
// weight 19 with 0 and weight 20 with 0.5, as SequenceWithFsrs5Weights checks.
const std::vector<double> kFsrs5Weights = {
    0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
    1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};

struct Answered {
    int elapsedDays;
    Rating rating;
};

// Folds the answers through Step, starting from an empty state for the first answer. The list must
// not be empty, since the optional is dereferenced at the end.
MemoryState AnswerAll(const CFsrs& fsrs, const std::vector<Answered>& answers) {
    std::optional<MemoryState> state;
    for (const Answered& a : answers) {
        state = fsrs.Step(state, a.elapsedDays, a.rating);
    }
    return *state;
}

// The two first-day answers have 0 elapsed days; the later gaps are 1, 3, 8 and 21 days.
const std::vector<Answered> kAgainThenGoods = {{0, Rating::kAgain}, {0, Rating::kGood},
                                               {1, Rating::kGood},  {3, Rating::kGood},
                                               {8, Rating::kGood},  {21, Rating::kGood}};

TEST(Fsrs, SequenceWithDefaultWeights) {
    const MemoryState s = AnswerAll(CFsrs(), kAgainThenGoods);
    EXPECT_NEAR(s.stability, 53.62691, kTolerance);
    EXPECT_NEAR(s.difficulty, 6.3574867, kTolerance);
}

TEST(Fsrs, SequenceWithoutSameDayWeights) {
    FsrsWeights w = kDefaultFsrsWeights;
    // With weights 17 to 19 at zero, the same answers end at stability 53.335106 instead of
    // 53.62691.
    w[17] = w[18] = w[19] = 0.0;
    EXPECT_NEAR(AnswerAll(CFsrs(w), kAgainThenGoods).stability, 53.335106, kTolerance);
}

TEST(Fsrs, SequenceWithFsrs5Weights) {
    const Result<FsrsWeights> w = FsrsWeightsFrom(kFsrs5Weights);
    ASSERT_TRUE(w.Ok()) << w.Message();
    EXPECT_EQ((*w)[19], 0.0);
    EXPECT_EQ((*w)[20], 0.5);
    const CFsrs fsrs(*w);
    // With w[20] = 0.5 the factor is 0.9^(-1/0.5) - 1 = 1/0.81 - 1 = 19/81, exact enough for a
    // 1e-12 tolerance.
    EXPECT_NEAR(fsrs.Factor(), 19.0 / 81.0, 1e-12);
    const MemoryState s = AnswerAll(fsrs, kAgainThenGoods);
    EXPECT_NEAR(s.stability, 48.26549438, kTolerance);
    EXPECT_NEAR(s.difficulty, 7.10441712, kTolerance);
}

TEST(Fsrs, FirstDifficultyAndFactor) {
    const CFsrs fsrs;
    EXPECT_NEAR(fsrs.Factor(), 0.9803465, 1e-6);
    // These are the first difficulties for ratings 1 to 4, Again to Easy.
    const double expected[] = {6.4133, 5.11217071, 2.11810397, 1.0};
    for (int g = 1; g <= 4; ++g) {
        EXPECT_NEAR(fsrs.Initial(*RatingFromNumber(g)).difficulty, expected[g - 1], kTolerance)
            << "G = " << g;
    }
    // Initial returns 1.0 for Easy, while InitialDifficulty with false yields -4.77163, a value
    // below 1.
    EXPECT_NEAR(fsrs.InitialDifficulty(Rating::kEasy, false), -4.77163, kTolerance);
}

TEST(Fsrs, IntervalDaysForEachRetention) {
    const CFsrs fsrs;
    // A double computation gives 3116769 for r = 0.1 (the 32-bit reference 3116766).
    const int expected[] = {3116769, 34793, 2508, 387, 90, 27, 9, 3, 1, 1};
    for (int i = 0; i < 10; ++i) {
        // Each r is computed from the index rather than by adding 0.1 ten times, which would
        // accumulate rounding drift.
        const double r = (i + 1) / 10.0;
        // A cap of 1 << 30 never binds, so these are the plain rounded intervals. r = 0.9 gives 1
        // day from stability 1, and r = 1.0 still gives 1.
        EXPECT_EQ(ScheduledDays(fsrs.Interval(r, 1.0), 1 << 30), expected[i]) << "r = " << r;
    }
    // At retention 0.9 the interval equals the stability, whatever its value.
    EXPECT_NEAR(fsrs.Interval(0.9, 17.5), 17.5, 1e-9);
    // Under the real cap, the 3116769 days of r = 0.1 are cut to kLongestInterval.
    EXPECT_EQ(ScheduledDays(fsrs.Interval(0.1, 1.0), kLongestInterval), kLongestInterval);
}

// One step of a worked example: the rating, the days since the answer before,
// and what follows.
struct Step {
    int elapsedDays;
    Rating rating;
    double recall;  // R before the answer; < 0 for a first or same-day answer
    double stability;
    double difficulty;  // < 0: not given
    int days;           // < 0: not given
};

// Lets gtest print each step as its rating number and elapsed days.
void PrintTo(const Step& step, std::ostream* os) {
    *os << "G" << static_cast<int>(step.rating) << " at t=" << step.elapsedDays;
}

// Each worked example is named after its first answer.
std::string ExampleName(const ::testing::TestParamInfo<std::vector<Step>>& info) {
    constexpr const char* kNames[] = {"NewAgain", "NewHard", "NewGood", "NewEasy"};
    // rating - 1 indexes kNames, so the first step's rating must lie in 1..4.
    return kNames[static_cast<int>(info.param.front().rating) - 1];
}

class FsrsWorkedExample : public ::testing::TestWithParam<std::vector<Step>> {};

TEST_P(FsrsWorkedExample, EachStep) {
    const CFsrs fsrs;
    std::optional<MemoryState> state;
    int n = 0;
    for (const Step& step : GetParam()) {
        SCOPED_TRACE("step " + std::to_string(++n));
        // Retrievability is checked before Step, against the stability left by the previous
        // answer. The first step must mark recall < 0, because state is still empty there.
        if (step.recall >= 0) {
            EXPECT_NEAR(fsrs.Retrievability(step.elapsedDays, state->stability), step.recall,
                        kTolerance);
        }
        state = fsrs.Step(state, step.elapsedDays, step.rating);
        EXPECT_NEAR(state->stability, step.stability, kTolerance);
        if (step.difficulty >= 0) {
            EXPECT_NEAR(state->difficulty, step.difficulty, kTolerance);
        }
        if (step.days >= 0) {
            // The interval at 0.9 equals the stability, so days is the stability rounded: 2.3065
            // gives 2 and 13.826904 gives 14, while 0.212 still gives 1.
            EXPECT_EQ(ScheduledDays(fsrs.Interval(0.9, state->stability), kLongestInterval),
                      step.days);
        }
    }
}

// Each vector is one card's history from new. They start with Good, Again and Easy, which
// ExampleName turns into NewGood, NewAgain and NewEasy.
INSTANTIATE_TEST_SUITE_P(
    Published, FsrsWorkedExample,
    ::testing::Values(std::vector<Step>{{0, Rating::kGood, -1, 2.3065, 2.118104, 2},
                                        {3, Rating::kGood, 0.880948, 13.826904, 2.111214, 14},
                                        {10, Rating::kAgain, 0.920684, 1.666141, 7.392238, 2}},
                      std::vector<Step>{{0, Rating::kAgain, -1, 0.212, 6.4133, 1},
                                        {0, Rating::kGood, -1, 0.246689, 6.402115, -1},
                                        {1, Rating::kGood, 0.780850, 2.021477, 6.390941, 2},
                                        {4, Rating::kHard, 0.846806, 6.223991, 7.589367, 6},
                                        {7, Rating::kEasy, 0.891727, 23.383205, 6.769074, 23}},
                      std::vector<Step>{{0, Rating::kEasy, -1, 8.2956, 1.0, 8},
                                        {8, Rating::kGood, 0.902473, 38.905150, -1, 39},
                                        {30, Rating::kGood, 0.916846, 132.974699, -1, 133}}),
    ExampleName);

TEST(Fsrs, FuzzRanges) {
    struct Case {
        double interval;
        int lo;
        int hi;
    };
    // The fraction u picks a day within the range, from the low end at 0 to the high end at
    // 0.999999. An interval of 10 spreads to 8..12 and one of 30 to 27..33.
    for (const Case& c : {Case{10, 8, 12}, Case{30, 27, 33}}) {
        EXPECT_EQ(FuzzedDays(c.interval, 0, kLongestInterval, 0.0), c.lo) << c.interval;
        EXPECT_EQ(FuzzedDays(c.interval, 0, kLongestInterval, 0.999999), c.hi) << c.interval;
    }
    // Under 2.5 days: no fuzz, plain rounding.
    EXPECT_EQ(FuzzedDays(2.4, 0, kLongestInterval, 0.99), 2);
    EXPECT_EQ(FuzzedDays(1.2, 0, kLongestInterval, 0.99), 1);
    // Never past the maximum; after the days elapsed when the interval is longer.
    EXPECT_EQ(FuzzedDays(30, 0, 29, 0.999999), 29);
    // u = 0 would give 8, but with 9 days already elapsed the result is raised to 10.
    EXPECT_EQ(FuzzedDays(10, 9, kLongestInterval, 0.0), 10);
    // Every u gives a day of the range.
    for (double u = 0; u < 1; u += 0.01) {
        const int days = FuzzedDays(30, 0, kLongestInterval, u);
        EXPECT_GE(days, 27);
        EXPECT_LE(days, 33);
    }
}

TEST(FsrsWeights, SettingsAccept21Or19Numbers) {
    // Formatting and parsing again returns the same 21 weights.
    const Result<FsrsWeights> parsed = ParseFsrsWeights(FormatFsrsWeights(kDefaultFsrsWeights));
    ASSERT_TRUE(parsed.Ok()) << parsed.Message();
    EXPECT_EQ(*parsed, kDefaultFsrsWeights);

    std::string nineteen;
    for (double w : kFsrs5Weights) {
        // std::to_string prints six decimals, and the numbers here are separated by spaces alone.
        nineteen += std::to_string(w) + " ";
    }
    EXPECT_TRUE(ParseFsrsWeights(nineteen).Ok());

    EXPECT_FALSE(ParseFsrsWeights("1, 2, 3").Ok());
    EXPECT_FALSE(ParseFsrsWeights("").Ok());
    const Result<FsrsWeights> word = ParseFsrsWeights(
        "0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, x, 0.1666, 0.796, "
        "1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542");
    ASSERT_FALSE(word.Ok());
    // The error message quotes the token that failed to parse.
    EXPECT_EQ(word.Message(), "\"x\" is not a number");
    std::vector<double> zeroDecay(kDefaultFsrsWeights.begin(), kDefaultFsrsWeights.end());
    zeroDecay[20] = 0.0;
    // Twenty-one numbers with weight 20 at zero are refused by FsrsWeightsFrom.
    EXPECT_FALSE(FsrsWeightsFrom(zeroDecay).Ok());
}

// Local time one hour ahead of UTC, two from 2027-03-28 01:00 UTC (the
// clock change of central Europe) to 2027-10-31 01:00 UTC.
class StudyDay : public ::testing::Test {
  protected:
    StudyDay() {
        // The offset function is what ParseLocalTime, StudyDayOf and StudyDayStartMs receive
        // through environment_ below.
        environment_.utcOffset = [](std::chrono::system_clock::time_point at) {
            using namespace std::chrono;
            const sys_seconds summerFrom = sys_days{2027y / March / 28} + 1h;
            const sys_seconds summerTo = sys_days{2027y / October / 31} + 1h;
            return at >= summerFrom && at < summerTo ? seconds(7200) : seconds(3600);
        };
    }
    Environment environment_;
};

TEST_F(StudyDay, StartsAtFourInTheMorning) {
    const auto at = [this](const char* text) { return *ParseLocalTime(text, environment_); };
    const auto dayOf = [this](std::int64_t ms) { return StudyDayOf(ms, environment_); };
    // Times are milliseconds since the epoch. A study day runs from 04:00 local to the next 04:00,
    // so 03:59:59 on 2 March still belongs to 1 March.
    const int day = dayOf(at("2027-03-01T10:00"));
    EXPECT_EQ(FormatStudyDay(day), "2027-03-01");
    EXPECT_EQ(dayOf(at("2027-03-02T03:59:59")), day);
    EXPECT_EQ(dayOf(at("2027-03-02T04:00")), day + 1);
    EXPECT_EQ(dayOf(at("2027-03-01T04:00")), day);
    EXPECT_EQ(dayOf(at("2027-03-01T03:00")), day - 1);
    EXPECT_EQ(StudyDayStartMs(day, environment_), at("2027-03-01T04:00"));
    // 04:00 local is 03:00 UTC in winter, 02:00 UTC in summer.
    EXPECT_EQ(at("2027-03-01T04:00") % 86400000, 3 * 3600000);
    // day + 28 is 29 March, after the change, so its 04:00 start falls at 02:00 UTC.
    EXPECT_EQ(StudyDayStartMs(day + 28, environment_) % 86400000, 2 * 3600000);
    // Days count on across the clock change.
    EXPECT_EQ(dayOf(at("2027-03-29T10:00")) - day, 28);
    EXPECT_EQ(FormatStudyDay(dayOf(at("2027-03-29T10:00"))), "2027-03-29");
    // The clock jumps at 02:00 local on 28 March, before 04:00. The study day of 27 March is
    // therefore an hour short, ending at 03:59 local, yet the day numbers stay one per calendar
    // date.
    EXPECT_EQ(dayOf(at("2027-03-28T03:59")), day + 26);
    EXPECT_EQ(dayOf(at("2027-03-28T04:00")), day + 27);
    EXPECT_EQ(dayOf(at("2027-03-02")), day + 1);  // a date alone is its noon
}

TEST_F(StudyDay, LocalTimeText) {
    for (const char* bad : {"", "2027-3-1", "2027-02-30T10:00", "2027-03-01T25:00", "2027-03-01T10",
                            "2027-03-01T10:00:00Z", "tomorrow"}) {
        // Each malformed text must fail with ErrorKind::kInvalid, not just fail. The list covers
        // short fields, an impossible date or hour, a missing minute, a zone suffix and a word.
        const Result<std::int64_t> parsed = ParseLocalTime(bad, environment_);
        EXPECT_FALSE(parsed.Ok()) << bad;
        EXPECT_EQ(parsed.Kind(), ErrorKind::kInvalid) << bad;
    }
    // A space may stand in for the T and seconds are optional, so the 30 seconds show as 30000 ms.
    EXPECT_EQ(*ParseLocalTime("2027-03-01 10:00:30", environment_) -
                  *ParseLocalTime("2027-03-01T10:00", environment_),
              30000);
}

}  // namespace
