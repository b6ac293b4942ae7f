// taldoru-tool strokes: shows what the three stroke data sets hold for
// characters given by their codes in a lesson encoding (Big5 by default).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "common/optionparser.h"
#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"
#include "strokes/datafile.h"
#include "strokes/feedbackrecord.h"
#include "strokes/storablecelllist.h"
#include "strokes/storablestrokelist.h"
#include "strokes/strokeformat.h"
#include "strokes/strokekey.h"
#include "toolsupport.h"

namespace {

// Opens the record of `key` in the data set `base`; false when the set does
// not hold the key or its data file is missing.
bool OpenRecord(const std::string& base, std::uint32_t key, const SearchPath& path, CFile& data) {
    // Each argument is parsed as a character code in the lesson encoding and mapped to a Big5
    // stroke key. For each of three data sets (stroke cells, large strokes, feedback codes) the
    // key is looked up in the set's index file, and its record is read from the data file at that
    // offset. A set with no record, or a character with no Big5 form, prints "<label>: none", and
    // a record that ends early is marked "(record cut short)". All codes are parsed before
    // anything is printed, so one bad argument exits 2 with no output.
    const auto offset = FindIndexRecord(strokeformat::IndexFileName(base), key, path);
    // When the index has no record, an error result takes the place of the file, so *offset is
    // only dereferenced once the open has succeeded.
    Result<CFile> file = offset ? OpenDataFile(strokeformat::DataFileName(base), path)
                                : Result<CFile>(Status::Error(ErrorKind::kNotFound, "no record"));
    if (!file || !file->Seek(*offset)) {
        return false;
    }
    // data is only assigned on success, so on false the caller's CFile is left as it was.
    data = std::move(file).Value();
    return true;
}

// Cells are printed as "x,y" pairs separated by spaces: (3,4) then (5,6) gives "3,4 5,6", and an
// empty list gives "".
std::string CellText(const CCellList& cells) {
    std::string out;
    for (const CCell& c : cells) {
        if (!out.empty()) {
            out += ' ';
        }
        out += std::to_string(c.x);
        out += ',';
        out += std::to_string(c.y);
    }
    return out;
}

const char* CutNote(bool complete) {
    return complete ? "" : " (record cut short)";
}

void PrintNormal(CFile& data) {
    CStorableCellList cells;
    const bool complete = cells.Read(data, true);
    const std::string text = CellText(cells);
    // The space after the colon is added only when there are cells, so an empty record prints just
    // "strokes:".
    std::printf("strokes:%s%s%s\n", text.empty() ? "" : " ", text.c_str(), CutNote(complete));
}

void PrintLarge(CFile& data) {
    CStorableStrokeList strokes;
    const bool complete = strokes.Read(data, false);
    std::printf("large:%s\n", CutNote(complete));
    for (const CCellList& stroke : strokes) {
        std::printf("  %s\n", CellText(stroke).c_str());
    }
}

void PrintFeedback(CFile& data) {
    std::vector<FeedbackEntry> entries;
    const bool complete = ReadFeedbackRecord(data, entries);
    std::printf("feedback:%s\n", CutNote(complete));
    for (const FeedbackEntry& e : entries) {
        // Each entry prints its first-half, second-half and whole values, in that order.
        std::printf("  %d %d %d\n", e[strokeformat::kFeedbackFirstHalf],
                    e[strokeformat::kFeedbackSecondHalf], e[strokeformat::kFeedbackWhole]);
    }
}

// Prints the record of `key` in the data set `base` with `print`, or
// "<label>: none" when there is none (or no key).
void PrintRecord(const char* label, const char* base, std::optional<std::uint32_t> key,
                 const SearchPath& path, void (*print)(CFile& data)) {
    CFile data;
    // A missing key and a missing record both print the same "none" line.
    if (!key || !OpenRecord(base, *key, path, data)) {
        std::printf("%s: none\n", label);
        return;
    }
    print(data);
}

int Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    Environment environment;
    if (!TakeDataDirOption(args, environment)) {
        return 2;
    }
    std::optional<std::string> typeText;
    COptionParser options;
    options.Value(kLessonTypeOption, &typeText, kLessonTypeProblem).KeepUnknown();
    Result<std::vector<std::string>> parsed = options.Parse(args);
    const Result<LessonType> lessonType = parsed ? LessonTypeOption(typeText) : parsed.GetStatus();
    if (!lessonType) {
        std::fprintf(stderr, "taldoru-tool strokes: %s\n", lessonType.Message().c_str());
        return 2;
    }
    const LessonType type = *lessonType;
    args = std::move(parsed).Value();
    if (args.empty()) {
        std::fprintf(stderr, "usage: taldoru-tool strokes [--data-dir DIR] [--type TYPE] KEY...\n");
        return 2;
    }
    std::vector<std::uint16_t> codes;
    for (const std::string& a : args) {
        const auto key = ParseCodeArgument(a);
        if (!key) {
            std::fprintf(stderr,
                         "taldoru-tool strokes: '%s' is not a character key (four hex digits)\n",
                         a.c_str());
            return 2;
        }
        codes.push_back(*key);
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The code is split into high and low bytes: 0xA440 becomes 0xA4 and 0x40.
        const JpnChar cell = JpnChar::Double(static_cast<std::uint8_t>(codes[i] >> 8),
                                             static_cast<std::uint8_t>(codes[i]));
        const std::optional<std::uint32_t> key = StrokeKeyFor(cell, type);
        std::string heading = FormatCharKey(codes[i]);
        // Lessons of other types also show the Big5 key that the stroke data is looked up by, or
        // say there is none.
        if (type != LessonType::kBig5) {
            heading += key ? " (Big5 " + FormatCharKey(*key) + ")" : " (no Big5 form)";
        }
        // A blank line separates characters after the first.
        std::printf("%s%s\n", i == 0 ? "" : "\n", heading.c_str());
        const SearchPath& path = environment.searchPath;
        PrintRecord("strokes", strokeformat::kStrokeBaseName, key, path, PrintNormal);
        PrintRecord("large", strokeformat::kLargeStrokeBaseName, key, path, PrintLarge);
        PrintRecord("feedback", strokeformat::kFeedbackBaseName, key, path, PrintFeedback);
    }
    return 0;
}

}  // namespace

TALDORU_TOOL_COMMAND(strokes, "strokes", "[--data-dir DIR] [--type TYPE] KEY...",
                     "show the stroke order cells, large strokes and feedback codes of characters",
                     Run);
