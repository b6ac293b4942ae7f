#pragma once
// CBitmapSource: a font drawn by hand as bitmaps (PCF or BDF, read through
// FreeType), the glyph source of an HBF font of its encoding.
//
// The source is indexed by its encoding's own codes: Big5 codes for Big5, the
// GL form (0x2121-0x7E7E) for GB2312, KS C 5601 and JIS X 0208. Open() checks
// that the font's charset registry is the one of the encoding, so a font of
// another code set is never read under the wrong codes.

#include <cstdint>
#include <memory>
#include <string>

#include "common/status.h"
#include "hbfencoding.h"

class CBitmapSource {
  public:
    // An error saying why when FreeType cannot open the font, it is not a
    // bitmap font of one size, or its charset is not the encoding's.
    static Result<std::unique_ptr<CBitmapSource>> Open(const std::string& path,
                                                       const HbfEncoding& encoding);
    ~CBitmapSource();
    CBitmapSource(const CBitmapSource&) = delete;
    CBitmapSource& operator=(const CBitmapSource&) = delete;

    // The height of a character cell in pixels (the font's PIXEL_SIZE).
    int PixelSize() const { return pixelSize_; }
    // The file's name without its folder, for the notes of a generated font.
    const std::string& Name() const { return name_; }

    // Draws the glyph of `code` (the HBF font's code) into `bits`: `box` rows
    // of ceil(box / 8) bytes, most significant bit leftmost, 1 = ink, cleared
    // first. The character cell is centred in the box; when `box` is a whole
    // multiple of PixelSize() every source pixel becomes a square of that many
    // pixels. False, leaving the box blank, when the source has no glyph for
    // the code or `box` is smaller than the cell or not a multiple of it.
    bool Render(std::uint16_t code, int box, std::uint8_t* bits);

  private:
    struct Impl;
    explicit CBitmapSource(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    std::uint16_t codeOffset_ = 0;  // subtracted from an HBF code to give the source's
    int pixelSize_ = 0;
    int ascent_ = 0;      // rows of the cell above the baseline
    int cellHeight_ = 0;  // ascent plus descent
    std::string name_;
};
