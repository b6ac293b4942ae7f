// Lesson sequencing: selections, passes with missed cards, the counters and the
// random choices with a fixed seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "common/environment.h"
#include "common/random.h"
#include "lesson/lesson.h"
#include "lessonfixture.h"

namespace {

// A Big5 lesson of n cards whose meanings are their file indexes "0", "1", ...
std::string WriteLesson(const TempDir& dir, int n) {
    // Every card has the same fixed headword line followed by a line holding its index, both
    // CRLF-terminated, so only the meaning tells the cards apart.
    std::string bytes;
    for (int i = 0; i < n; ++i) {
        bytes += "\xa4\x40 [yi1]\r\n" + std::to_string(i) + "\r\n";
    }
    return dir.Write("lesson" + std::to_string(n) + ".b5", bytes);
}

int IndexOf(const CCard* card) {
    std::string text;
    // Each char16_t is narrowed to char, which holds because these meanings are only ASCII digits.
    // stoi then parses the index back.
    for (char16_t u : card->meaning) {
        text += static_cast<char>(u);
    }
    return std::stoi(text);
}

// The file indexes NextCard hands out until the drill is complete; cards whose
// index is in `wrongOnce` are answered wrong the first time they come.
std::vector<int> Drill(CLesson& lesson, int randomOrder, std::vector<int> wrongOnce = {}) {
    std::vector<int> order;
    while (CCard* card = lesson.NextCard(randomOrder)) {
        const int i = IndexOf(card);
        order.push_back(i);
        // Only one matching entry is erased per wrong answer, so an index listed twice is answered
        // wrong on its first two appearances.
        const auto it = std::find(wrongOnce.begin(), wrongOnce.end(), i);
        if (it != wrongOnce.end()) {
            wrongOnce.erase(it);
            lesson.MarkWrong(card);
        } else {
            lesson.MarkRight(card);
        }
    }
    return order;
}

std::vector<int> Pending(const CLesson& lesson, int count) {
    std::vector<int> out;
    // Reads pending slots 0 to count-1 and gives file indexes in pending order.
    for (int i = 0; i < count; ++i) {
        out.push_back(IndexOf(lesson.GetPendingCard(i)));
    }
    return out;
}

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// The runtime LCG written out independently, and the integer form of the
// random index (equal to the single-precision one for these sizes).
struct Lcg {
    std::uint32_t state;
    int Next() {
        // Next returns bits 16 to 30 of the new state, in the range 0 to 32767. Index scales that
        // to [0, n): for example, with Next() at 16384 and n at 60, 16384 * 60 / 32768 = 30.
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    std::size_t Index(std::size_t n) { return static_cast<std::size_t>(Next()) * n / 32768; }
};

class Sequencing : public testing::Test {
  protected:
    // With a fixed seed every lesson built from environment_ makes the same random choices, so the
    // expected orders can be computed with Lcg.
    Sequencing() { environment_.fixedSeed = kSeed; }

    static constexpr std::uint32_t kSeed = 12345;
    TempDir dir_;
    Environment environment_;  // the lessons' seed is kSeed
};

TEST_F(Sequencing, LoadingPutsEveryCardInPendingInFileOrder) {
    CLesson lesson(WriteLesson(dir_, 5), environment_);
    EXPECT_EQ(lesson.GetSelectionSize(), 5);
    EXPECT_EQ(Pending(lesson, 5), Iota(5));
    EXPECT_EQ(lesson.GetPendingCard(5), nullptr);
    EXPECT_EQ(lesson.GetPendingCard(-1), nullptr);
}

TEST_F(Sequencing, SelectRandomOnASmallLessonKeepsEveryCard) {
    CLesson lesson(WriteLesson(dir_, 10), environment_);
    lesson.SelectRandom(25);
    EXPECT_EQ(lesson.GetSelectionSize(), 10);
    EXPECT_EQ(Drill(lesson, 0), Iota(10));
}

TEST_F(Sequencing, SelectRandomRemovesRandomCardsAndKeepsFileOrder) {
    CLesson lesson(WriteLesson(dir_, 60), environment_);  // seeds the generator with kSeed
    lesson.SelectRandom(25);
    EXPECT_EQ(lesson.GetSelectionSize(), 25);

    std::vector<int> expected = Iota(60);
    Lcg lcg{kSeed};
    // 60 - 25 = 35 removals, each at a random index into the cards left, so the survivors keep
    // file order.
    for (int i = 0; i < 35; ++i) {
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(lcg.Index(expected.size())));
    }
    EXPECT_EQ(Pending(lesson, 25), expected);

    // Restart draws a fresh subset of the same size.
    lesson.Restart();
    EXPECT_EQ(lesson.GetSelectionSize(), 25);
    // The same lcg carries on, with no reseeding, because Restart draws from the generator where
    // the first selection left it.
    std::vector<int> again = Iota(60);
    for (int i = 0; i < 35; ++i) {
        again.erase(again.begin() + static_cast<std::ptrdiff_t>(lcg.Index(again.size())));
    }
    EXPECT_EQ(Drill(lesson, 0), again);
}

TEST_F(Sequencing, MissedCardsComeBackInTheOrderTheyWereMissed) {
    CLesson lesson(WriteLesson(dir_, 5), environment_);
    lesson.SelectAll();
    // Worked trace: the first pass gives 0 to 4, with 1 and 3 wrong, and one 3 is left in the
    // list. The second pass gives 1, right, and 3, wrong again. The third gives 3, right. That
    // makes 3 wrong, 5 right and 8 answered.
    EXPECT_EQ(Drill(lesson, 0, {3, 1, 3}), (std::vector<int>{0, 1, 2, 3, 4, 1, 3, 3}));
    // The counters run across the passes until the next selection.
    EXPECT_EQ(lesson.GetWrongCount(), 3);
    EXPECT_EQ(lesson.GetRightCount(), 5);
    EXPECT_EQ(lesson.GetAnsweredCount(), 8);
    EXPECT_EQ(lesson.NextCard(0), nullptr);
    lesson.SelectAll();
    EXPECT_EQ(lesson.GetAnsweredCount(), 0);
}

TEST_F(Sequencing, RandomOrderHandsOutEachCardOncePerPass) {
    CLesson lesson(WriteLesson(dir_, 8), environment_);
    lesson.SelectAll();
    // Nine cards are handed out: each of the 8 once, then 5 again because it was missed once.
    const std::vector<int> order = Drill(lesson, 1, {5});
    ASSERT_EQ(order.size(), 9u);
    std::vector<int> firstPass(order.begin(), order.begin() + 8);
    std::sort(firstPass.begin(), firstPass.end());
    EXPECT_EQ(firstPass, Iota(8));
    EXPECT_EQ(order.back(), 5);

    // One rand() per card, index into the cards still pending.
    std::vector<int> pending = Iota(8);
    std::vector<int> expected;
    Lcg lcg{kSeed};
    while (!pending.empty()) {
        const std::size_t i = lcg.Index(pending.size());
        expected.push_back(pending[i]);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
    EXPECT_EQ(firstPass.size(), expected.size());
    // Only the first eight handed out are compared with the draws, one Index per card over the
    // cards still pending.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), order.begin()));
}

TEST_F(Sequencing, RestartAfterSelectAllKeepsEveryCardInFileOrder) {
    CLesson lesson(WriteLesson(dir_, 30), environment_);
    lesson.SelectAll();
    lesson.Restart();
    EXPECT_EQ(lesson.GetSelectionSize(), 30);
    EXPECT_EQ(Drill(lesson, 0), Iota(30));
}

TEST_F(Sequencing, ScoreIsRightOverAnswered) {
    CLesson lesson(WriteLesson(dir_, 4), environment_);
    lesson.SelectAll();
    // With nothing answered the score is 1.0. Later, 4 right out of 5 answered gives 0.8, and
    // after SelectAll clears the counters, 3 out of 4 gives 0.75.
    EXPECT_FLOAT_EQ(lesson.GetScore(), 1.0f);
    Drill(lesson, 0, {2});
    EXPECT_EQ(lesson.GetRightCount(), 4);
    EXPECT_EQ(lesson.GetWrongCount(), 1);
    EXPECT_FLOAT_EQ(lesson.GetScore(), 0.8f);

    lesson.SelectAll();
    for (int i = 0; i < 3; ++i) {
        lesson.MarkRight(lesson.NextCard(0));
    }
    lesson.MarkWrong(lesson.NextCard(0));
    EXPECT_FLOAT_EQ(lesson.GetScore(), 0.75f);
}

TEST_F(Sequencing, AnEmptyLessonIsCompleteAtOnce) {
    // An empty file loads zero cards, and every call below must cope with an empty selection.
    CLesson lesson(dir_.Write("empty.b5", ""), environment_);
    EXPECT_EQ(lesson.GetCardCount(), 0);
    EXPECT_EQ(lesson.NextCard(1), nullptr);
    EXPECT_FLOAT_EQ(lesson.GetScore(), 1.0f);
    lesson.SelectRandom(25);
    EXPECT_EQ(lesson.GetSelectionSize(), 0);
    lesson.Restart();
    EXPECT_EQ(lesson.NextCard(0), nullptr);
}

TEST_F(Sequencing, ResetReseedsAndZeroesTheCounters) {
    CLesson lesson(WriteLesson(dir_, 3), environment_);
    lesson.MarkRight(lesson.NextCard(0));
    lesson.MarkWrong(lesson.NextCard(0));
    // Advancing the generator here means Reset must reseed it with kSeed for the next rand() to
    // equal the first Lcg output.
    taldoru::rand();
    lesson.Reset();
    EXPECT_EQ(lesson.GetAnsweredCount(), 0);
    EXPECT_EQ(taldoru::rand(), Lcg{kSeed}.Next());
}

TEST_F(Sequencing, ANullWrongAnswerIsCountedButNotQueued) {
    CLesson lesson(WriteLesson(dir_, 2), environment_);
    lesson.SelectAll();
    // The null card raises the wrong count but is never queued, so the drill still hands out cards
    // 0 and 1 once each.
    lesson.MarkWrong(nullptr);
    EXPECT_EQ(lesson.GetWrongCount(), 1);
    EXPECT_EQ(Drill(lesson, 0), (std::vector<int>{0, 1}));
}

}  // namespace
