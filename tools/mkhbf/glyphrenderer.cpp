/*
 * Renders characters of an outline font through FreeType into fixed square 1-bit boxes, with one
 * placement shared by all glyphs. Open() sets up the face with its Unicode charmap at the em size
 * and then calls Calibrate(). Calibrate() renders the sample, takes the median ink extents, and
 * stores a horizontal shift and a baseline row. LoadInk() turns any glyph into an Ink of on/off
 * pixels with its offsets from the pen. Render() puts that Ink into the box using the stored shift
 * and baseline, clipping whatever falls outside.
 */
#include "glyphrenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <vector>

#include "fonts/freetypeface.h"

// Holds the FreeType library and face through the members it gets from FreeTypeFace.
struct CGlyphRenderer::Impl : FreeTypeFace {};

namespace {

// A rendered glyph before placement: its pixels and where they stand relative
// to the pen position on the baseline (left: pixels right of the pen, top:
// pixels above the baseline).
struct Ink {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    // The pen's advance in whole pixels, rounded. Calibrate() and Render() both centre this width
    // in the box.
    int advance = 0;
    std::vector<std::uint8_t> pixels;  // width * rows, 1 = ink
};

// The CJK Unified Ideographs block and the Hangul syllables: the characters whose ink counts as
// typical.
bool IsSampleCharacter(char32_t ch) {
    return (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7A3);
}

// Returns the upper median and reorders `values` in place. The vector must not be empty. For
// example, {3, 1, 2, 5} gives 3.
int Median(std::vector<int>& values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

CGlyphRenderer::CGlyphRenderer(std::unique_ptr<Impl> impl, const RenderOptions& options)
    : impl_(std::move(impl)), options_(options) {}

CGlyphRenderer::~CGlyphRenderer() = default;

Result<std::unique_ptr<CGlyphRenderer>> CGlyphRenderer::Open(const std::string& path, int faceIndex,
                                                             const RenderOptions& options,
                                                             const std::vector<char32_t>& sample) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        return Status::Error(ErrorKind::kInternal, "cannot start FreeType");
    }
    if (FT_New_Face(impl->library, path.c_str(), faceIndex, &impl->face) != 0) {
        return Status::Error(
            ErrorKind::kUnreadable,
            "cannot open face " + std::to_string(faceIndex) + " of '" + path + "'");
    }
    if (FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE) != 0) {
        return Status::Error(ErrorKind::kUnsupported,
                             "'" + path + "' has no Unicode character map");
    }
    // A width of 0 takes the height, so the em is em by em pixels. The size must be set before
    // Calibrate() renders anything.
    if (FT_Set_Pixel_Sizes(impl->face, 0, options.em) != 0) {
        return Status::Error(ErrorKind::kUnsupported,
                             "cannot set the pixel size " + std::to_string(options.em));
    }
    std::unique_ptr<CGlyphRenderer> renderer(new CGlyphRenderer(std::move(impl), options));
    // Calibrate() runs on the finished object because it reads options_ and impl_.
    renderer->Calibrate(sample);
    return renderer;
}

std::string CGlyphRenderer::FamilyName() const {
    const FT_Face face = impl_->face;
    // Falls back to "unknown" when FreeType gives no family name, and appends the style after a
    // space when there is one.
    std::string name = face->family_name ? face->family_name : "unknown";
    if (face->style_name) {
        name += std::string(" ") + face->style_name;
    }
    return name;
}

namespace {

bool LoadInk(FT_Face face, char32_t ch, const RenderOptions& options, Ink& ink) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (index == 0) {
        return false;
    }
    FT_Int32 flags = FT_LOAD_DEFAULT;
    FT_Render_Mode mode = FT_RENDER_MODE_MONO;
    // Native and auto hinting both render monochrome. Gray hinting loads for light hinting and
    // renders 8-bit coverage, which the threshold below turns into ink.
    switch (options.hinting) {
        case HintMode::kNative:
            flags |= FT_LOAD_TARGET_MONO;
            break;
        case HintMode::kAuto:
            flags |= FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT;
            break;
        case HintMode::kGray:
            flags |= FT_LOAD_TARGET_LIGHT;
            mode = FT_RENDER_MODE_NORMAL;
            break;
    }
    // Without embedded bitmaps, every glyph comes from the outline, so the hinting mode and
    // threshold apply to every character.
    if (!options.embeddedBitmaps) {
        flags |= FT_LOAD_NO_BITMAP;
    }
    if (FT_Load_Glyph(face, index, flags) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    // A glyph from an embedded strike is already a bitmap and is taken as loaded. Anything else is
    // rendered in the chosen mode.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, mode) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    ink.left = slot->bitmap_left;
    ink.top = slot->bitmap_top;
    ink.width = static_cast<int>(bitmap.width);
    ink.rows = static_cast<int>(bitmap.rows);
    // The advance is 26.6 fixed point, and adding 32 rounds it to the nearest pixel: 1376 (21.5
    // pixels) gives 22.
    ink.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    ink.pixels.assign(static_cast<std::size_t>(ink.width) * ink.rows, 0);
    for (int y = 0; y < ink.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < ink.width; ++x) {
            bool on = false;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                on = (row[x / 8] >> (7 - x % 8)) & 1;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                on = row[x] >= options.threshold;
            }
            ink.pixels[static_cast<std::size_t>(y) * ink.width + x] = on ? 1 : 0;
        }
    }
    return true;
}

}  // namespace

void CGlyphRenderer::Calibrate(const std::vector<char32_t>& sample) {
    const int box = options_.box;
    shiftX_ = 0;
    // The fallback used when no sample character renders: the em centred in the box with its
    // baseline 7/8 of the way down. A box of 24 and an em of 22 give row 1 + 19 = 20.
    baseline_ = (box - options_.em) / 2 + options_.em * 7 / 8;

    std::vector<int> lefts, rights, tops, bottoms;
    for (char32_t ch : sample) {
        Ink ink;
        if (!IsSampleCharacter(ch) || !LoadInk(impl_->face, ch, options_, ink) || ink.width == 0 ||
            ink.rows == 0) {
            continue;
        }
        // Extents are measured where Render() would place the glyph before any shift, so shiftX_
        // corrects that exact position.
        const int penX = (box - ink.advance) / 2;
        lefts.push_back(penX + ink.left);
        rights.push_back(penX + ink.left + ink.width);
        tops.push_back(ink.top);
        // Bottoms are measured from the baseline and are negative below it.
        bottoms.push_back(ink.top - ink.rows);
    }
    // Missing glyphs and glyphs with empty ink are skipped together, so all four lists have the
    // same length and checking one is enough.
    if (lefts.empty()) {
        return;
    }
    // Centre the typical ink box; an odd spare pixel goes right and below.
    const int left = Median(lefts), right = Median(rights);
    const int top = Median(tops), bottom = Median(bottoms);
    // Medians of left 1 and right 20 in a box of 24 give (24 - 19) / 2 - 1 = 1. That moves the ink
    // to columns 2 through 20, leaving 2 spare columns on the left and 3 on the right.
    shiftX_ = (box - (right - left)) / 2 - left;
    // An ink top of 19 and bottom of -3 span 22 rows, so the baseline is (24 - 22) / 2 + 19 = 20
    // and the ink covers rows 1 through 22 of 24.
    baseline_ = (box - (top - bottom)) / 2 + top;
}

bool CGlyphRenderer::Render(char32_t ch, std::uint8_t* bits) {
    const int box = options_.box;
    const int rowBytes = (box + 7) / 8;
    std::memset(bits, 0, static_cast<std::size_t>(BytesPerGlyph()));
    Ink ink;
    if (!LoadInk(impl_->face, ch, options_, ink)) {
        return false;
    }
    // The same pen as in Calibrate(), plus the font-wide shift, so each glyph keeps its own
    // position within its advance.
    const int penX = (box - ink.advance) / 2 + shiftX_;
    for (int y = 0; y < ink.rows; ++y) {
        // The bitmap's first row sits ink.top rows above the baseline. Rows and columns that fall
        // outside the box are dropped, not wrapped.
        const int boxY = baseline_ - ink.top + y;
        if (boxY < 0 || boxY >= box) {
            continue;
        }
        for (int x = 0; x < ink.width; ++x) {
            const int boxX = penX + ink.left + x;
            if (boxX < 0 || boxX >= box ||
                !ink.pixels[static_cast<std::size_t>(y) * ink.width + x]) {
                continue;
            }
            bits[boxY * rowBytes + boxX / 8] |= static_cast<std::uint8_t>(0x80 >> (boxX % 8));
        }
    }
    return true;
}
