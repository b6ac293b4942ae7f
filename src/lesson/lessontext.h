#pragma once
// Lesson cells as Unicode text, for the clipboard and the command-line tool.
// Cells stay in the lesson's own encoding everywhere else.

#include <optional>
#include <string>

#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"

class CEncodingConverter;

// Decodes a row of cells to UTF-8 with iconv by the encoding of lesson type
// `type`. A single-byte cell below 0x80 stands for itself; a two-byte cell of
// two 7-bit bytes in an EUC-JP type (JIS lessons, the EUC reading separator)
// is decoded after adding 0x80 to both bytes. A cell that does not decode
// becomes U+FFFD. Opens an iconv descriptor for the call.
std::string CellsToUtf8(const JpnCharList& cells, LessonType type);

// The same through `converter`, which must convert from EncodingNameFor(type)
// to "UTF-8" (MakeCellConverter): callers that decode many rows keep one
// converter instead of opening a descriptor per row.
std::string CellsToUtf8(const JpnCharList& cells, LessonType type, CEncodingConverter& converter);

// The converter CellsToUtf8 needs for lesson type `type`.
CEncodingConverter MakeCellConverter(LessonType type);

// The Unicode character of one two-byte cell of lesson type `type` (the same
// rules as CellsToUtf8), through a converter from EncodingNameFor(type) to
// kUtf32 (MakeCodePointConverter); nullopt for a one-byte cell or a cell that
// does not decode.
std::optional<char32_t> CellToCodePoint(const JpnChar& cell, LessonType type,
                                        CEncodingConverter& toUtf32);

// The converter CellToCodePoint needs for lesson type `type`.
CEncodingConverter MakeCodePointConverter(LessonType type);
