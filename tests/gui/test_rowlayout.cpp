// The row layout shared by the drawing of rows, the displays' hit test and
// animation rectangle and the combo rows' fit test: scale choice, the cut from
// 1.01, the floor of 1, centring, slots, cell rectangles and the cell under a
// point; and that drawn glyphs stand exactly in their cell rectangles.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

#include "fonts/hbfbitmapfont.h"
#include "fonts/rowlayout.h"
#include "gui/guitestsupport.h"
#include "platform/devicecontext.h"

namespace {

struct LayoutCase {
    const char* what;
    int x, y, width, innerHeight;
    int count;
    int alignment;
    int leftOffset;
    float scale;
    int scaledRowWidth;
    int glyphSize;
    int top;
    int cellTop;
    std::vector<int> lefts;
};

// 24 x 24 glyphs: a row of n is 24n + 3(n - 1) wide.
int RowWidth(int count) {
    return count * 24 + (count - 1) * 3;
}

TEST(RowLayout, ScaleCentringAndSlots) {
    const std::vector<LayoutCase> cases = {
        // 120 x 50: sx = 112 / 51 = 2.196, sy = 44 / 24 = 1.833, cut to 1; the row
        // is 51 wide with slots of 25.5.
        {"120 x 50 centred", 10, 20, 120, 44, 2, kAlignCentre, 0, 1, 51, 24, 33, 33, {44, 69}},
        {"120 x 50 left", 10, 20, 120, 44, 2, kAlignLeft, 0, 1, 51, 24, 33, 33, {4, 29}},
        // 300 x 100: sx = 5.725, sy = 3.917, cut to 3: glyphs 72, row 153,
        // slots 76.5, centred from x + 73.
        {"300 x 100 centred", 10, 20, 300, 94, 2, kAlignCentre, 0, 3, 153, 72, 34, 34, {83, 159}},
        {"300 x 100 offset", 10, 20, 300, 94, 2, kAlignLeft, -30, 3, 153, 72, 34, 34, {-26, 50}},
        {"right is left for glyphs",
         10,
         20,
         300,
         94,
         2,
         kAlignRight,
         0,
         3,
         153,
         72,
         34,
         34,
         {4, 80}},
        // 133 / 132 = 1.0076 stays: slots of 26.6; the drawn top centres
        // 1.0076 x 24, the cell top the whole 24 pixels.
        {"scale 1.0076 kept",
         0,
         0,
         141,
         194,
         5,
         kAlignLeft,
         0,
         133.0f / 132,
         133,
         24,
         87,
         88,
         {4, 30, 57, 83, 110}},
        // 134 / 132 = 1.015 is cut to 1: slots of 26.4.
        {"scale 1.015 cut",
         0,
         0,
         142,
         194,
         5,
         kAlignLeft,
         0,
         1,
         132,
         24,
         88,
         88,
         {4, 30, 56, 83, 109}},
        {"scale 3.08 cut to 3", 0, 0, 100, 74, 1, kAlignLeft, 0, 3, 72, 72, 4, 4, {4}},
        // Too small for one glyph: natural size, over the box.
        {"box too small", 50, 50, 20, 14, 1, kAlignCentre, 0, 1, 24, 24, 48, 48, {48}},
    };
    for (const LayoutCase& c : cases) {
        const RowLayout layout = LayOutRow(c.x, c.y, c.width, c.innerHeight, c.count,
                                           RowWidth(c.count), 24, 24, c.alignment, c.leftOffset);
        EXPECT_FLOAT_EQ(layout.scale, c.scale) << c.what;
        EXPECT_EQ(layout.scaledRowWidth, c.scaledRowWidth) << c.what;
        EXPECT_EQ(layout.glyphWidth, c.glyphSize) << c.what;
        EXPECT_EQ(layout.glyphHeight, c.glyphSize) << c.what;
        EXPECT_EQ(layout.top, c.top) << c.what;
        EXPECT_EQ(layout.cellTop, c.cellTop) << c.what;
        std::vector<int> lefts;
        for (int i = 0; i < c.count; ++i) {
            lefts.push_back(layout.LeftOf(i));
            EXPECT_EQ(layout.CellRect(i), (Rect{lefts.back(), c.cellTop, lefts.back() + c.glyphSize,
                                                c.cellTop + c.glyphSize}))
                << c.what;
        }
        EXPECT_EQ(lefts, c.lefts) << c.what;
    }
}

TEST(RowLayout, TheScaleTakesTheSmallerFactorByWholePercents) {
    // sx = 2.004 and sy = 2.0 are the same in whole percents: sy.
    EXPECT_FLOAT_EQ(FitRowScale(8 + 501, 48, 250, 24), 2.0f);
    // sx = 1.5 < sy = 2: sx, cut to 1.
    EXPECT_FLOAT_EQ(FitRowScale(8 + 75, 48, 50, 24), 1.0f);
    // Empty rows and glyphs do not divide by zero.
    EXPECT_FLOAT_EQ(FitRowScale(100, 50, 0, 24), 1.0f);
    EXPECT_FLOAT_EQ(FitRowScale(100, 50, 24, 0), 1.0f);
    const RowLayout empty = LayOutRow(0, 0, 100, 44, 0, 0, 24, 24, kAlignCentre, 0);
    EXPECT_EQ(empty.scaledRowWidth, 0);
    EXPECT_EQ(empty.FindCellAt(50, 20), -1);
}

TEST(RowLayout, FindCellAtTakesEdgesAndNotTheGaps) {
    // As "300 x 100 centred": cells (83, 34)-(155, 106) and (159, 34)-(231, 106).
    const RowLayout layout = LayOutRow(10, 20, 300, 94, 2, RowWidth(2), 24, 24, kAlignCentre, 0);
    struct Probe {
        int x, y;
        int cell;
    };
    for (const Probe& p : {Probe{83, 34, 0}, Probe{155, 106, 0}, Probe{120, 70, 0},
                           Probe{157, 70, -1}, Probe{159, 34, 1}, Probe{231, 106, 1},
                           Probe{232, 70, -1}, Probe{100, 107, -1}, Probe{100, 33, -1}}) {
        EXPECT_EQ(layout.FindCellAt(p.x, p.y), p.cell) << p.x << "," << p.y;
    }
}

// The glyphs a font draws stand exactly in the cell rectangles of the layout
// for the same box, with and without marks.
TEST(RowLayout, DrawnGlyphsFillTheirCellRectangles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CHBFBitmapFont font(guitest::WriteHbfFont(dir.path(), QStringLiteral("solid"), 24, 24, 0x2121,
                                              1, [](int, int, int) { return true; }));
    ASSERT_TRUE(font.IsOpen());
    JpnCharList cells;
    for (int i = 0; i < 3; ++i) {
        cells.Add(JpnChar::Double(0x21, 0x21));
    }
    CByteArray flags;
    for (int i = 0; i < 3; ++i) {
        flags.Add(3);  // no marks
    }
    struct Box {
        int width, height, markHeight, alignment;
    };
    for (const Box& box : {Box{380, 120, 3, kAlignLeft}, Box{380, 120, 11, kAlignCentre},
                           Box{200, 60, 12, kAlignCentre}, Box{90, 30, 3, kAlignLeft}}) {
        QImage image = guitest::BlankImage(400, 140);
        {
            QPainter painter(&image);
            CDeviceContext dc(painter);
            font.DrawFlaggedChars(dc, 5, 7, box.width, box.height, cells, flags, box.alignment,
                                  box.markHeight, 0);
        }
        const RowLayout layout = LayOutRow(5, 7, box.width, box.height - box.markHeight - 3, 3,
                                           font.GetCharsWidth(cells), 24, 24, box.alignment, 0);
        for (int i = 0; i < 3; ++i) {
            const Rect cell = layout.CellRect(i);
            const QRect ink =
                guitest::InkBounds(image, ToQRect(cell).adjusted(-1, -1, 1, 1), RGB(255, 255, 255));
            EXPECT_EQ(ink, ToQRect(cell)) << box.width << "x" << box.height << " cell " << i;
        }
    }
}

}  // namespace
