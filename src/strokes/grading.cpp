/*
 * Turns stroke geometry into direction codes, grades them against feedback entries, and walks a
 * card's characters to find the feedback record that covers a given stroke. DirectionCode maps a
 * segment to one of 16 codes, CompareDirections grades a pair of codes, and GradeStroke averages
 * three such grades. For each character, the card-level functions look up its StrokeKeyFor key in
 * the index, open the data file anew and read the record's count. The strokes of earlier
 * characters are used up before the walk reaches the right one.
 */
#include "strokes/grading.h"

#include <algorithm>
#include <cmath>

#include "lesson/card.h"
#include "strokes/datafile.h"
#include "strokes/strokekey.h"

const char* StrokeGradeName(StrokeGrade grade) {
    switch (grade) {
        case StrokeGrade::kCorrect:
            return "Correct";
        case StrokeGrade::kUnsure:
            return "Unsure";
        case StrokeGrade::kIncorrect:
            return "Incorrect";
        case StrokeGrade::kReversed:
            return "Reversed";
    }
    // Reached only for a value outside the four enumerators, such as an integer cast to
    // StrokeGrade.
    return "Incorrect";
}

int DirectionFromAngle(double theta) {
    // Worked cases: theta = 0 (rightwards) gives 4; theta = pi/2 (straight down on screen) lies in
    // (B3, B5] and gives 8.
    if (theta > -kDirectionB1 && theta <= kDirectionB1) {
        return 4;
    }
    if (theta > kDirectionB1 && theta <= kDirectionB3) {
        return 6;
    }
    if (theta > kDirectionB3 && theta <= kDirectionB5) {
        return 8;
    }
    if (theta > kDirectionB5 && theta <= kDirectionB7) {
        return 10;
    }
    if (theta > -kDirectionB7 && theta <= -kDirectionB5) {
        return 14;
    }
    if (theta > -kDirectionB5 && theta <= -kDirectionB3) {
        return 0;
    }
    if (theta > -kDirectionB3 && theta <= -kDirectionB1) {
        return 2;
    }
    // Covers both ends of the circle, for example theta = pi from atan2(0, -1).
    return 12;  // theta > B7 or theta <= -B7
}

int DirectionCode(int x1, int y1, int x2, int y2) {
    // In 64 bits: canvas coordinates are small, but nothing forbids extremes.
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    int code = DirectionFromAngle(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    // Squared lengths avoid a square root: dx = 3, dy = 4 gives 25, which is not below 25, so the
    // code stays even. dx = 3, dy = 3 gives 18, so the code gets + 1. A zero-length segment has
    // atan2(0, 0) = 0, which gives code 5.
    if (dx * dx + dy * dy < kShortSegmentSquared) {
        code += 1;
    }
    return code;
}

StrokeGrade CompareDirections(int expected, int actual) {
    // Adding 16 before the second modulo keeps d in 0 to 15 when expected < actual: expected 0 and
    // actual 2 give -2, then 14, which is Unsure.
    const int d = ((expected - actual) % 16 + 16) % 16;
    switch (d) {
        case 0:
        case 1:
        case 15:
            return StrokeGrade::kCorrect;
        case 2:
        case 14:
            return StrokeGrade::kUnsure;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            return StrokeGrade::kReversed;
        default:
            return StrokeGrade::kIncorrect;
    }
}

StrokeGrade GradeStroke(const Stroke& stroke, const FeedbackEntry& entry) {
    if (stroke.empty()) {
        return StrokeGrade::kIncorrect;
    }
    const StrokePoint& first = stroke.front();
    // For a one-point stroke, first, middle and last are the same point, so all three segments
    // have zero length and get code 5.
    const StrokePoint& middle = stroke[stroke.size() / 2];
    const StrokePoint& last = stroke.back();
    // The grade is the whole mean of the three grades' numbers.
    const auto grade = [](StrokeGrade g) { return static_cast<int>(g); };
    const int g1 = grade(CompareDirections(entry[strokeformat::kFeedbackWhole],
                                           DirectionCode(first.x, first.y, last.x, last.y)));
    const int g2 = grade(CompareDirections(entry[strokeformat::kFeedbackSecondHalf],
                                           DirectionCode(middle.x, middle.y, last.x, last.y)));
    const int g3 = grade(CompareDirections(entry[strokeformat::kFeedbackFirstHalf],
                                           DirectionCode(first.x, first.y, middle.x, middle.y)));
    // Grades are averaged by their enum numbers: Correct, Correct, Reversed gives (0 + 0 + 3) / 3
    // = 1, Unsure; Correct, Incorrect, Incorrect gives 4 / 3 = 1 as well.
    return static_cast<StrokeGrade>((g1 + g2 + g3) / 3);
}

StrokeGrade GradeCardStroke(const Stroke& stroke, int k, const JpnCharList& characters,
                            LessonType lessonType, const std::string& indexName,
                            const std::string& dataName, const SearchPath& path) {
    if (k < 0) {
        return StrokeGrade::kIncorrect;
    }
    // n is the stroke's index within the current character; each character's count is subtracted
    // from it until n falls inside one.
    int n = k;
    for (const JpnChar& c : characters) {
        const std::optional<std::uint32_t> key = StrokeKeyFor(c, lessonType);
        const auto offset = key ? FindIndexRecord(indexName, *key, path) : std::nullopt;
        if (!offset) {
            return StrokeGrade::kCorrect;  // no feedback data for this character
        }
        Result<CFile> opened = OpenDataFile(dataName, path);
        if (!opened || !opened->Seek(*offset)) {
            return StrokeGrade::kCorrect;
        }
        CFile& data = *opened;
        const auto count = ReadFeedbackCount(data);
        if (!count) {
            return StrokeGrade::kCorrect;  // record cut short: treated as no feedback data
        }
        // Entries are read one by one and the last one read is kept, so n = 0 reads only the first
        // entry.
        if (n < *count) {
            FeedbackEntry entry{};
            for (int i = 0; i <= n; ++i) {
                if (!ReadFeedbackEntry(data, entry)) {
                    return StrokeGrade::kCorrect;
                }
            }
            return GradeStroke(stroke, entry);
        }
        n -= *count;
    }
    // Reached when every character had data but k lies beyond their total strokes, or when there
    // are no characters.
    return StrokeGrade::kIncorrect;
}

std::vector<CharacterStrokeCounts> CountCardStrokes(
    const std::vector<Stroke>& strokes, const JpnCharList& characters, LessonType lessonType,
    const std::string& indexName, const std::string& dataName, const SearchPath& path) {
    std::vector<CharacterStrokeCounts> counts;
    std::size_t next = 0;  // the first stroke not yet given to a character
    for (const JpnChar& c : characters) {
        const std::optional<std::uint32_t> key = StrokeKeyFor(c, lessonType);
        const auto offset = key ? FindIndexRecord(indexName, *key, path) : std::nullopt;
        if (!offset) {
            return counts;  // no feedback data: the walk ends, as in GradeCardStroke
        }
        Result<CFile> opened = OpenDataFile(dataName, path);
        if (!opened || !opened->Seek(*offset)) {
            return counts;
        }
        CFile& data = *opened;
        const auto count = ReadFeedbackCount(data);
        if (!count) {
            return counts;
        }
        std::vector<FeedbackEntry> entries(static_cast<std::size_t>(std::max(*count, 0)));
        for (FeedbackEntry& entry : entries) {
            if (!ReadFeedbackEntry(data, entry)) {
                return counts;
            }
        }
        CharacterStrokeCounts tally;
        tally.strokes = static_cast<int>(entries.size());
        for (const FeedbackEntry& entry : entries) {
            // Once the drawn strokes run out, every remaining entry of this character and of later
            // ones counts as missing.
            if (next >= strokes.size()) {
                ++tally.missing;
                continue;
            }
            switch (GradeStroke(strokes[next++], entry)) {
                case StrokeGrade::kCorrect:
                    ++tally.black;
                    break;
                case StrokeGrade::kUnsure:
                    ++tally.blue;
                    break;
                case StrokeGrade::kIncorrect:
                case StrokeGrade::kReversed:
                    ++tally.red;
                    break;
            }
        }
        counts.push_back(tally);
    }
    // Reached only when every character had data; strokes left over after all of them are added to
    // the last character's red count.
    if (!counts.empty() && next < strokes.size()) {
        counts.back().red += static_cast<int>(strokes.size() - next);
    }
    return counts;
}

bool StrokeGetsFeedbackPen(int strokeCount, const JpnCharList& characters,
                           const CByteArray& characterFlags, LessonType lessonType,
                           const std::string& indexName, const std::string& dataName,
                           const SearchPath& path) {
    int n = strokeCount;
    for (std::size_t i = 0; i < characters.GetCount(); ++i) {
        // A missing flag byte counts the same as a cleared flag and chooses the default pen.
        if (i >= characterFlags.GetCount() || (characterFlags[i] & kFlagFeedbackData) == 0) {
            return false;
        }
        const std::optional<std::uint32_t> key = StrokeKeyFor(characters[i], lessonType);
        const std::optional<int> count =
            key ? FindFeedbackStrokeCount(*key, indexName, dataName, path) : std::nullopt;
        if (!count) {
            // An unreadable record is skipped without reducing n, so the stroke is measured
            // against the next character instead.
            continue;
        }
        // n counts from 1 because strokeCount includes the new stroke. With counts 3 and 2,
        // strokeCount 4 gives n = 4 > 3, then n = 1 <= 2, so the stroke gets the feedback pen.
        if (n <= *count) {
            return true;
        }
        n -= *count;
    }
    // This is also the result when there are no characters.
    return true;
}
