#pragma once
// Text conversions shared by all subsystems. Meanings of lesson cards come in a
// fixed single-byte code page, Windows-1252.

#include <optional>
#include <string>
#include <string_view>

// Each byte becomes one UTF-16 unit through the Windows-1252 table; the five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control character of the same value.
std::u16string Cp1252ToUtf16(std::string_view bytes);

// The inverse; a unit the code page cannot hold becomes '?'.
std::string Utf16ToCp1252(std::u16string_view text);

// UTF-8 <-> UTF-16. Invalid input is replaced by U+FFFD; never reads outside.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-8 -> UTF-32: nullopt when the text is not valid UTF-8 (a stray or cut
// short sequence, an overlong form, a surrogate).
std::optional<std::u32string> Utf8ToUtf32(std::string_view text);

// UTF-32 -> UTF-8; a value that is no character becomes U+FFFD.
std::string Utf32ToUtf8(std::u32string_view text);

// UTF-8's byte-order mark, which some editors and apps put at the head of a
// text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// `text` without a leading byte-order mark.
constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kUtf8ByteOrderMark) ? text.substr(kUtf8ByteOrderMark.size()) : text;
}
