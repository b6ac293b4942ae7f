// The hint after misses: the count of red strokes in a row that shows an
// expected stroke's outline, where that stroke is found in a card's data, and
// the drill that keeps both for the card on screen.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/drill.h"
#include "common/environment.h"
#include "common/searchpath.h"
#include "core/strokefixture.h"
#include "lesson/lessontype.h"
#include "strokes/strokehint.h"

using strokefixture::DataDir;
using strokefixture::FeedbackBytes;

namespace {

// One graded stroke: the stroke's place k, its grade, and the stroke expected to be hinted
// afterwards, empty for none.
struct Graded {
    int k;
    StrokeGrade grade;
    std::optional<int> hinted;  // after it
};

// kIncorrect and kReversed count as red, while kUnsure and kCorrect break a row. A row at one
// place that reaches the threshold hints that place. Another red at the hinted place clears the
// hint and starts counting again, and a correct stroke at or after the hinted place removes it.
TEST(StrokeHintCounter, RedStrokesInARowForOneStrokeShowItUntilOneIsDrawnForIt) {
    const struct {
        const char* what;
        int threshold;
        std::vector<Graded> strokes;
    } cases[] = {
        {"three reds at one place",
         3,
         {{0, StrokeGrade::kIncorrect, {}},
          {0, StrokeGrade::kReversed, {}},
          {0, StrokeGrade::kIncorrect, 0},
          {0, StrokeGrade::kCorrect, {}}}},
        {"a red one at the hint's place starts a new row",
         2,
         {{1, StrokeGrade::kIncorrect, {}},
          {1, StrokeGrade::kIncorrect, 1},
          {1, StrokeGrade::kIncorrect, {}},
          {1, StrokeGrade::kIncorrect, 1}}},
        {"a blue or black stroke breaks the row",
         3,
         {{0, StrokeGrade::kIncorrect, {}},
          {0, StrokeGrade::kUnsure, {}},
          {0, StrokeGrade::kIncorrect, {}},
          {0, StrokeGrade::kIncorrect, {}},
          {0, StrokeGrade::kCorrect, {}},
          {0, StrokeGrade::kIncorrect, {}}}},
        {"reds at other places break it",
         2,
         {{0, StrokeGrade::kIncorrect, {}},
          {1, StrokeGrade::kIncorrect, {}},
          {0, StrokeGrade::kIncorrect, {}},
          {0, StrokeGrade::kIncorrect, 0}}},
        {"the hint stays over strokes before it and goes with a later one",
         2,
         {{2, StrokeGrade::kIncorrect, {}},
          {2, StrokeGrade::kIncorrect, 2},
          {0, StrokeGrade::kCorrect, 2},
          {1, StrokeGrade::kIncorrect, 2},
          {3, StrokeGrade::kCorrect, {}}}},
        {"threshold 0 never hints",
         0,
         {{0, StrokeGrade::kIncorrect, {}},
          {0, StrokeGrade::kIncorrect, {}},
          {0, StrokeGrade::kIncorrect, {}},
          {0, StrokeGrade::kIncorrect, {}}}},
        {"threshold 1: the first red", 1, {{4, StrokeGrade::kReversed, 4}}},
    };
    // Each case starts a fresh counter and checks the hint after every stroke.
    for (const auto& c : cases) {
        CStrokeHintCounter counter(c.threshold);
        for (std::size_t i = 0; i < c.strokes.size(); ++i) {
            counter.StrokeGraded(c.strokes[i].k, c.strokes[i].grade);
            EXPECT_EQ(counter.HintedStroke(), c.strokes[i].hinted) << c.what << ", stroke " << i;
        }
    }
}

TEST(StrokeHintCounter, AHintAskedForShowsAtOnceAndANewCardForgetsAll) {
    // Threshold 0 counts no row, yet HintNow shows the given stroke at once. NewCard clears both
    // the hint and the row, so two reds before it and one after it stay below 3.
    CStrokeHintCounter counter(0);
    counter.HintNow(2);
    EXPECT_EQ(counter.HintedStroke(), 2);
    counter.NewCard();
    EXPECT_EQ(counter.HintedStroke(), std::nullopt);

    counter.SetThreshold(3);
    counter.StrokeGraded(0, StrokeGrade::kIncorrect);
    counter.StrokeGraded(0, StrokeGrade::kIncorrect);
    counter.NewCard();
    counter.StrokeGraded(0, StrokeGrade::kIncorrect);
    EXPECT_EQ(counter.HintedStroke(), std::nullopt) << "the row began again with the card";
}

class StrokeOutlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // a440: two strokes; a441: one; a442: feedback but no outline; a443:
        // no feedback.
        dir_.WriteDataSet("feedbkcht", {{0xA440, FeedbackBytes({{4, 4, 4}, {8, 8, 8}})},
                                        {0xA441, FeedbackBytes({{4, 4, 4}})},
                                        {0xA442, FeedbackBytes({{4, 4, 4}})}});
        // a440's two strokes are (3, 4) and then (5, 6), (7, 8); a441's one stroke is (9, 9), (9,
        // 10). Each stroke is written as a count byte followed by its cells, as in the stroke list
        // format.
        dir_.WriteDataSet("lgstrokescht",
                          {{0xA440, {2, 1, 3, 4, 2, 5, 6, 7, 8}}, {0xA441, {1, 2, 9, 9, 9, 10}}});
        path_ = {dir_.path()};
    }

    // Splits each 16-bit code into its high and low byte, the order CharKey reads back.
    static JpnCharList Row(std::initializer_list<std::uint16_t> codes) {
        JpnCharList row;
        for (std::uint16_t code : codes) {
            row.Add(JpnChar::Double(static_cast<std::uint8_t>(code >> 8),
                                    static_cast<std::uint8_t>(code)));
        }
        return row;
    }

    const StrokeHintData data_{"feedbkcht.ind", "feedbkcht.dat", "lgstrokescht.ind",
                               "lgstrokescht.dat"};
    DataDir dir_;
    SearchPath path_;
};

// Stroke numbers run across the row, counted by each character's feedback entries: a440 has two,
// so stroke 2 is a441's first. The second value is the character's place in the row and the fourth
// is the stroke within it. The third is 2 here and 1 in the one-character drill below, matching
// the row's character count.
TEST_F(StrokeOutlineTest, TheExpectedStrokeOfTheCardAsItsCells) {
    const JpnCharList row = Row({0xA440, 0xA441});
    EXPECT_EQ(FindStrokeOutline(0, row, LessonType::kBig5, data_, path_),
              (StrokeOutline{0, 0, 2, 0, {{3, 4}}}));
    EXPECT_EQ(FindStrokeOutline(1, row, LessonType::kBig5, data_, path_),
              (StrokeOutline{1, 0, 2, 1, {{5, 6}, {7, 8}}}));
    EXPECT_EQ(FindStrokeOutline(2, row, LessonType::kBig5, data_, path_),
              (StrokeOutline{2, 1, 2, 0, {{9, 9}, {9, 10}}}));
    // Past the last stroke, before the first.
    EXPECT_EQ(FindStrokeOutline(3, row, LessonType::kBig5, data_, path_), std::nullopt);
    EXPECT_EQ(FindStrokeOutline(-1, row, LessonType::kBig5, data_, path_), std::nullopt);
    // A character without feedback data ends the walk, as grading does; one
    // without large data has no outline.
    EXPECT_EQ(FindStrokeOutline(0, Row({0xA443, 0xA440}), LessonType::kBig5, data_, path_),
              std::nullopt);
    EXPECT_EQ(FindStrokeOutline(0, Row({0xA442}), LessonType::kBig5, data_, path_), std::nullopt);
    // a442 has one feedback entry but no outline, so it still advances the count, which makes
    // stroke 1 a441's first.
    EXPECT_EQ(FindStrokeOutline(1, Row({0xA442, 0xA441}), LessonType::kBig5, data_, path_)
                  .value_or(StrokeOutline{})
                  .cells,
              (std::vector<CCell>{{9, 9}, {9, 10}}));
}

TEST_F(StrokeOutlineTest, TheDrillKeepsTheHintOfTheCardOnScreen) {
    // Two cards of one character each: a440 (two strokes), a441.
    const std::string lesson =
        dir_.Write("two.b5", std::string("\xA4\x40 [yi1]\r\none\r\n\xA4\x41 [yi3]\r\nb\r\n"));
    DrillSettings settings;
    // randomOrder 0 keeps the file's card order, so a440 comes first.
    settings.randomOrder = 0;
    Environment environment;
    environment.searchPath = path_;
    CDrill drill(environment);
    drill.SetSettings(settings);
    drill.SetSaveEachAnswer(false);
    drill.OpenLesson(lesson);
    ASSERT_NE(drill.Card(), nullptr);

    // Two reds do not bring up the hint, but the third, a reversed stroke, does, so the settings
    // as built here hint at the third red.
    drill.StrokeGraded(1, StrokeGrade::kIncorrect);
    drill.StrokeGraded(1, StrokeGrade::kIncorrect);
    EXPECT_EQ(drill.View().strokeHint, std::nullopt);
    EXPECT_FALSE(drill.View().hintShown);
    drill.StrokeGraded(1, StrokeGrade::kReversed);
    EXPECT_EQ(drill.View().strokeHint, (StrokeOutline{1, 0, 1, 1, {{5, 6}, {7, 8}}}));
    EXPECT_TRUE(drill.HintShownForCard());
    // Drawn for it: the hint goes, the card keeps the fact.
    drill.StrokeGraded(1, StrokeGrade::kCorrect);
    EXPECT_EQ(drill.View().strokeHint, std::nullopt);
    EXPECT_TRUE(drill.View().hintShown);

    // The next card starts afresh; "Show the next stroke" shows one at once.
    drill.ShowAnswer();
    drill.AnswerRight();
    EXPECT_FALSE(drill.HintShownForCard());
    drill.ShowStrokeHint(0);
    EXPECT_EQ(drill.StrokeHint(), (StrokeOutline{0, 0, 1, 0, {{9, 9}, {9, 10}}}));
    EXPECT_TRUE(drill.HintShownForCard());

    // At 0, no red strokes show one.
    settings.hintAfter = 0;
    drill.ApplyPreferences(settings);
    drill.RestartLesson();
    for (int i = 0; i < 5; ++i) {
        drill.StrokeGraded(0, StrokeGrade::kIncorrect);
    }
    EXPECT_EQ(drill.StrokeHint(), std::nullopt);
    EXPECT_FALSE(drill.HintShownForCard());
}

}  // namespace
