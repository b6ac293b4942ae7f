#pragma once
// CHBFBitmapFont: a bitmap font over one open HBF font.
//
// Glyphs are read from the font's bitmap files on every draw, into one buffer
// and one 1-bit image owned by the font and reused by every draw (so draws of
// one font must not overlap). In the image ink is COLOR_WINDOWTEXT and the rest
// COLOR_WINDOW, fixed at construction: SetColors does not recolour glyphs.
// A glyph that cannot be read is drawn as the outline of an empty glyph box.
//
// A font may own large glyphs (fonts/largeglyphs.h): outline faces of the
// same characters. A two-byte cell whose height on the device (its drawn
// height times CDeviceContext::DeviceScale) is at least kLargeGlyphThreshold
// times the glyph height is rendered from them at exactly its size in device
// pixels, antialiased, into the same rectangle; when they lack the character
// (or have no face at all: the fonts are not installed), the font's own
// bitmap is enlarged smoothly instead. A font without large glyphs, and every
// glyph below the threshold, draws the bitmap as it is (each device pixel the
// nearest bitmap pixel), pixel for pixel at scale 1 on a device of ratio 1.
// Every size, layout and hit box stays that of this font.

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "fonts/bitmapfont.h"
#include "fonts/hbfreader.h"
#include "fonts/largeglyphs.h"

// A glyph at least this many times its font's size on the device is drawn
// from the large glyphs.
inline constexpr double kLargeGlyphThreshold = 1.5;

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

    // Gives the font its large glyphs (null: none); owned.
    void SetLargeGlyphs(std::unique_ptr<CLargeGlyphs> largeGlyphs);
    CLargeGlyphs* LargeGlyphs() const { return largeGlyphs_.get(); }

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
    // The glyph buffer into the glyph image.
    void CopyGlyphToImage();

    int glyphWidth_ = 0;
    int glyphHeight_ = 0;
    std::unique_ptr<HbfFontDef> font_;
    std::vector<std::uint8_t> glyphBuffer_;  // HbfGlyphBytes(*font_) bytes
    QImage glyphImage_;                      // 1 bit per pixel, colour 0 = ink
    std::unique_ptr<CLargeGlyphs> largeGlyphs_;
};
