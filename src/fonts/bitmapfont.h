#pragma once
// CBitmapFont: a font whose two-byte characters are glyph bitmaps, drawn scaled
// by a whole factor to fill a box, with a raster operation (SRCCOPY replaces
// the target, SRCAND lays the ink over what is there).

#include <cstdint>

#include "common/ptrarray.h"
#include "fonts/font.h"

class CBitmapFont : public CFont {
  public:
    // The glyph bitmap of a two-byte cell (GlyphHeight() rows of
    // ceil(GlyphWidth() / 8) bytes, 0 bits = ink), valid until the next glyph is
    // read; null for a one-byte cell.
    virtual const std::uint8_t* GetGlyphBits(JpnChar cell) = 0;
    // Lays the row out in the box (x, y, width, height) less a margin of 4
    // pixels at left and right and 3 at top and bottom (LayOutRow,
    // fonts/rowlayout.h): scaled by a whole factor (never below natural size),
    // centred vertically, centred horizontally for alignment 2, else starting
    // at leftOffset + 4. A row without two-byte cells is one line of text.
    virtual void DrawCharsFitted(CDeviceContext& dc, int x, int y, int width, int height,
                                 const JpnCharList& cells, int alignment, int leftOffset) = 0;
    virtual void DrawCharsNatural(CDeviceContext& dc, int x, int y, const JpnCharList& cells,
                                  int alignment) = 0;
    // Draws one cell into the rectangle (x, y, width, height).
    virtual void DrawChar(CDeviceContext& dc, int x, int y, int width, int height,
                          JpnChar cell) = 0;
    virtual void DrawCharNatural(CDeviceContext& dc, int x, int y, JpnChar cell) = 0;
    virtual int GlyphHeight() = 0;
    virtual int GlyphWidth() = 0;
    // DrawCharsFitted with markHeight - 3 pixels kept free under the glyphs,
    // where a blue cross marks a character without stroke-order data (flag bit
    // 0 clear) and an orange one a character without stroke feedback data (bit
    // 1 clear). `flags` holds one byte per cell.
    virtual void DrawFlaggedChars(CDeviceContext& dc, int x, int y, int width, int height,
                                  const JpnCharList& cells, const CByteArray& flags, int alignment,
                                  int markHeight, int leftOffset) = 0;
    virtual void DrawCharsNaturalAt(CDeviceContext& dc, int x, int y, const JpnCharList& cells,
                                    int alignment, int leftOffset) = 0;

    void SetRasterOperation(std::uint32_t rop) { rasterOperation_ = rop; }
    std::uint32_t GetRasterOperation() const { return rasterOperation_; }

  protected:
    CBitmapFont() = default;

    std::uint32_t rasterOperation_ = SRCCOPY;
};
