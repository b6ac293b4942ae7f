#pragma once
// Writing an HBF font: the definition file in the line order the program's
// reader accepts, naming one bitmap file that holds every glyph slot of the
// encoding (see hbfencoding.h for the slot order).

#include <string>
#include <vector>

#include "hbfencoding.h"

struct HbfDefinition {
    std::string fontName;  // the FONT line
    int box = 24;          // width and height of every glyph
    HbfEncoding encoding;
    std::string bitmapFile;               // bare name, beside the definition file
    int glyphCount = 0;                   // the CHARS line: slots holding a glyph
    std::vector<std::string> comments;    // COMMENT lines (source, licence)
    std::vector<std::string> properties;  // lines of the property block
};

// The text of the definition file, LF line ends, ending with "HBF_END_FONT\n".
std::string FormatHbfDefinition(const HbfDefinition& definition);
