/*
 * Computes where a row of scaled glyphs goes inside a box, and which cell a point falls in.
 * FitRowScale picks the scale. LayOutRow applies it once and stores the whole-pixel sizes, the
 * first left edge and the float step in a RowLayout. CellRect and FindCellAt then derive every
 * cell from those stored values alone, so they must be called on a layout that LayOutRow filled.
 */
#include "fonts/rowlayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Margins of the box kept free of glyphs.
constexpr int kMarginX = 4;
constexpr int kMarginY = 3;

// Truncation toward zero, as a float-to-int conversion does.
int Trunc(float value) {
    return static_cast<int>(value);
}

}  // namespace

int RowLayout::LeftOf(int index) const {
    // The product is truncated once per cell, so leftover pixels are spread along the row rather
    // than gathered at its end: with SW 100 and n 3 the step is 33.33 and cells start at X0 + 0,
    // 33 and 66.
    return firstLeft + Trunc(static_cast<float>(index) * step);
}

Rect RowLayout::CellRect(int index) const {
    const int left = LeftOf(index);
    return {left, cellTop, left + glyphWidth, cellTop + glyphHeight};
}

int RowLayout::FindCellAt(int x, int y) const {
    // Linear scan with edges included, so a point on the shared edge of two touching cells goes to
    // the lower index.
    for (int i = 0; i < count; ++i) {
        const Rect cell = CellRect(i);
        if (cell.left <= x && x <= cell.right && cell.top <= y && y <= cell.bottom) {
            return i;
        }
    }
    return -1;
}

float FitRowScale(int width, int innerHeight, int rowWidth, int glyphHeight) {
    // Avoids a division by zero or by a negative natural size.
    if (rowWidth <= 0 || glyphHeight <= 0) {
        return 1;
    }
    const float sx = static_cast<float>(width - 2 * kMarginX) / static_cast<float>(rowWidth);
    const float sy = static_cast<float>(innerHeight) / static_cast<float>(glyphHeight);
    // Compared in hundredths: for sx 1.234 and sy 1.239 both give 123, so the tie picks sy.
    float scale = Trunc(100 * sx) < Trunc(100 * sy) ? sx : sy;
    // For example, 2.7 becomes 2, while 1.005 gives trunc(100.5) = 100 and keeps its fraction.
    if (Trunc(100 * scale) > 100) {
        scale = std::trunc(scale);
    }
    // A box narrower than the row (sx 0.6) still yields 1, so the row overflows the box instead of
    // shrinking.
    return std::max(scale, 1.0f);
}

RowLayout LayOutRow(int x, int y, int width, int innerHeight, int count, int rowWidth,
                    int glyphWidth, int glyphHeight, int alignment, int leftOffset) {
    RowLayout layout;
    layout.scale = FitRowScale(width, innerHeight, rowWidth, glyphHeight);
    const float scale = layout.scale;
    // A negative count is treated as an empty row, so FindCellAt finds nothing.
    layout.count = std::max(count, 0);
    layout.scaledRowWidth = Trunc(scale * static_cast<float>(rowWidth));
    layout.glyphWidth = Trunc(scale * static_cast<float>(glyphWidth));
    layout.glyphHeight = Trunc(scale * static_cast<float>(glyphHeight));
    layout.top =
        y + kMarginY +
        Trunc((static_cast<float>(innerHeight) - scale * static_cast<float>(glyphHeight)) / 2);
    layout.cellTop = y + kMarginY + (innerHeight - layout.glyphHeight) / 2;
    layout.firstLeft =
        alignment == kAlignCentre ? x + (width - layout.scaledRowWidth) / 2 : leftOffset + kMarginX;
    // An empty row gets step 0 rather than a division by zero.
    layout.step = layout.count > 0
                      ? static_cast<float>(layout.scaledRowWidth) / static_cast<float>(layout.count)
                      : 0;
    return layout;
}
