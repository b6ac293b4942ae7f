#pragma once
// Building and writing the three data sets (strokescht, lgstrokescht,
// feedbkcht) from source characters, and measuring what a data directory
// covers, through the program's own lookup.

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"
#include "sourcedata.h"
#include "strokes/feedbackrecord.h"
#include "strokes/storablecelllist.h"
#include "strokes/storablestrokelist.h"

// The three records of one character.
struct CharacterData {
    // 16 x 16, compact: the cells of all strokes in order; a cell that an
    // earlier stroke filled is not repeated (the animation only fills cells).
    CStorableCellList cells;
    CStorableStrokeList strokes;  // 24 x 24, wide: each stroke's cells
    std::vector<FeedbackEntry> feedback;
};

CharacterData BuildCharacter(const std::vector<Polyline>& medians);

struct StrokeDataSummary {
    int written = 0;     // characters in the data sets
    int notBig5 = 0;     // characters that Big5 does not encode
    int sharedCode = 0;  // characters dropped because another had their Big5 code
    int tooLong = 0;     // more than 255 strokes
};

// Writes the .ind and .dat file of each data set into `outDir`, keyed by the
// Big5 code of each character; where two characters share a code the first
// (in the given order) is kept. What was written, or an error saying why a
// file cannot be written.
Result<StrokeDataSummary> WriteStrokeData(const std::vector<SourceCharacter>& source,
                                          const std::string& outDir);

struct StrokeCoverage {
    int characters = 0;   // codes of the range that Big5 assigns
    int strokeOrder = 0;  // found in the large or the normal stroke index
    int feedback = 0;     // found in the feedback index
};

// Looks every assigned Big5 code from `first` to `last` up in the indexes of
// `dataDir` (FindIndexRecord with a search path of that directory alone).
StrokeCoverage MeasureStrokeCoverage(const std::string& dataDir, unsigned first, unsigned last);
