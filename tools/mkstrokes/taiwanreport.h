#pragma once
// What the Taiwan stroke data set is made of, measured: where the strokes of
// each Big5 level-1 character come from, and how the reordering fares on the
// characters of the Taiwan graphics. Written as Markdown (mkstrokes --report,
// docs/taiwan-stroke-order.md).

#include <map>
#include <string>
#include <vector>

#include "taiwandata.h"

inline constexpr unsigned kBig5Level1First = 0xA440;
inline constexpr unsigned kBig5Level1Last = 0xC67E;

struct Level1Table {
    int characters = 0;              // codes Big5 level 1 assigns
    std::map<TaiwanOrigin, int> by;  // characters of the set, by origin
    int noStrokes = 0;               // in neither source
    // The characters left in mainland order, by origin, in code order.
    std::map<TaiwanOrigin, std::vector<std::pair<unsigned, char32_t>>> mainland;
};

Level1Table MeasureLevel1(const std::vector<TaiwanCharacter>& characters);

// The hold-out in figures: characters with the same stroke count, and how
// many of them come out exactly in the graphics' order.
struct HoldOutFigures {
    int same = 0;
    int exact = 0;
    int differ = 0;  // the graphics' order differs from the mainland one
    int fixed = 0;   // ... and the reordering gives it
    int broken = 0;  // the mainland order was right and the reordering moved it
};

HoldOutFigures Summarise(const HoldOut& holdOut);

std::string TaiwanReport(const Level1Table& level1, const HoldOut& holdOut);
