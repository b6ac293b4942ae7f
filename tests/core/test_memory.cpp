// CLessonWithMemory: weights that follow the answers, the Review draw by
// weight that never repeats the last card, and the weights read at building.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/random.h"
#include "lesson/lessonwithmemory.h"
#include "lesson/progressfile.h"
#include "memoryfixture.h"

using memoryfixture::Big5Lesson;
using memoryfixture::IndexOf;
using memoryfixture::Progress;
using memoryfixture::TempDir;
using memoryfixture::WeightsOf;

namespace {

// The lesson the way the program opens it, with its progress file beside it.
struct OpenLesson {
    explicit OpenLesson(int cards, const memoryfixture::Bytes* progress = nullptr)
        : path(dir.Write("unit.b5", Big5Lesson(cards))) {
        if (progress != nullptr) {
            dir.Write("unit.b5.st", *progress);
        }
        lesson = std::make_unique<CLessonWithMemory>(path, progressfile::PathFor(path));
        lesson->SetRecordAnswers(1);
    }
    // Starts Review as the drill controller does.
    void StartReview() {
        lesson->SetUseWheel(0);
        lesson->SetUseWheel(1);
        lesson->SelectAll();
        lesson->Restart();
    }

    TempDir dir;
    std::string path;
    std::unique_ptr<CLessonWithMemory> lesson;
};

}  // namespace

TEST(Memory, NewLessonWeighsEveryCardSix) {
    OpenLesson open(4);
    ASSERT_EQ(open.lesson->GetCardCount(), 4);
    EXPECT_EQ(WeightsOf(open.lesson->GetWheel()), (std::vector<float>{6, 6, 6, 6}));
    EXPECT_EQ(open.lesson->GetWheel().GetTotal(), 24.0f);
    ASSERT_EQ(open.lesson->GetProgressFiles().GetCount(), 1u);
    EXPECT_EQ(open.lesson->GetProgressFiles()[0]->GetProgressPath(), open.path + ".st");
    EXPECT_EQ(open.lesson->GetProgressFiles()[0]->GetCardCount(), 4);
}

TEST(Memory, AnswersMoveTheWeightDownToTheFloor) {
    OpenLesson open(3);
    CLessonWithMemory& lesson = *open.lesson;
    CCard* card = lesson.GetCard(1);
    for (int i = 0; i < 5; ++i) {
        lesson.MarkRight(card);
    }
    EXPECT_EQ(WeightsOf(lesson.GetWheel()), (std::vector<float>{6, 1, 6}));
    EXPECT_EQ(lesson.GetWheel().GetTotal(), 13.0f);
    lesson.MarkRight(card);  // a sixth: floored already
    EXPECT_EQ(lesson.GetWheel().GetWeight(1), 1.0f);
    EXPECT_EQ(lesson.GetWheel().GetTotal(), 13.0f);
    lesson.MarkWrong(card);  // a wrong on the floored card
    EXPECT_EQ(lesson.GetWheel().GetWeight(1), 7.0f);
    EXPECT_EQ(lesson.GetWheel().GetTotal(), 19.0f);
    EXPECT_EQ(lesson.GetRightCount(), 6);
    EXPECT_EQ(lesson.GetWrongCount(), 1);
    // A card answered wrong once needs six rights to come back to 6.0.
    for (int i = 0; i < 6; ++i) {
        lesson.MarkRight(lesson.GetCard(0));
    }
    lesson.MarkWrong(lesson.GetCard(0));
    EXPECT_EQ(lesson.GetWheel().GetWeight(0), 7.0f);
}

TEST(Memory, AnswersLeaveWeightsAloneWhenNotRecordedOrForeign) {
    OpenLesson open(2);
    CLessonWithMemory& lesson = *open.lesson;
    CCard stranger;
    lesson.MarkWrong(&stranger);
    lesson.MarkRight(&stranger);
    lesson.SetRecordAnswers(0);
    lesson.MarkWrong(lesson.GetCard(0));
    lesson.MarkRight(lesson.GetCard(1));
    EXPECT_EQ(WeightsOf(lesson.GetWheel()), (std::vector<float>{6, 6}));
    EXPECT_EQ(lesson.GetWheel().GetTotal(), 12.0f);
    // The answers still count and the wrong card still comes back.
    EXPECT_EQ(lesson.GetRightCount(), 2);
    EXPECT_EQ(lesson.GetWrongCount(), 2);
}

TEST(Memory, ReviewNeverHandsOutTheSameCardTwiceInARow) {
    for (int cards : {2, 4, 7}) {
        OpenLesson open(cards);
        open.StartReview();
        taldoru::srand(2024);
        // Make one card heavy so that the wheel keeps landing on it.
        open.lesson->MarkWrong(open.lesson->GetCard(0));
        open.lesson->MarkWrong(open.lesson->GetCard(0));
        std::set<int> seen;
        int previous = -1;
        for (int i = 0; i < 2000; ++i) {
            CCard* card = open.lesson->NextCard(1);
            ASSERT_NE(card, nullptr) << "Review does not end";
            const int index = IndexOf(*open.lesson, card);
            ASSERT_NE(index, previous) << cards << " cards, draw " << i;
            seen.insert(index);
            previous = index;
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(cards));
    }
}

TEST(Memory, ReviewWithTwoCardsAlternates) {
    OpenLesson open(2);
    open.StartReview();
    taldoru::srand(5);
    const int first = IndexOf(*open.lesson, open.lesson->NextCard(0));
    for (int i = 1; i < 50; ++i) {
        EXPECT_EQ(IndexOf(*open.lesson, open.lesson->NextCard(0)), (first + i) % 2);
    }
}

TEST(Memory, ReviewFallsBackToThePassAfterAHundredSpins) {
    // Card 0 weighs 1e6 and card 1 weighs 1: every spin lands on card 0 (only
    // r = 32767 finds no index). Once card 0 is the last card, 101 spins are
    // drawn and the card comes from the pending list instead.
    const auto progress = Progress(6.0f, 0.0f, 1.0f, 2, {1e6f, 1.0f});
    OpenLesson open(2, &progress);
    ASSERT_EQ(WeightsOf(open.lesson->GetWheel()), (std::vector<float>{1e6f, 1.0f}));
    open.StartReview();

    const std::uint32_t seed = 777;
    taldoru::srand(seed);
    for (int i = 0; i < 400; ++i) {
        ASSERT_NE(taldoru::rand(), taldoru::kRandMax) << "seed gives r = 32767";
    }
    taldoru::srand(seed);
    CCard* const c0 = open.lesson->GetCard(0);
    CCard* const c1 = open.lesson->GetCard(1);
    // The spins each call takes, and what it gives.
    EXPECT_EQ(open.lesson->NextCard(0), c0);       // 1: from the wheel
    EXPECT_EQ(open.lesson->NextCard(0), c0);       // 101: pending[0], c0 again
    EXPECT_EQ(open.lesson->NextCard(0), c1);       // 101: pending[0]
    EXPECT_EQ(open.lesson->NextCard(0), c0);       // 1: c0 is not the last card
    EXPECT_EQ(open.lesson->NextCard(0), nullptr);  // 101: the pass is done
    EXPECT_EQ(open.lesson->NextCard(0), c0);       // 1: the last card is none
    const int spins = 1 + 101 + 101 + 1 + 101 + 1;
    const int next = taldoru::rand();
    taldoru::srand(seed);
    for (int i = 0; i < spins; ++i) {
        taldoru::rand();
    }
    EXPECT_EQ(next, taldoru::rand());
}

TEST(Memory, WheelWithOneCardBehavesLikeAPlainLesson) {
    OpenLesson open(1);
    open.StartReview();
    CCard* only = open.lesson->GetCard(0);
    EXPECT_EQ(open.lesson->NextCard(1), only);
    open.lesson->MarkWrong(only);
    EXPECT_EQ(open.lesson->NextCard(1), only);  // the missed pass
    open.lesson->MarkRight(only);
    EXPECT_EQ(open.lesson->NextCard(1), nullptr);
}

TEST(Memory, WithoutTheWheelCardsComeInPasses) {
    OpenLesson open(3);
    open.lesson->SetUseWheel(0);
    open.lesson->SelectAll();
    open.lesson->Restart();
    std::vector<int> order;
    while (CCard* card = open.lesson->NextCard(0)) {
        const int i = IndexOf(*open.lesson, card);
        order.push_back(i);
        if (i == 1 && order.size() < 4) {
            open.lesson->MarkWrong(card);
        } else {
            open.lesson->MarkRight(card);
        }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 1}));
}

TEST(Memory, BuildingReadsTheStoredWeights) {
    // Weights are taken by position; the file's minimum floors later answers.
    const auto progress = Progress(6.0f, 123.0f, 2.0f, 3, {3.0f, 0.5f, 9.0f});
    OpenLesson open(3, &progress);
    EXPECT_EQ(WeightsOf(open.lesson->GetWheel()), (std::vector<float>{3.0f, 2.0f, 9.0f}));
    EXPECT_EQ(open.lesson->GetWheel().GetTotal(), 14.0f);
    open.lesson->MarkRight(open.lesson->GetCard(0));
    open.lesson->MarkRight(open.lesson->GetCard(0));
    EXPECT_EQ(open.lesson->GetWheel().GetWeight(0), 2.0f);
    // ResetWeights: 6.0 each and the usual minimum again.
    open.lesson->ResetWeights();
    EXPECT_EQ(WeightsOf(open.lesson->GetWheel()), (std::vector<float>{6, 6, 6}));
    EXPECT_EQ(open.lesson->GetWheel().GetMinWeight(), 1.0f);
    EXPECT_EQ(open.lesson->GetWheel().GetTotal(), 18.0f);
}

TEST(Memory, UnusableProgressGivesInitialWeights) {
    struct Case {
        const char* what;
        memoryfixture::Bytes bytes;
    };
    const std::vector<float> ten(10, 2.0f);
    memoryfixture::Bytes tenWeights = Progress(6.0f, 20.0f, 1.0f, 10, {});
    for (float w : ten) {
        const auto one = Progress(0, 0, 0, 0, {w});
        tenWeights.insert(tenWeights.end(), one.end() - 4, one.end());
    }
    const std::vector<Case> cases = {
        {"10 weights for 12 cards", tenWeights},
        {"short header", memoryfixture::Bytes(10, 0)},
        {"fewer weights than the count", Progress(6.0f, 24.0f, 1.0f, 12, {2, 2, 2})},
        {"count 0", Progress(6.0f, 0.0f, 1.0f, 0, {})},
        {"negative count", Progress(6.0f, 0.0f, 1.0f, -12, {})},
    };
    for (const Case& c : cases) {
        OpenLesson open(12, &c.bytes);
        EXPECT_EQ(WeightsOf(open.lesson->GetWheel()), std::vector<float>(12, 6.0f)) << c.what;
        EXPECT_EQ(open.lesson->GetWheel().GetTotal(), 72.0f) << c.what;
    }
}

TEST(Memory, MissingLessonIsAnEmptyLesson) {
    TempDir dir;
    CLessonWithMemory lesson(dir.File("none.b5"), dir.File("none.b5.st"));
    EXPECT_EQ(lesson.GetCardCount(), 0);
    EXPECT_EQ(lesson.GetWheel().GetCount(), 0);
    lesson.SetUseWheel(1);
    lesson.SelectAll();
    EXPECT_EQ(lesson.NextCard(1), nullptr);
}
