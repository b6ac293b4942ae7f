/*
 * Measures how many assigned codes of an encoding have an inked glyph in an HBF font, reading each
 * one through the program's own reader. MeasureHbfCoverage() decodes every slot's code to find the
 * assigned ones and passes each to CountGlyph(), which tallies it in a Count. Print() then reports
 * one line per code form. For the JIS mirror a second Count tallies the 7-bit twin of each code.
 */
#include "hbfmeasure.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/encodingconverter.h"
#include "fonts/hbfreader.h"

namespace {

struct Count {
    int assigned = 0;
    int inked = 0;
    int unreadable = 0;
};

// Reads the glyph of `code`; counts it as inked when any bit is 0 (ink).
void CountGlyph(HbfFontDef& font, std::uint16_t code, std::vector<std::uint8_t>& buffer,
                Count& count) {
    // Counted before reading, so the total includes glyphs that turn out unreadable.
    ++count.assigned;
    const std::uint8_t* bits = ReadGlyphBitmap(font, code, buffer.data());
    if (!bits) {
        ++count.unreadable;
        return;
    }
    // The reader returns 0 bits as ink, so any byte other than 0xFF marks a glyph with ink.
    for (std::uint8_t byte : buffer) {
        if (byte != 0xFF) {
            ++count.inked;
            return;
        }
    }
}

void Print(const std::string& name, const char* codes, const Count& count) {
    // An empty Count prints 0.0 % rather than dividing by zero.
    std::printf("%s: %d of %d %s codes have a glyph with ink (%.1f %%)", name.c_str(), count.inked,
                count.assigned, codes, count.assigned ? 100.0 * count.inked / count.assigned : 0.0);
    if (count.unreadable) {
        std::printf(", %d unreadable", count.unreadable);
    }
    std::printf("\n");
}

}  // namespace

int MeasureHbfCoverage(const std::string& definitionPath, const HbfEncoding& encoding) {
    std::unique_ptr<HbfFontDef> font = OpenHbfFont(definitionPath).ValueOr(nullptr);
    if (!font) {
        std::fprintf(stderr, "mkhbf: cannot open the HBF font '%s'\n", definitionPath.c_str());
        return 1;
    }
    CEncodingConverter converter(encoding.iconvName, kUtf32);
    if (!converter.IsOpen()) {
        std::fprintf(stderr, "mkhbf: iconv does not know %s\n", encoding.iconvName.c_str());
        return 1;
    }
    std::vector<std::uint8_t> buffer(HbfGlyphBytes(*font));
    Count native;
    Count jis;
    for (int slot = 0; slot < encoding.SlotCount(); ++slot) {
        const std::uint16_t code = encoding.CodeOfSlot(slot);
        const std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        // Codes the converter cannot decode are unassigned and left out of every count.
        if (!DecodeChar(converter, bytes)) {
            continue;
        }
        CountGlyph(*font, code, buffer, native);
        if (encoding.jisMirror) {
            // Subtracting 0x8080 clears the high bit of both bytes, so 0xB0A1 is read again as
            // 0x3021.
            CountGlyph(*font, static_cast<std::uint16_t>(code - 0x8080), buffer, jis);
        }
    }
    // With no '/', npos + 1 wraps to 0 and the whole path is kept.
    std::string name = definitionPath.substr(definitionPath.find_last_of('/') + 1);
    Print(name, encoding.jisMirror ? "EUC-JP" : encoding.name.c_str(), native);
    if (encoding.jisMirror) {
        Print(name, "7-bit JIS", jis);
    }
    // Fails only on unreadable glyphs; low ink coverage still returns 0, and jis stays all zero
    // when there is no mirror.
    return native.unreadable || jis.unreadable ? 1 : 0;
}
