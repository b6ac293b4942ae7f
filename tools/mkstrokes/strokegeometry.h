#pragma once
// Turning a stroke median of the source data into the program's stroke data:
// the grid cells it passes through and its expected direction codes.
//
// Medians come on a 1024 x 1024 design grid with y pointing up; ToScreen()
// turns them into screen coordinates (y down, the character box 0-1024 on
// both axes) in which everything else here works.

#include <cstdint>
#include <vector>

#include "strokes/cell.h"
#include "strokes/feedbackrecord.h"

struct PointF {
    double x = 0;
    double y = 0;
    bool operator==(const PointF&) const = default;
};

using Polyline = std::vector<PointF>;

inline constexpr double kDesignSize = 1024.0;   // the source grid
inline constexpr double kDesignBaseline = 900;  // screen y = 900 - design y
// The character height at which users are expected to write: the expected
// directions are those of the median drawn at this size, in whole pixels.
inline constexpr double kDrawingHeight = 150.0;

// Design coordinates (y up) to screen coordinates (y down).
Polyline ToScreen(const Polyline& design);

// Points every `spacing` units of arc length along the line, first and last
// point included (at least 2 points; a line of one point is repeated).
Polyline Resample(const Polyline& line, double spacing);

// The cells of a grid x grid division of the character box that the line
// passes through, in drawing order, each once. Points outside the box count
// for the nearest border cell.
std::vector<CCell> CellsAlong(const Polyline& screen, int grid);

// The feedback entry of a stroke: the direction codes (the program's own
// DirectionCode) of first-to-middle, middle-to-last and first-to-last, taken
// as the grader takes them from a drawn stroke: the median drawn at
// kDrawingHeight and sampled every pixel like a steady mouse movement, middle
// = the point at index count / 2.
FeedbackEntry FeedbackFor(const Polyline& screen);
