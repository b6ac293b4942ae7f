// Tests of the font generator: the definition and bitmap layout it writes,
// read back through the program's own HBF reader, and the glyph placement.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "bitmapsource.h"
#include "common/atomicfile.h"
#include "common/encodingconverter.h"
#include "common/fonttable.h"
#include "fonts/hbfreader.h"
#include "glyphrenderer.h"
#include "hbfencoding.h"
#include "hbfwriter.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// A glyph that names its slot: the slot number in the first two bytes.
void FillSlot(std::uint8_t* glyph, int slot) {
    // Stores the slot number high byte first and leaves the rest of the glyph zero; slot 300
    // (0x012C) gives the bytes 0x01 and 0x2C.
    glyph[0] = static_cast<std::uint8_t>(slot >> 8);
    glyph[1] = static_cast<std::uint8_t>(slot);
}

// The slot a returned glyph names (0 is ink in returned bitmaps).
int SlotOf(const std::uint8_t* glyph) {
    // Complements both bytes to undo the reader's 0-is-ink form, so the returned bytes 0xFE and
    // 0xD3 give back 0x012C, slot 300.
    return static_cast<std::uint8_t>(~glyph[0]) << 8 | static_cast<std::uint8_t>(~glyph[1]);
}

}  // namespace

// Parameterized on the encoding names that FindHbfEncoding() knows.
class HbfLayout : public testing::TestWithParam<const char*> {};

// Every slot of the bitmap file is the glyph of the code the generator put
// there, for the program's reader, under every code that names it.
TEST_P(HbfLayout, EveryCodeReadsItsOwnSlot) {
    const std::optional<HbfEncoding> encoding = FindHbfEncoding(GetParam());
    ASSERT_TRUE(encoding);
    const int box = 16;
    // A 16-pixel box gives 2 bytes per row and 32 per glyph, enough room for the slot number.
    const int glyphBytes = box * box / 8;
    TempDir dir;
    std::string bitmap(static_cast<std::size_t>(encoding->SlotCount()) * glyphBytes, '\0');
    for (int slot = 0; slot < encoding->SlotCount(); ++slot) {
        FillSlot(reinterpret_cast<std::uint8_t*>(&bitmap[slot * glyphBytes]), slot);
    }
    // Aggregate order: font name, box, encoding, bitmap file, glyph count, comments, properties.
    HbfDefinition definition{"test", box, *encoding, "test.bin", 0, {"a comment"}, {"A \"b\""}};
    ASSERT_TRUE(WriteFileAtomically(dir.path() + "/test.bin", bitmap));
    ASSERT_TRUE(WriteFileAtomically(dir.path() + "/test.hbf", FormatHbfDefinition(definition)));

    std::unique_ptr<HbfFontDef> font = OpenHbfFont(dir.path() + "/test.hbf").ValueOr(nullptr);
    ASSERT_TRUE(font);
    // Every code range written must name the same single bitmap file.
    EXPECT_EQ(font->bitmapFiles.size(), 1u);
    std::vector<std::uint8_t> glyph(HbfGlyphBytes(*font));
    for (int slot = 0; slot < encoding->SlotCount(); ++slot) {
        const std::uint16_t code = encoding->CodeOfSlot(slot);
        ASSERT_TRUE(ReadGlyphBitmap(*font, code, glyph.data())) << std::hex << code;
        ASSERT_EQ(SlotOf(glyph.data()), slot) << std::hex << code;
        if (encoding->jisMirror) {
            // The 7-bit JIS twin must name the same slot as its EUC code.
            ASSERT_TRUE(ReadGlyphBitmap(*font, code - 0x8080, glyph.data()));
            ASSERT_EQ(SlotOf(glyph.data()), slot) << std::hex << code - 0x8080;
        }
    }
    // Codes outside the encoding have no glyph.
    const std::uint16_t outside[] = {0x2020, 0xA0A1, 0xA180, 0xA1FF, 0x8140};
    // Each code falls outside every encoding. Its lead byte is 0x20, 0xA0 or 0x81, or its trail
    // byte is 0x80, in Big5's gap between 0x7E and 0xA1, or 0xFF, above 0xFE. For jisx0208, 0x2020
    // also lies outside the 7-bit rows.
    for (std::uint16_t code : outside) {
        EXPECT_FALSE(ReadGlyphBitmap(*font, code, glyph.data())) << std::hex << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, HbfLayout,
                         testing::Values("big5", "gb2312", "euc-kr", "jisx0208"));

TEST(HbfEncoding, SlotsFollowTheEncodings) {
    const HbfEncoding big5 = *FindHbfEncoding("big5");
    // 63 + 94 trail bytes per row: slot 62 is the last of the 0x40-0x7E range and slot 63 the
    // first of 0xA1-0xFE.
    EXPECT_EQ(big5.SlotsPerRow(), 157);
    EXPECT_EQ(big5.CodeOfSlot(62), 0xA17E);
    EXPECT_EQ(big5.CodeOfSlot(63), 0xA1A1);
    // The last slot is the last trail byte of the last lead byte, 0xF9.
    EXPECT_EQ(big5.CodeOfSlot(big5.SlotCount() - 1), 0xF9FE);
    const HbfEncoding jis = *FindHbfEncoding("jisx0208");
    EXPECT_EQ(jis.SlotCount(), 94 * 94);
    // The mirror adds 0x21-0x7E to the single trail range 0xA1-0xFE.
    EXPECT_EQ(jis.DeclaredByteTwoRanges().size(), 2u);
    EXPECT_FALSE(FindHbfEncoding("sjis"));
}

TEST(CodeConverter, BothWays) {
    CEncodingConverter big5ToUnicode("BIG5", kUtf32);
    CEncodingConverter unicodeToBig5(kUtf32, "BIG5");
    ASSERT_TRUE(big5ToUnicode.IsOpen());
    ASSERT_TRUE(unicodeToBig5.IsOpen());
    EXPECT_EQ(DecodeChar(big5ToUnicode, "\xA4\x51"), U'十');
    EXPECT_EQ(EncodeChar(unicodeToBig5, U'龜'), "\xC0\x74");
    // DecodeChar gives a value only when the input forms exactly one character, so a cut-short or
    // doubled input yields none.
    EXPECT_FALSE(DecodeChar(big5ToUnicode, "\xA1"));              // cut short
    EXPECT_FALSE(DecodeChar(big5ToUnicode, "\xA4\x40\xA4\x40"));  // two characters
    // Encoding fails for a character that the target code set lacks.
    EXPECT_FALSE(EncodeChar(unicodeToBig5, U'这'));               // simplified only
    CEncodingConverter jis("EUC-JP", kUtf32);
    EXPECT_EQ(DecodeChar(jis, "\xB0\xA1"), U'亜');
    // An unknown name leaves the converter closed in either direction.
    EXPECT_FALSE(CEncodingConverter("NO-SUCH-ENCODING", kUtf32).IsOpen());
    EXPECT_FALSE(CEncodingConverter(kUtf32, "NO-SUCH-ENCODING").IsOpen());
}

namespace {

const char kUming[] = "/usr/share/fonts/truetype/arphic/uming.ttc";

struct InkBox {
    // Sentinels: with no ink, left and top stay 99 and right and bottom stay -1.
    int left = 99, top = 99, right = -1, bottom = -1, pixels = 0;
};

// Reads the renderer's form, 1 bits as ink, most significant bit first and box/8 bytes per row, so
// box must be a multiple of 8.
InkBox Measure(const std::vector<std::uint8_t>& bits, int box) {
    InkBox ink;
    for (int y = 0; y < box; ++y) {
        for (int x = 0; x < box; ++x) {
            if ((bits[y * (box / 8) + x / 8] >> (7 - x % 8)) & 1) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.pixels;
            }
        }
    }
    return ink;
}

}  // namespace

TEST(GlyphRenderer, IdeographsSitCentredWithAMargin) {
    if (!fs::exists(kUming)) {
        GTEST_SKIP() << kUming << " is not installed (fonts-arphic-uming)";
    }
    RenderOptions options;
    const std::vector<char32_t> sample = {U'中', U'國', U'語', U'體', U'書', U'電', U'車', U'門'};
    // The checks below measure the glyphs in a 24-pixel box.
    auto opened = CGlyphRenderer::Open(kUming, 2, options, sample);
    ASSERT_TRUE(opened) << opened.Message();
    std::unique_ptr<CGlyphRenderer> renderer = std::move(opened).Value();
    std::vector<std::uint8_t> bits(renderer->BytesPerGlyph());

    ASSERT_TRUE(renderer->Render(U'國', bits.data()));
    const InkBox guo = Measure(bits, 24);
    EXPECT_GE(guo.left, 1);
    EXPECT_GE(guo.top, 1);
    EXPECT_LE(guo.right, 22);
    EXPECT_LE(guo.bottom, 22);
    // A centred glyph has left + right = box - 1 = 23; for example, ink from column 2 to column 21
    // sums to 23.
    EXPECT_LE(std::abs((guo.left + guo.right) - 23), 2);  // centred within a pixel
    EXPECT_LE(std::abs((guo.top + guo.bottom) - 23), 2);

    ASSERT_TRUE(renderer->Render(U'一', bits.data()));
    const InkBox yi = Measure(bits, 24);
    EXPECT_LE(yi.bottom - yi.top, 2);  // one thin horizontal
    EXPECT_GE(yi.right - yi.left, 16);
    EXPECT_NEAR(yi.top, 11, 2);

    // A low line keeps its place at the bottom of the em square.
    ASSERT_TRUE(renderer->Render(U'＿', bits.data()));
    const InkBox low = Measure(bits, 24);
    EXPECT_GE(low.top, 19);
    EXPECT_GE(low.right - low.left, 16);

    EXPECT_FALSE(renderer->Render(U'\U0001F600', bits.data()));  // not in the font
    // A failed Render leaves no ink behind in the buffer.
    EXPECT_EQ(Measure(bits, 24).pixels, 0);
}

TEST(GlyphRenderer, MissingFontIsAnError) {
    const auto renderer = CGlyphRenderer::Open("/nonexistent.ttf", 0, RenderOptions{}, {});
    EXPECT_FALSE(renderer);
    EXPECT_FALSE(renderer.Message().empty());
}

namespace {

const char kBitmapFonts[] = "/usr/share/fonts/X11";

// A glyph of a bitmap font as FreeType reads it, placed in a box of the
// font's size on its baseline (the size's ascender): rows of '#' and '.'.
std::vector<std::string> FreeTypeGlyph(const std::string& path, unsigned long sourceCode) {
    // Returns no rows when FreeType cannot start or the glyph cannot be loaded.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<std::string> rows;
    if (FT_Init_FreeType(&library) != 0) {
        return rows;
    }
    // Uses the first strike and the first charmap, so sourceCode is given in the font's own code
    // form.
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0 && FT_Select_Size(face, 0) == 0 &&
        FT_Set_Charmap(face, face->charmaps[0]) == 0 &&
        FT_Load_Char(face, sourceCode, FT_LOAD_DEFAULT) == 0) {
        // The box is square, the strike's height on both sides, to match the HBF font's square
        // glyph box.
        const int box = face->available_sizes[0].height;
        const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        const FT_GlyphSlot slot = face->glyph;
        rows.assign(static_cast<std::size_t>(box), std::string(static_cast<std::size_t>(box), '.'));
        for (int y = 0; y < static_cast<int>(slot->bitmap.rows); ++y) {
            for (int x = 0; x < static_cast<int>(slot->bitmap.width); ++x) {
                const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
                const int boxX = slot->bitmap_left + x;
                // Rows are placed from the ascender: with ascent 21 and bitmap_top 20, the glyph's
                // first row lands on row 1.
                const int boxY = ascent - slot->bitmap_top + y;
                // Pixels falling outside the box are dropped.
                if (((row[x / 8] >> (7 - x % 8)) & 1) && boxX >= 0 && boxX < box && boxY >= 0 &&
                    boxY < box) {
                    rows[boxY][boxX] = '#';
                }
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return rows;
}

// A glyph of an HBF font through the program's reader, as rows of '#' and '.'.
std::vector<std::string> HbfGlyph(HbfFontDef& font, std::uint16_t code) {
    std::vector<std::uint8_t> bits(HbfGlyphBytes(font));
    // Empty when the reader has no glyph for the code.
    if (!ReadGlyphBitmap(font, code, bits.data())) {
        return {};
    }
    // Rows of the returned bitmap take whole bytes, (width + 7) / 8 each.
    const int width = font.bitmapBox.width;
    const int rowBytes = (width + 7) / 8;
    std::vector<std::string> rows;
    for (int y = 0; y < font.bitmapBox.height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += (bits[y * rowBytes + x / 8] >> (7 - x % 8)) & 1 ? '.' : '#';  // 0 is ink
        }
        rows.push_back(row);
    }
    return rows;
}

struct DesignedFont {
    const char* hbf;             // in the build's data folder
    const char* source;          // under kBitmapFonts
    const char* iconvName;       // the lesson's encoding
    std::uint16_t sourceOffset;  // lesson code - source code
    const char* characters;      // UTF-8
};

// Lets gtest print a parameter as its HBF file name.
void PrintTo(const DesignedFont& font, std::ostream* out) {
    *out << font.hbf;
}

class DesignedGlyphs : public testing::TestWithParam<DesignedFont> {};

// The fonts the build made hold the bitmap font's own glyphs, as FreeType
// reads them from the Debian package's file.
TEST_P(DesignedGlyphs, AreTheSourcesBitmaps) {
    const DesignedFont& param = GetParam();
    const std::string source = std::string(kBitmapFonts) + "/" + param.source;
    const std::string hbf = std::string(testpaths::DataDir()) + "/" + param.hbf;
    if (!fs::exists(source)) {
        GTEST_SKIP() << source << " is not installed";
    }
    std::unique_ptr<HbfFontDef> font = OpenHbfFont(hbf).ValueOr(nullptr);
    ASSERT_TRUE(font) << hbf;
    CEncodingConverter toLesson("UTF-8", param.iconvName);
    // Converts the UTF-8 characters to the lesson's two-byte codes.
    const std::optional<std::string> bytes = toLesson.Convert(param.characters);
    ASSERT_TRUE(bytes);
    // Steps two bytes at a time, and an odd trailing byte is skipped.
    for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
        const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>((*bytes)[i]) << 8 |
                                                     static_cast<std::uint8_t>((*bytes)[i + 1]));
        // sourceOffset takes a lesson code to the source font's form, so EUC 0xB9FA with 0x8080
        // becomes 0x397A.
        const std::vector<std::string> expected =
            FreeTypeGlyph(source, static_cast<std::uint16_t>(code - param.sourceOffset));
        // The FreeType box must be exactly as tall as the HBF glyph box so the rows can be
        // compared one to one.
        ASSERT_EQ(expected.size(), font->bitmapBox.height) << std::hex << code;
        // Requiring ink in the expected glyph keeps two blank glyphs from passing as equal.
        EXPECT_TRUE(
            std::any_of(expected.begin(), expected.end(),
                        [](const std::string& row) { return row.find('#') != std::string::npos; }))
            << std::hex << code;
        EXPECT_EQ(HbfGlyph(*font, code), expected) << std::hex << code;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, DesignedGlyphs,
    testing::Values(
        DesignedFont{"dxib5p.hbf", "misc/taipei24.pcf.gz", "BIG5", 0, "零學國龍體藝"},
        DesignedFont{"dxi24.hbf", "misc/gb24st.pcf.gz", "GB2312", 0x8080, "零学国龙"},
        DesignedFont{"uwksc-16.hbf", "75dpi/gulim16.pcf.gz", "EUC-KR", 0x8080, "學國읽닭"},
        DesignedFont{"kanji24.hbf", "misc/jiskan24.pcf.gz", "EUC-JP", 0x8080, "零学国竜"},
        DesignedFont{"jis16.hbf", "misc/jiskan16.pcf.gz", "EUC-JP", 0x8080, "零学国竜"}),
    [](const testing::TestParamInfo<DesignedFont>& info) {
        // Test names drop the extension and replace other characters with '_', so uwksc-16.hbf
        // becomes uwksc_16.
        std::string name = info.param.hbf;
        name = name.substr(0, name.find('.'));
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// The data folder holds each font of the table at its size, and nothing
// besides: large glyphs are drawn from outline fonts at run time, not from
// bitmap fonts of larger sizes.
TEST(Fonts, EveryFontOfTheTableIsMadeAtItsSizeAndNoOther) {
    // Each table entry must open with a square box of its pixel size. The set of .hbf files in the
    // data folder must then equal the set of table names, so an extra file fails too.
    std::set<std::string> expected;
    for (const fonttable::Font& entry : fonttable::kFonts) {
        const std::string name = fonttable::FontFileName(entry);
        SCOPED_TRACE(name);
        expected.insert(name);
        std::unique_ptr<HbfFontDef> font =
            OpenHbfFont(std::string(testpaths::DataDir()) + "/" + name).ValueOr(nullptr);
        ASSERT_TRUE(font);
        EXPECT_EQ(static_cast<int>(font->bitmapBox.width), entry.pixelSize);
        EXPECT_EQ(static_cast<int>(font->bitmapBox.height), entry.pixelSize);
    }
    std::set<std::string> made;
    for (const fs::directory_entry& file : fs::directory_iterator(testpaths::DataDir())) {
        if (file.path().extension() == ".hbf") {
            made.insert(file.path().filename().string());
        }
    }
    EXPECT_EQ(made, expected);
}

TEST(BitmapSource, RefusesAFontOfAnotherCodeSetOrSize) {
    const std::string gb24 = std::string(kBitmapFonts) + "/misc/gb24st.pcf.gz";
    if (!fs::exists(gb24)) {
        GTEST_SKIP() << gb24 << " is not installed";
    }
    // A GB2312 font offered for Big5 is refused with a message that names its charset.
    const auto wrongCharset = CBitmapSource::Open(gb24, *FindHbfEncoding("big5"));
    EXPECT_FALSE(wrongCharset);
    EXPECT_NE(wrongCharset.Message().find("GB2312"), std::string::npos) << wrongCharset.Message();
    // An outline font is refused as a bitmap source.
    EXPECT_FALSE(CBitmapSource::Open(kUming, *FindHbfEncoding("gb2312")));
    auto opened = CBitmapSource::Open(gb24, *FindHbfEncoding("gb2312"));
    ASSERT_TRUE(opened) << opened.Message();
    std::unique_ptr<CBitmapSource> source = std::move(opened).Value();
    EXPECT_EQ(source->PixelSize(), 24);

    // Enlarged by a whole factor, each pixel a square; no other size.
    std::vector<std::uint8_t> small(24 * 3);
    // 24 x 24 at 3 bytes a row, and 48 x 48 at 6.
    std::vector<std::uint8_t> large(48 * 6);
    ASSERT_TRUE(source->Render(0xB9FA, 24, small.data()));  // 国
    ASSERT_TRUE(source->Render(0xB9FA, 48, large.data()));
    // Each large pixel equals the small pixel at half its coordinates. Pixel (17, 5) reads small
    // (8, 2), which is byte 2 * 3 + 1 = 7, bit 7.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            ASSERT_EQ((large[y * 6 + x / 8] >> (7 - x % 8)) & 1,
                      (small[y / 2 * 3 + x / 16] >> (7 - x / 2 % 8)) & 1)
                << x << "," << y;
        }
    }
    // 40 is not a whole multiple of 24.
    EXPECT_FALSE(source->Render(0xB9FA, 40, large.data()));
    // Trail byte 0xA0 lies outside GB2312's 0xA1-0xFE.
    EXPECT_FALSE(source->Render(0xA1A0, 24, small.data()));  // not a GB2312 code
}

}  // namespace
