/*
 * Holds the fixed table of supported double-byte code sets and maps glyph slot numbers to two-byte
 * codes. Encodings() builds the table once, on first call, and FindHbfEncoding() hands out copies
 * by command-line name. The slot methods walk each row's trail ranges in table order, so slot
 * numbers, code order and the glyph order of the bitmap file agree.
 */
#include "hbfencoding.h"

namespace {

// Lead bytes: Big5 assigns 0xA1-0xF9 (0xC6A1-0xC8FE stay unassigned); GB2312,
// KS X 1001 and JIS X 0208 use the whole 94 x 94 EUC plane, whose rows the
// encodings leave partly unassigned.
const std::vector<HbfEncoding>& Encodings() {
    static const std::vector<HbfEncoding> encodings = {
        {"big5", "BIG5", "Big5", 0xA1, 0xF9, {{0x40, 0x7E}, {0xA1, 0xFE}}, false, "BIG5", 0},
        {"gb2312", "GB2312", "GB2312-1980", 0xA1, 0xFE, {{0xA1, 0xFE}}, false, "GB2312", 0x8080},
        {"euc-kr", "EUC-KR", "KSC5601-1987", 0xA1, 0xFE, {{0xA1, 0xFE}}, false, "KSC5601", 0x8080},
        {"jisx0208",
         "EUC-JP",
         "JISX0208-1990",
         0xA1,
         0xFE,
         {{0xA1, 0xFE}},
         true,
         "JISX0208",
         0x8080},
    };
    return encodings;
}

}  // namespace

// Adds up the trail bytes of all ranges in a row; for Big5, 63 (0x40-0x7E) plus 94 (0xA1-0xFE)
// gives 157.
int HbfEncoding::SlotsPerRow() const {
    int slots = 0;
    for (const TrailRange& range : trailRanges) {
        slots += range.last - range.first + 1;
    }
    return slots;
}

// Splits the slot into a row and an offset within the row, then subtracts each range's size until
// the offset fits. For Big5 slot 63 the row is 0xA1, and the offset 63 skips the 63 slots of
// 0x40-0x7E, giving trail 0xA1 and so 0xA1A1.
std::uint16_t HbfEncoding::CodeOfSlot(int slot) const {
    const int perRow = SlotsPerRow();
    const int lead = firstLead + slot / perRow;
    int rest = slot % perRow;
    for (const TrailRange& range : trailRanges) {
        const int size = range.last - range.first + 1;
        if (rest < size) {
            return static_cast<std::uint16_t>(lead << 8 | (range.first + rest));
        }
        rest -= size;
    }
    return 0;  // not reached for slot < SlotCount()
}

std::vector<TrailRange> HbfEncoding::DeclaredByteTwoRanges() const {
    std::vector<TrailRange> ranges;
    // The mirror range goes first so the list stays in ascending byte order.
    if (jisMirror) {
        ranges.push_back({0x21, 0x7E});
    }
    ranges.insert(ranges.end(), trailRanges.begin(), trailRanges.end());
    return ranges;
}

std::optional<HbfEncoding> FindHbfEncoding(const std::string& name) {
    for (const HbfEncoding& encoding : Encodings()) {
        if (encoding.name == name) {
            return encoding;
        }
    }
    return std::nullopt;
}

std::string HbfEncodingNames() {
    std::string names;
    for (const HbfEncoding& encoding : Encodings()) {
        names += (names.empty() ? "" : "|") + encoding.name;
    }
    return names;
}
