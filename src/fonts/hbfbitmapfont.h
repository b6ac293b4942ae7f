#pragma once
// CHBFBitmapFont: a bitmap font over one open HBF font.
//
// Glyphs are read from the font's bitmap files on every draw, into one buffer
// and one 1-bit image owned by the font and reused by every draw (so draws of
// one font must not overlap). In the image ink is COLOR_WINDOWTEXT and the rest
// COLOR_WINDOW, fixed at construction: SetColors does not recolour glyphs.
// A glyph that cannot be read is drawn as the outline of an empty glyph box.
//
// A font may own companions (fonts/companionfonts.h): the same glyphs at a
// whole multiple of its size. A two-byte cell whose height on the device
// (its drawn height times CDeviceContext::DeviceScale) is at least 1.5 times
// the glyph height is drawn from the smallest companion at least that high
// (else the largest) into the same rectangle, blended down when the companion
// is the larger; the font's own bitmap serves when the companion cannot read
// the glyph. Every size, layout and hit box stays that of this font.

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "fonts/bitmapfont.h"
#include "fonts/hbfreader.h"

class CHBFBitmapFont : public CBitmapFont {
  public:
    // Opens the font whose definition file is at `path`; IsOpen() tells whether
    // that worked. A closed font draws nothing and has glyphs of size 0 x 0.
    explicit CHBFBitmapFont(const QString& path);
    ~CHBFBitmapFont() override;

    void DrawChars(CDeviceContext& dc, int x, int y, int width, int height,
                   const JpnCharList& cells, int alignment) override;
    // n glyph widths and, between them, n - 1 gaps of an eighth of the width.
    int GetCharsWidth(const JpnCharList& cells) override;
    const std::uint8_t* GetGlyphBits(JpnChar cell) override;
    void DrawCharsFitted(CDeviceContext& dc, int x, int y, int width, int height,
                         const JpnCharList& cells, int alignment, int leftOffset) override;
    void DrawCharsNatural(CDeviceContext& dc, int x, int y, const JpnCharList& cells,
                          int alignment) override;
    void DrawChar(CDeviceContext& dc, int x, int y, int width, int height, JpnChar cell) override;
    void DrawCharNatural(CDeviceContext& dc, int x, int y, JpnChar cell) override;
    int GlyphHeight() override { return glyphHeight_; }
    int GlyphWidth() override { return glyphWidth_; }
    void DrawFlaggedChars(CDeviceContext& dc, int x, int y, int width, int height,
                          const JpnCharList& cells, const CByteArray& flags, int alignment,
                          int markHeight, int leftOffset) override;
    void DrawCharsNaturalAt(CDeviceContext& dc, int x, int y, const JpnCharList& cells,
                            int alignment, int leftOffset) override;

    // Takes `companion` when it is open and its glyphs are this font's scaled
    // by the same whole factor of 2 or more (one companion per factor); false,
    // destroying it, otherwise. Companions are owned and live as long as this
    // font; they draw with this font's raster operation.
    bool AddCompanion(std::unique_ptr<CHBFBitmapFont> companion);
    // The glyph heights of the companions, smallest first.
    std::vector<int> CompanionHeights() const;

  private:
    // A row laid out by LayOutRow (fonts/rowlayout.h), for DrawCharsFitted and
    // DrawFlaggedChars; marks are drawn when `flags` is given. `innerHeight` is
    // the height the glyphs may fill: the box less its margins (and the marks).
    void DrawRow(CDeviceContext& dc, int x, int y, int width, int innerHeight,
                 const JpnCharList& cells, const CByteArray* flags, int alignment, int markHeight,
                 int leftOffset);
    // Rows of one-byte characters: one line of text in (x, y, width, height).
    void DrawTextRow(CDeviceContext& dc, int x, int y, int width, int height,
                     const JpnCharList& cells, int alignment);
    void FillMissingGlyph();
    // The companion to draw a glyph `deviceHeight` device pixels high from;
    // null when this font's own bitmap is to be drawn.
    CHBFBitmapFont* CompanionFor(qreal deviceHeight);
    // Reads the glyph of `cell` into the glyph image; false when it cannot
    // be read.
    bool LoadGlyphImage(JpnChar cell);
    // The glyph buffer into the glyph image.
    void CopyGlyphToImage();

    int glyphWidth_ = 0;
    int glyphHeight_ = 0;
    std::unique_ptr<HbfFontDef> font_;
    std::vector<std::uint8_t> glyphBuffer_;                    // HbfGlyphBytes(*font_) bytes
    QImage glyphImage_;                                        // 1 bit per pixel, colour 0 = ink
    std::vector<std::unique_ptr<CHBFBitmapFont>> companions_;  // by glyph height
};
