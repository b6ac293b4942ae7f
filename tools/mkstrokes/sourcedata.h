#pragma once
// Reading the source package: one JSON file per character, named after the
// character ("十.json"), whose "medians" array holds each stroke's median as
// an array of [x, y] points on the 1024 x 1024 design grid, y up.

#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "strokegeometry.h"

struct SourceCharacter {
    char32_t ch = 0;
    std::vector<Polyline> medians;  // design coordinates, in stroke order
};

// The character a file name stands for: the UTF-8 text before ".json" when it
// is exactly one character; nullopt for other names (index.js, README.md...).
std::optional<char32_t> CharacterOfFileName(const std::string& fileName);

// Parses the JSON text of one character file. A kMalformed error saying why
// when it is not JSON, has no "medians" array, or a stroke is not a non-empty
// array of two-number points.
Result<std::vector<Polyline>> ParseMedians(const std::string& json);

// Every character file of `directory`, sorted by character, parsed. Files
// that fail to parse are skipped with a warning on standard error and counted
// in `skipped`.
std::vector<SourceCharacter> ReadSourceDirectory(const std::string& directory, int& skipped);
