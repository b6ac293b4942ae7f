// Companion fonts: which bitmap a glyph is drawn from at each size on the
// device (the font's own, or a companion of two or four times its size), the
// pixels that come out, and which companions a font takes.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "display/euctextblitter.h"
#include "fonts/companionfonts.h"
#include "fonts/hbftouchablefont.h"
#include "gui/guitestsupport.h"
#include "lesson/lessontype.h"
#include "platform/devicecontext.h"

namespace {

constexpr std::uint16_t kCode = 0x2121;
const JpnChar kCell = JpnChar::Double(0x21, 0x21);

// Patterns no enlargement of another can give: each size has its own, so a
// drawn pixel tells which bitmap it came from.
bool BaseInk(int x, int y) {
    return (x + 2 * y) % 3 == 0;
}
bool DoubleInk(int x, int y) {
    return (3 * x + y) % 5 == 0;
}
bool QuadrupleInk(int x, int y) {
    return ((x ^ y) & 1) == 0;
}

// A white picture of `width` x `height` logical pixels on a device of `ratio`,
// drawn on, then handed back in device pixels.
QImage DrawOnDevice(double ratio, int width, int height,
                    const std::function<void(CDeviceContext&)>& draw) {
    QImage image =
        guitest::BlankImage(static_cast<int>(width * ratio), static_cast<int>(height * ratio));
    image.setDevicePixelRatio(ratio);
    {
        QPainter painter(&image);
        CDeviceContext dc(painter);
        draw(dc);
    }
    image.setDevicePixelRatio(1);
    return image;
}

bool IsInk(const QImage& image, int x, int y) {
    return guitest::PixelAt(image, x, y) == RGB(0, 0, 0);
}

class CompanionFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("with")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("alone")));
        const auto pattern = [](bool (*ink)(int, int)) {
            return [ink](int, int x, int y) { return ink(x, y); };
        };
        for (const char* sub : {"with", "alone"}) {
            guitest::WriteHbfFont(Dir(sub), QStringLiteral("base"), 8, 8, kCode, 1,
                                  pattern(BaseInk));
        }
        guitest::WriteHbfFont(Dir("with"), QStringLiteral("base@2x"), 16, 16, kCode, 1,
                              pattern(DoubleInk));
        guitest::WriteHbfFont(Dir("with"), QStringLiteral("base@4x"), 32, 32, kCode, 1,
                              pattern(QuadrupleInk));
        withCompanions_ = Load("with");
        alone_ = Load("alone");
        ASSERT_NE(withCompanions_, nullptr);
        ASSERT_NE(alone_, nullptr);
    }

    QString Dir(const char* sub) const {
        return dir_.path() + QStringLiteral("/") + QString::fromLatin1(sub);
    }
    std::unique_ptr<CHBFTouchableFont> Load(const char* sub) const {
        return LoadTouchableFont(QStringLiteral("base.hbf"),
                                 {QFile::encodeName(Dir(sub)).toStdString()});
    }

    QTemporaryDir dir_;
    std::unique_ptr<CHBFTouchableFont> withCompanions_;
    std::unique_ptr<CHBFTouchableFont> alone_;
};

TEST_F(CompanionFontTest, CompanionsAreFoundBesideTheFont) {
    EXPECT_EQ(withCompanions_->CompanionHeights(), (std::vector<int>{16, 32}));
    EXPECT_TRUE(alone_->CompanionHeights().empty());
    EXPECT_EQ(companionfonts::CompanionFileName("/data/dxib5p.hbf", 2), "/data/dxib5p@2x.hbf");
    EXPECT_EQ(companionfonts::CompanionFileName("uwksc-16.hbf", 4), "uwksc-16@4x.hbf");
}

// Below 1.5 times the font's size on the device the font's own bitmap is
// drawn, exactly as a font without companions draws it.
TEST_F(CompanionFontTest, BelowTheThresholdTheFontsOwnBitmapIsDrawn) {
    struct Case {
        double ratio;
        int size;  // logical pixels
    };
    for (const Case c : {Case{1, 8}, Case{1.25, 8}, Case{1, 11}, Case{1.25, 9}}) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", size " << c.size);
        const auto draw = [&](CHBFTouchableFont& font) {
            return DrawOnDevice(c.ratio, 40, 40, [&](CDeviceContext& dc) {
                font.DrawChar(dc, 3, 5, c.size, c.size, kCell);
            });
        };
        EXPECT_EQ(draw(*withCompanions_), draw(*alone_));
    }
    // At scale 1 and ratio 1 that is the bitmap pixel for pixel.
    const QImage image = DrawOnDevice(
        1, 20, 20, [&](CDeviceContext& dc) { withCompanions_->DrawCharNatural(dc, 3, 5, kCell); });
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(IsInk(image, 3 + x, 5 + y), BaseInk(x, y)) << x << "," << y;
        }
    }
}

// From 1.5 times on, the smallest companion at least as high as the glyph on
// the device, else the largest; the same device rectangle either way.
TEST_F(CompanionFontTest, LargeGlyphsComeFromTheCompanionPixelForPixel) {
    struct Case {
        double ratio;
        int size;               // logical pixels
        bool (*ink)(int, int);  // the bitmap expected
        int bitmapSize;
    };
    const Case cases[] = {
        {2, 8, DoubleInk, 16},      // a glyph at natural size on a screen of ratio 2
        {1, 16, DoubleInk, 16},     // scale 2
        {2, 16, QuadrupleInk, 32},  // scale 2 on ratio 2
        {1, 32, QuadrupleInk, 32},  // scale 4
        {1, 64, QuadrupleInk, 32},  // beyond the largest: it is enlarged
        {2, 48, QuadrupleInk, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", size " << c.size);
        const QImage image = DrawOnDevice(c.ratio, 120, 120, [&](CDeviceContext& dc) {
            withCompanions_->DrawChar(dc, 4, 6, c.size, c.size, kCell);
        });
        const int device = static_cast<int>(c.size * c.ratio);
        const int left = static_cast<int>(4 * c.ratio);
        const int top = static_cast<int>(6 * c.ratio);
        const int block = device / c.bitmapSize;
        for (int y = 0; y < c.bitmapSize; ++y) {
            for (int x = 0; x < c.bitmapSize; ++x) {
                ASSERT_EQ(IsInk(image, left + x * block + block / 2, top + y * block + block / 2),
                          c.ink(x, y))
                    << x << "," << y;
            }
        }
        // Nothing outside the glyph's rectangle.
        EXPECT_TRUE(guitest::InkBounds(image, image.rect(), RGB(255, 255, 255))
                        .united(QRect(left, top, device, device)) ==
                    QRect(left, top, device, device));
    }
}

// Between 1.5 and 2 times the larger companion is blended down to the
// device size: grey edges, and none of the font's own bitmap in blocks.
TEST_F(CompanionFontTest, AGlyphSmallerThanItsCompanionIsBlendedDown) {
    const auto draw = [&](CHBFTouchableFont& font) {
        return DrawOnDevice(1.5, 40, 40,
                            [&](CDeviceContext& dc) { font.DrawCharNatural(dc, 4, 4, kCell); });
    };
    const QImage image = draw(*withCompanions_);
    EXPECT_NE(image, draw(*alone_));
    int grey = 0;
    for (int y = 6; y < 6 + 12; ++y) {
        for (int x = 6; x < 6 + 12; ++x) {
            const COLORREF pixel = guitest::PixelAt(image, x, y);
            grey += pixel != RGB(0, 0, 0) && pixel != RGB(255, 255, 255);
        }
    }
    EXPECT_GT(grey, 0);
}

// The large hanzi row of the wide arrangement on a screen of ratio 2: every
// glyph of the row is the companion's, enlarged from the largest.
TEST_F(CompanionFontTest, AWideRowOnARatioTwoScreenDrawsFromTheCompanion) {
    JpnCharList cells;
    cells.Add(kCell);
    cells.Add(kCell);
    const QImage image = DrawOnDevice(2, 300, 100, [&](CDeviceContext& dc) {
        withCompanions_->DrawCharsFitted(dc, 0, 0, 300, 100, cells, kAlignCentre, 0);
    });
    // 8-pixel glyphs in 300 x 100: scale 11, glyphs 88 x 88 logical, 176 on the
    // device, the 32-pixel companion in blocks of 5.5 device pixels.
    const RowLayout layout =
        LayOutRow(0, 0, 300, 94, 2, withCompanions_->GetCharsWidth(cells), 8, 8, kAlignCentre, 0);
    ASSERT_EQ(layout.glyphHeight, 88);
    for (int cell = 0; cell < 2; ++cell) {
        const int left = 2 * layout.LeftOf(cell);
        const int top = 2 * layout.top;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int centreX = left + static_cast<int>((x + 0.5) * 176 / 32);
                const int centreY = top + static_cast<int>((y + 0.5) * 176 / 32);
                ASSERT_EQ(IsInk(image, centreX, centreY), QuadrupleInk(x, y))
                    << "cell " << cell << " " << x << "," << y;
            }
        }
    }
}

// The full-text viewer draws its glyph words at natural size: on a screen of
// ratio 2 they come from the companion of twice the size.
TEST_F(CompanionFontTest, TheFullTextViewerOnARatioTwoScreenDrawsFromTheCompanion) {
    CEUCTextBlitter blitter;
    blitter.SetFont(withCompanions_.get());
    JpnCharList cells;
    cells.Add(kCell);
    const QImage image = DrawOnDevice(2, 100, 40, [&](CDeviceContext& dc) {
        blitter.SplitCells(cells, LessonType::kBig5);
        blitter.MeasureWords(dc);
        Rect rect{0, 0, 100, 40};
        blitter.LayoutWords(rect);
        blitter.DrawTextLine(dc);
    });
    // The glyph's top left pixel is ink in the companion's pattern.
    const QRect ink = guitest::InkBounds(image, image.rect(), RGB(255, 255, 255));
    ASSERT_EQ(ink.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(IsInk(image, ink.left() + x, ink.top() + y), DoubleInk(x, y))
                << x << "," << y;
        }
    }
}

// A glyph the companion cannot read is drawn from the font's own bitmap.
TEST_F(CompanionFontTest, ACodeTheCompanionLacksComesFromTheFont) {
    guitest::WriteHbfFont(Dir("alone"), QStringLiteral("two"), 8, 8, kCode, 2,
                          [](int, int x, int y) { return BaseInk(x, y); });
    auto font = std::make_unique<CHBFBitmapFont>(Dir("alone") + QStringLiteral("/two.hbf"));
    ASSERT_TRUE(font->AddCompanion(
        std::make_unique<CHBFBitmapFont>(Dir("with") + QStringLiteral("/base@2x.hbf"))));
    const JpnChar second = JpnChar::Double(0x21, 0x22);  // only in the font
    const QImage image = DrawOnDevice(
        1, 40, 40, [&](CDeviceContext& dc) { font->DrawChar(dc, 0, 0, 16, 16, second); });
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(IsInk(image, 2 * x, 2 * y), BaseInk(x, y)) << x << "," << y;
        }
    }
}

TEST_F(CompanionFontTest, OnlyWholeMultiplesOfTheFontsSizeAreTaken) {
    const auto font = [&](const char* name, int width, int height) {
        guitest::WriteHbfFont(Dir("alone"), QString::fromLatin1(name), width, height, kCode, 1,
                              [](int, int, int) { return true; });
        return std::make_unique<CHBFBitmapFont>(Dir("alone") + QStringLiteral("/") +
                                                QString::fromLatin1(name) + QStringLiteral(".hbf"));
    };
    EXPECT_FALSE(alone_->AddCompanion(font("same", 8, 8)));
    EXPECT_FALSE(alone_->AddCompanion(font("half", 16, 12)));  // 12 is no multiple of 8
    EXPECT_FALSE(alone_->AddCompanion(font("wide", 32, 16)));  // not the same factor
    EXPECT_FALSE(alone_->AddCompanion(
        std::make_unique<CHBFBitmapFont>(Dir("alone") + QStringLiteral("/absent.hbf"))));
    EXPECT_FALSE(alone_->AddCompanion(nullptr));
    EXPECT_TRUE(alone_->AddCompanion(font("quad", 32, 32)));
    EXPECT_TRUE(alone_->AddCompanion(font("triple", 24, 24)));
    EXPECT_FALSE(alone_->AddCompanion(font("quad2", 32, 32)));  // one per factor
    EXPECT_EQ(alone_->CompanionHeights(), (std::vector<int>{24, 32}));
}

}  // namespace
