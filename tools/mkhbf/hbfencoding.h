#pragma once
// The double-byte code sets that mkhbf can write fonts for, and how their
// glyphs are laid out in the bitmap file.
//
// Glyphs are stored row by row of the lead byte: for every lead byte from
// firstLead to lastLead, one glyph slot per trail byte of `trailRanges`, in
// code order. Codes the encoding leaves unassigned keep a blank slot, so the
// definition file can name whole rows with plain code ranges.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TrailRange {
    std::uint8_t first;
    std::uint8_t last;
};

struct HbfEncoding {
    std::string name;        // as given on the command line
    std::string iconvName;   // for CEncodingConverter
    std::string codeScheme;  // the HBF_CODE_SCHEME line
    std::uint8_t firstLead;
    std::uint8_t lastLead;
    std::vector<TrailRange> trailRanges;  // trail bytes with a glyph slot
    // JIS X 0208 in EUC form also serves 7-bit JIS codes (both bytes - 0x80):
    // every row gets a second code range over the same glyphs.
    bool jisMirror = false;
    // Bitmap fonts of the encoding (CBitmapSource): the start of their charset
    // registry, and what to subtract from a code to give theirs (0x8080 for the
    // GL form of a 94 x 94 set).
    std::string bitmapRegistry;
    std::uint16_t bitmapCodeOffset = 0;

    int SlotsPerRow() const;
    int RowCount() const { return lastLead - firstLead + 1; }
    int SlotCount() const { return SlotsPerRow() * RowCount(); }
    // The code of slot i (0 <= i < SlotCount()).
    std::uint16_t CodeOfSlot(int slot) const;
    // The byte-2 ranges to declare: the trail ranges, plus 0x21-0x7E for the
    // JIS mirror.
    std::vector<TrailRange> DeclaredByteTwoRanges() const;
};

// "big5", "gb2312", "euc-kr" or "jisx0208"; nullopt for any other name.
std::optional<HbfEncoding> FindHbfEncoding(const std::string& name);
// The names FindHbfEncoding() knows, separated by '|', for usage texts.
std::string HbfEncodingNames();
