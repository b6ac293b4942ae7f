/*
 * Builds the text of an HBF definition file from an HbfDefinition, one line at a time in a fixed
 * keyword order. Small helpers format a keyword line, upper-case hex numbers with a fixed digit
 * count, and code ranges. FormatHbfDefinition() then emits the header, the properties, the byte-2
 * ranges from DeclaredByteTwoRanges() and the code ranges. The file offsets of the code ranges
 * follow the slot order of the bitmap file.
 */
#include "hbfwriter.h"

#include <cstdio>

#include "fonts/hbfformat.h"

namespace {

std::string Hex(unsigned value, int digits) {
    char text[16];
    // The width pads with zeros, so Hex(0xA1, 4) gives 0x00A1 and Hex(0xA1, 2) gives 0xA1.
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// "KEYWORD value...\n".
std::string Line(const char* keyword, const std::string& values = {}) {
    // A keyword with no values gets no trailing space, as in the END lines.
    return std::string(keyword) + (values.empty() ? "" : " ") + values + "\n";
}

std::string Range(unsigned first, unsigned last, int digits) {
    return Hex(first, digits) + hbfformat::kRangeDash + Hex(last, digits);
}

std::string CodeRangeLine(unsigned start, unsigned finish, const std::string& file, long offset) {
    return Line(hbfformat::kCodeRange,
                Range(start, finish, 4) + " " + file + " " + std::to_string(offset));
}

}  // namespace

std::string FormatHbfDefinition(const HbfDefinition& d) {
    const HbfEncoding& e = d.encoding;
    const std::string box = std::to_string(d.box);
    std::string text;
    text += Line(hbfformat::kStartFont, hbfformat::kVersion);
    for (const std::string& comment : d.comments) {
        text += Line(hbfformat::kComment, comment);
    }
    text += Line(hbfformat::kCodeScheme, e.codeScheme);
    text += Line(hbfformat::kFont, d.fontName);
    text += Line(hbfformat::kSize, box + " 75 75");
    // The glyph box is square with zero offsets, so both bounding boxes are the box size twice.
    text += Line(hbfformat::kBitmapBoundingBox, box + " " + box + " 0 0");
    text += Line(hbfformat::kFontBoundingBox, box + " " + box + " 0 0");
    text += Line(hbfformat::kStartProperties, std::to_string(d.properties.size()));
    for (const std::string& property : d.properties) {
        text += property + "\n";
    }
    text += Line(hbfformat::kEndProperties);
    text += Line(hbfformat::kChars, std::to_string(d.glyphCount));

    const std::vector<TrailRange> byteTwo = e.DeclaredByteTwoRanges();
    text += Line(hbfformat::kStartByte2Ranges, std::to_string(byteTwo.size()));
    for (const TrailRange& range : byteTwo) {
        text += Line(hbfformat::kByte2Range, Range(range.first, range.last, 2));
    }
    text += Line(hbfformat::kEndByte2Ranges);

    // Each glyph row takes whole bytes, so a 24-pixel box gives 24 * 3 = 72 bytes.
    const long glyphBytes = static_cast<long>(d.box) * ((d.box + 7) / 8);
    // trailRanges must not be empty. The first range's first byte and the last range's last byte
    // bound every row.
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
                // Each row starts SlotsPerRow() glyphs after the one before. For JIS X 0208 at 24
                // pixels, row 0xB0 lies 15 * 94 * 72 = 101520 bytes in.
                const long offset = (lead - e.firstLead) * e.SlotsPerRow() * glyphBytes;
                // Pass 0 subtracts 0x80 from both bytes, so EUC row 0xB0 becomes the JIS range
                // 0x3021-0x307E at the same offset.
                ranges +=
                    CodeRangeLine((lead - delta) << 8 | (firstTrail - delta),
                                  (lead - delta) << 8 | (lastTrail - delta), d.bitmapFile, offset);
                ++rangeCount;
            }
        }
    }
    // The count is known only once the ranges are built, so the ranges are collected first and
    // appended after the START line.
    text += Line(hbfformat::kStartCodeRanges, std::to_string(rangeCount));
    text += ranges;
    text += Line(hbfformat::kEndCodeRanges);
    text += Line(hbfformat::kEndFont);
    return text;
}
