#pragma once
// Lesson cells as Unicode text, for the clipboard and the command-line tool.
// Cells stay in the lesson's own encoding everywhere else.

#include <string>

#include "lesson/jpnchar.h"

// Decodes a row of cells to UTF-8 with iconv by the encoding of lesson type
// `type`. A single-byte cell below 0x80 stands for itself; a two-byte cell of
// two 7-bit bytes in an EUC-JP type (JIS lessons, the EUC reading separator)
// is decoded after adding 0x80 to both bytes. A cell that does not decode
// becomes U+FFFD.
std::string CellsToUtf8(const JpnCharList& cells, int type);
