// The HBF bitmap fonts: the row layout (scale, cut, floor, centring, spacing),
// one-byte rows as text, the availability marks, missing glyphs, the raster
// operations and finding a font along the search path.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "fonts/hbftouchablefont.h"
#include "gui/guitestsupport.h"
#include "platform/devicecontext.h"

namespace {

using guitest::InkBounds;
using guitest::PixelAt;
using guitest::RunsInColumn;
using guitest::RunsInRow;

// Expected pixel colours. White is the default image background and also the paper a glyph box
// paints under SRCCOPY, so the ink checks look only for black.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Backgrounds other than white, so a test can tell the target showing through from white paper
// drawn by the font.
constexpr COLORREF kPaleCyan = RGB(205, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kOrange = RGB(255, 102, 0);

constexpr std::uint16_t kFirstCode = 0x2121;

// Builds count double-byte cells whose second byte cycles through four values from 0x21, so a list
// of any length asks for at most four distinct codes; six cells give 21, 22, 23, 24, 21, 22.
JpnCharList Glyphs(int count) {
    JpnCharList cells;
    for (int i = 0; i < count; ++i) {
        cells.Add(JpnChar::Double(0x21, static_cast<std::uint8_t>(0x21 + i % 4)));
    }
    return cells;
}

// Paints into a fresh image of the given size and background through a CDeviceContext over a
// QPainter. The application font is set on the painter so that one-byte text drawn here matches
// the line height the tests take from QFontMetrics(QApplication::font()).
QImage Draw(const std::function<void(CDeviceContext&)>& draw, int width = 400, int height = 200,
            COLORREF background = kWhite) {
    QImage image = guitest::BlankImage(width, height, background);
    QPainter painter(&image);
    painter.setFont(QApplication::font());
    CDeviceContext dc(painter);
    draw(dc);
    return image;
}

// Fixture giving every test a temporary directory and an open 24 x 24 font whose four glyphs are
// fully inked; a failure to create either aborts the test in SetUp.
class GlyphFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Four solid 24 x 24 glyphs.
        solidPath_ = guitest::WriteHbfFont(dir_.path(), QStringLiteral("solid"), 24, 24, kFirstCode,
                                           4, [](int, int, int) { return true; });
        // Held by pointer so the font can be constructed from the path only after the file has
        // been written.
        solid_ = std::make_unique<CHBFBitmapFont>(solidPath_);
        ASSERT_TRUE(solid_->IsOpen());
    }

    QTemporaryDir dir_;
    QString solidPath_;
    std::unique_ptr<CHBFBitmapFont> solid_;
};

// A new font reports the glyph size read from its file and the defaults a window font starts with:
// copy raster operation, opaque background and no logical font.
TEST_F(GlyphFontTest, ConstructionReadsTheGlyphSizeAndStartsLikeAWindowFont) {
    EXPECT_EQ(solid_->GlyphWidth(), 24);
    EXPECT_EQ(solid_->GlyphHeight(), 24);
    EXPECT_EQ(solid_->GetRasterOperation(), SRCCOPY);
    EXPECT_EQ(solid_->GetBackgroundMode(), OPAQUE);
    EXPECT_FALSE(solid_->GetLogFont().has_value());

    // A path that does not exist leaves the font closed, with a glyph width of zero.
    CHBFBitmapFont closed(dir_.path() + QStringLiteral("/absent.hbf"));
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_EQ(closed.GlyphWidth(), 0);
    // A closed font draws nothing.
    const QImage image = Draw([&](CDeviceContext& dc) {
        closed.DrawCharsFitted(dc, 0, 0, 100, 50, Glyphs(2), kAlignCentre, 0);
    });
    EXPECT_TRUE(InkBounds(image, image.rect(), kWhite).isNull());
}

TEST_F(GlyphFontTest, RowWidthIsGlyphsAndEighthGaps) {
    // Each glyph is 24 wide and each gap between neighbours is an eighth of that, 3, so n glyphs
    // give 24n + 3(n - 1): 2 gives 51 and 3 gives 78, while an empty row is 0, not -3.
    for (const auto& [count, width] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 24}, {2, 51}, {3, 78}}) {
        EXPECT_EQ(solid_->GetCharsWidth(Glyphs(count)), width) << count;
    }
}

// One fitted-row expectation: the box and cell count passed in, the size each glyph should be
// drawn at, the left edge of each glyph's black run, and the top row shared by all of them.
struct LayoutCase {
    const char* what;
    int x, y, width, height;
    int cells;
    int alignment;
    int leftOffset;
    int glyphSize;
    std::vector<int> lefts;
    int top;
};

// The cases imply margins of 4 on each side and 3 at top and bottom, with the row centred
// vertically in what is left; for "300 x 100 centred" the area is 94 high, the glyph 72, so top =
// 20 + 3 + (94 - 72) / 2 = 34.
TEST_F(GlyphFontTest, RowLayout) {
    const std::vector<LayoutCase> cases = {
        // W = 51; sx = 112 / 51, sy = 44 / 24 = 1.83, cut to 1; top y + 13;
        // the row is 51 wide, slots 25.5.
        {"120 x 50 centred", 10, 20, 120, 50, 2, kAlignCentre, 0, 24, {44, 69}, 33},
        {"120 x 50 left", 10, 20, 120, 50, 2, kAlignLeft, 0, 24, {4, 29}, 33},
        // sx = 5.725, sy = 3.917, cut to 3: glyphs 72, row 153, slots 76.5.
        {"300 x 100 centred", 10, 20, 300, 100, 2, kAlignCentre, 0, 72, {83, 159}, 34},
        {"300 x 100 left, offset 30", 10, 20, 300, 100, 2, kAlignLeft, 30, 72, {34, 110}, 34},
        {"300 x 100 right-aligned glyphs", 10, 20, 300, 100, 2, kAlignRight, 0, 72, {4, 80}, 34},
        // A scale from 1 up to below 1.01 stays: 133 / 132 = 1.0076, slots 26.6.
        {"scale 1.0076 kept", 0, 0, 141, 200, 5, kAlignLeft, 0, 24, {4, 30, 57, 83, 110}, 87},
        // 134 / 132 = 1.015 is cut to 1: slots 26.4.
        {"scale 1.015 cut", 0, 0, 142, 200, 5, kAlignLeft, 0, 24, {4, 30, 56, 83, 109}, 88},
        {"scale 1.33 cut", 0, 0, 40, 42, 1, kAlignLeft, 0, 24, {4}, 9},
        {"scale 3.08 cut to 3", 0, 0, 100, 80, 1, kAlignLeft, 0, 72, {4}, 4},
        // Too small: natural size, over the box's edges.
        {"box too small", 50, 50, 20, 20, 1, kAlignCentre, 0, 24, {48}, 48},
    };
    // Centred rows start from x + 4, but left- and right-aligned glyph rows are expected at
    // leftOffset + 4 whatever x is. Each slot is the laid-out row width over the cell count,
    // truncated per glyph: 4 + k * 26.6 gives 4, 30, 57, 83, 110.
    for (const LayoutCase& c : cases) {
        const QImage image = Draw([&](CDeviceContext& dc) {
            solid_->DrawCharsFitted(dc, c.x, c.y, c.width, c.height, Glyphs(c.cells), c.alignment,
                                    c.leftOffset);
        });
        // Each glyph should be one solid black run glyphSize wide. Row top + 1 crosses every
        // glyph, and the column one pixel inside the first glyph must be black exactly from top
        // for glyphSize rows.
        std::vector<std::pair<int, int>> expectedRuns;
        for (const int left : c.lefts) {
            expectedRuns.emplace_back(left, left + c.glyphSize);
        }
        EXPECT_EQ(RunsInRow(image, c.top + 1, kBlack), expectedRuns) << c.what;
        EXPECT_EQ(RunsInColumn(image, c.lefts.front() + 1, kBlack),
                  (std::vector<std::pair<int, int>>{{c.top, c.top + c.glyphSize}}))
            << c.what;
    }
}

TEST_F(GlyphFontTest, NaturalSizeOperationsUseTheGlyphBox) {
    const QImage image = Draw([&](CDeviceContext& dc) {
        // DrawCharNatural puts the glyph's top-left corner at the given point at its own 24 x 24
        // size.
        solid_->DrawCharNatural(dc, 100, 10, Glyphs(1)[0]);
        // A glyph-sized box is too small for margins: natural size, top 3 - 3.
        solid_->DrawCharsNaturalAt(dc, 0, 100, Glyphs(1), kAlignLeft, 200);
    });
    EXPECT_EQ(RunsInRow(image, 11, kBlack), (std::vector<std::pair<int, int>>{{100, 124}}));
    // With left alignment and offset 200 the glyph starts at 200 + 4 = 204.
    EXPECT_EQ(RunsInRow(image, 101, kBlack), (std::vector<std::pair<int, int>>{{204, 228}}));
    EXPECT_EQ(RunsInColumn(image, 205, kBlack), (std::vector<std::pair<int, int>>{{100, 124}}));
}

TEST_F(GlyphFontTest, OneByteRowsAreOneLineOfTextAtTheTopOfTheBox) {
    const QRect box(20, 10, 200, 60);  // text rectangle: 24..215, from y 13
    // One line of the application font bounds how far the text may reach down, which shows that
    // one-byte rows sit at the top of the box rather than being centred in its 54-pixel height.
    const int lineHeight = QFontMetrics(QApplication::font()).height();
    struct Case {
        int alignment;
        std::function<void(const QRect&)> check;
    };
    // Each alignment checks where the ink lies within 24..215: left within 2 pixels of 24, centre
    // within 2 of 120, right reaching 212. The unknown value 7 is placed as left.
    const std::vector<Case> cases = {
        {kAlignLeft, [](const QRect& ink) { EXPECT_LE(ink.left() - 24, 2); }},
        {kAlignCentre, [](const QRect& ink) { EXPECT_NEAR(ink.center().x(), 120, 2); }},
        {kAlignRight, [](const QRect& ink) { EXPECT_GE(ink.right(), 212); }},
        {7, [](const QRect& ink) { EXPECT_LE(ink.left() - 24, 2); }},  // unknown: left
    };
    for (const Case& c : cases) {
        const QImage image = Draw([&](CDeviceContext& dc) {
            solid_->DrawCharsFitted(dc, box.x(), box.y(), box.width(), box.height(),
                                    guitest::AsciiCells("Ab"), c.alignment, 0);
        });
        const QRect ink = InkBounds(image, image.rect(), kWhite);
        ASSERT_FALSE(ink.isNull()) << c.alignment;
        EXPECT_TRUE(QRect(24, 13, 192, 54).contains(ink)) << c.alignment;
        EXPECT_LT(ink.bottom(), 13 + lineHeight) << c.alignment;  // not centred
        c.check(ink);
    }

    // An empty cell list draws nothing at all, not even a background.
    const QImage empty = Draw([&](CDeviceContext& dc) {
        solid_->DrawCharsFitted(dc, 0, 0, 100, 50, JpnCharList(), kAlignLeft, 0);
    });
    EXPECT_TRUE(InkBounds(empty, empty.rect(), kWhite).isNull());
}

TEST_F(GlyphFontTest, OneByteTextFollowsTheFontsBackgroundMode) {
    // The font's own mode, set here, decides whether a white background is painted behind the text
    // over the pale cyan image. Either way, the context's mode must be OPAQUE again after the
    // call.
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        solid_->SetBackgroundMode(mode);
        const QImage image = Draw(
            [&](CDeviceContext& dc) {
                solid_->DrawCharsFitted(dc, 0, 0, 100, 40, guitest::AsciiCells("W"), kAlignLeft, 0);
                EXPECT_EQ(dc.GetBkMode(), OPAQUE);  // restored
            },
            120, 50, kPaleCyan);
        const QRect ink = InkBounds(image, image.rect(), kPaleCyan);
        // Counts white pixels inside the ink bounds; there are some only when an opaque background
        // was painted behind the letter.
        int white = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            for (int x = ink.left(); x <= ink.right(); ++x) {
                white += PixelAt(image, x, y) == kWhite ? 1 : 0;
            }
        }
        EXPECT_EQ(white > 0, mode == OPAQUE) << mode;
    }
}

TEST_F(GlyphFontTest, AOneByteCellInAGlyphRowStandsCentredAtTheTopOfItsSlot) {
    JpnCharList cells = guitest::AsciiCells("I");
    // A one-byte "I" followed by a glyph is laid out like two glyphs, with slots at 44 and 69.
    cells.Add(JpnChar::Double(0x21, 0x21));
    // As "120 x 50 centred" above: slots at 44 and 69, top 33.
    const QImage image = Draw([&](CDeviceContext& dc) {
        solid_->DrawCharsFitted(dc, 10, 20, 120, 50, cells, kAlignCentre, 0);
    });
    // Searches only around the first slot, so the second glyph's ink is left out. The letter
    // should be centred on the slot's left edge plus half the 24-pixel glyph.
    const QRect text = InkBounds(image, QRect(40, 20, 28, 40), kWhite);
    ASSERT_FALSE(text.isNull());
    EXPECT_NEAR(text.center().x(), 44 + 12, 2);
    EXPECT_GE(text.top(), 33);
    EXPECT_LT(text.bottom(), 33 + QFontMetrics(QApplication::font()).height());
    // The glyph after it still fills its own slot, from 69 to 93.
    EXPECT_EQ(RunsInRow(image, 34, kBlack).back(), (std::pair<int, int>{69, 93}));
}

TEST_F(GlyphFontTest, MarksShowWhatDataACharacterLacks) {
    // One glyph, box 100 x 60, mark height 11: laid out in 46 pixels: scale
    // 1.92 cut to 1, top 3 + 11 = 14, marks anchored at B = 14 + 24 + 11 = 49;
    // the left cross at cx = 4 + (12 - 5) / 2 = 7, the right one at 19.
    struct Case {
        std::uint8_t flag;
        bool blue;
        bool orange;
    };
    // Bit 0 of a flag removes the blue cross and bit 1 the orange one, so 0 shows both and 3 shows
    // neither.
    const std::vector<Case> cases = {
        {0, true, true}, {1, false, true}, {2, true, false}, {3, false, false}};
    const int bottom = 49;
    for (const Case& c : cases) {
        CByteArray flags;
        flags.Add(c.flag);
        const QImage image = Draw(
            [&](CDeviceContext& dc) {
                solid_->DrawFlaggedChars(dc, 0, 0, 100, 60, Glyphs(1), flags, kAlignLeft, 11, 0);
            },
            100, 60);
        // The snapshot is scaled up by four so the small marks can be seen; the checks below use
        // the unscaled image.
        guitest::SaveSnapshot(image.scaled(400, 240), QStringLiteral("gui-marks-%1").arg(c.flag));
        // Whatever the flag, the glyph itself is black in column 5 from row 14 for its 24 rows.
        EXPECT_EQ(RunsInColumn(image, 5, kBlack), (std::vector<std::pair<int, int>>{{14, 38}}));
        for (const auto& [cx, present, color] :
             {std::tuple{7, c.blue, kBlue}, std::tuple{19, c.orange, kOrange}}) {
            // The cross's two strokes, away from where they meet the shadow.
            EXPECT_EQ(PixelAt(image, cx + 1, bottom - 6), present ? color : kWhite) << int(c.flag);
            EXPECT_EQ(PixelAt(image, cx + 4, bottom - 6), present ? color : kWhite) << int(c.flag);
            // Each cross's shadow, at its lower right, takes the system button-shadow colour.
            EXPECT_EQ(PixelAt(image, cx + 6, bottom - 1),
                      present ? GetSysColor(COLOR_BTNSHADOW) : kWhite)
                << int(c.flag);
        }
    }

    // A row of one-byte cells gets no marks; nor does a cell without a flag.
    CByteArray none;
    // A single zero flag, which on a glyph cell would show both marks.
    none.Add(0);
    const QImage text = Draw([&](CDeviceContext& dc) {
        solid_->DrawFlaggedChars(dc, 0, 0, 100, 60, guitest::AsciiCells("a"), none, kAlignLeft, 11,
                                 0);
        // An empty flag array gives a glyph cell no marks either.
        solid_->DrawFlaggedChars(dc, 200, 0, 100, 60, Glyphs(1), CByteArray(), kAlignLeft, 11, 200);
    });
    // No blue, orange or shadow pixel may appear anywhere: only white paper and black ink.
    for (int x = 0; x < text.width(); ++x) {
        for (int y = 0; y < text.height(); ++y) {
            const COLORREF pixel = PixelAt(text, x, y);
            ASSERT_TRUE(pixel == kWhite || pixel == kBlack) << x << "," << y;
        }
    }
}

TEST_F(GlyphFontTest, AGlyphThatCannotBeReadIsAnEmptyBox) {
    // A double-byte code that is not among the four written.
    const JpnChar missing = JpnChar::Double(0x30, 0x30);
    // GetGlyphBits still returns bits for such a code, while a one-byte cell gets none.
    ASSERT_NE(solid_->GetGlyphBits(missing), nullptr);
    EXPECT_EQ(solid_->GetGlyphBits(JpnChar::Single('a')), nullptr);
    const QImage image = Draw([&](CDeviceContext& dc) {
        solid_->DrawCharNatural(dc, 10, 10, missing);
        solid_->DrawChar(dc, 50, 10, 48, 48, missing);
    });
    // Both draws show an outline box: row 10 is the full top edge, 24 wide at natural size and 48
    // wide when fitted to 48.
    EXPECT_EQ(RunsInRow(image, 10, kBlack), (std::vector<std::pair<int, int>>{{10, 34}, {50, 98}}));
    // Row 20 crosses only the side edges, 1 pixel wide at natural size and 2 at 48, so the outline
    // is scaled together with the glyph.
    EXPECT_EQ(RunsInRow(image, 20, kBlack),
              (std::vector<std::pair<int, int>>{{10, 11}, {33, 34}, {50, 52}, {96, 98}}));
    // Column 20 meets only the top and bottom edges of the natural box, rows 10 and 33.
    EXPECT_EQ(RunsInColumn(image, 20, kBlack),
              (std::vector<std::pair<int, int>>{{10, 11}, {33, 34}}));
}

TEST_F(GlyphFontTest, SrcAndLaysInkOverTheTargetSrcCopyReplacesIt) {
    const QString halfPath =
        guitest::WriteHbfFont(dir_.path(), QStringLiteral("half"), 16, 16, kFirstCode, 1,
                              [](int, int x, int) { return x < 8; });
    CHBFBitmapFont half(halfPath);
    ASSERT_TRUE(half.IsOpen());
    half.SetColors(RGB(255, 0, 0), RGB(0, 255, 0));  // glyph colours stay
    for (const std::uint32_t rop : {SRCCOPY, SRCAND}) {
        half.SetRasterOperation(rop);
        const QImage image =
            Draw([&](CDeviceContext& dc) { half.DrawChar(dc, 0, 0, 32, 32, Glyphs(1)[0]); }, 40, 40,
                 kPaleCyan);
        EXPECT_EQ(PixelAt(image, 15, 5), kBlack);
        // Where the glyph has no ink, SRCCOPY paints white paper while SRCAND leaves the pale cyan
        // target. Column 35 lies outside the 32-pixel box and is untouched either way.
        EXPECT_EQ(PixelAt(image, 16, 5), rop == SRCAND ? kPaleCyan : kWhite);
        EXPECT_EQ(PixelAt(image, 35, 5), kPaleCyan);
    }
}

TEST_F(GlyphFontTest, GlyphRowsAreCopiedWholeAndOddWidthsStayClosed) {
    // 16 x 10: ink in the last column and the last row only.
    const QString path =
        guitest::WriteHbfFont(dir_.path(), QStringLiteral("short"), 16, 10, kFirstCode, 2,
                              [](int, int x, int y) { return x == 15 || y == 9; });
    CHBFBitmapFont font(path);
    ASSERT_TRUE(font.IsOpen());
    // Two 16-wide glyphs with a 2-pixel gap between them: 16 + 2 + 16 = 34.
    EXPECT_EQ(font.GetCharsWidth(Glyphs(2)), 34);
    const QImage image = Draw([&](CDeviceContext& dc) {
        font.DrawCharNatural(dc, 5, 5, Glyphs(1)[0]);
        font.DrawCharNatural(dc, 30, 5, Glyphs(2)[1]);
    });
    // Row 5 is each glyph's first row, inked only in its last column (5 + 15 = 20 and 30 + 15 =
    // 45). Row 14 is the tenth and last row, fully inked. Row 15 lies below both glyphs.
    EXPECT_EQ(RunsInRow(image, 5, kBlack), (std::vector<std::pair<int, int>>{{20, 21}, {45, 46}}));
    EXPECT_EQ(RunsInRow(image, 14, kBlack), (std::vector<std::pair<int, int>>{{5, 21}, {30, 46}}));
    EXPECT_EQ(RunsInRow(image, 15, kBlack), (std::vector<std::pair<int, int>>{}));

    // Glyph rows are drawn a whole number of bytes wide: the reader refuses
    // other widths, so such a font stays closed and draws nothing.
    CHBFBitmapFont narrow(guitest::WriteHbfFont(dir_.path(), QStringLiteral("narrow"), 12, 10,
                                                kFirstCode, 1, [](int, int, int) { return true; }));
    EXPECT_FALSE(narrow.IsOpen());
}

TEST_F(GlyphFontTest, LoadTouchableFontTakesTheFirstDirectoryWhereTheFontOpens) {
    const QString root = dir_.path();
    // Directories in search order: one that is never created, one holding a file with only a
    // header line, then two holding valid fonts of the same name at different sizes.
    for (const char* sub : {"broken", "small", "large"}) {
        QDir(root).mkdir(QString::fromLatin1(sub));
    }
    QFile broken(root + QStringLiteral("/broken/kanji24.hbf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("HBF_START_FONT 1.1\n");
    broken.close();
    guitest::WriteHbfFont(root + QStringLiteral("/small"), QStringLiteral("kanji24"), 16, 16,
                          kFirstCode, 1, [](int, int, int) { return true; });
    guitest::WriteHbfFont(root + QStringLiteral("/large"), QStringLiteral("kanji24"), 24, 24,
                          kFirstCode, 1, [](int, int, int) { return true; });
    const auto dirPath = [&](const char* sub) {
        return QFile::encodeName(root + QStringLiteral("/") + QString::fromLatin1(sub))
            .toStdString();
    };
    const SearchPath path = {dirPath("absent"), dirPath("broken"), dirPath("small"),
                             dirPath("large")};

    // The first two directories give no open font, so the 16-pixel font in "small" is taken even
    // though "large" also holds a valid one.
    const auto font = LoadTouchableFont(QStringLiteral("kanji24.hbf"), path);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GlyphWidth(), 16);
    // A font found this way draws with SRCAND, not the SRCCOPY a directly constructed font starts
    // with.
    EXPECT_EQ(font->GetRasterOperation(), SRCAND);

    // A name found in no directory gives null, and so does a path where no directory holds a font
    // that opens.
    EXPECT_EQ(LoadTouchableFont(QStringLiteral("jis16.hbf"), path), nullptr);
    EXPECT_EQ(
        LoadTouchableFont(QStringLiteral("kanji24.hbf"), {dirPath("absent"), dirPath("broken")}),
        nullptr);
}

// Real characters from a desktop font, to look at: a row with every kind of
// mark over the ruled background of the card rows.
TEST_F(GlyphFontTest, SnapshotOfARowOfRealGlyphs) {
    const QString characters = QStringLiteral("漢字筆順");
    QFont cjk(QStringLiteral("AR PL UMing TW"));
    cjk.setPixelSize(24);
    cjk.setStyleStrategy(QFont::NoAntialias);
    std::vector<QImage> pictures;
    // Each character is rendered once, unsmoothed and centred, into its own white 24 x 24 picture.
    // Picture i becomes glyph i of the written font, with any non-white pixel counting as ink.
    for (const QChar c : characters) {
        QImage picture = guitest::BlankImage(24, 24);
        QPainter painter(&picture);
        painter.setFont(cjk);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString(c));
        pictures.push_back(picture);
    }
    const QString path = guitest::WriteHbfFont(
        dir_.path(), QStringLiteral("real"), 24, 24, kFirstCode, 4,
        [&](int glyph, int x, int y) { return PixelAt(pictures[glyph], x, y) != kWhite; });
    CHBFTouchableFont font(path);
    ASSERT_TRUE(font.IsOpen());
    font.SetRasterOperation(SRCAND);
    font.SetBackgroundMode(TRANSPARENT);

    CByteArray flags;
    for (const std::uint8_t flag : {0, 1, 2, 3}) {
        flags.Add(flag);
    }
    JpnCharList reading = guitest::AsciiCells("han4 zi4 bi3 shun4");
    const QImage image = Draw(
        [&](CDeviceContext& dc) {
            // Pale cyan stripes 5 rows high every 10 rows, so the snapshot shows SRCAND and
            // transparent mode leaving the background visible under both rows.
            for (int y = 0; y < 200; y += 10) {
                dc.FillRect({0, y, 400, y + 5}, CreateSolidBrush(kPaleCyan));
            }
            // The top row holds one-byte reading text with a mark height of 3; the lower row holds
            // the four glyphs, one per flag value, with marks 12 high.
            font.DrawFlaggedChars(dc, 0, 0, 400, 60, reading, flags, kAlignLeft, 3, 0);
            font.DrawFlaggedChars(dc, 0, 60, 400, 140, Glyphs(4), flags, kAlignCentre, 12, 0);
        },
        400, 200, kWhite);
    guitest::SaveSnapshot(image, QStringLiteral("gui-glyph-row"));
    // Only checks that something was drawn in the glyph row; the layout itself is for looking at
    // in the saved snapshot.
    EXPECT_FALSE(InkBounds(image, QRect(0, 60, 400, 140), kWhite).isNull());
}

}  // namespace
