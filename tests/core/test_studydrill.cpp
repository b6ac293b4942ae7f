// The drill and the study plan: every answer is a review rated from the
// strokes and any stroke hint (a table), keys 1-4, Practise only, the schedule preview, taking an
// answer back, the lessons listed, and the day's study across lessons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/drill.h"
#include "common/environment.h"
#include "core/strokefixture.h"
#include "lesson/lessontype.h"
#include "memoryfixture.h"

using memoryfixture::Big5Lesson;
using memoryfixture::WeightsOf;
using strokefixture::DataDir;
using strokefixture::FeedbackBytes;

namespace {

// Records what the drill asks of the study plan.
class FakeRecorder : public IReviewRecorder {
  public:
    // Returns the settable field below, so any time the drill takes is 1000 unless a test changes
    // it.
    std::int64_t NowMs() override { return now; }
    // A fixed fuzz, so Preview's check and each recorded request's fuzz can be compared with 0.25
    // exactly.
    double DrawFuzz() override { return 0.25; }
    void LessonOpened(const std::string& path, LessonType type, const CLesson& lesson, int first,
                      int count) override {
        // Flattens each listing into one string of name, type code, first position, "+", count and
        // the passed lesson's card count, so a test can compare the whole sequence of listings at
        // once.
        listed.push_back(LessonNameFromPath(path) + " " + std::to_string(LessonTypeCode(type)) +
                         " " + std::to_string(first) + "+" + std::to_string(count) + " " +
                         std::to_string(lesson.GetCardCount()));
    }
    std::optional<SchedulePreview> Preview(const CardKey& /*key*/, double fuzz) override {
        // The fuzz the drill drew from DrawFuzz must reach the preview unchanged.
        EXPECT_EQ(fuzz, 0.25);
        return preview;
    }
    std::optional<RecordedReview> Record(const ReviewRequest& request) override {
        requests.push_back(request);
        // The id is the number of requests so far, so the first answer of a test gets id 1, which
        // the take-back test expects back.
        return RecordedReview{static_cast<std::int64_t>(requests.size()), request.key,
                              std::nullopt};
    }
    void TakeBack(const RecordedReview& review) override { takenBack.push_back(review.reviewId); }
    // Fixed counts, so the view's dueToday can be compared with {7, 3}.
    std::optional<DayCounts> CountsToday() override { return DayCounts{7, 3}; }

    std::int64_t now = 1000;
    // One day count per rating, read by DaysFor; the answer-state test shows the second entry is
    // Hard's.
    SchedulePreview preview{{1, 3, 4, 9}};
    std::vector<std::string> listed;
    std::vector<ReviewRequest> requests;
    std::vector<std::int64_t> takenBack;
};

// Each test starts with a three-card Big5 lesson, stroke data for the first two cards' characters,
// cards in file order and this fixture's recorder attached to the drill.
class StudyDrillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stroke data for the first two cards' characters, so that a hint can
        // show.
        data_.WriteDataSet("feedbkcht", {{0xA440, FeedbackBytes({{4, 4, 4}, {8, 8, 8}})},
                                         {0xA441, FeedbackBytes({{4, 4, 4}})}});
        data_.WriteDataSet("lgstrokescht",
                           {{0xA440, {2, 1, 3, 4, 2, 5, 6, 7, 8}}, {0xA441, {1, 2, 9, 9, 9, 10}}});
        // The drill looks up the feedback and stroke data sets in this folder only.
        environment_.searchPath = {data_.path()};
        path_ = dir_.Write("one.b5", Big5Lesson(3));
        DrillSettings settings;
        // Cards come in file order, so card 0 is the first card of the file, whose key the table
        // test checks.
        settings.randomOrder = 0;
        drill_.SetSettings(settings);
        drill_.SetSaveEachAnswer(false);
        // The drill keeps a pointer to recorder_; recorder_ is declared before drill_ and so
        // outlives it.
        drill_.SetRecorder(&recorder_);
    }

    DataDir data_;
    Environment environment_;
    TempDir dir_;
    std::string path_;
    FakeRecorder recorder_;
    // Declared last: built after environment_, which it takes, and destroyed before recorder_ and
    // environment_, which it uses.
    CDrill drill_{environment_};
};

TEST_F(StudyDrillTest, EachAnswerIsRatedFromTheStrokes) {
    using Counts = CharacterStrokeCounts;
    // kKey1 to kKey4 must stay consecutive and in this order, since the digit key pressed is
    // computed from the offset to kKey1.
    enum class Given { kRight, kWrong, kDownArrow, kKey1, kKey2, kKey3, kKey4 };
    struct Case {
        const char* what;
        Given given;
        std::vector<Counts> strokes;  // {strokes, black, blue, red, missing}
        bool practise;
        std::optional<Rating> recorded;
        float weight;         // of the card afterwards (6.0 before)
        bool hinted = false;  // a stroke hint was shown before the answer
    };
    // The table shows the rules: one blue stroke in three, or two in fifteen, still rate Right as
    // Good, more blue, any red or any missing stroke make it Hard; a word takes its worst
    // character; keys 1 to 4 give Again to Easy whatever the strokes; a hint caps every rating at
    // Hard except Again; Practise records nothing but still moves the weight, 12 after Again and 5
    // otherwise.
    const Case cases[] = {
        {"black", Given::kRight, {{3, 3, 0, 0, 0}}, false, Rating::kGood, 5},
        {"one blue of 3", Given::kRight, {{3, 2, 1, 0, 0}}, false, Rating::kGood, 5},
        {"two blue", Given::kRight, {{3, 1, 2, 0, 0}}, false, Rating::kHard, 5},
        {"two blue of 15", Given::kRight, {{15, 13, 2, 0, 0}}, false, Rating::kGood, 5},
        {"three blue of 15", Given::kRight, {{15, 12, 3, 0, 0}}, false, Rating::kHard, 5},
        {"red", Given::kRight, {{3, 2, 0, 1, 0}}, false, Rating::kHard, 5},
        {"missing", Given::kRight, {{3, 2, 0, 0, 1}}, false, Rating::kHard, 5},
        {"the word takes its worst character",
         Given::kDownArrow,
         {{3, 3, 0, 0, 0}, {4, 3, 0, 0, 1}},
         false,
         Rating::kHard,
         5},
        {"no strokes drawn", Given::kRight, {{3, 0, 0, 0, 3}}, false, Rating::kGood, 5},
        {"no feedback data", Given::kRight, {}, false, Rating::kGood, 5},
        {"wrong", Given::kWrong, {{3, 3, 0, 0, 0}}, false, Rating::kAgain, 12},
        {"key 1", Given::kKey1, {{3, 3, 0, 0, 0}}, false, Rating::kAgain, 12},
        {"key 2", Given::kKey2, {{3, 3, 0, 0, 0}}, false, Rating::kHard, 5},
        {"key 3", Given::kKey3, {{3, 0, 0, 3, 0}}, false, Rating::kGood, 5},
        {"key 4", Given::kKey4, {}, false, Rating::kEasy, 5},
        {"practise only", Given::kRight, {{3, 3, 0, 0, 0}}, true, std::nullopt, 5},
        {"practise only, key 1", Given::kKey1, {}, true, std::nullopt, 12},
        // A hint shown: Hard at best.
        {"hint, black", Given::kRight, {{2, 2, 0, 0, 0}}, false, Rating::kHard, 5, true},
        {"hint, no strokes", Given::kDownArrow, {}, false, Rating::kHard, 5, true},
        {"hint, wrong", Given::kWrong, {{2, 2, 0, 0, 0}}, false, Rating::kAgain, 12, true},
        {"hint, key 1", Given::kKey1, {}, false, Rating::kAgain, 12, true},
        {"hint, key 2", Given::kKey2, {}, false, Rating::kHard, 5, true},
        {"hint, key 3", Given::kKey3, {}, false, Rating::kHard, 5, true},
        {"hint, key 4", Given::kKey4, {}, false, Rating::kHard, 5, true},
        {"hint, practise only", Given::kRight, {}, true, std::nullopt, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case checks that exactly one request, or none, came from its own answer.
        recorder_.requests.clear();
        drill_.SetPractise(c.practise);
        drill_.DiscardLesson();  // no progress carried from case to case
        drill_.OpenLesson(path_);
        // Reopening without random order puts the first card of the file first in every case.
        ASSERT_EQ(drill_.CardIndex(), 0);
        drill_.SetStrokeCounts(c.strokes);
        // A freshly opened lesson shows no hint, even after the previous case showed one.
        EXPECT_FALSE(drill_.HintShownForCard());
        if (c.hinted) {
            drill_.ShowStrokeHint(0);
            ASSERT_TRUE(drill_.HintShownForCard());
        }
        drill_.ShowAnswer();
        switch (c.given) {
            case Given::kRight:
                drill_.AnswerRight();
                break;
            case Given::kWrong:
                drill_.AnswerWrong();
                break;
            case Given::kDownArrow:
                EXPECT_EQ(drill_.OnKeyDown(kDrillKeyDown), DrillAction::kRight);
                break;
            default:
                // kKey3 minus kKey1 is 2, so "key 3" presses kDrillKeyDigit1 + 2, the digit 3 key.
                EXPECT_EQ(drill_.OnKeyDown(kDrillKeyDigit1 + static_cast<int>(c.given) -
                                           static_cast<int>(Given::kKey1)),
                          DrillAction::kRated);
                break;
        }
        // Only card 0 was answered, so its weight alone tells what the answer did to the wheel.
        EXPECT_EQ(drill_.Lesson()->GetWheel().GetWeight(0), c.weight);
        if (!c.recorded) {
            EXPECT_TRUE(recorder_.requests.empty());
            continue;
        }
        ASSERT_EQ(recorder_.requests.size(), 1u);
        const ReviewRequest& r = recorder_.requests[0];
        EXPECT_EQ(r.rating, *c.recorded);
        // The stroke counts reach the request unchanged, an empty list included.
        EXPECT_EQ(r.strokes, c.strokes);
        EXPECT_EQ(r.key.characters, "\xE4\xB8\x80");  // Big5 A440 is 一
        EXPECT_EQ(r.key.reading, "r0");
        // Outside a study session every answer is recorded in the "normal" mode.
        EXPECT_EQ(r.mode, "normal");
        EXPECT_EQ(r.lessonPath, path_);
        EXPECT_EQ(r.fuzz, 0.25);
    }
}

// Digit keys give nothing before ShowAnswer and leave the drill in the question state; in the
// answer state the main row and the numpad both rate, and the digit's value picks the rating.
TEST_F(StudyDrillTest, DigitKeysAnswerOnlyInTheAnswerState) {
    drill_.OpenLesson(path_);
    EXPECT_EQ(drill_.OnKeyDown(kDrillKeyDigit1 + 2), DrillAction::kNone);
    EXPECT_EQ(drill_.State(), DrillState::kQuestion);
    drill_.ShowAnswer();
    // Numpad1 + 3 is key 4, so the recorded rating is Easy.
    EXPECT_EQ(drill_.OnKeyDown(kDrillKeyNumpad1 + 3), DrillAction::kRated);
    EXPECT_EQ(drill_.OnKeyDown(0x35), DrillAction::kNone);  // 5 is no rating
    ASSERT_EQ(recorder_.requests.size(), 1u);
    EXPECT_EQ(recorder_.requests[0].rating, Rating::kEasy);
}

// The preview appears only once the answer shows, and the rating Right would give is worked out
// again from the current strokes and hint each time the view is taken.
TEST_F(StudyDrillTest, TheAnswerStateShowsWhatEachAnswerWouldSchedule) {
    drill_.OpenLesson(path_);
    EXPECT_FALSE(drill_.View().schedulePreview);
    drill_.ShowAnswer();
    EXPECT_EQ(drill_.View().schedulePreview, recorder_.preview);
    EXPECT_EQ(drill_.View().rightRating, Rating::kGood);
    drill_.SetStrokeCounts({{3, 2, 0, 1, 0}});  // a red stroke makes Right a Hard
    EXPECT_EQ(drill_.View().rightRating, Rating::kHard);
    // The red strokes are cleared, so the Hard below comes from the hint alone.
    drill_.SetStrokeCounts({});
    drill_.ShowStrokeHint(0);  // and so does a hint, also after Show
    EXPECT_EQ(drill_.View().rightRating, Rating::kHard);
    // In Practise nothing is scheduled, so no preview is shown.
    drill_.SetPractise(true);
    EXPECT_FALSE(drill_.View().schedulePreview);
    EXPECT_TRUE(drill_.View().practise);
    // The preview is changed while practising; going back shows the new days, so the view asks the
    // recorder again rather than keeping the old preview.
    recorder_.preview.days = {1, 150, 400, 800};
    drill_.SetPractise(false);
    EXPECT_EQ(drill_.View().schedulePreview->DaysFor(Rating::kHard), 150);
    EXPECT_EQ(drill_.View().dueToday, (DayCounts{7, 3}));
}

// Up to 99 days stay in days; 150 days are shown in months and 800 in years, with one decimal
// place.
TEST(ShortInterval, DaysThenMonthsThenYears) {
    EXPECT_EQ(ShortIntervalOf(1), (ShortInterval{"1", IntervalUnit::kDays}));
    EXPECT_EQ(ShortIntervalOf(99), (ShortInterval{"99", IntervalUnit::kDays}));
    EXPECT_EQ(ShortIntervalOf(150), (ShortInterval{"4.9", IntervalUnit::kMonths}));
    EXPECT_EQ(ShortIntervalOf(800), (ShortInterval{"2.2", IntervalUnit::kYears}));
}

TEST_F(StudyDrillTest, TakingAnAnswerBackReturnsTheCardWithItsWeightAndSchedule) {
    drill_.OpenLesson(path_);
    drill_.ShowAnswer();
    // The weights before the answer, to compare once it is taken back.
    const std::vector<float> before = WeightsOf(drill_.Lesson()->GetWheel());
    drill_.AnswerWrong();
    // A wrong answer still moves the drill on to card 1.
    EXPECT_EQ(drill_.CardIndex(), 1);
    EXPECT_TRUE(drill_.View().canTakeBack);
    EXPECT_NE(WeightsOf(drill_.Lesson()->GetWheel()), before);
    drill_.ShowStrokeHint(0);  // a hint for the next card goes with it
    ASSERT_TRUE(drill_.View().strokeHint);
    // The deal count before taking back, to see the canvas reset.
    const int deals = drill_.View().deals;

    ASSERT_TRUE(drill_.TakeBackAnswer());
    EXPECT_EQ(drill_.CardIndex(), 0);
    EXPECT_EQ(drill_.State(), DrillState::kQuestion);
    EXPECT_EQ(drill_.View().deals, deals + 1);  // the canvas starts afresh
    EXPECT_FALSE(drill_.View().strokeHint);
    EXPECT_FALSE(drill_.HintShownForCard());
    EXPECT_EQ(drill_.View().wrong, 0);
    EXPECT_EQ(WeightsOf(drill_.Lesson()->GetWheel()), before);
    // Three cards at 6.0 each give the total of 18, as before the answer.
    EXPECT_EQ(drill_.Lesson()->GetWheel().GetTotal(), 18.0f);
    // The recorder is told to take back id 1, the id Record returned for that answer.
    EXPECT_EQ(recorder_.takenBack, std::vector<std::int64_t>{1});
    // Only the last answer can be taken back, once.
    EXPECT_FALSE(drill_.TakeBackAnswer());
    EXPECT_FALSE(drill_.View().canTakeBack);

    // The pass goes on as if the answer had not been given: no card comes back.
    drill_.ShowAnswer();
    // Three Right answers finish the three cards, so the wrong answer that was taken back left no
    // card queued to come again.
    drill_.AnswerRight();
    drill_.ShowAnswer();
    drill_.AnswerRight();
    drill_.ShowAnswer();
    drill_.AnswerRight();
    EXPECT_EQ(drill_.State(), DrillState::kComplete);
    ASSERT_TRUE(drill_.TakeBackAnswer());  // the last one, from the Complete state
    // Taking back from Complete returns to the last card, index 2.
    EXPECT_EQ(drill_.CardIndex(), 2);
    // Restarting drops the answer that could have been taken back.
    drill_.RestartLesson();
    EXPECT_FALSE(drill_.TakeBackAnswer());
}

// Opened together, both lessons are listed with their first positions in the joined lesson, 0 and
// then 3 after one.b5's three cards, and the joined lesson's five cards; while practising nothing
// is listed, and leaving Practise lists the lesson then open.
TEST_F(StudyDrillTest, LessonsAreListedInTheStudyPlanUnlessPractising) {
    const std::string two = dir_.Write("two.b5", Big5Lesson(2));
    drill_.OpenLessons({path_, two});
    EXPECT_EQ(recorder_.listed, (std::vector<std::string>{"one 3003 0+3 5", "two 3003 3+2 5"}));
    recorder_.listed.clear();
    drill_.SetPractise(true);
    drill_.OpenLesson(two);
    EXPECT_TRUE(recorder_.listed.empty());
    drill_.SetPractise(false);
    EXPECT_EQ(recorder_.listed, (std::vector<std::string>{"two 3003 0+2 2"}));
}

// GB2312 lesson whose cards are 中 (D6D0) and 人 (C8CB).
std::string GbLesson() {
    // Each card is a line of characters and bracketed reading, then a line of meaning, each ended
    // by CRLF.
    return "\xD6\xD0 [zhong1]\r\nmiddle\r\n\xC8\xCB [ren2]\r\nperson\r\n";
}

TEST_F(StudyDrillTest, TheDaysStudyDrawsEachCardFromItsOwnLesson) {
    const std::string gb = dir_.Write("words.gb", GbLesson());
    // This file is never written, so due[2]'s lesson cannot be found.
    const std::string gone = dir_.File("gone.b5");
    // Fields in order: key, isNew, a number the drill does not use here, retrievability, lesson
    // path, type and position in that lesson.
    std::vector<DueCard> due(4);
    due[0] = {{"\xE4\xBA\xBA", "ren2"}, false, 0, 0.5, gb, LessonType::kGb, 1};
    due[1] = {{"\xE4\xB9\x99", "r1"}, false, 0, 0.6, path_, LessonType::kBig5, 0};  // moved to 1
    due[2] = {{"x", "y"}, true, 0, 1.0, gone, LessonType::kBig5, 0};
    due[3] = {{"\xE4\xB8\xAD", "zhong1"}, true, 0, 1.0, gb, LessonType::kGb, 0};

    // An answer given before the study, so there is one to take back; opening the study must drop
    // it.
    drill_.OpenLesson(path_);
    drill_.ShowAnswer();
    drill_.AnswerRight();
    // Only the study's own answers are counted below.
    recorder_.requests.clear();
    const CDrill::StudyOpening opening = drill_.OpenStudy(due);
    // The card whose lesson is missing is left out and its path reported, leaving 3 of the 4
    // cards.
    EXPECT_EQ(opening.missingLessons, std::vector<std::string>{gone});
    EXPECT_EQ(opening.cards, 3);
    EXPECT_TRUE(drill_.Studying());
    const DrillView view = drill_.View();
    EXPECT_EQ(view.lessonName, "Study");
    EXPECT_EQ(view.total, 3);
    EXPECT_FALSE(view.canTakeBack);

    // In the order given, each with its own lesson's type.
    std::vector<std::pair<LessonType, std::string>> shown;
    // The study ends when no card is left.
    while (drill_.Card() != nullptr) {
        shown.emplace_back(drill_.CardType(), LessonNameFromPath(drill_.CardLessonPath()));
        drill_.ShowAnswer();
        drill_.AnswerRight();
    }
    EXPECT_EQ(shown, (std::vector<std::pair<LessonType, std::string>>{{LessonType::kGb, "words"},
                                                                      {LessonType::kBig5, "one"},
                                                                      {LessonType::kGb, "words"}}));
    ASSERT_EQ(recorder_.requests.size(), 3u);
    EXPECT_EQ(recorder_.requests[0].key.characters, "\xE4\xBA\xBA");
    EXPECT_EQ(recorder_.requests[1].key.reading, "r1");
    // Answers in a study session are recorded in the "study" mode.
    EXPECT_EQ(recorder_.requests[2].mode, "study");
    // Restarting a study keeps its three cards.
    drill_.RestartLesson();
    EXPECT_EQ(drill_.View().total, 3);

    // Nothing to study: the drill stays as it is.
    EXPECT_EQ(drill_.OpenStudy({due[2]}).cards, 0);
    EXPECT_TRUE(drill_.Studying());
}

}  // namespace
