/*
 * Reads a hand-drawn bitmap font through FreeType and draws its glyphs, scaled by whole pixels,
 * into the 1-bit boxes of an HBF font. Open() does all the checking: one fixed size, one character
 * map, a charset registry that starts with the encoding's, and a cell that fits the pixel size. It
 * then stores the metrics that Render() relies on. Render() maps an HBF code to the font's own
 * code by subtracting the encoding's offset, places the cell in a square of PixelSize() pixels,
 * and turns each source pixel into a square of box / PixelSize() pixels.
 */
#include "bitmapsource.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <algorithm>
#include <cctype>
#include <cstring>

#include "fonts/freetypeface.h"

// Holds the FreeType library and face through the members it gets from FreeTypeFace, so the header
// needs no FreeType includes.
struct CBitmapSource::Impl : FreeTypeFace {};

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    // Compares characters after tolower. The cast to unsigned char keeps bytes above 0x7F from
    // being passed as negative values. A prefix longer than the text never matches.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// An integer property of the font; `fallback` when it has none.
int IntegerProperty(FT_Face face, const char* name, int fallback) {
    // A missing property and a property of another type, such as an atom, both give the fallback.
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(face, name, &property) != 0) {
        return fallback;
    }
    if (property.type == BDF_PROPERTY_TYPE_INTEGER) {
        return property.u.integer;
    }
    if (property.type == BDF_PROPERTY_TYPE_CARDINAL) {
        return static_cast<int>(property.u.cardinal);
    }
    return fallback;
}

// The font's CHARSET_REGISTRY, or the registry field of its XLFD name (the
// one before last: "-...-Big5.ETen-0") when it has no such property.
std::string CharsetRegistry(FT_Face face) {
    const char* charsetEncoding = nullptr;
    const char* registry = nullptr;
    // Only a non-null registry from FreeType's charset ID is taken; otherwise the font name is
    // parsed instead.
    if (FT_Get_BDF_Charset_ID(face, &charsetEncoding, &registry) == 0 && registry) {
        return registry;
    }
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(face, "FONT", &property) != 0 ||
        property.type != BDF_PROPERTY_TYPE_ATOM || !property.u.atom) {
        return std::string();
    }
    const std::string name = property.u.atom;
    // For "-misc-x-...-Big5.ETen-0", the last '-' comes before "0" and the one before it comes
    // before "Big5.ETen", which is the text between them. A '-' only at index 0 gives no registry,
    // which also keeps last - 1 from wrapping.
    const std::size_t last = name.rfind('-');
    if (last == std::string::npos || last == 0) {
        return std::string();
    }
    const std::size_t before = name.rfind('-', last - 1);
    return before == std::string::npos ? std::string() : name.substr(before + 1, last - before - 1);
}

}  // namespace

CBitmapSource::CBitmapSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

CBitmapSource::~CBitmapSource() = default;

Result<std::unique_ptr<CBitmapSource>> CBitmapSource::Open(const std::string& path,
                                                           const HbfEncoding& encoding) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        return Status::Error(ErrorKind::kInternal, "cannot start FreeType");
    }
    if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) {
        return Status::Error(ErrorKind::kUnreadable, "cannot open the bitmap font '" + path + "'");
    }
    FT_Face face = impl->face;
    // The single strike must be selected and the single charmap made current here, before any size
    // metrics or character index are read below.
    if (FT_IS_SCALABLE(face) || face->num_fixed_sizes != 1 || face->num_charmaps != 1 ||
        FT_Select_Size(face, 0) != 0 || FT_Set_Charmap(face, face->charmaps[0]) != 0) {
        return Status::Error(
            ErrorKind::kUnsupported,
            "'" + path + "' is not a bitmap font of one size with one character map");
    }
    const std::string registry = CharsetRegistry(face);
    // The match is a case-insensitive prefix, so a registry with a suffix after the encoding's
    // name still passes.
    if (!StartsWithNoCase(registry, encoding.bitmapRegistry)) {
        return Status::Error(ErrorKind::kUnsupported,
                             "'" + path + "' is not a " + encoding.bitmapRegistry +
                                 " font (its charset is " +
                                 (registry.empty() ? "not given" : registry) + ")");
    }
    std::unique_ptr<CBitmapSource> source(new CBitmapSource(std::move(impl)));
    source->codeOffset_ = encoding.bitmapCodeOffset;
    // The cell's ascent and descent as the font's accelerators give them (a
    // PCF file need not have them as properties).
    const int height = face->available_sizes[0].height;
    source->pixelSize_ = IntegerProperty(face, "PIXEL_SIZE", height);
    // The size metrics are 26.6 fixed point, so >> 6 gives whole pixels. The descender is
    // negative, so an ascender of 14 and a descender of -2 make a cell of 16 rows.
    source->ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);
    source->cellHeight_ = source->ascent_ - static_cast<int>(face->size->metrics.descender >> 6);
    // With no '/' in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
    // becomes the name.
    source->name_ = path.substr(path.find_last_of('/') + 1);
    // Render() centres the cell within PixelSize() rows and scales by box / PixelSize(), so an
    // empty cell or one taller than the pixel size is refused here.
    if (source->pixelSize_ <= 0 || source->cellHeight_ <= 0 ||
        source->cellHeight_ > source->pixelSize_) {
        return Status::Error(
            ErrorKind::kMalformed,
            "'" + path + "' has a character cell that does not fit its pixel size");
    }
    return source;
}

bool CBitmapSource::Render(std::uint16_t code, int box, std::uint8_t* bits) {
    const int rowBytes = (box + 7) / 8;
    std::memset(bits, 0, static_cast<std::size_t>(box) * rowBytes);
    // The box is cleared before this check, so a refused box is left blank. With a pixel size of
    // 16, boxes of 16, 32 and 48 pass, but 24 and 8 do not.
    if (box < pixelSize_ || box % pixelSize_ != 0) {
        return false;
    }
    FT_Face face = impl_->face;
    // The glyph is looked up under the font's own code, which is the HBF code minus the encoding's
    // offset. An index of 0 means the font has no such glyph.
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code - codeOffset_));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    // Only monochrome bitmaps are taken, because the loop below reads one bit per pixel.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP || slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return false;
    }
    // Scaling is by whole pixels: a pixel size of 16 and a box of 32 make every source pixel a 2
    // by 2 square.
    const int scale = box / pixelSize_;
    const int advance = static_cast<int>(slot->advance.x >> 6);
    // The cell's top left in source pixels: centred in the box, the glyph on
    // its baseline at the cell's ascent.
    const int cellLeft = (pixelSize_ - advance) / 2;
    // With a pixel size of 16 and a cell height of 14, the cell starts at row 1. An advance of 8
    // starts the cell 4 columns in.
    const int cellTop = (pixelSize_ - cellHeight_) / 2;
    const FT_Bitmap& bitmap = slot->bitmap;
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
        // Glyph row y lands ascent - bitmap_top + y rows into the cell, and cellTop then shifts it
        // down. With an ascent of 14 and a bitmap top of 12, the first row falls on cell row 2.
        // Rows outside the square are dropped.
        const int sourceY = cellTop + ascent_ - slot->bitmap_top + y;
        if (sourceY < 0 || sourceY >= pixelSize_) {
            continue;
        }
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            const int sourceX = cellLeft + slot->bitmap_left + x;
            // Bits are read most significant first, matching the output layout. Columns outside
            // the square are clipped the same way as rows.
            if (sourceX < 0 || sourceX >= pixelSize_ || !((row[x / 8] >> (7 - x % 8)) & 1)) {
                continue;
            }
            // Each ink pixel sets scale by scale output bits. Since sourceX and sourceY are below
            // pixelSize_ and box is scale * pixelSize_, boxX and boxY stay below box.
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const int boxX = sourceX * scale + dx;
                    const int boxY = sourceY * scale + dy;
                    bits[boxY * rowBytes + boxX / 8] |=
                        static_cast<std::uint8_t>(0x80 >> (boxX % 8));
                }
            }
        }
    }
    return true;
}
