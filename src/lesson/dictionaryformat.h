#pragma once
// The layout of the dictionary file (CC-CEDICT made compact), shared by its
// writer (dictionarywriter.h, used by tools/mkdict) and its reader
// (dictionary.h). All numbers are little-endian.
//
//   header      kHeaderSize bytes: kMagic, kVersion, entry count, blob size
//   offsets     u32 per entry: where the entry starts in the blob; entries are
//               sorted by their traditional headword (bytes), then as given
//   simplified  u32 per entry: entry numbers sorted by simplified headword
//   blob        the entries one after another:
//                 u8 length, traditional headword (UTF-8)
//                 u8 length, simplified headword (length 0: same as traditional)
//                 u8 length, reading (numbered pinyin, "u:" for u-umlaut)
//                 u16 length, meaning (UTF-8 senses separated by '/')

#include <cstddef>
#include <cstdint>

namespace dictionaryformat {

constexpr char kFileName[] = "cedict.dict";
constexpr char kMagic[8] = {'T', 'L', 'D', 'R', 'D', 'I', 'C', 'T'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kMagicSize = sizeof kMagic;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kEntryCountAt = 12;
constexpr std::size_t kBlobSizeAt = 16;
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kIndexItemSize = 4;

constexpr std::size_t kLongestShortField = 0xFF;  // headwords, reading
constexpr std::size_t kLongestMeaning = 0xFFFF;
constexpr char kSenseSeparator = '/';

// The reader takes no file larger than this (the real one is about 9 MB).
constexpr std::size_t kLargestFile = 64u << 20;

inline std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

template <typename Bytes>
void AppendU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<typename Bytes::value_type>((v >> (8 * i)) & 0xFF));
    }
}

template <typename Bytes>
void AppendU16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<typename Bytes::value_type>(v & 0xFF));
    out.push_back(static_cast<typename Bytes::value_type>(v >> 8));
}

}  // namespace dictionaryformat
