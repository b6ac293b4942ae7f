#pragma once
// Lesson type codes, chosen by the lesson file's extension. They select the
// decoder, the reading separator and the fonts.

#include <string>

#include "lesson/jpnchar.h"

constexpr int kLessonTypeNone = 3000;     // no type (no fonts loaded yet)
constexpr int kLessonTypeEuc = 3001;      // ".kf", ".kg", any other extension, none
constexpr int kLessonTypeJis = 3002;      // ".jis"
constexpr int kLessonTypeBig5 = 3003;     // ".b5"
constexpr int kLessonTypeGb = 3004;       // ".gb"
constexpr int kLessonTypeEucKr = 3005;    // ".euk"
constexpr int kLessonTypeSjis = 3006;     // ".sjs" (decoded as EUC)
constexpr int kLessonTypeUnicode = 3007;  // ".uc", ".uni": no cards are read

// The type code of a path: the text from the last '.' of the whole path,
// compared case-insensitively (ASCII) with the known extensions.
int GetLessonType(const std::string& path);

// The cell that a '/' in a reading becomes: 0x21 0x28 for type 3001, else 0x00 ';'.
JpnChar ReadingSeparatorFor(int type);

// The iconv name of the encoding of a type's double-byte cells ("EUC-JP",
// "BIG5", ...). JIS cells are 7-bit pairs: add 0x80 to both bytes and decode
// them as EUC-JP.
const char* EncodingNameFor(int type);

// The type's name as the tools show it ("Big5", "JIS", ...); an unknown type
// is named as EUC.
const char* LessonTypeName(int type);
