// Tests of the font generator: the definition and bitmap layout it writes,
// read back through the program's own HBF reader, and the glyph placement.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/encodingconverter.h"
#include "fonts/hbfreader.h"
#include "glyphrenderer.h"
#include "hbfencoding.h"
#include "hbfwriter.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// A glyph that names its slot: the slot number in the first two bytes.
void FillSlot(std::uint8_t* glyph, int slot) {
    glyph[0] = static_cast<std::uint8_t>(slot >> 8);
    glyph[1] = static_cast<std::uint8_t>(slot);
}

// The slot a returned glyph names (0 is ink in returned bitmaps).
int SlotOf(const std::uint8_t* glyph) {
    return static_cast<std::uint8_t>(~glyph[0]) << 8 | static_cast<std::uint8_t>(~glyph[1]);
}

}  // namespace

class HbfLayout : public testing::TestWithParam<const char*> {};

// Every slot of the bitmap file is the glyph of the code the generator put
// there, for the program's reader, under every code that names it.
TEST_P(HbfLayout, EveryCodeReadsItsOwnSlot) {
    const std::optional<HbfEncoding> encoding = FindHbfEncoding(GetParam());
    ASSERT_TRUE(encoding);
    const int box = 16;
    const int glyphBytes = box * box / 8;
    TempDir dir;
    std::string bitmap(static_cast<std::size_t>(encoding->SlotCount()) * glyphBytes, '\0');
    for (int slot = 0; slot < encoding->SlotCount(); ++slot) {
        FillSlot(reinterpret_cast<std::uint8_t*>(&bitmap[slot * glyphBytes]), slot);
    }
    HbfDefinition definition{"test", box, *encoding, "test.bin", 0, {"a comment"}, {"A \"b\""}};
    std::string error;
    ASSERT_TRUE(WriteWholeFile(dir.path() + "/test.bin", bitmap, error));
    ASSERT_TRUE(WriteWholeFile(dir.path() + "/test.hbf", FormatHbfDefinition(definition), error));

    std::unique_ptr<HbfFontDef> font = OpenHbfFont(dir.path() + "/test.hbf");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->bitmapFiles.size(), 1u);
    std::vector<std::uint8_t> glyph(HbfGlyphBytes(*font));
    for (int slot = 0; slot < encoding->SlotCount(); ++slot) {
        const std::uint16_t code = encoding->CodeOfSlot(slot);
        ASSERT_TRUE(ReadGlyphBitmap(*font, code, glyph.data())) << std::hex << code;
        ASSERT_EQ(SlotOf(glyph.data()), slot) << std::hex << code;
        if (encoding->jisMirror) {
            ASSERT_TRUE(ReadGlyphBitmap(*font, code - 0x8080, glyph.data()));
            ASSERT_EQ(SlotOf(glyph.data()), slot) << std::hex << code - 0x8080;
        }
    }
    // Codes outside the encoding have no glyph.
    const std::uint16_t outside[] = {0x2020, 0xA0A1, 0xA180, 0xA1FF, 0x8140};
    for (std::uint16_t code : outside) {
        EXPECT_FALSE(ReadGlyphBitmap(*font, code, glyph.data())) << std::hex << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, HbfLayout,
                         testing::Values("big5", "gb2312", "euc-kr", "jisx0208"));

TEST(HbfEncoding, SlotsFollowTheEncodings) {
    const HbfEncoding big5 = *FindHbfEncoding("big5");
    EXPECT_EQ(big5.SlotsPerRow(), 157);
    EXPECT_EQ(big5.CodeOfSlot(62), 0xA17E);
    EXPECT_EQ(big5.CodeOfSlot(63), 0xA1A1);
    EXPECT_EQ(big5.CodeOfSlot(big5.SlotCount() - 1), 0xF9FE);
    const HbfEncoding jis = *FindHbfEncoding("jisx0208");
    EXPECT_EQ(jis.SlotCount(), 94 * 94);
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
    EXPECT_FALSE(DecodeChar(big5ToUnicode, "\xA1"));              // cut short
    EXPECT_FALSE(DecodeChar(big5ToUnicode, "\xA4\x40\xA4\x40"));  // two characters
    EXPECT_FALSE(EncodeChar(unicodeToBig5, U'这'));               // simplified only
    CEncodingConverter jis("EUC-JP", kUtf32);
    EXPECT_EQ(DecodeChar(jis, "\xB0\xA1"), U'亜');
    EXPECT_FALSE(CEncodingConverter("NO-SUCH-ENCODING", kUtf32).IsOpen());
    EXPECT_FALSE(CEncodingConverter(kUtf32, "NO-SUCH-ENCODING").IsOpen());
}

namespace {

const char kUming[] = "/usr/share/fonts/truetype/arphic/uming.ttc";

struct InkBox {
    int left = 99, top = 99, right = -1, bottom = -1, pixels = 0;
};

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
    std::string error;
    const std::vector<char32_t> sample = {U'中', U'國', U'語', U'體', U'書', U'電', U'車', U'門'};
    std::unique_ptr<CGlyphRenderer> renderer =
        CGlyphRenderer::Open(kUming, 2, options, sample, error);
    ASSERT_TRUE(renderer) << error;
    std::vector<std::uint8_t> bits(renderer->BytesPerGlyph());

    ASSERT_TRUE(renderer->Render(U'國', bits.data()));
    const InkBox guo = Measure(bits, 24);
    EXPECT_GE(guo.left, 1);
    EXPECT_GE(guo.top, 1);
    EXPECT_LE(guo.right, 22);
    EXPECT_LE(guo.bottom, 22);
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
    EXPECT_EQ(Measure(bits, 24).pixels, 0);
}

TEST(GlyphRenderer, MissingFontIsAnError) {
    std::string error;
    EXPECT_FALSE(CGlyphRenderer::Open("/nonexistent.ttf", 0, RenderOptions{}, {}, error));
    EXPECT_FALSE(error.empty());
}
