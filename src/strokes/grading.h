#pragma once
// Grading of a stroke drawn on the canvas against the feedback data of the
// current card's characters. Stateless: every call reads what it needs from the
// feedback files along the search path and closes them again.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ptrarray.h"
#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"
#include "strokes/feedbackrecord.h"
#include "strokes/stroke.h"

enum class StrokeGrade { kCorrect = 0, kUnsure = 1, kIncorrect = 2, kReversed = 3 };

// Text of a grade: "Correct", "Unsure", "Incorrect" or "Reversed".
const char* StrokeGradeName(StrokeGrade grade);

// Boundaries of the direction sectors in radians: odd multiples of 3.1459 / 8,
// slightly wider than pi / 8. Each sector is open below and closed above.
inline constexpr double kDirectionB1 = 0.3932375;
inline constexpr double kDirectionB3 = 1.1797125;
inline constexpr double kDirectionB5 = 1.9661875;
inline constexpr double kDirectionB7 = 2.7526625;

// Segments with dx^2 + dy^2 below this get the odd (short) code.
inline constexpr int kShortSegmentSquared = 25;

// The even code 0-14 of the sector holding angle theta (radians, screen
// coordinates: 0 = right, positive = clockwise towards down). Codes run
// clockwise from up: 0 up, 4 right, 8 down, 12 left.
int DirectionFromAngle(double theta);

// Direction code 0-15 of the segment from (x1, y1) to (x2, y2) in screen pixels:
// the sector's even code, + 1 when the segment is shorter than 5 pixels.
int DirectionCode(int x1, int y1, int x2, int y2);

// Grades an actual code against the expected one by d = (expected - actual)
// mod 16: 0, 1, 15 Correct; 2, 14 Unsure; 6-10 Reversed; the rest Incorrect.
StrokeGrade CompareDirections(int expected, int actual);

// Grades a stroke against one feedback entry: the whole stroke against byte 2,
// middle-to-last against byte 1, first-to-middle against byte 0; the mean of
// the three grades rounded down. An empty stroke is Incorrect.
StrokeGrade GradeStroke(const Stroke& stroke, const FeedbackEntry& entry);

// Grades stroke k (0-based) of the canvas, taking the strokes to be the card's
// characters written in order; the characters are cells of a lesson of type
// lessonType, looked up by their StrokeKeyFor key. A character without feedback
// data (no key, absent from the index, data file missing or its record cut
// short) ends the walk with Correct; a k beyond the strokes of all characters
// is Incorrect. The names are bare file names looked up along `path`.
StrokeGrade GradeCardStroke(const Stroke& stroke, int k, const JpnCharList& characters,
                            LessonType lessonType, const std::string& indexName,
                            const std::string& dataName, const SearchPath& path);

// What the strokes on the canvas came to for one character of the card: its
// number of strokes in the feedback data and how the strokes drawn for it
// were graded (black Correct, blue Unsure, red Incorrect or Reversed); the
// strokes it has but that were not drawn are missing.
struct CharacterStrokeCounts {
    int strokes = 0;
    int black = 0;
    int blue = 0;
    int red = 0;
    int missing = 0;

    bool operator==(const CharacterStrokeCounts&) const = default;
};

// Grades every stroke on the canvas as GradeCardStroke grades stroke k, and
// counts the grades per character: one entry per character, in order, up to
// the first character without feedback data (whose strokes, and those of the
// characters after it, are not graded). Strokes beyond all characters count
// as red for the last one. No entry at all when the first character has no
// feedback data.
std::vector<CharacterStrokeCounts> CountCardStrokes(
    const std::vector<Stroke>& strokes, const JpnCharList& characters, LessonType lessonType,
    const std::string& indexName, const std::string& dataName, const SearchPath& path);

// Whether the stroke just begun on the canvas is drawn in the feedback pen
// (it will be graded) rather than the canvas's default pen. strokeCount counts
// the strokes on the canvas, the new one included. Walking the card's
// characters in order (cells of a lesson of type lessonType): a character whose
// characterFlags lack kFlagFeedbackData (or that has no flag byte) chooses the
// default pen; one whose feedback record cannot be found or read is skipped;
// otherwise the stroke falls within its strokes (feedback pen) or the walk goes
// on past them. Past the last character: the feedback pen. The feedback
// setting and the card-less canvas are the caller's to decide.
bool StrokeGetsFeedbackPen(int strokeCount, const JpnCharList& characters,
                           const CByteArray& characterFlags, LessonType lessonType,
                           const std::string& indexName, const std::string& dataName,
                           const SearchPath& path);
