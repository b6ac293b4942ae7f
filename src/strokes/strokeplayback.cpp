/*
 * Plays stroke data by handing each cell to the fill callback in list order, with one blocking
 * step of Sleep beside it. Strokes also get a pause of kStrokePauseSteps steps before the first
 * one and after each one.
 */
#include "strokes/strokeplayback.h"

void PlayCells(CCellList& cells, const StrokeTiming& timing, const CellFiller& fill,
               const Environment& environment) {
    cells.Reset();
    while (const CCell* cell = cells.Next()) {
        if (!timing.pauseAfterCell) {
            environment.Sleep(timing.step);
        }
        fill(*cell);
        if (timing.pauseAfterCell) {
            environment.Sleep(timing.step);
        }
    }
}

void PlayStrokes(CStrokeList& strokes, const StrokeTiming& timing, const CellFiller& fill,
                 const Environment& environment) {
    // A step of 40 ms gives a stroke pause of 600 ms.
    const std::uint32_t strokePause = kStrokePauseSteps * timing.step;
    environment.Sleep(strokePause);
    strokes.Reset();
    while (CCellList* stroke = strokes.Next()) {
        PlayCells(*stroke, timing, fill, environment);
        environment.Sleep(strokePause);
    }
}
