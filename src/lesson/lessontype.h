#pragma once
// Lesson types, chosen by the lesson file's extension. They select the
// decoder, the reading separator and the fonts. Their numbers are the type
// codes the tools show and take ("type 3003 (Big5)", --type 3003).

#include <iosfwd>
#include <optional>
#include <string>

#include "lesson/jpnchar.h"

enum class LessonType : int {
    kNone = 3000,     // no type (no fonts loaded yet)
    kEuc = 3001,      // ".kf", ".kg", any other extension, none
    kJis = 3002,      // ".jis"
    kBig5 = 3003,     // ".b5"
    kGb = 3004,       // ".gb"
    kEucKr = 3005,    // ".euk"
    kSjis = 3006,     // ".sjs" (decoded as EUC)
    kUnicode = 3007,  // ".uc", ".uni": no cards are read
};

// The type's code, 3000-3007.
constexpr int LessonTypeCode(LessonType type) {
    return static_cast<int>(type);
}

// The type of a code, nullopt for a number that is none.
constexpr std::optional<LessonType> LessonTypeOfCode(int code) {
    return code >= LessonTypeCode(LessonType::kNone) && code <= LessonTypeCode(LessonType::kUnicode)
               ? std::optional<LessonType>(static_cast<LessonType>(code))
               : std::nullopt;
}

// Writes the type's code (test and diagnostic messages).
std::ostream& operator<<(std::ostream& out, LessonType type);

// The type of a path: the text from the last '.' of the whole path, compared
// case-insensitively (ASCII) with the known extensions.
LessonType GetLessonType(const std::string& path);

// The cell that a '/' in a reading becomes: 0x21 0x28 for EUC, else 0x00 ';'.
JpnChar ReadingSeparatorFor(LessonType type);

// The iconv name of the encoding of a type's double-byte cells ("EUC-JP",
// "BIG5", ...). JIS cells are 7-bit pairs: add 0x80 to both bytes and decode
// them as EUC-JP.
const char* EncodingNameFor(LessonType type);

// The type's name as the tools show it ("Big5", "JIS", ...); kNone is named
// as EUC.
const char* LessonTypeName(LessonType type);
