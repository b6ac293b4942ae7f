#pragma once
// The Taiwan stroke data set's sources (the files in tools/mkstrokes/taiwan/,
// made by extract.py there) and the characters of the set made from them and
// from the mainland source:
//   - a character of the Taiwan graphics: their medians, in their order;
//   - any other character of the mainland source: its medians put in the order
//     of its CNS stroke types (taiwanorder.h), or left as they are when the
//     counts or the types do not match, or when the database has no types.
//
// File formats (UTF-8, '#' lines are comments, one character a line):
//   animcjk-taiwan-medians.txt  CHARACTER TAB [[[x, y], ...], ...]  (medians)
//   cns-stroke-types.txt        CHARACTER TAB DIGITS                (types 1-5)

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "sourcedata.h"
#include "stroketype.h"
#include "taiwanorder.h"

inline constexpr const char* kTaiwanGraphicsFile = "animcjk-taiwan-medians.txt";
inline constexpr const char* kStrokeTypesFile = "cns-stroke-types.txt";

struct TaiwanSources {
    std::map<char32_t, std::vector<Polyline>> graphics;  // medians in Taiwan order
    std::map<char32_t, std::vector<StrokeType>> types;   // the database's sequences
};

// Parse the text of each file; an error (kMalformed, naming the line) for a
// line that is not a character, a tab and a valid value.
Result<std::map<char32_t, std::vector<Polyline>>> ParseTaiwanGraphics(std::string_view text);
Result<std::map<char32_t, std::vector<StrokeType>>> ParseStrokeTypeTable(std::string_view text);

// Both files of `directory`; errors name the file.
Result<TaiwanSources> ReadTaiwanSources(const std::string& directory);

// Where a character of the Taiwan set has its strokes from.
enum class TaiwanOrigin {
    kGraphics,        // the Taiwan graphics
    kReordered,       // the mainland strokes put in the database's order
    kAlreadyInOrder,  // the mainland strokes, whose order the database's types confirm
    kCountDiffers,    // the mainland strokes: the database counts another number
    kTypesDiffer,     // the mainland strokes: the types do not match as a set
    kNoTypes,         // the mainland strokes: the database has no sequence for it
};

// A short English name ("graphics", "reordered", ...).
const char* TaiwanOriginName(TaiwanOrigin origin);

struct TaiwanCharacter {
    char32_t ch = 0;
    TaiwanOrigin origin = TaiwanOrigin::kNoTypes;
    std::vector<Polyline> medians;  // in the order the set gives them
};

// Every character of the graphics and of the mainland source, sorted by
// character.
std::vector<TaiwanCharacter> BuildTaiwanCharacters(const std::vector<SourceCharacter>& mainland,
                                                   const TaiwanSources& sources);

// The same characters as the generator's source list.
std::vector<SourceCharacter> AsSource(const std::vector<TaiwanCharacter>& characters);

// The reordering tried on the characters of the graphics without using them:
// for those with as many strokes in both sources, the mainland strokes put in
// order by their types and compared with the graphics' order (strokes paired
// by MatchStrokes).
struct HoldOutCase {
    char32_t ch = 0;
    TaiwanOrderOutcome outcome = TaiwanOrderOutcome::kAlreadyInOrder;
    bool mainlandInTaiwanOrder = false;  // the graphics' order is the mainland one
    bool exact = false;                  // the result is the graphics' order
    std::vector<int> got;                // the result (mainland stroke indexes)
    std::vector<int> expected;           // the graphics' order (the same)
};

struct HoldOut {
    int graphics = 0;                // characters in both sources
    int countDiffers = 0;            // left out: the two sources count different strokes
    std::vector<HoldOutCase> cases;  // the rest, by character
};

HoldOut MeasureHoldOut(const std::vector<SourceCharacter>& mainland, const TaiwanSources& sources);
