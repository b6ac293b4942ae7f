#pragma once
// CLargeGlyphs: the outline faces that a bitmap font draws its large glyphs
// from, and the glyphs rendered so far.
//
// A cell of the lesson's encoding is decoded to Unicode (lesson/lessontext.h)
// and rendered by the first face that has the character, antialiased and at
// exactly the size asked for in device pixels (fonts/outlinefont.h). Rendered
// glyphs are kept per cell and size, the least recently drawn going first
// when they hold more than the cache's budget. Without faces (the families
// are not installed) there are no glyphs: the font enlarges its bitmap
// smoothly instead.

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/encodingconverter.h"
#include "common/lrucache.h"
#include "common/status.h"
#include "fonts/outlinefamilies.h"
#include "fonts/outlinefont.h"
#include "fonts/outlinefontfinder.h"
#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"

class CLargeGlyphs {
  public:
    // The bytes of rendered glyphs kept: some 130 glyphs of 240 x 240 pixels.
    static constexpr std::size_t kCacheBytes = std::size_t{30} << 20;

    // `faces` in order of preference (none: no glyphs); cells are decoded by the
    // encoding of `lessonType`. The ink takes the system's window-text colour,
    // as the bitmap glyphs do.
    CLargeGlyphs(std::vector<std::unique_ptr<COutlineFont>> faces, LessonType lessonType,
                 std::size_t cacheBytes = kCacheBytes);
    // The large glyphs of lesson type `lessonType` in `style`: every family of
    // OutlineFamiliesFor that `lookup` (default: FindOutlineFont) finds and
    // FreeType opens. kNotFound, naming the families, when none is.
    static Result<std::unique_ptr<CLargeGlyphs>> Open(LessonType lessonType, LargeCharacters style,
                                                      const OutlineFontLookup& lookup = {});
    ~CLargeGlyphs();
    CLargeGlyphs(const CLargeGlyphs&) = delete;
    CLargeGlyphs& operator=(const CLargeGlyphs&) = delete;

    // The glyph of `cell` at `size` device pixels: premultiplied ARGB, the
    // ink's colour with its coverage as alpha, transparent elsewhere, to be
    // drawn one to one over the target. Null for a one-byte cell, a cell that
    // does not decode or that no face has, or a size the faces do not render
    // (COutlineFont::Render). Valid until the next call.
    const QImage* Glyph(JpnChar cell, QSize size);

    // The family of the preferred face; empty without faces.
    const std::string& Family() const;
    // The families, in order of preference.
    std::vector<std::string> Families() const;
    std::size_t CachedGlyphs() const { return cache_.Size(); }

  private:
    struct Key {
        std::uint16_t code;
        int width;
        int height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return (std::size_t{key.code} << 32) ^ (std::size_t(key.width) << 16) ^
                   std::size_t(key.height);
        }
    };

    std::vector<std::unique_ptr<COutlineFont>> faces_;
    LessonType lessonType_;
    CEncodingConverter toUtf32_;
    QRgb ink_;
    CLruCache<Key, QImage, KeyHash> cache_;
};
