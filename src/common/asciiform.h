#pragma once
// Readable ASCII forms of characters, for text that can only hold ASCII (the
// meanings of lessons): letters lose their accents ('é' -> "e", 'ß' -> "ss"),
// typographic quotes and dashes become straight ones, full-width forms their
// ASCII twins, spaces of other widths a space.

#include <optional>
#include <string_view>

// The ASCII form of `ch`: the character itself below 0x80, "" for characters
// that have no visible form (combining accents, zero-width spaces, the soft
// hyphen), nullopt when there is no readable form (CJK characters, symbols).
std::optional<std::string_view> AsciiFormOf(char32_t ch);
