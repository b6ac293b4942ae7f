/*
 * Maps one Unicode code point to a readable ASCII string for text that can only hold ASCII. Each
 * returned view points into static storage, so it stays valid after the call. Plain ASCII is
 * checked first, then the kSpecial list, then the kLatin row table. After those come ranges that
 * become nothing, ranges that become a space, and the full-width forms. Anything left over gives
 * nullopt.
 */
#include "common/asciiform.h"

#include <string>

namespace {

// Base letters of U+00C0-U+017F; '*' marks the ones in kSpecial.
constexpr std::string_view kLatin =
    "AAAAAA*CEEEEIIII"   // C0
    "DNOOOOOxOUUUUY**"   // D0
    "aaaaaa*ceeeeiiii"   // E0
    "dnooooo*ouuuuy*y"   // F0
    "AaAaAaCcCcCcCcDd"   // 100
    "DdEeEeEeEeEeGgGg"   // 110
    "GgGgHhHhIiIiIiIi"   // 120
    "Ii**JjKkkLlLlLlL"   // 130
    "lLlNnNnNn*NnOoOo"   // 140
    "Oo**RrRrRrSsSsSs"   // 150
    "SsTtTtTtUuUuUuUu"   // 160
    "UuUuWwYyYZzZzZzs";  // 170

// One code point and its ASCII replacement, which may be longer than one character or empty.
struct Form {
    char32_t ch;
    std::string_view ascii;
};

// clang-format off
constexpr Form kSpecial[] = {
    // Letters that become two.
    {0xC6, "AE"}, {0xDE, "TH"}, {0xDF, "ss"}, {0xE6, "ae"}, {0xF7, ":"}, {0xFE, "th"},
    {0x132, "IJ"}, {0x133, "ij"}, {0x149, "'n"}, {0x152, "OE"}, {0x153, "oe"},
    // Latin-1 punctuation and signs.
    {0xA0, " "}, {0xA1, "!"}, {0xA2, "c"}, {0xA9, "(c)"}, {0xAB, "\""}, {0xAD, ""},
    {0xAE, "(R)"}, {0xB0, " deg"}, {0xB1, "+-"}, {0xB2, "2"}, {0xB3, "3"}, {0xB4, "'"},
    {0xB5, "u"}, {0xB7, "-"}, {0xB9, "1"}, {0xBB, "\""}, {0xBF, "?"},
    // Pinyin vowels with the third tone and u with an umlaut and a tone.
    {0x1CD, "A"}, {0x1CE, "a"}, {0x1CF, "I"}, {0x1D0, "i"}, {0x1D1, "O"}, {0x1D2, "o"},
    {0x1D3, "U"}, {0x1D4, "u"}, {0x1D5, "U"}, {0x1D6, "u"}, {0x1D7, "U"}, {0x1D8, "u"},
    {0x1D9, "U"}, {0x1DA, "u"}, {0x1DB, "U"}, {0x1DC, "u"}, {0x1F8, "N"}, {0x1F9, "n"},
    {0x1E3E, "M"}, {0x1E3F, "m"},
    // Spaces, dashes, quotes, dots.
    {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2014, "-"}, {0x2015, "-"},
    {0x2018, "'"}, {0x2019, "'"}, {0x201A, "'"}, {0x201B, "'"}, {0x201C, "\""}, {0x201D, "\""},
    {0x201E, "\""}, {0x201F, "\""}, {0x2022, "*"}, {0x2026, "..."}, {0x2032, "'"},
    {0x2033, "\""}, {0x2039, "'"}, {0x203A, "'"}, {0x2122, "(TM)"}, {0x2212, "-"},
    {0x20AC, "EUR"}, {0x2027, "-"}, {0x30FB, "-"}, {0xFF65, "-"},
    // East Asian punctuation without a full-width ASCII twin.
    {0x3000, " "}, {0x3001, ","}, {0x3002, "."}, {0x300C, "\""}, {0x300D, "\""},
    {0x300E, "\""}, {0x300F, "\""}, {0x3010, "("}, {0x3011, ")"}, {0x300A, "\""},
    {0x300B, "\""}, {0x3008, "<"}, {0x3009, ">"},
};
// clang-format on

}  // namespace

std::optional<std::string_view> AsciiFormOf(char32_t ch) {
    // Holds all 128 ASCII characters, so a one-character result can be a view into storage that
    // outlives the call; a view of a local char would dangle.
    static const std::string kAscii = [] {
        std::string all;
        for (int c = 0; c < 0x80; ++c) {
            all += static_cast<char>(c);
        }
        return all;
    }();
    if (ch < 0x80) {
        return std::string_view(kAscii).substr(ch, 1);
    }
    // Checked before kLatin so the '*' entries and the Latin-1 signs below U+00C0 get their listed
    // forms, for example U+00DF gives "ss".
    for (const Form& form : kSpecial) {
        if (form.ch == ch) {
            return form.ascii;
        }
    }
    // kLatin has 12 rows of 16, covering U+00C0 to U+017F; for U+00E9 the index is 0x29, which is
    // 'e' in the E0 row.
    if (ch >= 0xC0 && ch < 0xC0 + kLatin.size() && kLatin[ch - 0xC0] != '*') {
        return kLatin.substr(ch - 0xC0, 1);
    }
    if ((ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x200B && ch <= 0x200F) || ch == 0x2060 ||
        ch == 0xFEFF) {
        // An empty view, not nullopt: the character has a form, and the form is nothing.
        return std::string_view();  // combining accents, zero-width characters
    }
    if ((ch >= 0x2000 && ch <= 0x200A) || ch == 0x202F || ch == 0x205F) {
        return std::string_view(" ");
    }
    if (ch >= 0xFF01 && ch <= 0xFF5E) {
        // Full-width forms sit 0xFEE0 above ASCII, so U+FF01 gives '!' and U+FF5E gives '~'.
        return std::string_view(kAscii).substr(ch - 0xFEE0, 1);  // full-width ASCII
    }
    return std::nullopt;
}
