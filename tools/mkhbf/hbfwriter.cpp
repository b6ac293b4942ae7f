#include "hbfwriter.h"

#include <cstdio>

namespace {

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string CodeRangeLine(unsigned start, unsigned finish, const std::string& file, long offset) {
    return "HBF_CODE_RANGE " + Hex(start, 4) + "-" + Hex(finish, 4) + " " + file + " " +
           std::to_string(offset) + "\n";
}

}  // namespace

std::string FormatHbfDefinition(const HbfDefinition& d) {
    const HbfEncoding& e = d.encoding;
    const std::string box = std::to_string(d.box);
    std::string text;
    text += "HBF_START_FONT 1.1\n";
    for (const std::string& comment : d.comments) {
        text += "COMMENT " + comment + "\n";
    }
    text += "HBF_CODE_SCHEME " + e.codeScheme + "\n";
    text += "FONT " + d.fontName + "\n";
    text += "SIZE " + box + " 75 75\n";
    text += "HBF_BITMAP_BOUNDING_BOX " + box + " " + box + " 0 0\n";
    text += "FONTBOUNDINGBOX " + box + " " + box + " 0 0\n";
    text += "STARTPROPERTIES " + std::to_string(d.properties.size()) + "\n";
    for (const std::string& property : d.properties) {
        text += property + "\n";
    }
    text += "ENDPROPERTIES\n";
    text += "CHARS " + std::to_string(d.glyphCount) + "\n";

    const std::vector<TrailRange> byteTwo = e.DeclaredByteTwoRanges();
    text += "HBF_START_BYTE_2_RANGES " + std::to_string(byteTwo.size()) + "\n";
    for (const TrailRange& range : byteTwo) {
        text += "HBF_BYTE_2_RANGE " + Hex(range.first, 2) + "-" + Hex(range.last, 2) + "\n";
    }
    text += "HBF_END_BYTE_2_RANGES\n";

    const long glyphBytes = static_cast<long>(d.box) * ((d.box + 7) / 8);
    const unsigned firstTrail = e.trailRanges.front().first;
    const unsigned lastTrail = e.trailRanges.back().last;
    std::string ranges;
    int rangeCount = 0;
    if (!e.jisMirror) {
        // The declared byte-2 ranges are the slots of a row, so one range
        // covers the whole file.
        ranges += CodeRangeLine(e.firstLead << 8 | firstTrail, e.lastLead << 8 | lastTrail,
                                d.bitmapFile, 0);
        rangeCount = 1;
    } else {
        // One range per row and form: the 7-bit JIS row and the EUC row name
        // the same glyphs. Rows keep the byte-2 slots of the other form out.
        for (int pass = 0; pass < 2; ++pass) {
            const unsigned delta = pass == 0 ? 0x80 : 0;  // JIS rows first, in code order
            for (int lead = e.firstLead; lead <= e.lastLead; ++lead) {
                const long offset = (lead - e.firstLead) * e.SlotsPerRow() * glyphBytes;
                ranges +=
                    CodeRangeLine((lead - delta) << 8 | (firstTrail - delta),
                                  (lead - delta) << 8 | (lastTrail - delta), d.bitmapFile, offset);
                ++rangeCount;
            }
        }
    }
    text += "HBF_START_CODE_RANGES " + std::to_string(rangeCount) + "\n";
    text += ranges;
    text += "HBF_END_CODE_RANGES\n";
    text += "HBF_END_FONT\n";
    return text;
}
