/*
 * Tests stroke grading from single angles up to whole cards. Angles map to 16 direction codes:
 * even ones for the eight screen directions, odd ones for segments shorter than 5 pixels.
 * CompareDirections grades an expected code against a drawn one, and GradeStroke combines three
 * segment grades into one. The card-level functions walk a card's characters in order, reading
 * each character's feedback record from an index and data file pair that the fixture writes into a
 * directory found through a SearchPath. Characters of GB and JIS lessons are looked up by their
 * Big5 form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/searchpath.h"
#include "core/strokefixture.h"
#include "lesson/lessontype.h"
#include "strokes/grading.h"
#include "strokes/strokeformat.h"

using strokefixture::DataDir;
using strokefixture::FeedbackBytes;

namespace {

// These are the file names of the feedback set the fixture writes under kFeedbackBaseName.
const std::string kIndex = strokeformat::IndexFileName(strokeformat::kFeedbackBaseName);
const std::string kData = strokeformat::DataFileName(strokeformat::kFeedbackBaseName);

// A straight stroke of `steps` moves of (dx, dy) from (100, 100).
Stroke Line(int dx, int dy, int steps = 4) {
    // steps moves give steps + 1 points. With the default 4, each half of a 10-pixel-step line is
    // 20 pixels long, well above the length at which codes turn odd.
    Stroke s;
    for (int i = 0; i <= steps; ++i) {
        s.push_back({100 + i * dx, 100 + i * dy});
    }
    return s;
}

// Each key holds the lead byte in its high 8 bits and the trail byte in its low 8, so 0xA440
// becomes the pair A4, 40.
JpnCharList Chars(std::initializer_list<std::uint32_t> keys) {
    JpnCharList list;
    for (std::uint32_t k : keys) {
        list.Add(JpnChar::Double(static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)));
    }
    return list;
}

}  // namespace

TEST(DirectionFromAngle, SectorsAreOpenBelowAndClosedAbove) {
    const double pi = std::numbers::pi;
    struct Case {
        double theta;
        int code;
    };
    // Angles are in radians with y pointing down the screen: 0 is right (4), pi/2 down (8), -pi/2
    // up (0), and pi or -pi left (12). Each sector includes its upper bound and excludes its lower
    // one, which nextafter probes one step past each bound.
    const Case cases[] = {
        {0.0, 4},
        {kDirectionB1, 4},
        {std::nextafter(kDirectionB1, 1.0), 6},
        {-kDirectionB1, 2},
        {std::nextafter(-kDirectionB1, 0.0), 4},
        {pi / 8, 4},  // B1 lies just beyond pi / 8
        {kDirectionB3, 6},
        {pi / 2, 8},
        {kDirectionB5, 8},
        {kDirectionB7, 10},
        {std::nextafter(kDirectionB7, 4.0), 12},
        {pi, 12},
        {-pi, 12},
        {-kDirectionB7, 12},
        {std::nextafter(-kDirectionB7, 0.0), 14},
        {-kDirectionB5, 14},
        {-pi / 2, 0},
        {-kDirectionB3, 0},
        {std::nextafter(-kDirectionB3, 0.0), 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionFromAngle(c.theta), c.code) << c.theta;
    }
}

TEST(DirectionCode, CompassOnScreenAndShortSegments) {
    struct Case {
        int dx, dy, code;
    };
    // The points are offset from (50, 60) so that only the difference matters. Short segments add
    // 1 to their direction's code: (4, 0) points right (4) but is 4 pixels long, so it gives 5.
    // (0, 0) counts as right and also gives 5, and (3, 3), about 4.24 long, turns 6 into 7.
    const Case cases[] = {
        {0, -10, 0},
        {10, -10, 2},
        {10, 0, 4},
        {10, 10, 6},
        {0, 10, 8},
        {-10, 10, 10},
        {-10, 0, 12},
        {-10, -10, 14},
        {3, 4, 6},  // length exactly 5 keeps
                    // the even code
        {3, 3, 7},
        {0, 0, 5},
        {4, 0, 5},
        {5, 0, 4},
        {-4, 0, 13},
        {0, -4, 1},
        {10000, 4143, 4},  // between pi/8 and B1: still right
        {10000, 4149, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionCode(50, 60, 50 + c.dx, 60 + c.dy), c.code) << c.dx << "," << c.dy;
    }
}

TEST(CompareDirections, TableByDifference) {
    // byD[d] is the grade when the expected and drawn codes differ by d modulo 16. Within 1 is
    // Correct, 2 away is Unsure, 3 to 5 away is Incorrect, and 6 to 10 is Reversed. The table is
    // symmetric about 8, so the sign of the difference does not matter.
    const StrokeGrade byD[16] = {
        StrokeGrade::kCorrect,   StrokeGrade::kCorrect,   StrokeGrade::kUnsure,
        StrokeGrade::kIncorrect, StrokeGrade::kIncorrect, StrokeGrade::kIncorrect,
        StrokeGrade::kReversed,  StrokeGrade::kReversed,  StrokeGrade::kReversed,
        StrokeGrade::kReversed,  StrokeGrade::kReversed,  StrokeGrade::kIncorrect,
        StrokeGrade::kIncorrect, StrokeGrade::kIncorrect, StrokeGrade::kUnsure,
        StrokeGrade::kCorrect};
    for (int expected = 0; expected < 16; ++expected) {
        for (int d = 0; d < 16; ++d) {
            // Adding 16 before the second modulo keeps the result in 0..15, since % can be
            // negative in C++. For example, expected 0 with d = 3 gives actual 13.
            const int actual = ((expected - d) % 16 + 16) % 16;
            EXPECT_EQ(CompareDirections(expected, actual), byD[d]) << expected << " " << actual;
        }
    }
    // Stored codes are bytes; only their value modulo 16 counts.
    EXPECT_EQ(CompareDirections(20, 4), StrokeGrade::kCorrect);
    EXPECT_EQ(CompareDirections(255, 0), StrokeGrade::kCorrect);
}

TEST(GradeStroke, ComparesEachSegmentWithItsByteAndAveragesDown) {
    const Stroke right = Line(10, 0);  // all three segments code 4
    struct Case {
        const char* what;
        Stroke stroke;
        FeedbackEntry entry;
        StrokeGrade grade;
    };
    // Byte 0 grades the first half of the stroke, byte 1 the second half and byte 2 the whole
    // line. Grades count as Correct 0, Unsure 1, Incorrect 2 and Reversed 3, and their sum is
    // divided by 3 rounding down. For example, 8 against 4 is d = 4, Incorrect, so entry 8, 8, 4
    // sums 2 + 2 + 0 = 4, and 4 / 3 = 1 is Unsure.
    const Case cases[] = {
        {"left to right, expected right", right, {4, 4, 4, 0}, StrokeGrade::kCorrect},
        {"right to left, expected right", Line(-10, 0), {4, 4, 4, 0}, StrokeGrade::kReversed},
        {"down-right, expected right", Line(10, 10), {4, 4, 4, 0}, StrokeGrade::kUnsure},
        {"down, expected right", Line(0, 10), {4, 4, 4, 0}, StrokeGrade::kIncorrect},
        {"g = 0, 0, 2", right, {8, 4, 4, 0}, StrokeGrade::kCorrect},
        {"g = 0, 2, 2", right, {8, 8, 4, 0}, StrokeGrade::kUnsure},
        {"g = 2, 2, 3", right, {12, 8, 8, 0}, StrokeGrade::kIncorrect},
        {"g = 3, 3, 3", right, {12, 12, 12, 0}, StrokeGrade::kReversed},
        // Right then down: first half 4, second half 8, whole 6.
        {"bytes 0, 1, 2 in place",
         {{0, 0}, {20, 0}, {20, 20}},
         {4, 8, 6, 0},
         StrokeGrade::kCorrect},
        {"halves swapped", {{0, 0}, {20, 0}, {20, 20}}, {8, 4, 6, 0}, StrokeGrade::kUnsure},
        // m = 4: the middle point is p[2].
        {"middle is p[m/2]",
         {{0, 0}, {0, 20}, {20, 0}, {20, 20}},
         {4, 8, 6, 0},
         StrokeGrade::kCorrect},
        {"one point, expected right", {{7, 7}}, {4, 4, 4, 0}, StrokeGrade::kCorrect},
        {"one point, expected down-right", {{7, 7}}, {6, 6, 6, 0}, StrokeGrade::kCorrect},
        {"one point, expected down", {{7, 7}}, {8, 8, 8, 0}, StrokeGrade::kIncorrect},
        {"no point", {}, {4, 4, 4, 0}, StrokeGrade::kIncorrect},
    };
    // A single point gives three zero-length segments, each coded 5. That is 1 away from 4 or 6
    // (Correct) and 3 away from 8 (Incorrect).
    for (const Case& c : cases) {
        EXPECT_EQ(GradeStroke(c.stroke, c.entry), c.grade) << c.what;
    }
}

class GradeCardStrokeTest : public ::testing::Test {
  protected:
    // Writes both feedback sets into dir_ before each test: the default one read through kIndex
    // and kData, and "cjk". Each record comes from FeedbackBytes, one entry per stroke.
    void SetUp() override {
        // a440: 3 strokes, all to the right. a441: 4 strokes: down, then left.
        // a442: its record claims 3 strokes but holds one entry (at the end of
        // the file).
        auto cut = FeedbackBytes({{4, 4, 4}});
        // Overwriting the record's first byte makes it claim three strokes while it carries only
        // one entry.
        cut[0] = 3;
        dir_.WriteDataSet(
            strokeformat::kFeedbackBaseName,
            {{0xA440, FeedbackBytes({{4, 4, 4}, {4, 4, 4}, {4, 4, 4}})},
             {0xA441, FeedbackBytes({{8, 8, 8}, {12, 12, 12}, {12, 12, 12}, {12, 12, 12}})},
             {0xA442, cut}});
        // A second set, "cjk": a4a4 (Big5 中): one stroke down. c3c7 and d6d0,
        // the Big5 characters whose codes GB 们 and GB 中 share: strokes up.
        dir_.WriteDataSet("cjk",
                          {{0xA440, FeedbackBytes({{4, 4, 4}, {4, 4, 4}, {4, 4, 4}})},
                           {0xA441, FeedbackBytes({{8, 8, 8}, {8, 8, 8}, {8, 8, 8}, {8, 8, 8}})},
                           {0xA4A4, FeedbackBytes({{8, 8, 8}})},
                           {0xC3C7, FeedbackBytes({{0, 0, 0}})},
                           {0xD6D0, FeedbackBytes({{0, 0, 0}, {0, 0, 0}})}});
    }
    DataDir dir_;
    // Declared after dir_, so the directory is built before its path is read here; swapping the
    // two members would read dir_ before construction.
    const SearchPath path_{dir_.path()};
    const std::string cjkIndex_ = strokeformat::IndexFileName("cjk");
    const std::string cjkData_ = strokeformat::DataFileName("cjk");
};

TEST_F(GradeCardStrokeTest, AssignsStrokesToCharactersInCardOrder) {
    const JpnCharList card = Chars({0xA440, 0xA441});
    const Stroke right = Line(10, 0), down = Line(0, 10), left = Line(-10, 0);
    struct Case {
        int k;
        const Stroke* stroke;
        StrokeGrade grade;
    };
    // k counts strokes across the card. 0xA440 takes strokes 0 to 2, and 0xA441 takes 3 to 6, with
    // entries down, then left three times. k = 7 and k = -1 fall in no character and grade
    // Incorrect.
    const Case cases[] = {
        {0, &right, StrokeGrade::kCorrect},
        {2, &right, StrokeGrade::kCorrect},
        {2, &left, StrokeGrade::kReversed},
        {3, &down, StrokeGrade::kCorrect},  // entry 0 of the second character
        {3, &right, StrokeGrade::kIncorrect},
        {4, &left, StrokeGrade::kCorrect},
        {6, &left, StrokeGrade::kCorrect},
        {7, &left, StrokeGrade::kIncorrect},  // past the last character
        {7, &right, StrokeGrade::kIncorrect},
        {-1, &right, StrokeGrade::kIncorrect},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GradeCardStroke(*c.stroke, c.k, card, LessonType::kBig5, kIndex, kData, path_),
                  c.grade)
            << c.k;
    }
}

// The strokes of the canvas counted per character for the answer's rating:
// each graded as GradeCardStroke grades it.
TEST_F(GradeCardStrokeTest, CountsTheCanvasStrokesPerCharacter) {
    const Stroke right = Line(10, 0), down = Line(0, 10), left = Line(-10, 0);
    const Stroke diagonal = Line(10, 10);  // one sector off right: Unsure
    using Counts = CharacterStrokeCounts;
    struct Case {
        const char* what;
        std::vector<Stroke> strokes;
        JpnCharList card;
        std::vector<Counts> expected;  // {strokes, black, blue, red, missing}
    };
    // Correct counts black, Unsure blue, and Incorrect or Reversed red. Strokes past the last
    // character add red to that character, and missing is the record's stroke count less the
    // strokes drawn for it. A character without a record stops the walk, so no counts follow it,
    // and the vector is empty when the first character has none.
    const Case cases[] = {
        {"all black",
         {right, right, right, down, left, left, left},
         Chars({0xA440, 0xA441}),
         {{3, 3, 0, 0, 0}, {4, 4, 0, 0, 0}}},
        {"blue and red", {right, diagonal, left}, Chars({0xA440}), {{3, 1, 1, 1, 0}}},
        {"second character missing",
         {right, right, right},
         Chars({0xA440, 0xA441}),
         {{3, 3, 0, 0, 0}, {4, 0, 0, 0, 4}}},
        {"nothing drawn", {}, Chars({0xA440}), {{3, 0, 0, 0, 3}}},
        {"strokes past the last character are red",
         {right, right, right, right},
         Chars({0xA440}),
         {{3, 3, 0, 1, 0}}},
        {"no feedback data", {right}, Chars({0xB000}), {}},
        {"the walk ends at a character without data",
         {right, right, right, down},
         Chars({0xA440, 0xB000, 0xA441}),
         {{3, 3, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountCardStrokes(c.strokes, c.card, LessonType::kBig5, kIndex, kData, path_),
                  c.expected)
            << c.what;
    }
}

TEST_F(GradeCardStrokeTest, MissingDataEndsTheWalkWithCorrect) {
    const Stroke left = Line(-10, 0);
    // A character without feedback data, first or after a graded one.
    EXPECT_EQ(
        GradeCardStroke(left, 0, Chars({0xB000, 0xA440}), LessonType::kBig5, kIndex, kData, path_),
        StrokeGrade::kCorrect);
    EXPECT_EQ(
        GradeCardStroke(left, 3, Chars({0xA440, 0xB000}), LessonType::kBig5, kIndex, kData, path_),
        StrokeGrade::kCorrect);
    // With data for 0xA440, stroke 0 is graded normally: left against right is Reversed.
    EXPECT_EQ(
        GradeCardStroke(left, 0, Chars({0xA440, 0xB000}), LessonType::kBig5, kIndex, kData, path_),
        StrokeGrade::kReversed);
    // A record cut short: its complete entries grade, the missing ones count as
    // no data.
    EXPECT_EQ(GradeCardStroke(left, 0, Chars({0xA442}), LessonType::kBig5, kIndex, kData, path_),
              StrokeGrade::kReversed);
    // 0xA442 carries one entry, so stroke 0 is graded but stroke 2 finds no entry.
    EXPECT_EQ(GradeCardStroke(left, 2, Chars({0xA442}), LessonType::kBig5, kIndex, kData, path_),
              StrokeGrade::kCorrect);
    // Missing files.
    EXPECT_EQ(
        GradeCardStroke(left, 0, Chars({0xA440}), LessonType::kBig5, kIndex, "absent.dat", path_),
        StrokeGrade::kCorrect);
    EXPECT_EQ(
        GradeCardStroke(left, 0, Chars({0xA440}), LessonType::kBig5, "absent.ind", kData, path_),
        StrokeGrade::kCorrect);
    // An empty card: every stroke is past the last character.
    EXPECT_EQ(GradeCardStroke(left, 0, Chars({}), LessonType::kBig5, kIndex, kData, path_),
              StrokeGrade::kIncorrect);
}

TEST_F(GradeCardStrokeTest, CharactersOfOtherEncodingsAreGradedByTheirBig5Form) {
    const Stroke down = Line(0, 10);
    struct Case {
        std::uint32_t code;
        LessonType type;
        StrokeGrade grade;
    };
    // In GB and JIS lessons, D6D0 and 4366 both read the one-stroke-down record of Big5 A4A4. As a
    // Big5 lesson, D6D0 reads its own record of upward strokes, 8 away from down, so Reversed.
    const Case cases[] = {
        {0xD6D0, LessonType::kGb, StrokeGrade::kCorrect},     // GB 中: the entry of Big5 a4a4
        {0xD6D0, LessonType::kBig5, StrokeGrade::kReversed},  // Big5 d6d0 itself
        {0x4366, LessonType::kJis, StrokeGrade::kCorrect},    // JIS 中
        {0xC3C7, LessonType::kGb, StrokeGrade::kCorrect},     // GB 们: no Big5 form, no feedback
        {0xC3C7, LessonType::kBig5, StrokeGrade::kReversed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GradeCardStroke(down, 0, Chars({c.code}), c.type, cjkIndex_, cjkData_, path_),
                  c.grade)
            << std::hex << c.code << " type " << std::dec << LessonTypeCode(c.type);
    }
    // After GB 中's one stroke the walk goes on to the next character.
    EXPECT_EQ(GradeCardStroke(down, 1, Chars({0xD6D0, 0xD6D0}), LessonType::kGb, cjkIndex_,
                              cjkData_, path_),
              StrokeGrade::kCorrect);
    EXPECT_EQ(GradeCardStroke(down, 2, Chars({0xD6D0, 0xD6D0}), LessonType::kGb, cjkIndex_,
                              cjkData_, path_),
              StrokeGrade::kIncorrect);
}

TEST_F(GradeCardStrokeTest, FeedbackPenFollowsTheFlagOfTheCharacterTheStrokeFallsIn) {
    struct Case {
        const char* what;
        std::initializer_list<std::uint32_t> chars;
        std::vector<std::uint8_t> flags;
        LessonType type;
        int strokeCount;  // the new stroke included
        bool feedbackPen;
    };
    // strokeCount includes the new stroke, which is therefore at index strokeCount - 1: with
    // 0xA440 at 3 strokes, count 3 is its last and count 4 the first of 0xA441. Flags follow card
    // positions, so 0xB000 still owns the first flag. A flag of 2 gives the pen, while a flag of 0
    // or no flag byte does not. A stroke past the last character, even on an empty card, gets the
    // pen.
    const Case cases[] = {
        {"within the first", {0xA440, 0xA441}, {2, 2}, LessonType::kBig5, 3, true},
        {"within the second", {0xA440, 0xA441}, {2, 2}, LessonType::kBig5, 7, true},
        {"past the last", {0xA440, 0xA441}, {2, 2}, LessonType::kBig5, 8, true},
        {"second without data", {0xA440, 0xA441}, {2, 0}, LessonType::kBig5, 3, true},
        {"second without data", {0xA440, 0xA441}, {2, 0}, LessonType::kBig5, 4, false},
        {"first without data", {0xA440, 0xA441}, {0, 2}, LessonType::kBig5, 1, false},
        {"no flag byte", {0xA440, 0xA441}, {2}, LessonType::kBig5, 4, false},
        // Flagged but not in the index: skipped, the count unchanged.
        {"skipped", {0xB000, 0xA440, 0xA441}, {2, 2, 0}, LessonType::kBig5, 3, true},
        {"skipped", {0xB000, 0xA440, 0xA441}, {2, 2, 0}, LessonType::kBig5, 4, false},
        // GB 中 has one stroke (Big5 a4a4), not the two of Big5 d6d0.
        {"GB", {0xD6D0, 0xC3C7}, {2, 0}, LessonType::kGb, 1, true},
        {"GB", {0xD6D0, 0xC3C7}, {2, 0}, LessonType::kGb, 2, false},
        {"empty card", {}, {}, LessonType::kBig5, 1, true},
    };
    for (const Case& c : cases) {
        CByteArray flags;
        for (std::uint8_t f : c.flags) {
            flags.Add(f);
        }
        EXPECT_EQ(StrokeGetsFeedbackPen(c.strokeCount, Chars(c.chars), flags, c.type, cjkIndex_,
                                        cjkData_, path_),
                  c.feedbackPen)
            << c.what << ", stroke " << c.strokeCount;
    }
}
