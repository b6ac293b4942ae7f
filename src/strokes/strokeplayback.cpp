#include "strokes/strokeplayback.h"

#include "platform/timing.h"

void PlayCells(CCellList& cells, const StrokeTiming& timing, const CellFiller& fill) {
    cells.Reset();
    while (const CCell* cell = cells.Next()) {
        if (!timing.pauseAfterCell) {
            Sleep(timing.step);
        }
        fill(*cell);
        if (timing.pauseAfterCell) {
            Sleep(timing.step);
        }
    }
}

void PlayStrokes(CStrokeList& strokes, const StrokeTiming& timing, const CellFiller& fill) {
    const std::uint32_t strokePause = kStrokePauseSteps * timing.step;
    Sleep(strokePause);
    strokes.Reset();
    while (CCellList* stroke = strokes.Next()) {
        PlayCells(*stroke, timing, fill);
        Sleep(strokePause);
    }
}
