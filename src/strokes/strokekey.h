#pragma once
// The key under which the stroke and feedback data hold a lesson character.
//
// The data sets are keyed by Big5 code. A character of a Big5 lesson is its own
// key (its code). A character of any other lesson type is looked up by the
// Big5 code of the same Unicode character; one that Big5 lacks (kana, hangul,
// a simplified-only form, a code the encoding does not assign) has no key and
// so no stroke data. Every lookup of a lesson character in the stroke data
// (flags, grading, animation) goes through StrokeKeyFor.

#include <cstdint>
#include <optional>
#include <string>

#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"

// The stroke-data key of cell `c` of a lesson of type `lessonType`
// (LessonType::kBig5, LessonType::kGb, ...); nullopt when it has none. Cells of
// 7-bit JIS lessons (and any 7-bit two-byte cell of an EUC-JP type) are read
// as EUC-JP after adding 0x80 to both bytes.
//
// Conversions use one iconv descriptor per encoding, opened on the first use
// in a thread and kept for the thread's lifetime, so a loop over a lesson
// opens none per character. Safe to call from any thread.
std::optional<std::uint32_t> StrokeKeyFor(const JpnChar& c, LessonType lessonType);

// The same key as text, four lowercase hexadecimal digits (FormatCharKey), the
// form AnimateStrokes takes; nullopt when the cell has no key.
std::optional<std::string> StrokeKeyTextFor(const JpnChar& c, LessonType lessonType);
