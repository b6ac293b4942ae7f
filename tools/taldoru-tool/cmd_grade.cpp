// taldoru-tool grade: grades one stroke against a card's characters, exactly as
// the drill grades a stroke drawn on the canvas.

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "command.h"
#include "common/optionparser.h"
#include "lesson/lessontype.h"
#include "strokes/datafile.h"
#include "strokes/grading.h"
#include "strokes/strokeformat.h"
#include "toolsupport.h"

namespace {

constexpr const char* kUsage =
    "usage: taldoru-tool grade [--data-dir DIR] [--type TYPE] --chars KEY[,KEY...] --stroke K "
    "\"x,y x,y ...\"\n";

// The whole text must be a decimal number within ±1,000,000,000, so it fits an int. Empty text and
// trailing characters ("12a") are refused; a sign such as "-3" is accepted.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000000L || v > 1000000000L) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Each comma-separated hex key becomes a double-byte character from its high and low bytes: a440
// gives 0xa4, 0x40. Any bad key fails the whole list, and an empty list is refused.
bool ParseChars(const std::string& text, JpnCharList& chars) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto key = ParseCodeArgument(item);
        if (!key) {
            return false;
        }
        chars.Add(
            JpnChar::Double(static_cast<std::uint8_t>(*key >> 8), static_cast<std::uint8_t>(*key)));
    }
    return chars.GetCount() > 0;
}

// Points as "x,y" items separated by blanks, over one or more arguments.
bool ParsePoints(const std::vector<std::string>& args, Stroke& stroke) {
    for (const std::string& arg : args) {
        std::stringstream in(arg);
        std::string item;
        // Items split on white space and then at the first comma, so "3,4,5" fails: its y text
        // "4,5" is not a number.
        while (in >> item) {
            const auto comma = item.find(',');
            StrokePoint p;
            if (comma == std::string::npos || !ParseInt(item.substr(0, comma), p.x) ||
                !ParseInt(item.substr(comma + 1), p.y)) {
                return false;
            }
            stroke.push_back(p);
        }
    }
    return !stroke.empty();
}

constexpr const char* kCharsProblem = "--chars needs character keys such as a440,a441";
constexpr const char* kStrokeProblem = "--stroke needs a stroke number from 0";

// Checks run in this order: --data-dir, the options, --type, --chars, --stroke, the points. Each
// failure exits with 2; on success the grade's name is printed with exit status 0.
int Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    Environment environment;
    if (!TakeDataDirOption(args, environment)) {
        return 2;
    }
    std::optional<std::string> typeText;
    std::optional<std::string> charsText;
    std::optional<std::string> strokeText;
    COptionParser options;
    options.Value(kLessonTypeOption, &typeText, kLessonTypeProblem)
        .Value("--chars", &charsText, kCharsProblem)
        .Value("--stroke", &strokeText, kStrokeProblem)
        .KeepUnknown();  // a point may start with '-'
    const Result<std::vector<std::string>> parsed = options.Parse(args);
    // When option parsing fails its status is carried in type, so one error branch reports both
    // kinds of failure.
    const Result<LessonType> type = parsed ? LessonTypeOption(typeText) : parsed.GetStatus();
    if (!type) {
        // A wrong --type is told alone; the others with the usage.
        std::fprintf(stderr, "taldoru-tool grade: %s\n%s", type.Message().c_str(),
                     type.Message() == kLessonTypeProblem ? "" : kUsage);
        return 2;
    }
    JpnCharList chars;
    int k = 0;
    Stroke stroke;
    if (!charsText || !ParseChars(*charsText, chars)) {
        std::fprintf(stderr, "taldoru-tool grade: %s\n%s", kCharsProblem, kUsage);
        return 2;
    }
    // K counts from 0, so the first stroke is 0; a negative K is refused.
    if (!strokeText || !ParseInt(*strokeText, k) || k < 0) {
        std::fprintf(stderr, "taldoru-tool grade: %s\n%s", kStrokeProblem, kUsage);
        return 2;
    }
    // The words left over after the options are the points; KeepUnknown keeps a point such as
    // "-5,3" among them rather than taking it for an option.
    if (!ParsePoints(*parsed, stroke)) {
        std::fprintf(stderr, "taldoru-tool grade: the stroke needs points \"x,y x,y ...\"\n%s",
                     kUsage);
        return 2;
    }
    // The stroke is graded against the feedback index and data files, found along the
    // environment's search path.
    const StrokeGrade grade = GradeCardStroke(
        stroke, k, chars, *type, strokeformat::IndexFileName(strokeformat::kFeedbackBaseName),
        strokeformat::DataFileName(strokeformat::kFeedbackBaseName), environment.searchPath);
    std::printf("%s\n", StrokeGradeName(grade));
    return 0;
}

}  // namespace

TALDORU_TOOL_COMMAND(
    grade, "grade",
    "[--data-dir DIR] [--type TYPE] --chars KEY[,KEY...] --stroke K \"x,y x,y ...\"",
    "grade stroke K (from 0) drawn as pixel points against a card's characters", Run);
