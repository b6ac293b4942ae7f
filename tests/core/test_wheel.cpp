// CRouletteWheel: the draw, the floor and the single-precision bookkeeping.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/random.h"
#include "lesson/roulettewheel.h"
#include "memoryfixture.h"

using memoryfixture::MakeNextRand;
using memoryfixture::WeightsOf;

TEST(WheelFixture, NextRandIsTheChosenNumber) {
    for (int r : {0, 1, 8191, 16384, 32767}) {
        MakeNextRand(r);
        EXPECT_EQ(taldoru::rand(), r);
    }
}

TEST(Wheel, NewWheelHoldsInitialWeights) {
    const auto wheel = CRouletteWheel::WithInitialWeights(4);
    EXPECT_EQ(WeightsOf(*wheel), (std::vector<float>{6, 6, 6, 6}));
    EXPECT_EQ(wheel->GetTotal(), 24.0f);
    EXPECT_EQ(wheel->GetMinWeight(), 1.0f);
    EXPECT_EQ(wheel->GetInitialWeight(), 6.0f);
}

struct SpinCase {
    int r;
    int expected;
};

void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << "r = " << c.r;
}

class WheelSpin : public ::testing::TestWithParam<SpinCase> {};

// Four weights of 6.0: running sums 600, 1200, 1800, 2400 hundredths. The
// target is trunc(100 * x), x = r / 32767 * 24 rounded to single precision; the
// first running sum strictly above the target wins.
TEST_P(WheelSpin, TargetsOnAFourCardWheel) {
    const auto wheel = CRouletteWheel::WithInitialWeights(4);
    MakeNextRand(GetParam().r);
    EXPECT_EQ(wheel->Spin(), GetParam().expected) << "r = " << GetParam().r;
}

INSTANTIATE_TEST_SUITE_P(Targets, WheelSpin,
                         ::testing::Values(SpinCase{0, 0},         // target 0
                                           SpinCase{8191, 0},      // x 5.9996, target 599
                                           SpinCase{8192, 1},      // x 6.0002, target 600
                                           SpinCase{16384, 2},     // x 12.0004, target 1200
                                           SpinCase{32766, 3},     // target 2399
                                           SpinCase{32767, -1}));  // target 2400: none above

TEST(Wheel, SpinTakesOneNumberEvenWhenEmpty) {
    CRouletteWheel empty(1.0f, 6.0f);
    taldoru::srand(99);
    EXPECT_EQ(empty.Spin(), -1);
    const int after = taldoru::rand();
    taldoru::srand(99);
    taldoru::rand();
    EXPECT_EQ(after, taldoru::rand());
}

TEST(Wheel, SpinFollowsTheWeights) {
    // Weights 1, 3: card 1 owns 300 of the 400 hundredths; only r = 32767
    // finds no index.
    CRouletteWheel wheel(1.0f, 6.0f);
    wheel.AddWeight(1.0f);
    wheel.AddWeight(3.0f);
    taldoru::srand(12345);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 40000; ++i) {
        const int k = wheel.Spin();
        ASSERT_TRUE(k >= -1 && k <= 1);
        ++counts[k + 1];
    }
    EXPECT_LT(counts[0], 10);
    EXPECT_NEAR(counts[2] / 40000.0, 0.75, 0.01);
}

TEST(Wheel, RightAnswersStopAtTheFloor) {
    auto wheel = CRouletteWheel::WithInitialWeights(3);
    for (int i = 0; i < 5; ++i) {
        wheel->AdjustWeight(1, -1.0f);
    }
    EXPECT_EQ(WeightsOf(*wheel), (std::vector<float>{6, 1, 6}));
    EXPECT_EQ(wheel->GetTotal(), 13.0f);
    // A sixth leaves weight and total alone.
    wheel->AdjustWeight(1, -1.0f);
    EXPECT_EQ(wheel->GetWeight(1), 1.0f);
    EXPECT_EQ(wheel->GetTotal(), 13.0f);
    // A wrong answer on the floored card: 7.0, total + 6.
    wheel->AdjustWeight(1, 6.0f);
    EXPECT_EQ(wheel->GetWeight(1), 7.0f);
    EXPECT_EQ(wheel->GetTotal(), 19.0f);
}

TEST(Wheel, FloorIsComparedInHundredths) {
    // 1.5 - 0.499 = 1.001: above the minimum, but in its hundredth (100), so it
    // is floored and the total drops by w - min = 0.5, not by 0.499.
    CRouletteWheel wheel(1.0f, 6.0f);
    wheel.AddWeight(1.5f);
    wheel.AdjustWeight(0, -0.499f);
    EXPECT_EQ(wheel.GetWeight(0), 1.0f);
    EXPECT_EQ(wheel.GetTotal(), 1.0f);
    // 1.5 - 0.48 = 1.02 stays, and the delta goes to the total as it is.
    CRouletteWheel other(1.0f, 6.0f);
    other.AddWeight(1.5f);
    other.AdjustWeight(0, -0.48f);
    EXPECT_EQ(other.GetWeight(0), 1.5f - 0.48f);
    EXPECT_EQ(other.GetTotal(), 1.5f + -0.48f);
}

TEST(Wheel, IndexOutsideTheWheelChangesNothing) {
    auto wheel = CRouletteWheel::WithInitialWeights(2);
    for (int i : {-1, 2, 1000}) {
        wheel->AdjustWeight(i, 6.0f);
    }
    EXPECT_EQ(WeightsOf(*wheel), (std::vector<float>{6, 6}));
    EXPECT_EQ(wheel->GetTotal(), 12.0f);
}

TEST(Wheel, AppendRaisesWeightsBelowTheMinimumInHundredths) {
    // Minimum 1.005f (just below 1.005, hundredth 100): 1.001 shares that
    // hundredth and is kept as it is; 0.5 is raised to the minimum.
    CRouletteWheel wheel(1.005f, 6.0f);
    CRouletteWheel other(0.1f, 6.0f);
    other.AddWeight(1.001f);
    other.AddWeight(0.5f);
    other.AddWeight(9.0f);
    wheel.AppendWeights(other);
    EXPECT_EQ(WeightsOf(wheel), (std::vector<float>{1.001f, 1.005f, 9.0f}));
    // A range of another wheel.
    CRouletteWheel part(1.0f, 6.0f);
    part.AppendWeights(other, 1, 2);
    EXPECT_EQ(WeightsOf(part), (std::vector<float>{1.0f, 9.0f}));
    EXPECT_EQ(part.GetTotal(), 10.0f);
}

TEST(Wheel, TotalIsASinglePrecisionRunningSum) {
    // 2^24 + 1 + 1 in single precision, added in order, stays 2^24 (a double
    // sum would give 2^24 + 2). Later adjustments work from that total.
    CRouletteWheel wheel(1.0f, 6.0f);
    wheel.AddWeight(16777216.0f);
    wheel.AddWeight(1.0f);
    wheel.AddWeight(1.0f);
    EXPECT_EQ(wheel.GetTotal(), 16777216.0f);
    wheel.AdjustWeight(2, 6.0f);
    EXPECT_EQ(wheel.GetTotal(), 16777222.0f);
}

TEST(Wheel, ExtremeWeightsNeverCrashTheDraw) {
    // Weights read from a damaged file may be infinite or NaN; the draw then
    // finds no index but must not fail.
    CRouletteWheel wheel(1.0f, 6.0f);
    wheel.AddWeight(INFINITY);
    wheel.AddWeight(NAN);
    wheel.AddWeight(3e38f);
    taldoru::srand(7);
    for (int i = 0; i < 100; ++i) {
        const int k = wheel.Spin();
        EXPECT_GE(k, -1);
        EXPECT_LT(k, 3);
    }
    wheel.AdjustWeight(2, 3e38f);
}
