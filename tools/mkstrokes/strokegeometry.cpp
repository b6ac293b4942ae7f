/*
 * Turns one median into the program's stroke data. ToScreen flips design coordinates into screen
 * space, Resample spaces points evenly by arc length, and both CellsAlong and FeedbackFor work on
 * the resampled screen line: CellsAlong maps points to grid cells in drawing order, and
 * FeedbackFor scales to the drawing height and takes direction codes from the first, middle and
 * last points.
 */
#include "strokegeometry.h"

#include <algorithm>
#include <cmath>

#include "strokes/grading.h"
#include "strokes/strokeformat.h"

Polyline ToScreen(const Polyline& design) {
    Polyline screen;
    screen.reserve(design.size());
    for (const PointF& p : design) {
        // Design y 900 becomes screen y 0 and design y -124 becomes 1024, so the 1024 box spans
        // 0-1024 on screen.
        screen.push_back({p.x, kDesignBaseline - p.y});
    }
    return screen;
}

Polyline Resample(const Polyline& line, double spacing) {
    if (line.empty()) {
        return {};
    }
    std::vector<double> along(line.size(), 0.0);  // arc length at each point
    for (std::size_t i = 1; i < line.size(); ++i) {
        along[i] = along[i - 1] + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    }
    const double length = along.back();
    // Points are length / steps apart, never more than spacing. A length of 10 at spacing 4 gives
    // 3 steps, at 0, 3.33, 6.67 and 10; a zero length still gives 2 points.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
    Polyline out;
    out.reserve(static_cast<std::size_t>(steps) + 1);
    std::size_t segment = 1;
    for (int k = 0; k <= steps; ++k) {
        const double at = length * k / steps;
        // at only grows, so segment only moves forward and the whole walk is linear in the number
        // of points.
        while (segment + 1 < line.size() && along[segment] < at) {
            ++segment;
        }
        if (line.size() == 1) {
            out.push_back(line[0]);
            continue;
        }
        const double span = along[segment] - along[segment - 1];
        // A zero-length segment (repeated point) has span 0, so t is 0 and its start point is
        // used, avoiding a division by zero.
        const double t = span > 0 ? std::clamp((at - along[segment - 1]) / span, 0.0, 1.0) : 0.0;
        const PointF& a = line[segment - 1];
        const PointF& b = line[segment];
        out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    return out;
}

std::vector<CCell> CellsAlong(const Polyline& screen, int grid) {
    const double cellSize = kDesignSize / grid;
    std::vector<CCell> cells;
    std::vector<bool> seen(static_cast<std::size_t>(grid) * grid, false);
    // Sampling every eighth of a cell keeps a line crossing a cell corner from skipping a cell.
    // With grid 16 cells are 64 units, so samples are every 8 units.
    for (const PointF& p : Resample(screen, cellSize / 8)) {
        // Point (100, 700) on grid 16 falls in cell x 1, y 10; negative or 1024-and-above
        // coordinates clamp to the border cells.
        const int x = std::clamp(static_cast<int>(std::floor(p.x / cellSize)), 0, grid - 1);
        const int y = std::clamp(static_cast<int>(std::floor(p.y / cellSize)), 0, grid - 1);
        const std::size_t at = static_cast<std::size_t>(y) * grid + x;
        if (!seen[at]) {
            seen[at] = true;
            cells.push_back(CCell{x, y});
        }
    }
    return cells;
}

FeedbackEntry FeedbackFor(const Polyline& screen) {
    // Screen units to pixels at a 150-pixel character: 1024 units become 150.
    const double scale = kDrawingHeight / kDesignSize;
    Polyline drawn;
    drawn.reserve(screen.size());
    for (const PointF& p : screen) {
        drawn.push_back({p.x * scale, p.y * scale});
    }
    const Polyline points = Resample(drawn, 1.0);
    auto pixel = [](const PointF& p) {
        return std::pair<int, int>{static_cast<int>(std::lround(p.x)),
                                   static_cast<int>(std::lround(p.y))};
    };
    // points is never empty because medians have at least one point (ParseMedians rejects empty
    // ones) and Resample returns at least two points then.
    const auto [x1, y1] = pixel(points.front());
    // The middle is the point at index size / 2 of the per-pixel samples, so it lies halfway along
    // the arc length, not halfway between the end points.
    const auto [xm, ym] = pixel(points[points.size() / 2]);
    const auto [x2, y2] = pixel(points.back());
    FeedbackEntry entry{};
    entry[strokeformat::kFeedbackFirstHalf] =
        static_cast<std::uint8_t>(DirectionCode(x1, y1, xm, ym));
    entry[strokeformat::kFeedbackSecondHalf] =
        static_cast<std::uint8_t>(DirectionCode(xm, ym, x2, y2));
    entry[strokeformat::kFeedbackWhole] = static_cast<std::uint8_t>(DirectionCode(x1, y1, x2, y2));
    return entry;
}
