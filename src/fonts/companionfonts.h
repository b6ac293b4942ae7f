#pragma once
// Companion fonts: the same glyphs drawn at two and four times a font's pixel
// size, kept beside the font (same folder) as NAME@2x.hbf and NAME@4x.hbf for
// NAME.hbf. A glyph drawn much larger than its font on the device (a large
// row, a screen of device pixel ratio 2) comes from a companion instead of
// the font's own bitmap enlarged into blocks. Qt-free: the data generator
// names its output after the same rule.

#include <array>
#include <string>

namespace companionfonts {

// The factors, smallest first.
inline constexpr std::array<int, 2> kFactors = {2, 4};

// A glyph is drawn from a companion when its height on the device is at least
// this many times its font's pixel size.
inline constexpr double kThreshold = 1.5;

// "dxib5p.hbf", 2 -> "dxib5p@2x.hbf"; works on paths too. A name without the
// ".hbf" extension gets "@2x.hbf" appended.
inline std::string CompanionFileName(const std::string& fontFile, int factor) {
    const std::string extension = ".hbf";
    const bool hasExtension =
        fontFile.size() > extension.size() &&
        fontFile.compare(fontFile.size() - extension.size(), extension.size(), extension) == 0;
    const std::string stem =
        hasExtension ? fontFile.substr(0, fontFile.size() - extension.size()) : fontFile;
    return stem + "@" + std::to_string(factor) + "x" + extension;
}

}  // namespace companionfonts
