#pragma once
// The keywords of an HBF font definition file, shared by the reader
// (hbfreader.h) and the writer of tools/mkhbf. A definition is a text of
// lines in this order (blank lines and COMMENT lines anywhere):
//
//   HBF_START_FONT 1.1
//   HBF_CODE_SCHEME <scheme>
//   FONT <name>
//   SIZE <points> <x dpi> <y dpi>
//   HBF_BITMAP_BOUNDING_BOX <width> <height> <x offset> <y offset>
//   FONTBOUNDINGBOX <width> <height> <x offset> <y offset>
//   [STARTPROPERTIES <n>, property lines, ENDPROPERTIES]
//   [CHARS <n>]
//   [HBF_START_BYTE_2_RANGES <n>, HBF_BYTE_2_RANGE <first>-<last> lines,
//    HBF_END_BYTE_2_RANGES]
//   HBF_START_CODE_RANGES <n>
//   HBF_CODE_RANGE <start>-<finish> <bitmap file> <offset> [flags] lines
//   HBF_END_CODE_RANGES
//   [property lines]
//   HBF_END_FONT
//
// Numbers are C integers (decimal, 0x hexadecimal, leading-0 octal).

namespace hbfformat {

inline constexpr const char* kStartFont = "HBF_START_FONT";
inline constexpr const char* kVersion = "1.1";  // written after kStartFont
inline constexpr const char* kComment = "COMMENT";
inline constexpr const char* kCodeScheme = "HBF_CODE_SCHEME";
inline constexpr const char* kFont = "FONT";
inline constexpr const char* kSize = "SIZE";
inline constexpr const char* kBitmapBoundingBox = "HBF_BITMAP_BOUNDING_BOX";
inline constexpr const char* kFontBoundingBox = "FONTBOUNDINGBOX";
inline constexpr const char* kStartProperties = "STARTPROPERTIES";
inline constexpr const char* kEndProperties = "ENDPROPERTIES";
inline constexpr const char* kChars = "CHARS";
inline constexpr const char* kStartByte2Ranges = "HBF_START_BYTE_2_RANGES";
inline constexpr const char* kByte2Range = "HBF_BYTE_2_RANGE";
inline constexpr const char* kEndByte2Ranges = "HBF_END_BYTE_2_RANGES";
inline constexpr const char* kStartCodeRanges = "HBF_START_CODE_RANGES";
inline constexpr const char* kCodeRange = "HBF_CODE_RANGE";
inline constexpr const char* kEndCodeRanges = "HBF_END_CODE_RANGES";
inline constexpr const char* kEndFont = "HBF_END_FONT";

// What separates the first and last code of a range.
inline constexpr const char* kRangeDash = "-";

}  // namespace hbfformat
