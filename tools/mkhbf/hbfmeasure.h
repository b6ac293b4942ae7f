#pragma once
// Glyph coverage of an HBF font, read through the program's own HBF reader.

#include <string>

#include "hbfencoding.h"

// Opens the definition file and reads the glyph of every code that the
// encoding assigns (and, for JIS X 0208, of its 7-bit JIS twin); prints the
// number with ink. Returns the exit status: 0, or 1 when the font does not open
// or a glyph cannot be read.
int MeasureHbfCoverage(const std::string& definitionPath, const HbfEncoding& encoding);
