#pragma once
// The layout of a row of glyphs fitted into a box: the one computation behind
// drawing a row (CBitmapFont::DrawCharsFitted, DrawFlaggedChars), finding the
// cell under the mouse and the cell an animation plays in (the displays'
// CellRect and FindCellAt), and whether a row fits its window (the combo rows).
//
// For n cells of natural row width W (CFont::GetCharsWidth) and glyphs gw x gh
// in the box (x, y, width, height), of which `innerHeight` pixels are for the
// glyphs (height - 6 for a plain row, height - mark height - 3 for a row with
// marks):
// - sx = (width - 8) / W and sy = innerHeight / gh, in single precision; the
//   scale s is sx when trunc(100 sx) < trunc(100 sy), else sy; from 1.01 up it
//   is cut to the whole number below; it is never below 1;
// - the row is SW = trunc(s W) wide, each glyph GW = trunc(s gw) x
//   GH = trunc(s gh);
// - glyphs are drawn from top = y + 3 + trunc((innerHeight - s gh) / 2);
// - the first slot starts at X0 = x + (width - SW) / 2 for alignment 2
//   (centred), else at leftOffset + 4 (x then plays no part);
// - every slot is SW / n wide (single precision): cell j starts at
//   X0 + trunc(j SW / n).
// Divisions of integers truncate toward zero.

#include "platform/wintypes.h"

// Alignment codes of a row.
constexpr int kAlignLeft = 1;
constexpr int kAlignCentre = 2;
constexpr int kAlignRight = 3;  // right-aligned text; glyphs are laid out as left

struct RowLayout {
    float scale = 1;
    int count = 0;           // n
    int scaledRowWidth = 0;  // SW
    int glyphWidth = 0;      // GW
    int glyphHeight = 0;     // GH
    int top = 0;             // top edge of the drawn glyphs
    // Top edge of a cell's rectangle: y + 3 + (innerHeight - GH) / 2, centred
    // with the whole-pixel glyph height. It differs from `top` by a pixel at
    // most, and only for a scale between 1 and 1.01.
    int cellTop = 0;
    int firstLeft = 0;  // X0
    float step = 0;     // SW / n

    // Left edge of cell `index` (0 <= index < count).
    int LeftOf(int index) const;
    // (left, cellTop, left + GW, cellTop + GH) of cell `index`.
    Rect CellRect(int index) const;
    // The first cell whose CellRect holds (x, y), edges included; -1 for none.
    int FindCellAt(int x, int y) const;
};

// The scale s above; 1 for an empty row or an empty glyph.
float FitRowScale(int width, int innerHeight, int rowWidth, int glyphHeight);

// The layout above. `rowWidth` is the row's natural width (CFont::
// GetCharsWidth), `glyphWidth` x `glyphHeight` the natural glyph size.
RowLayout LayOutRow(int x, int y, int width, int innerHeight, int count, int rowWidth,
                    int glyphWidth, int glyphHeight, int alignment, int leftOffset);
