/*
 * Wraps a FreeType face. Open refuses faces that are not scalable or have no Unicode map, then
 * Calibrate measures the median ink box of the sample characters the face has. Render uses that
 * box to choose a pixel size and a placement, and copies the antialiased bitmap into coverage
 * clipped to the box.
 */
#include "fonts/outlinefont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <string_view>

#include "fonts/freetypeface.h"

struct COutlineFont::Impl : FreeTypeFace {};

namespace {

// Common ideographs of many shapes and a few Hangul syllables; a face is
// measured on those it has.
constexpr std::u32string_view kSample =
    U"永國學的是一人大中書龍體語言糸之東西水火山日月田口心手門車馬鳥한글가나다읽없";

// Takes a non-const reference because nth_element reorders the values. For an even count it
// returns the upper middle value, e.g. index 2 of 4. The vector must not be empty.
double Median(std::vector<double>& values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

COutlineFont::COutlineFont(std::unique_ptr<Impl> impl, std::string family)
    : impl_(std::move(impl)), family_(std::move(family)) {}

COutlineFont::~COutlineFont() = default;

Result<std::unique_ptr<COutlineFont>> COutlineFont::Open(const OutlineFontFile& file) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        return Status::Error(ErrorKind::kInternal, "cannot start FreeType");
    }
    if (FT_New_Face(impl->library, file.path.c_str(), file.index, &impl->face) != 0) {
        return Status::Error(ErrorKind::kUnreadable,
                             "cannot open face " + std::to_string(file.index) + " of " + file.path);
    }
    // Render maps characters through FT_Get_Char_Index, so the Unicode charmap must be the one
    // selected.
    if (!FT_IS_SCALABLE(impl->face) || FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE) != 0) {
        return Status::Error(ErrorKind::kUnsupported,
                             file.path + " is no outline font with a Unicode character map");
    }
    // Plain new is used because the constructor is private, which make_unique cannot reach.
    std::unique_ptr<COutlineFont> font(new COutlineFont(std::move(impl), file.family));
    font->Calibrate();
    return font;
}

bool COutlineFont::HasGlyph(char32_t ch) const {
    return FT_Get_Char_Index(impl_->face, ch) != 0;
}

void COutlineFont::Calibrate() {
    const FT_Face face = impl_->face;
    std::vector<double> lefts, rights, bottoms, tops;
    for (const char32_t ch : kSample) {
        const FT_UInt index = FT_Get_Char_Index(face, ch);
        // FT_LOAD_NO_SCALE keeps the outline in font units, so the measured box does not depend on
        // any pixel size set later.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            continue;
        }
        FT_BBox box;
        if (FT_Outline_Get_BBox(&face->glyph->outline, &box) != 0 || box.xMax <= box.xMin ||
            box.yMax <= box.yMin) {
            continue;
        }
        lefts.push_back(static_cast<double>(box.xMin));
        rights.push_back(static_cast<double>(box.xMax));
        bottoms.push_back(static_cast<double>(box.yMin));
        tops.push_back(static_cast<double>(box.yMax));
    }
    const double em = face->units_per_EM;
    // When no sample character is usable, the em square stands in, e.g. for 1000 units per em:
    // 0..1000 across and -125..875 up.
    if (lefts.empty()) {
        // The em square with its baseline at 7/8 of its height.
        inkLeft_ = 0;
        inkRight_ = em;
        inkBottom_ = -em / 8;
        inkTop_ = em * 7 / 8;
        return;
    }
    inkLeft_ = Median(lefts);
    inkRight_ = Median(rights);
    inkBottom_ = Median(bottoms);
    inkTop_ = Median(tops);
}

std::optional<GlyphCoverage> COutlineFont::Render(char32_t ch, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    const FT_Face face = impl_->face;
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (index == 0) {
        return std::nullopt;
    }
    // Whole pixels per em: fonts that ask for it are scaled by the whole
    // number anyway, so the placement below uses the scale in force.
    const double inkSide = std::max(inkRight_ - inkLeft_, inkTop_ - inkBottom_);
    const double em = face->units_per_EM;
    // E.g. a 100 x 80 box, an em of 1000 and an ink side of 900 give ppem = round(0.9 * 80 * 1000
    // / 900) = 80. The typical ink then spans 72 pixels, 0.9 of the shorter side.
    const long ppem =
        std::max(1L, std::lround(kTypicalInk * std::min(width, height) * em / inkSide));
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) {
        return std::nullopt;
    }
    const double scale = static_cast<double>(ppem) / em;
    // The origin (pen position on the baseline) in the box, y downwards.
    const long originX = std::lround(width / 2.0 - scale * (inkLeft_ + inkRight_) / 2);
    const long baseline = std::lround(height / 2.0 + scale * (inkBottom_ + inkTop_) / 2);

    // Light hinting straightens the horizontal strokes at the smaller sizes
    // and leaves the shapes as designed.
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return std::nullopt;
    }
    GlyphCoverage coverage{width, height,
                           std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    // bitmap_left and bitmap_top are measured from the origin, with bitmap_top counting upward,
    // hence the subtraction.
    const long left = originX + slot->bitmap_left;
    const long top = baseline - slot->bitmap_top;
    // Gray levels are stretched to 0..255; with 256 levels maxGray is 255 and values pass
    // unchanged. The max with 1 avoids a division by zero.
    const long maxGray = std::max(1, static_cast<int>(bitmap.num_grays) - 1);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const long y = top + static_cast<long>(row);
        // Rows and columns outside the box are skipped, which cuts off ink that reaches past it.
        if (y < 0 || y >= height) {
            continue;
        }
        const unsigned char* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint8_t* target = &coverage.pixels[static_cast<std::size_t>(y) * width];
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const long x = left + static_cast<long>(column);
            if (x >= 0 && x < width) {
                target[x] = static_cast<std::uint8_t>(source[column] * 255 / maxGray);
            }
        }
    }
    return coverage;
}
