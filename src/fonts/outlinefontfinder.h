#pragma once
// Outline fonts found by family name through fontconfig. Qt-free.
//
// The large glyphs are drawn from outline fonts named by their family ("AR PL
// UKai TW", "TW-Kai", ...), wherever the system installed them. A family is
// matched exactly (fontconfig compares family names without regard to case
// and blanks), never substituted: a missing family is reported as missing, so
// that the caller falls back to what it knows instead of drawing another
// design.

#include <functional>
#include <string>

#include "common/status.h"

// One face of an outline font file.
struct OutlineFontFile {
    std::string path;
    int index = 0;       // the face in a collection (.ttc); 0 for a single font
    std::string family;  // the family it was asked for
};

// The first scalable face of `family` (by path, then face index) in the
// system's fontconfig configuration, or, when `configFile` is given, in the
// configuration that file alone describes (tests). kNotFound when no font of
// that family is installed; kUnreadable when the configuration cannot be read.
Result<OutlineFontFile> FindOutlineFont(const std::string& family,
                                        const std::string& configFile = {});

// How the font choice finds a family: FindOutlineFont, or a test's own.
using OutlineFontLookup = std::function<Result<OutlineFontFile>(const std::string& family)>;
