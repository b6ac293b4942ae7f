#include "strokes/grading.h"

#include <cmath>

#include "lesson/card.h"
#include "strokes/datafile.h"
#include "strokes/strokekey.h"

const char* StrokeGradeName(StrokeGrade grade) {
    switch (grade) {
        case Correct:
            return "Correct";
        case Unsure:
            return "Unsure";
        case Incorrect:
            return "Incorrect";
        case Reversed:
            return "Reversed";
    }
    return "Incorrect";
}

int DirectionFromAngle(double theta) {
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
    return 12;  // theta > B7 or theta <= -B7
}

int DirectionCode(int x1, int y1, int x2, int y2) {
    // In 64 bits: canvas coordinates are small, but nothing forbids extremes.
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    int code = DirectionFromAngle(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    if (dx * dx + dy * dy < kShortSegmentSquared) {
        code += 1;
    }
    return code;
}

StrokeGrade CompareDirections(int expected, int actual) {
    const int d = ((expected - actual) % 16 + 16) % 16;
    switch (d) {
        case 0:
        case 1:
        case 15:
            return Correct;
        case 2:
        case 14:
            return Unsure;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            return Reversed;
        default:
            return Incorrect;
    }
}

StrokeGrade GradeStroke(const Stroke& stroke, const FeedbackEntry& entry) {
    if (stroke.empty()) {
        return Incorrect;
    }
    const StrokePoint& first = stroke.front();
    const StrokePoint& middle = stroke[stroke.size() / 2];
    const StrokePoint& last = stroke.back();
    const int g1 = CompareDirections(entry[strokeformat::kFeedbackWhole],
                                     DirectionCode(first.x, first.y, last.x, last.y));
    const int g2 = CompareDirections(entry[strokeformat::kFeedbackSecondHalf],
                                     DirectionCode(middle.x, middle.y, last.x, last.y));
    const int g3 = CompareDirections(entry[strokeformat::kFeedbackFirstHalf],
                                     DirectionCode(first.x, first.y, middle.x, middle.y));
    return static_cast<StrokeGrade>((g1 + g2 + g3) / 3);
}

StrokeGrade GradeCardStroke(const Stroke& stroke, int k, const JpnCharList& characters,
                            int lessonType, const std::string& indexName,
                            const std::string& dataName, const SearchPath& path) {
    if (k < 0) {
        return Incorrect;
    }
    int n = k;
    for (const JpnChar& c : characters) {
        const std::optional<std::uint32_t> key = StrokeKeyFor(c, lessonType);
        const auto offset = key ? FindIndexRecord(indexName, *key, path) : std::nullopt;
        if (!offset) {
            return Correct;  // no feedback data for this character
        }
        Result<CFile> opened = OpenDataFile(dataName, path);
        if (!opened || !opened->Seek(*offset)) {
            return Correct;
        }
        CFile& data = *opened;
        const auto count = ReadFeedbackCount(data);
        if (!count) {
            return Correct;  // record cut short: treated as no feedback data
        }
        if (n < *count) {
            FeedbackEntry entry{};
            for (int i = 0; i <= n; ++i) {
                if (!ReadFeedbackEntry(data, entry)) {
                    return Correct;
                }
            }
            return GradeStroke(stroke, entry);
        }
        n -= *count;
    }
    return Incorrect;
}

bool StrokeGetsFeedbackPen(int strokeCount, const JpnCharList& characters,
                           const CByteArray& characterFlags, int lessonType,
                           const std::string& indexName, const std::string& dataName,
                           const SearchPath& path) {
    int n = strokeCount;
    for (std::size_t i = 0; i < characters.GetCount(); ++i) {
        if (i >= characterFlags.GetCount() || (characterFlags[i] & kFlagFeedbackData) == 0) {
            return false;
        }
        const std::optional<std::uint32_t> key = StrokeKeyFor(characters[i], lessonType);
        const std::optional<int> count =
            key ? FindFeedbackStrokeCount(*key, indexName, dataName, path) : std::nullopt;
        if (!count) {
            continue;
        }
        if (n <= *count) {
            return true;
        }
        n -= *count;
    }
    return true;
}
