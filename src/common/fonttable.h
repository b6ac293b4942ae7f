#pragma once
// The fonts the program draws with, one row each, from common/fonts.def (the
// one list, which CMake and the scripts read too). Kept below every user, so
// that the string table (resources/), the font choice (display/) and the
// tools take the names from one place. Qt-free.

#include <string>
#include <string_view>

namespace fonttable {

struct Font {
    std::string_view name;            // the files NAME.hbf and NAME.bin
    std::string_view encoding;        // of its codes, as mkhbf names it ("big5", ...)
    std::string_view lessonEncoding;  // of the lessons it draws ("BIG5", ..., EncodingNameFor)
    std::string_view roles;           // "large", "small" or "large small"
    int pixelSize;
    // The outline families of its large glyphs in Kai and in Ming, in order
    // of preference, separated by '|' (OutlineFamiliesFor splits them).
    std::string_view kai;
    std::string_view ming;
};

inline constexpr Font kFonts[] = {
#define TALDORU_FONT_SOURCE(...)
#define TALDORU_OUTLINE(...)
#define TALDORU_FONT(name, encoding, lessons, roles, size, bitmap, outline, face, kai, ming) \
    Font{name, encoding, lessons, roles, size, kai, ming},
#include "common/fonts.def"
#undef TALDORU_FONT
#undef TALDORU_OUTLINE
#undef TALDORU_FONT_SOURCE
};

// An outline font the large glyphs are drawn from, and the Debian package
// that installs it.
struct Outline {
    std::string_view family;    // as fontconfig names it
    std::string_view package;   // the Debian package
    std::string_view relation;  // of Taldoru CHT's package to it: "depends" or "suggests"
};

inline constexpr Outline kOutlines[] = {
#define TALDORU_FONT_SOURCE(...)
#define TALDORU_FONT(...)
#define TALDORU_OUTLINE(family, package, relation) Outline{family, package, relation},
#include "common/fonts.def"
#undef TALDORU_FONT
#undef TALDORU_OUTLINE
#undef TALDORU_FONT_SOURCE
};

// What a font draws for its lessons: the large font draws the hanzi row (and
// the reading row when it is tall enough), the small one the reading row
// otherwise and the full-text viewer.
enum class FontRole { kLarge, kSmall };

constexpr bool HasRole(const Font& font, FontRole role) {
    return font.roles.find(role == FontRole::kLarge ? "large" : "small") != std::string_view::npos;
}

// The font of `role` for lessons in `lessonEncoding`; null when there is none.
constexpr const Font* FontFor(std::string_view lessonEncoding, FontRole role) {
    for (const Font& font : kFonts) {
        if (font.lessonEncoding == lessonEncoding && HasRole(font, role)) {
            return &font;
        }
    }
    return nullptr;
}

// Whether there is a font of `role` for `lessonEncoding`; usable in static_assert
// (GCC's -fsanitize=undefined will not compare an address with null there).
constexpr bool HasFont(std::string_view lessonEncoding, FontRole role) {
    for (const Font& font : kFonts) {
        if (font.lessonEncoding == lessonEncoding && HasRole(font, role)) {
            return true;
        }
    }
    return false;
}

// "dxib5p" -> "dxib5p.hbf", the file the program opens.
inline std::string FontFileName(const Font& font) {
    return std::string(font.name) + ".hbf";
}

}  // namespace fonttable
