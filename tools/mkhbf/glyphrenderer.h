#pragma once
// CGlyphRenderer: renders characters of an outline font (FreeType) into square
// 1-bit glyph boxes, the form of an HBF bitmap file: `box` rows, top row first,
// ceil(box / 8) bytes a row, most significant bit leftmost, 1 = ink.
//
// Every glyph is placed with one offset for the whole font, chosen so that the
// ink of a typical character (the median extents of a sample of ideographs and
// syllables) is centred in the box; so small glyphs such as punctuation keep
// their place in the em square instead of being centred.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/status.h"

enum class HintMode {
    kNative,  // the font's own hinting, monochrome rendering
    kAuto,    // FreeType's auto-hinter, monochrome rendering
    kGray,    // light auto-hinting, anti-aliased, then a threshold
};

struct RenderOptions {
    int box = 24;  // glyph width and height in pixels
    int em = 22;   // the em square in pixels (box minus the margins)
    HintMode hinting = HintMode::kNative;
    int threshold = 128;          // Gray: coverage (0-255) from which a pixel is ink
    bool embeddedBitmaps = true;  // use the font's bitmap strike of size `em` if it has one
};

class CGlyphRenderer {
  public:
    // Opens face `faceIndex` of the font file and places glyphs by the sample
    // (characters outside the CJK ideographs and Hangul syllables are ignored;
    // with none left, the em square is centred with its baseline at 7/8). An
    // error saying why when FreeType cannot open the face or set the size.
    static Result<std::unique_ptr<CGlyphRenderer>> Open(const std::string& path, int faceIndex,
                                                        const RenderOptions& options,
                                                        const std::vector<char32_t>& sample);
    ~CGlyphRenderer();
    CGlyphRenderer(const CGlyphRenderer&) = delete;
    CGlyphRenderer& operator=(const CGlyphRenderer&) = delete;

    int BytesPerGlyph() const { return options_.box * ((options_.box + 7) / 8); }
    std::string FamilyName() const;

    // Renders `ch` into `bits` (BytesPerGlyph() bytes, cleared first). False,
    // leaving the box blank, when the font has no glyph for `ch` or FreeType
    // fails on it.
    bool Render(char32_t ch, std::uint8_t* bits);

  private:
    struct Impl;
    explicit CGlyphRenderer(std::unique_ptr<Impl> impl, const RenderOptions& options);
    void Calibrate(const std::vector<char32_t>& sample);

    std::unique_ptr<Impl> impl_;
    RenderOptions options_;
    int shiftX_ = 0;    // added to the pen position that centres the advance
    int baseline_ = 0;  // baseline row, pixels from the top
};
