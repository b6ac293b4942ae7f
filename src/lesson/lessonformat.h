#pragma once
// The bytes that shape a lesson file, shared by the card reader and the lesson
// writer. A card is its characters (double-byte), one single-byte character
// that ends them (a space), '[' reading ']', two single-byte characters that
// the reader skips (CR LF; two spaces in JIS lessons, whose decoder gives no
// character for line ends), then the single-byte meaning up to the next card's
// first character.

#include <cstdint>

namespace lessonformat {

constexpr std::uint8_t kOpenBracket = 0x5B;   // '[' opens the reading
constexpr std::uint8_t kCloseBracket = 0x5D;  // ']' closes it, by its first byte alone
// In a reading it separates alternatives (the type's separator cell); in a
// meaning it separates senses, which read back joined by kSenseJoin.
constexpr std::uint8_t kSeparator = '/';
constexpr char kSenseJoin[] = "; ";
constexpr char kLineEnd[] = "\r\n";  // CR and LF are dropped from meanings

}  // namespace lessonformat
