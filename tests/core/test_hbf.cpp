/*
 * Tests a reader for HBF font definitions and the command that prints its glyphs. The reader
 * parses the definition's header, properties, byte-2 ranges and code ranges, and maps each code to
 * a glyph in a bitmap file stored as rows, inverted rows or columns. Helpers build the same glyph
 * pictures from one deterministic Ink function in each of these byte layouts. The fixture writes
 * definitions and bitmap files into a temporary directory and captures the reader's diagnostics
 * and sleeps through Environment callbacks. Each glyph read back is compared with the inverted-row
 * form the reader returns.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/environment.h"
#include "fonts/hbfreader.h"
#include "support/tempdir.h"
#include "support/toolrun.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The test glyphs: 16 x 12, a picture that differs from code to code and uses
// every row and column.
constexpr int kWidth = 16;
constexpr int kHeight = 12;
// Two bytes per row; rows fill whole bytes only because the width is a multiple of 8, which the
// reader also demands.
constexpr int kRowBytes = kWidth / 8;
// 24 bytes per glyph stored as rows; the offsets 96 and 192 used below are 4 and 8 of these
// glyphs.
constexpr int kGlyphBytes = kHeight * kRowBytes;                 // rows
// Each 12-pixel column rounds up to 2 bytes, so a column glyph takes 16 * 2 = 32 bytes, more than
// a row glyph; transposed ranges must be stepped by this size.
constexpr int kColumnGlyphBytes = kWidth * ((kHeight + 7) / 8);  // columns

// Row 0 is always inked and column code % 16 is a full vertical line, so neighbouring codes differ
// and a glyph read from the wrong slot shows up; for 0xA143, column 3 is inked in every row.
bool Ink(unsigned code, int x, int y) {
    return (x * 3 + y * 5 + code) % 7 < 2 || x == static_cast<int>(code % kWidth) || y == 0;
}

// Rows, 1 = ink (or 0 = ink when inverted).
std::string RowGlyph(unsigned code, bool inverted = false) {
    std::string bytes(kGlyphBytes, '\0');
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (Ink(code, x, y) != inverted) {
                // The leftmost pixel goes in the most significant bit: x = 9 lands in byte 1 under
                // mask 0x40. With inverted set, the bit is set where there is no ink.
                bytes[y * kRowBytes + x / 8] |= static_cast<char>(0x80 >> (x % 8));
            }
        }
    }
    return bytes;
}

// Columns, top pixel in the most significant bit, 1 = ink; the unused low bits
// of each column's last byte are set, as they must be ignored.
std::string ColumnGlyph(unsigned code) {
    // Each 12-pixel column takes 2 bytes, and the low 4 bits of the second byte are padding.
    constexpr int kColumnBytes = (kHeight + 7) / 8;
    std::string bytes(kColumnGlyphBytes, '\0');
    for (int x = 0; x < kWidth; ++x) {
        // y runs to 16, not 12, so the padding bits get set too; for example, x = 3 and y = 13 set
        // byte 7 under mask 0x04.
        for (int y = 0; y < kColumnBytes * 8; ++y) {
            if (y >= kHeight || Ink(code, x, y)) {
                bytes[x * kColumnBytes + y / 8] |= static_cast<char>(0x80 >> (y % 8));
            }
        }
    }
    return bytes;
}

// What the reader returns: rows, 0 = ink.
std::vector<std::uint8_t> Expected(unsigned code) {
    // The reader hands back 0 for ink, which is exactly RowGlyph's inverted form.
    const std::string inverted = RowGlyph(code, true);
    return std::vector<std::uint8_t>(inverted.begin(), inverted.end());
}

// Glyphs are joined in list order, so glyph i of the list starts at byte i times the glyph size of
// the chosen form.
std::string Glyphs(const std::vector<unsigned>& codes, std::string (*form)(unsigned)) {
    std::string bytes;
    for (unsigned code : codes) {
        bytes += form(code);
    }
    return bytes;
}

// These one-parameter wrappers exist because RowGlyph, with its default argument, cannot be passed
// as std::string(*)(unsigned).
std::string Rows(unsigned code) {
    return RowGlyph(code);
}
std::string InvertedRows(unsigned code) {
    return RowGlyph(code, true);
}

// Both ends are included: Codes(0xA140, 0xA147) yields eight codes.
std::vector<unsigned> Codes(unsigned first, unsigned last) {
    std::vector<unsigned> codes;
    for (unsigned c = first; c <= last; ++c) {
        codes.push_back(c);
    }
    return codes;
}

// The fixed lines up to and including FONTBOUNDINGBOX.
std::string Header(const std::string& box = "16 12 0 -2") {
    return "HBF_START_FONT 1.1\n"
           "HBF_CODE_SCHEME Big5\n"
           "FONT -test-fixed-medium-r-normal--12\n"
           "SIZE 12 75 75\n"
           "HBF_BITMAP_BOUNDING_BOX " +
           box +
           "\n"
           "FONTBOUNDINGBOX " +
           box + "\n";
}

// Wraps range lines in their block and closes the font, so Header plus this gives a complete
// definition.
std::string CodeRanges(const std::string& lines) {
    return "HBF_START_CODE_RANGES\n" + lines + "HBF_END_CODE_RANGES\nHBF_END_FONT\n";
}

// Big5 low bytes: 0x40..0x7E is 63 values and 0xA1..0xFE is 94, which makes 157 slots per high
// byte.
constexpr const char* kBig5ByteTwo =
    "HBF_START_BYTE_2_RANGES\n"
    "HBF_BYTE_2_RANGE 0x40-0x7E\n"
    "HBF_BYTE_2_RANGE 0xA1-0xFE\n"
    "HBF_END_BYTE_2_RANGES\n";

// Fixture giving each test its own temporary directory, environment and message log.
class HbfTest : public ::testing::Test {
  protected:
    // The fonts' environment keeps their diagnostics and waits.
    void SetUp() override {
        // Messages are collected rather than printed, so each test can compare them exactly.
        environment.diagnostics = [this](std::string_view text) { diagnostics.emplace_back(text); };
        // Sleeps are only recorded, so a retrying read does not really wait and the test can check
        // the delay it asked for.
        environment.sleep = [this](std::uint32_t ms) { waits.push_back(ms); };
    }

    // Writes the definition into the temporary directory and opens it from there, so relatively
    // named bitmap files resolve to that directory; a failed open becomes nullptr.
    std::unique_ptr<HbfFontDef> Open(const std::string& definition,
                                     const std::string& name = "font.hbf") {
        return OpenHbfFont(dir.Write(name, definition), environment).ValueOr(nullptr);
    }

    // The glyph as returned, or empty when there is none.
    static std::vector<std::uint8_t> Glyph(HbfFontDef& font, unsigned code) {
        // The buffer is prefilled with 0x5A, so any byte the reader fails to write shows up as a
        // mismatch.
        std::vector<std::uint8_t> buffer(HbfGlyphBytes(font), 0x5A);
        // The code is cut to 16 bits, the type the reader takes.
        if (ReadGlyphBitmap(font, static_cast<std::uint16_t>(code), buffer.data()) == nullptr) {
            return {};
        }
        return buffer;
    }

    TempDir dir;
    Environment environment;
    std::vector<std::string> diagnostics;
    // Delays in milliseconds asked of the environment's sleep.
    std::vector<long long> waits;
};

TEST_F(HbfTest, NormalInvertedAndTransposedRangesGiveTheSamePicture) {
    // Eight glyph pictures are stored in four ways, and each way must read back identically under
    // its own high byte.
    const auto codes = Codes(0xA140, 0xA147);
    dir.Write("rows.bin", Glyphs(codes, Rows));
    // Three junk bytes sit ahead of the glyphs and are skipped by the inverted range's offset 3.
    dir.Write("inverted.bin", "pad" + Glyphs(codes, InvertedRows));
    dir.Write("columns.bin", Glyphs(codes, ColumnGlyph));
    // The fourth range has extra words after its offset; its expected result shows they also make
    // the reader take column glyphs from columns.bin.
    auto font =
        Open(Header() + CodeRanges("HBF_CODE_RANGE 0xA140-0xA147 rows.bin 0\n"
                                   "HBF_CODE_RANGE 0xB140-0xB147 inverted.bin 3 Inverted\n"
                                   "HBF_CODE_RANGE 0xC140-0xC147 columns.bin 0 transposed\n"
                                   "HBF_CODE_RANGE 0xD140-0xD147 columns.bin 0 x Sideways\n"));
    ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
    EXPECT_EQ(font->bitmapBox.width, kWidth);
    EXPECT_EQ(font->bitmapBox.height, kHeight);
    // A y offset of -2 comes back as its 16-bit two's complement.
    EXPECT_EQ(font->bitmapBox.yOffset, 0xFFFE);
    for (unsigned code : codes) {
        const unsigned low = code & 0xFF;
        // All four ranges hold the same eight pictures, so only the low byte decides which glyph
        // comes back.
        EXPECT_EQ(Glyph(*font, 0xA100 | low), Expected(code)) << std::hex << code;
        EXPECT_EQ(Glyph(*font, 0xB100 | low), Expected(code)) << std::hex << code;
        EXPECT_EQ(Glyph(*font, 0xC100 | low), Expected(code)) << std::hex << code;
        EXPECT_EQ(Glyph(*font, 0xD100 | low), Expected(code)) << std::hex << code;
    }
    // Without a buffer the font's own is used, again and again.
    const std::uint8_t* shared = ReadGlyphBitmap(*font, 0xC143, nullptr);
    ASSERT_NE(shared, nullptr);
    // Read through a transposed range, the shared buffer still holds the row form.
    EXPECT_EQ(std::vector<std::uint8_t>(shared, shared + kGlyphBytes), Expected(0xA143));
    // The second call returns the same pointer and overwrites the earlier glyph, so a caller must
    // copy a glyph before the next read.
    EXPECT_EQ(ReadGlyphBitmap(*font, 0xA144, nullptr), shared);
    EXPECT_EQ(std::vector<std::uint8_t>(shared, shared + kGlyphBytes), Expected(0xA144));
    EXPECT_TRUE(diagnostics.empty()) << ::testing::PrintToString(diagnostics);
}

TEST_F(HbfTest, WithoutByteTwoRangesEveryLowByteHasASlot) {
    // 0x01FE..0x0201 crosses a high byte: four glyphs one after another.
    const std::vector<unsigned> codes = {0x01FE, 0x01FF, 0x0200, 0x0201};
    // Two bytes of padding, skipped by offset 2.
    dir.Write("g.bin", "xx" + Glyphs(codes, Rows));
    auto font = Open(Header() + CodeRanges("HBF_CODE_RANGE 0x01FE-0x0201 g.bin 2\n"));
    ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
    // With all 256 low bytes counted, 0x0201 is 3 slots after 0x01FE: (2*256+1) - (1*256+254) = 3,
    // which puts it at offset 2 + 3*24 = 74.
    EXPECT_EQ(font->byteTwoCount, 256);
    for (unsigned code : codes) {
        EXPECT_EQ(Glyph(*font, code), Expected(code)) << std::hex << code;
    }
}

TEST_F(HbfTest, Big5ByteTwoRangesLeaveNoSlotsForTheGap) {
    // 0xA47D, 0xA47E, then 0xA4A1 directly after; listed in reverse order.
    const std::vector<unsigned> codes = {0xA47D, 0xA47E, 0xA4A1, 0xA4A2};
    // The glyphs are written back to back: in byte-2 slots, 0x7D, 0x7E, 0xA1 and 0xA2 are indices
    // 61, 62, 63 and 64, which are consecutive, so offset 0 covers all four.
    dir.Write("g.bin", Glyphs(codes, Rows));
    auto font = Open(Header() +
                     "HBF_START_BYTE_2_RANGES\n"
                     "HBF_BYTE_2_RANGE 0xA1-0xFE\n"
                     "HBF_BYTE_2_RANGE 0x40-0x7E\n"
                     "HBF_END_BYTE_2_RANGES\n" +
                     CodeRanges("HBF_CODE_RANGE 0xA47D-0xA4A2 g.bin 0\n"));
    ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
    // 63 + 94 slots.
    EXPECT_EQ(font->byteTwoCount, 157);
    ASSERT_EQ(font->byteTwoRanges.size(), 2u);
    // Ranges are stored sorted by first byte, although they were listed the other way round.
    EXPECT_EQ(font->byteTwoRanges[0].first, 0x40);
    EXPECT_EQ(font->byteTwoRanges[1].first, 0xA1);
    for (unsigned code : codes) {
        EXPECT_EQ(Glyph(*font, code), Expected(code)) << std::hex << code;
    }
    // In the gap and outside every range: no glyph and no message.
    EXPECT_TRUE(Glyph(*font, 0xA480).empty());
    EXPECT_TRUE(Glyph(*font, 0xA4FF).empty());
    EXPECT_TRUE(Glyph(*font, 0x0000).empty());
    EXPECT_TRUE(diagnostics.empty()) << ::testing::PrintToString(diagnostics);
    // A slot outside every code range is reported.
    EXPECT_TRUE(Glyph(*font, 0xA4A3).empty());
    EXPECT_TRUE(Glyph(*font, 0xA440).empty());
    EXPECT_EQ(diagnostics,
              (std::vector<std::string>{"code 0xa4a3 out of range", "code 0xa440 out of range"}));
}

TEST_F(HbfTest, CodeRangesAreSortedAndMayTouchInEitherOrder) {
    // Twelve glyphs; each range below takes four of them, at offsets 0, 96 and 192.
    dir.Write("g.bin", Glyphs(Codes(0xA140, 0xA14B), Rows));
    for (const char* lines : {"HBF_CODE_RANGE 0xA148-0xA14B g.bin 192\n"
                              "HBF_CODE_RANGE 0xA140-0xA143 g.bin 0\n"
                              "HBF_CODE_RANGE 0xA144-0xA147 g.bin 96\n",
                              "HBF_CODE_RANGE 0xA144-0xA147 g.bin 96\n"
                              "HBF_CODE_RANGE 0xA140-0xA143 g.bin 0\n"
                              "HBF_CODE_RANGE 0xA148-0xA14B g.bin 192\n"}) {
        // Cleared so each listing starts without the previous listing's messages.
        diagnostics.clear();
        auto font = Open(Header() + CodeRanges(lines));
        ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
        // Whatever the listing order, ranges end up ordered by start code, and ranges that touch
        // (0xA143 then 0xA144) are accepted.
        ASSERT_EQ(font->codeRanges.size(), 3u);
        EXPECT_EQ(font->codeRanges[0].startCode, 0xA140);
        EXPECT_EQ(font->codeRanges[1].startCode, 0xA144);
        EXPECT_EQ(font->codeRanges[2].startCode, 0xA148);
        for (unsigned code = 0xA140; code <= 0xA14B; ++code) {
            EXPECT_EQ(Glyph(*font, code), Expected(code)) << std::hex << code;
        }
    }
}

TEST_F(HbfTest, RangesSharingACodeOverlapInEitherOrder) {
    dir.Write("g.bin", Glyphs(Codes(0xA140, 0xA14B), Rows));
    // Two ranges sharing the single code 0xA144, and one range nested inside another, each in both
    // orders.
    const char* pairs[][2] = {
        {"HBF_CODE_RANGE 0xA140-0xA144 g.bin 0\n", "HBF_CODE_RANGE 0xA144-0xA147 g.bin 0\n"},
        {"HBF_CODE_RANGE 0xA144-0xA147 g.bin 0\n", "HBF_CODE_RANGE 0xA140-0xA144 g.bin 0\n"},
        {"HBF_CODE_RANGE 0xA140-0xA14B g.bin 0\n", "HBF_CODE_RANGE 0xA142-0xA142 g.bin 0\n"},
        {"HBF_CODE_RANGE 0xA142-0xA142 g.bin 0\n", "HBF_CODE_RANGE 0xA140-0xA14B g.bin 0\n"},
    };
    for (const auto& pair : pairs) {
        diagnostics.clear();
        EXPECT_FALSE(Open(Header() + CodeRanges(std::string(pair[0]) + pair[1])));
        // The overlap is the only message, whichever range comes first.
        EXPECT_EQ(diagnostics, std::vector<std::string>{"code ranges overlap"})
            << pair[0] << pair[1];
    }
}

TEST_F(HbfTest, RangesNamingOneBitmapFileShareIt) {
    dir.Write("g.bin", Glyphs(Codes(0xA140, 0xA147), Rows));
    // A second file with the same glyphs, so the two files are told apart only by the ranges that
    // name them.
    fs::create_directory(dir.path() + "/sub");
    dir.Write("sub/h.bin", Glyphs(Codes(0xA140, 0xA147), Rows));
    // Five ranges over two files; the relative and absolute names of g.bin resolve to one path,
    // which is opened once.
    auto font = Open(Header() + CodeRanges("HBF_CODE_RANGE 0xA140-0xA143 g.bin 0\n"
                                           "HBF_CODE_RANGE 0xB140-0xB143 sub/h.bin 0\n"
                                           "HBF_CODE_RANGE 0xA144-0xA147 g.bin 96\n"
                                           "HBF_CODE_RANGE 0xC140-0xC147 " +
                                           dir.path() +
                                           "/g.bin 0\n"  // absolute: the same path
                                           "HBF_CODE_RANGE 0xB144-0xB147 sub/h.bin 96\n"));
    ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
    ASSERT_EQ(font->bitmapFiles.size(), 2u);
    EXPECT_EQ(font->bitmapFiles[0]->path, dir.path() + "/g.bin");
    EXPECT_EQ(font->bitmapFiles[1]->path, dir.path() + "/sub/h.bin");
    // Size in bytes: eight glyphs of 24.
    EXPECT_EQ(font->bitmapFiles[0]->size, 8 * kGlyphBytes);
    for (const CodeRange& r : font->codeRanges) {
        // High byte 0xB1 marks the sub/h.bin ranges; the others point to g.bin.
        EXPECT_EQ(r.file, font->bitmapFiles[(r.startCode >> 8) == 0xB1 ? 1 : 0].get());
    }
    // Reads from the ranges of one file in any order do not disturb each other.
    for (unsigned code : {0xA146u, 0xC141u, 0xA141u, 0xB145u, 0xC147u}) {
        // For example, 0xA146 lies in the range at offset 96, which makes it glyph 96/24 + 2 = 6,
        // the picture of 0xA146; 0xC141 reads glyph 1 of the same file through the absolute range.
        EXPECT_EQ(Glyph(*font, code), Expected(0xA100 | (code & 0xFF))) << std::hex << code;
    }
}

TEST_F(HbfTest, BitmapFilesAreFoundBesideTheDefinition) {
    fs::create_directory(dir.path() + "/fonts");
    dir.Write("fonts/g.bin", Glyphs(Codes(0xA140, 0xA140), Rows));
    dir.Write("fonts/font.hbf", Header() + CodeRanges("HBF_CODE_RANGE 0xA140-0xA140 g.bin 0\n"));
    // A relative definition path: the bitmap file is taken relative to it.
    const fs::path old = fs::current_path();
    // The working directory changes so that the relative definition path resolves.
    fs::current_path(dir.path());
    auto font = OpenHbfFont("fonts/font.hbf", environment).ValueOr(nullptr);
    // The directory is restored before any assertion, so a failure cannot leave later tests
    // running in the temporary directory.
    fs::current_path(old);
    ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
    EXPECT_EQ(font->definitionPath, "fonts/font.hbf");
    // The bitmap path is the definition's directory joined with the name, and it stays relative.
    EXPECT_EQ(font->bitmapFiles[0]->path, "fonts/g.bin");
    EXPECT_EQ(Glyph(*font, 0xA140), Expected(0xA140));  // the file stays open
    // A definition that does not exist fails quietly (the search path tries on).
    EXPECT_FALSE(OpenHbfFont(dir.path() + "/absent.hbf", environment));
    // A directory given as the definition also fails without a message.
    EXPECT_FALSE(OpenHbfFont(dir.path(), environment));
    EXPECT_TRUE(diagnostics.empty()) << ::testing::PrintToString(diagnostics);
    const auto absent = OpenHbfFont(dir.path() + "/absent.hbf", environment);
    // The result still carries the failure kind and a message naming the file for the caller.
    EXPECT_EQ(absent.Kind(), ErrorKind::kNotFound);
    EXPECT_EQ(absent.Message(), "can't open font file '" + dir.path() + "/absent.hbf'");
}

// One definition with comments and empty lines everywhere, properties, CHARS and
// a byte-2 block, in the line-end forms LF, CR LF and CR.
std::string FullDefinition() {
    // Numbers appear in decimal, octal and hex: 020 = 16, 0xC = 12, 64 = 0x40, 0176 = 0x7E, 41379
    // = 0xA1A3 and 0110 = 72.
    return "COMMENT a font for tests\n"
           "\n"
           "HBF_START_FONT 1.1\n"
           "COMMENT\n"
           "HBF_CODE_SCHEME Big5   \t\n"
           "FONT -test-fixed-medium-r-normal--12\n"
           "\t \n"
           "SIZE 12 75 75\n"
           "HBF_BITMAP_BOUNDING_BOX 020 0xC 0 -2\n"  // octal and hex
           "COMMENT\tbetween the boxes\n"
           "FONTBOUNDINGBOX 16 12 0 -2\n"
           "STARTPROPERTIES 2\n"
           "COMMENT inside the properties\n"
           "\n"
           "COPYRIGHT \"Public \"\"domain\"\" glyphs\" ignored\n"
           "FOUNDRY   made    by  tests\n"
           "ENDPROPERTIES\n"
           "CHARS 5\n"
           "HBF_START_BYTE_2_RANGES\n"
           "COMMENT inside the byte-2 ranges\n"
           "\n"
           "HBF_BYTE_2_RANGE 0xA1-0xFE\n"
           "HBF_BYTE_2_RANGE 64-0176\n"
           "HBF_END_BYTE_2_RANGES\n"
           "HBF_START_CODE_RANGES\n"
           "\n"
           "COMMENT inside the code ranges\n"
           "HBF_CODE_RANGE 0xA17E-0xA1A2 g.bin 0\n"
           "HBF_CODE_RANGE 41379-0xA1A4 g.bin 0110 i\n"  // 0xA1A3 at 3 * 24
           "HBF_END_CODE_RANGES\n"
           "COMMENT after the code ranges\n"
           "HBF_END_FONT_NOT\n"
           "HBF_END_FONT\n";
}

// Rewrites every LF as the given end, so one text yields all three line-end forms.
std::string WithLineEnds(const std::string& text, const std::string& end) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += end;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

TEST_F(HbfTest, LineEndsCommentsAndPropertiesInEveryBlock) {
    // The first range's three glyphs sit at 0, 24 and 48 (byte-2 indices 62 to 64), followed by
    // the two inverted glyphs that the range marked i expects.
    dir.Write("g.bin", RowGlyph(0xA17E) + RowGlyph(0xA1A1) + RowGlyph(0xA1A2) +
                           RowGlyph(0xA1A3, true) + RowGlyph(0xA1A4, true));
    for (const char* end : {"\n", "\r\n", "\r"}) {
        diagnostics.clear();
        auto font = Open(WithLineEnds(FullDefinition(), end));
        ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
        EXPECT_EQ(font->bitmapBox.width, 16);
        // The range 64-0176 equals 0x40-0x7E, so the count is the same 157 as for the Big5 block.
        EXPECT_EQ(font->byteTwoCount, 157);
        for (unsigned code : {0xA17Eu, 0xA1A1u, 0xA1A2u, 0xA1A3u, 0xA1A4u}) {
            EXPECT_EQ(Glyph(*font, code), Expected(code)) << std::hex << code;
        }
        // Newest first; "HBF_END_FONT_NOT" is no end but a property.
        std::vector<std::pair<std::string, std::string>> properties;
        // The list holds the header lines and the property block but not the boxes, CHARS or range
        // lines. Per the expectation, values are trimmed and inner runs of blanks become one. A
        // quoted value loses its quotes, doubled quotes become single ones, and text after the
        // closing quote is dropped.
        for (const FontProperty& p : font->properties) {
            properties.emplace_back(p.name, p.value);
        }
        EXPECT_EQ(properties, (std::vector<std::pair<std::string, std::string>>{
                                  {"HBF_END_FONT_NOT", ""},
                                  {"FOUNDRY", "made by tests"},
                                  {"COPYRIGHT", "Public \"domain\" glyphs"},
                                  {"SIZE", "12 75 75"},
                                  {"FONT", "-test-fixed-medium-r-normal--12"},
                                  {"HBF_CODE_SCHEME", "Big5"},
                                  {"HBF_START_FONT", "1.1"},
                              }));
    }
}

TEST_F(HbfTest, LongLinesAreCutAndOddBytesAreOrdinaryCharacters) {
    dir.Write("g.bin", RowGlyph(0xA140));
    // 3000 characters, far past the line limit.
    const std::string longValue(3000, 'v');
    // The s literal keeps the NUL byte, which a plain literal would end at; STARTPROPERTIES
    // without a count is accepted.
    auto font =
        Open(Header() + "STARTPROPERTIES\nNOTE " + longValue +
             "\nHIGH \xff\xfe\x80 bytes\nNUL a\0b"s + "\nENDPROPERTIES\n" +
             CodeRanges("HBF_CODE_RANGE 0xA140-0xA140 g.bin 0" + std::string(2000, ' ') + "\n"));
    ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
    // The header lines add their own entries at the end of the list.
    ASSERT_GE(font->properties.size(), 3u);
    EXPECT_EQ(font->properties[0].name, "NUL");
    EXPECT_EQ(font->properties[0].value, "a\0b"s);
    EXPECT_EQ(font->properties[1].value, "\xff\xfe\x80 bytes");
    EXPECT_EQ(font->properties[2].value, std::string(1024 - 5, 'v'));  // 1024 with "NOTE "
    EXPECT_EQ(Glyph(*font, 0xA140), Expected(0xA140));

    // What stands beyond the first 1024 characters of a line is dropped.
    for (const std::size_t at : {1023u, 1024u}) {
        diagnostics.clear();
        // A range line that ends right after the offset.
        std::string line = "HBF_CODE_RANGE 0xA140-0xA140 g.bin 0";
        line.resize(at, ' ');
        auto cut = Open(Header() + CodeRanges(line + "Inverted\n"));
        ASSERT_TRUE(cut) << ::testing::PrintToString(diagnostics);
        EXPECT_EQ(cut->codeRanges[0].inverted, at < 1024) << at;
    }
}

// One malformed definition, with a name for failure output and the single message it must produce.
struct BrokenCase {
    const char* what;
    std::string definition;
    std::string message;  // "$DIR" stands for the fixture directory
};

// The case numbers work out as follows. Offset 193 is one byte past the 192-byte file, and 170
// leaves 22 bytes, less than one glyph. Nine codes with room for eight report 0xa140-0xa147.
// Offset 120 leaves 72 bytes, three glyphs, and the byte-2 gap makes the third one 0xA17E. Columns
// of height 9 take 16 * 2 = 32 bytes, so 192 bytes hold six glyphs.
std::vector<BrokenCase> BrokenCases() {
    const std::string header = Header();
    // Copied into a std::string so the cases can join it with +.
    const std::string big5 = kBig5ByteTwo;
    // g.bin holds 8 glyphs of 24 bytes.
    return {
        {"empty file", "", "unexpected end of file"},
        {"no line end after HBF_END_FONT",
         header + "HBF_START_CODE_RANGES\nHBF_CODE_RANGE 0xA140-0xA141 g.bin 0\n"
                  "HBF_END_CODE_RANGES\nHBF_END_FONT",
         "unexpected end of file"},
        {"end inside the properties", header + "STARTPROPERTIES\nA 1\n", "unexpected end of file"},
        {"end inside the code ranges", header + "HBF_START_CODE_RANGES\n",
         "unexpected end of file"},
        {"no HBF_START_FONT", "HBF_CODE_SCHEME Big5\n", "HBF_START_FONT expected"},
        {"leading blank", " HBF_START_FONT 1.1\n", "HBF_START_FONT expected"},
        {"lower case", "hbf_start_font 1.1\n", "HBF_START_FONT expected"},
        {"longer word than COMMENT",
         "HBF_START_FONT 1.1\nCOMMENTS are no comments\nHBF_CODE_SCHEME Big5\n",
         "HBF_CODE_SCHEME expected"},
        {"FONTBOUNDINGBOX is no FONT",
         "HBF_START_FONT 1.1\nHBF_CODE_SCHEME Big5\nFONTBOUNDINGBOX 16 12 0 0\n", "FONT expected"},
        {"no SIZE",
         "HBF_START_FONT 1.1\nHBF_CODE_SCHEME Big5\nFONT x\nHBF_BITMAP_BOUNDING_BOX 16 12 0 0\n",
         "SIZE expected"},
        {"three box values", Header("16 12 0"), "HBF_BITMAP_BOUNDING_BOX expected"},
        {"box value no number", Header("16 twelve 0 0"), "HBF_BITMAP_BOUNDING_BOX expected"},
        {"zero width", Header("0 12 0 0"), "illegal HBF_BITMAP_BOUNDING_BOX dimensions 0x12"},
        {"negative height", Header("16 -1 0 0"),
         "illegal HBF_BITMAP_BOUNDING_BOX dimensions 16x-1"},
        {"width beyond 16 bits", Header("65544 12 0 0"),
         "illegal HBF_BITMAP_BOUNDING_BOX dimensions 65544x12"},
        {"width not a multiple of 8", Header("12 12 0 0"),
         "illegal HBF_BITMAP_BOUNDING_BOX width 12: not a multiple of 8"},
        {"no FONTBOUNDINGBOX",
         "HBF_START_FONT 1.1\nHBF_CODE_SCHEME Big5\nFONT x\nSIZE 12 75 75\n"
         "HBF_BITMAP_BOUNDING_BOX 16 12 0 0\nHBF_START_CODE_RANGES\n",
         "FONTBOUNDINGBOX expected"},
        {"empty font box",
         "HBF_START_FONT 1.1\nHBF_CODE_SCHEME Big5\nFONT x\nSIZE 12 75 75\n"
         "HBF_BITMAP_BOUNDING_BOX 16 12 0 0\nFONTBOUNDINGBOX 16 0 0 0\n",
         "illegal FONTBOUNDINGBOX dimensions 16x0"},
        {"CHARS before STARTPROPERTIES", header + "CHARS 2\nSTARTPROPERTIES\nENDPROPERTIES\n",
         "HBF_START_CODE_RANGES expected"},
        {"bad byte-2 line", header + "HBF_START_BYTE_2_RANGES\nHBF_BYTE_2_RANGE 0x40 0x7E\n",
         "HBF_BYTE_2_RANGE expected"},
        {"reversed byte-2 range", header + "HBF_START_BYTE_2_RANGES\nHBF_BYTE_2_RANGE 0x7E-0x40\n",
         "illegal byte 2 range 0x7e-0x40"},
        {"no code range block", header + "HBF_CODE_RANGE 0xA140-0xA141 g.bin 0\n",
         "HBF_START_CODE_RANGES expected"},
        {"no offset", header + CodeRanges("HBF_CODE_RANGE 0xA140-0xA141 g.bin\n"),
         "syntax error in HBF_CODE_RANGE"},
        {"blank before the dash", header + CodeRanges("HBF_CODE_RANGE 0xA140 -0xA141 g.bin 0\n"),
         "syntax error in HBF_CODE_RANGE"},
        {"missing bitmap file", header + CodeRanges("HBF_CODE_RANGE 0xA140-0xA141 absent.bin 0\n"),
         "can't open bitmap file '$DIR/absent.bin'"},
        {"start above finish", header + CodeRanges("HBF_CODE_RANGE 0xA150-0xA140 g.bin 0\n"),
         "illegal code range 0xa150-0xa140"},
        {"start in the gap", header + big5 + CodeRanges("HBF_CODE_RANGE 0xA180-0xA1A1 g.bin 0\n"),
         "illegal start code 0xa180"},
        {"finish in the gap", header + big5 + CodeRanges("HBF_CODE_RANGE 0xA17E-0xA17F g.bin 0\n"),
         "illegal finish code 0xa17f"},
        {"empty byte-2 block",
         header + "HBF_START_BYTE_2_RANGES\nHBF_END_BYTE_2_RANGES\n" +
             CodeRanges("HBF_CODE_RANGE 0xA140-0xA140 g.bin 0\n"),
         "illegal start code 0xa140"},
        {"offset beyond the file", header + CodeRanges("HBF_CODE_RANGE 0xA140-0xA140 g.bin 193\n"),
         "bitmap file '$DIR/g.bin' is shorter than offset 0x00c1"},
        {"offset beyond 2^31",
         header + CodeRanges("HBF_CODE_RANGE 0xA140-0xA140 g.bin 0x80000000\n"),
         "bitmap file '$DIR/g.bin' is shorter than offset 0x80000000"},
        {"offset too large for any integer",
         header + CodeRanges("HBF_CODE_RANGE 0xA140-0xA140 g.bin 99999999999999999999999999\n"),
         "bitmap file '$DIR/g.bin' is shorter than offset 0x4000000000000000"},
        {"no room for one glyph", header + CodeRanges("HBF_CODE_RANGE 0xA140-0xA140 g.bin 170\n"),
         "bitmap file '$DIR/g.bin' too short: no room for any bitmaps at offset 0x00aa"},
        {"one glyph short", header + CodeRanges("HBF_CODE_RANGE 0xA140-0xA148 g.bin 0\n"),
         "bitmap file '$DIR/g.bin' is too short - code range appears to be 0xa140-0xa147"},
        {"short at a byte-2 gap",  // 3 of the 5 glyphs 7C 7D 7E A1 A2 fit
         header + big5 + CodeRanges("HBF_CODE_RANGE 0xA17C-0xA1A2 g.bin 120\n"),
         "bitmap file '$DIR/g.bin' is too short - code range appears to be 0xa17c-0xa17e"},
        {"transposed glyphs take their own size",
         Header("16 9 0 0") + CodeRanges("HBF_CODE_RANGE 0xA140-0xA146 g.bin 0 T\n"),
         "bitmap file '$DIR/g.bin' is too short - code range appears to be 0xa140-0xa145"},
        {"overlap after a good range",
         header + CodeRanges("HBF_CODE_RANGE 0xA140-0xA147 g.bin 0\n"
                             "HBF_CODE_RANGE 0xA147-0xA147 g.bin 0\n"),
         "code ranges overlap"},
    };
}

TEST_F(HbfTest, EachBrokenDefinitionFailsWithItsOneMessage) {
    // The eight glyphs, 192 bytes, that the range cases refer to.
    dir.Write("g.bin", Glyphs(Codes(0xA140, 0xA147), Rows));
    for (const BrokenCase& c : BrokenCases()) {
        diagnostics.clear();
        std::string expected = c.message;
        // Only the first $DIR is replaced, and no message holds more than one.
        if (const auto at = expected.find("$DIR"); at != std::string::npos) {
            expected.replace(at, 4, dir.path());
        }
        // Open writes the definition to font.hbf, so the second open below reads the same text.
        EXPECT_FALSE(Open(c.definition)) << c.what;
        EXPECT_EQ(diagnostics, std::vector<std::string>{expected}) << c.what;
        // The error carries the same words.
        const auto opened = OpenHbfFont(dir.File("font.hbf"), environment);
        // Unlike a missing file, a broken one is reported as malformed.
        EXPECT_EQ(opened.Kind(), ErrorKind::kMalformed) << c.what;
        EXPECT_EQ(opened.Message(), expected) << c.what;
    }
}

TEST_F(HbfTest, FailedReadsReportAndLeaveTheFontUsable) {
    const std::string glyphs = Glyphs(Codes(0xA140, 0xA143), Rows);
    dir.Write("g.bin", glyphs);
    dir.Write("t.bin", Glyphs(Codes(0xA140, 0xA143), ColumnGlyph));
    // A negative offset passes the length check but cannot be positioned.
    auto font = Open(Header() + CodeRanges("HBF_CODE_RANGE 0xA140-0xA143 g.bin 0\n"
                                           "HBF_CODE_RANGE 0xB140-0xB141 g.bin -48\n"
                                           "HBF_CODE_RANGE 0xC140-0xC143 t.bin 0 t\n"));
    ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);

    EXPECT_TRUE(Glyph(*font, 0xB140).empty());
    EXPECT_EQ(diagnostics, std::vector<std::string>{"seek error on code 0xb140"});
    EXPECT_EQ(waits, std::vector<long long>{250});  // one retry after 250 ms

    // The files shrink under the open font: reads fall short.
    diagnostics.clear();
    // 77 bytes: glyph 3 would need bytes 72 to 96, while glyph 2 (48 to 72) still fits.
    fs::resize_file(dir.path() + "/g.bin", 3 * kGlyphBytes + 5);
    // 101 bytes: column glyph 3 needs bytes 96 to 128, while glyph 2 ends at 96.
    fs::resize_file(dir.path() + "/t.bin", 3 * kColumnGlyphBytes + 5);
    EXPECT_TRUE(Glyph(*font, 0xA143).empty());
    EXPECT_TRUE(Glyph(*font, 0xC143).empty());
    EXPECT_EQ(diagnostics,
              (std::vector<std::string>{"read error on code 0xa143", "read error on code 0xc143"}));
    // Glyphs still inside the shortened files read as before, so the failed reads left the font
    // usable.
    EXPECT_EQ(Glyph(*font, 0xA142), Expected(0xA142));
    EXPECT_EQ(Glyph(*font, 0xC142), Expected(0xA142));
}

TEST_F(HbfTest, HugeGlyphsDoNotOverflow) {
    // 65528 x 65535 pixels: half a gigabyte per glyph. A negative offset lets
    // it open; reads then fail at the seek without touching a buffer.
    dir.Write("g.bin", "tiny");
    // 65528 is the largest multiple of 8 that fits in 16 bits.
    auto font = Open(Header("65528 65535 0 0") +
                     CodeRanges("HBF_CODE_RANGE 0x0000-0xFFFF g.bin -0x7FFFFFFFFFFFFFFF\n"));
    ASSERT_TRUE(font) << ::testing::PrintToString(diagnostics);
    // 8191 bytes per row (65528 / 8) times 65535 rows is about 537 million bytes; the expected
    // value is formed in std::size_t so it cannot wrap as int.
    EXPECT_EQ(HbfGlyphBytes(*font), std::size_t{65535} * 8191);
    std::uint8_t unused = 0;
    // A one-byte buffer is enough, because the seek fails before anything is written.
    EXPECT_EQ(ReadGlyphBitmap(*font, 0xFFFF, &unused), nullptr);
    EXPECT_EQ(diagnostics, std::vector<std::string>{"seek error on code 0xffff"});

    diagnostics.clear();
    // Transposed, one glyph needs 65528 columns of 8192 bytes each, so the 4-byte file has no room
    // even at offset 0.
    EXPECT_FALSE(
        Open(Header("65528 65535 0 0") + CodeRanges("HBF_CODE_RANGE 0x0000-0xFFFF g.bin 0 t\n")));
    EXPECT_EQ(diagnostics, std::vector<std::string>{"bitmap file '" + dir.path() +
                                                    "/g.bin' too short: no room for any "
                                                    "bitmaps at offset 0x0000"});
}

// Text form of a glyph, with # for ink and one line per row, matching the command's expected
// output.
std::string Picture(unsigned code) {
    std::string text;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            text.push_back(Ink(code, x, y) ? '#' : '.');
        }
        text.push_back('\n');
    }
    return text;
}

// The glyph command of taldoru-tool, run as a user would.
TEST_F(HbfTest, GlyphCommandPrintsRowsOfInk) {
    fs::create_directory(dir.path() + "/data");
    dir.Write("data/g.bin", Glyphs(Codes(0xA440, 0xA441), Rows));
    dir.Write("data/b5.hbf", Header() + CodeRanges("HBF_CODE_RANGE 0xA440-0xA441 g.bin 0\n"));

    // Codes are given in hex, with or without 0x.
    ToolRun run = RunToolLine("glyph '" + dir.path() + "/data/b5.hbf' a440 0xA441");
    EXPECT_EQ(run.status, 0) << run.err;
    // Glyphs are separated by an empty line.
    EXPECT_EQ(run.out, Picture(0xA440) + "\n" + Picture(0xA441));
    EXPECT_EQ(run.err, "");

    // A bare name along the search path; one code without a glyph.
    run = RunToolLine("glyph --data-dir '" + dir.path() + "/data' b5.hbf a442 a441 a480");
    // Status 1 when some codes have no glyph; the others are still printed.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, Picture(0xA441));
    // This font has no byte-2 block, so 0xA480 is a slot and gets reported, unlike the silent gap
    // in the Big5 test.
    EXPECT_EQ(run.err, "code 0xa442 out of range\ncode 0xa480 out of range\n");

    dir.Write("data/bad.hbf", Header() + CodeRanges("HBF_CODE_RANGE 0xA440-0xA441 g.bin 0\n"
                                                    "HBF_CODE_RANGE 0xA441-0xA441 g.bin 0\n"));
    run = RunToolLine("glyph --data-dir '" + dir.path() + "/data' bad.hbf a440");
    // Status 2 when the font cannot be opened, with nothing printed.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "code ranges overlap\n");

    run = RunToolLine("glyph --data-dir '" + dir.path() + "/data' none.hbf a440");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("none.hbf"), std::string::npos) << run.err;

    // A code that is not hex also ends with status 2, and the message names the bad argument.
    run = RunToolLine("glyph '" + dir.path() + "/data/b5.hbf' a4g0");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a4g0"), std::string::npos) << run.err;
}

}  // namespace
