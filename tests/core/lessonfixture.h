#pragma once
// Small lesson fixtures for the lesson tests: files in a temporary directory and
// a compact text form of decoded characters and cards.

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lesson/card.h"
#include "lesson/jpnchar.h"
#include "support/tempdir.h"

// "a440 0079 0069" for a row of cells.
inline std::string CellCodes(const JpnCharList& cells) {
    std::string out;
    for (const JpnChar& c : cells) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%s%04x", out.empty() ? "" : " ",
                      static_cast<unsigned>(c.Code()));
        out += buffer;
    }
    return out;
}

// "characters|reading|meaning" with the meaning's UTF-16 units narrowed
// (tests use ASCII meanings).
inline std::string CardText(const CCard& card) {
    std::string meaning;
    for (char16_t u : card.meaning) {
        meaning += u < 0x80 ? static_cast<char>(u) : '?';
    }
    return CellCodes(card.characters) + "|" + CellCodes(card.reading) + "|" + meaning;
}
