// taldoru-tool coverage: the characters of lessons that lack stroke order data
// or feedback data, i.e. those the drill marks under the character. Characters
// are looked up as the drill looks them up: by their Big5 form (StrokeKeyFor).

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "command.h"
#include "common/encodingconverter.h"
#include "lesson/lesson.h"
#include "lesson/lessontext.h"
#include "lesson/lessontype.h"
#include "strokes/datafile.h"
#include "strokes/strokeflags.h"
#include "strokes/strokeformat.h"
#include "strokes/strokekey.h"
#include "toolsupport.h"

namespace {

// One distinct character of a lesson. It holds the cell and flags from the character's latest
// occurrence, and how many times it occurs in all.
struct CharInfo {
    JpnChar cell;
    std::uint8_t flags = 0;
    int uses = 0;
};

void Report(const std::string& path, const Environment& environment) {
    CLesson lesson(path, environment);
    const LessonType type = GetLessonType(path);
    // Sets each card's characterFlags from the large-stroke, stroke and feedback data files. It
    // must run before the loop below reads those flags.
    MarkStrokeFlags(lesson, type, strokeformat::kLargeStrokeBaseName, strokeformat::kStrokeBaseName,
                    strokeformat::kFeedbackBaseName);

    // Keying by CharKey merges repeated characters. The ordered map then lists them in ascending
    // key order.
    std::map<std::uint32_t, CharInfo> chars;  // by code in the lesson, so the list is in code order
    int occurrences = 0;
    for (int i = 0; i < lesson.GetCardCount(); ++i) {
        const CCard* card = lesson.GetCard(i);
        for (std::size_t j = 0; j < card->characters.GetCount(); ++j) {
            CharInfo& info = chars[CharKey(card->characters[j])];
            info.cell = card->characters[j];
            // characterFlags may hold fewer entries than characters. A character without one gets
            // 0, which counts as neither stroke order nor feedback.
            info.flags = j < card->characterFlags.GetCount() ? card->characterFlags[j] : 0;
            ++info.uses;
            ++occurrences;
        }
    }

    std::printf("%s: %d cards, %d characters (%zu distinct)\n", path.c_str(), lesson.GetCardCount(),
                occurrences, chars.size());
    int noStrokes = 0;
    int noFeedback = 0;
    CEncodingConverter converter = MakeCellConverter(type);
    for (const auto& [key, info] : chars) {
        const bool strokes = (info.flags & kFlagStrokeData) != 0;
        const bool feedback = (info.flags & kFlagFeedbackData) != 0;
        // Characters with both kinds of data are not listed, but they still count in the distinct
        // total of the summary line.
        if (strokes && feedback) {
            continue;
        }
        noStrokes += strokes ? 0 : 1;
        noFeedback += feedback ? 0 : 1;
        JpnCharList one;
        one.Add(info.cell);
        std::string what = strokes ? "" : "no stroke order";
        // Missing both gives "no stroke order, no feedback"; missing only feedback gives "no
        // feedback". ", no Big5 form" is added when StrokeKeyFor finds no key for the cell.
        what += feedback ? "" : (what.empty() ? "no feedback" : ", no feedback");
        what += StrokeKeyFor(info.cell, type) ? "" : ", no Big5 form";
        std::printf("  %s %s  %s (%d use%s)\n", FormatCharKey(key).c_str(),
                    CellsToUtf8(one, type, converter).c_str(), what.c_str(), info.uses,
                    info.uses == 1 ? "" : "s");
    }
    std::printf("  totals: %d of %zu without stroke order, %d of %zu without feedback\n", noStrokes,
                chars.size(), noFeedback, chars.size());
}

// --data-dir is taken out of the arguments into the environment. A bad option or no lesson returns
// 2.
int Run(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    Environment environment;
    if (!TakeDataDirOption(args, environment)) {
        return 2;
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: taldoru-tool coverage [--data-dir DIR] LESSON...\n");
        return 2;
    }
    int status = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The probe only tests that the path opens: Report opens the lesson again by path. An
        // unopenable lesson sets status 1 and is skipped.
        if (CFile probe = CFile::OpenRead(args[i]); !probe.IsOpen()) {
            std::fprintf(stderr, "taldoru-tool coverage: cannot open '%s'\n", args[i].c_str());
            status = 1;
            continue;
        }
        // Reports after the first are separated by a blank line. Because this tests the index, the
        // line is printed even when earlier paths were skipped.
        if (i > 0) {
            std::printf("\n");
        }
        Report(args[i], environment);
    }
    return status;
}

}  // namespace

TALDORU_TOOL_COMMAND(coverage, "coverage", "[--data-dir DIR] LESSON...",
                     "list a lesson's characters without stroke order or feedback data", Run);
