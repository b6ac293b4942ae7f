#pragma once
// COutlineFont: one face of an outline font (FreeType), rendering characters
// antialiased into boxes of any pixel size. Qt-free.
//
// Every glyph of a face is placed by one rule, so a row of them stands even:
// the ink box of a typical character of the face (the median extents of a
// sample of ideographs and Hangul syllables, measured once in font units) is
// scaled to kTypicalInk of the box's shorter side and centred in the box.
// Smaller signs such as punctuation keep their place in the em square around
// it; ink that would stand outside the box is cut off.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "fonts/outlinefontfinder.h"

// 8-bit coverage of a box, rows top first, `width` bytes a row: 0 = no ink,
// 255 = full ink.
struct GlyphCoverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class COutlineFont {
  public:
    // The share of the box's shorter side that a typical character's ink
    // fills: as full as the designed 24-pixel bitmaps, with room for the
    // characters that reach further.
    static constexpr double kTypicalInk = 0.9;
    // Boxes are at most this many pixels a side (a glyph of 2048 x 2048 is
    // 4 MB of coverage).
    static constexpr int kMaxSide = 2048;

    // Opens the face. kUnreadable when FreeType cannot open it, kUnsupported
    // when it is not scalable or has no Unicode character map.
    static Result<std::unique_ptr<COutlineFont>> Open(const OutlineFontFile& file);
    ~COutlineFont();
    COutlineFont(const COutlineFont&) = delete;
    COutlineFont& operator=(const COutlineFont&) = delete;

    // The family it was opened as (OutlineFontFile::family).
    const std::string& Family() const { return family_; }
    bool HasGlyph(char32_t ch) const;
    // `ch` rendered into a box of width x height pixels; nullopt when the
    // face has no glyph for it, the box is empty or larger than kMaxSide, or
    // FreeType fails on it.
    std::optional<GlyphCoverage> Render(char32_t ch, int width, int height);

  private:
    struct Impl;
    explicit COutlineFont(std::unique_ptr<Impl> impl, std::string family);
    // Measures the typical ink box (font units).
    void Calibrate();

    std::unique_ptr<Impl> impl_;
    std::string family_;
    // The typical ink box in font units, x right and y up from the origin.
    double inkLeft_ = 0;
    double inkRight_ = 0;
    double inkBottom_ = 0;
    double inkTop_ = 0;
};
