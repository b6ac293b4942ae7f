#pragma once
// The on-disk layout of the stroke and feedback data sets, shared by the
// readers here and the data generator (tools/mkstrokes).
//
// Each data set is a pair: an index file (base name + ".ind") and a data file
// (base name + ".dat"). The index is a headerless run of 12-byte records sorted
// by key, ascending unsigned, keys unique, all numbers little-endian:
//   bytes 0-3  key: the 16-bit character code (first byte * 256 + second) as u32
//   bytes 4-7  byte offset of the character's record in the data file
//   bytes 8-11 reserved (written as 0, never read)
// The record count is the file size / 12; trailing bytes are ignored.
//
// Data records have no header and no terminator; each is self-delimiting:
//   cell list, compact (normal data, 16 x 16 grid): n, then n bytes (x << 4) | y
//   cell list, wide:                                n, then n pairs of bytes x, y
//   stroke list (large data, 24 x 24 grid):         s, then s wide cell lists
//   feedback record:                                c, then c entries of 4 bytes
//     (direction codes of the first half, the second half, the whole stroke;
//      byte 3 reserved)
// All counts are one byte, so a list holds at most 255 items.
//
// The file names (base names, extensions) are in common/strokedatanames.h, where
// the string table can take them too.

#include <cstddef>
#include <cstdint>

#include "common/strokedatanames.h"

namespace strokeformat {

inline constexpr std::size_t kIndexRecordSize = 12;
inline constexpr std::size_t kIndexKeyOffset = 0;
inline constexpr std::size_t kIndexDataOffset = 4;

inline constexpr std::size_t kFeedbackEntrySize = 4;
inline constexpr std::size_t kFeedbackFirstHalf = 0;   // first point to middle point
inline constexpr std::size_t kFeedbackSecondHalf = 1;  // middle point to last point
inline constexpr std::size_t kFeedbackWhole = 2;       // first point to last point

inline constexpr std::size_t kMaxListCount = 255;  // counts are stored in one byte
inline constexpr int kCompactGrid = 16;            // compact cells: x and y in 0-15
inline constexpr int kLargeGrid = 24;              // large stroke data addresses 24 x 24

struct IndexRecord {
    std::uint32_t key = 0;
    std::uint32_t offset = 0;
};

inline std::uint32_t LoadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void StoreLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline IndexRecord DecodeIndexRecord(const std::uint8_t (&bytes)[kIndexRecordSize]) {
    return IndexRecord{LoadLe32(bytes + kIndexKeyOffset), LoadLe32(bytes + kIndexDataOffset)};
}

// Fills all 12 bytes (the reserved field with 0).
inline void EncodeIndexRecord(const IndexRecord& record, std::uint8_t (&bytes)[kIndexRecordSize]) {
    StoreLe32(bytes + kIndexKeyOffset, record.key);
    StoreLe32(bytes + kIndexDataOffset, record.offset);
    StoreLe32(bytes + 8, 0);
}

}  // namespace strokeformat
