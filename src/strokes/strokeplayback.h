#pragma once
// Walking a character's stroke data cell by cell with the pauses of its way of
// playing; every pause is a blocking wait, the environment's Sleep (the
// program's keeps painting, platform/timing.h).
//
// The pauses of each way, in milliseconds (step = the per-cell pause):
//   way                  step         per cell          before the first / after each stroke
//   popup, large data    delay / 2    before the cell   15 steps / 15 steps
//   popup, normal data   delay        before the cell   none (no strokes)
//   in place, large      delay / 2    after the cell    15 steps / 15 steps
//   in place, normal     delay        before the cell   none (no strokes)

#include <cstdint>
#include <functional>

#include "common/environment.h"
#include "strokes/celllist.h"
#include "strokes/strokelist.h"

struct StrokeTiming {
    std::uint32_t step = 0;       // the pause per cell
    bool pauseAfterCell = false;  // else the pause comes before the cell
};

// Stroke pauses are this many steps.
constexpr std::uint32_t kStrokePauseSteps = 15;

// The step of large data for a base delay (an odd delay rounds down).
constexpr std::uint32_t LargeDataStep(std::uint32_t delay) {
    return delay / 2;
}

using CellFiller = std::function<void(const CCell& cell)>;

// The cells of one list in order, each with its pause, walked with the list's
// cursor.
void PlayCells(CCellList& cells, const StrokeTiming& timing, const CellFiller& fill,
               const Environment& environment);

// A pause of 15 steps, then each stroke's cells (PlayCells) followed by a
// pause of 15 steps.
void PlayStrokes(CStrokeList& strokes, const StrokeTiming& timing, const CellFiller& fill,
                 const Environment& environment);
