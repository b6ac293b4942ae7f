// DrawBevel: the two rings and the outline, pixel by pixel, with border metrics
// of 1, 0 (drawn as 1) and 2.

#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "gui/guitestsupport.h"
#include "platform/devicecontext.h"
#include "platform/metrics.h"
#include "window/bevel.h"

namespace {

using guitest::PixelAt;

// Fill colour of the blank image; a probe that still reads this colour means DrawBevel left that
// pixel alone.
constexpr COLORREF kUntouched = RGB(255, 0, 255);

// The rectangle drawn: left 2, top 3, right 22, bottom 15 in a 30 x 20 image.
constexpr Rect kBox{2, 3, 22, 15};

// Draws one bevel into kBox with both border metrics set to border, then puts the caller's metrics
// back so the later cases start from the same state.
QImage Bevel(bool sunken, bool outlined, int border) {
    SystemMetrics metrics = CurrentSystemMetrics();
    const SystemMetrics saved = metrics;
    metrics.borderX = metrics.borderY = border;
    SetSystemMetrics(metrics);

    QImage image = guitest::BlankImage(30, 20, kUntouched);
    {
        // The painter is scoped so that painting ends before the metrics are restored and the
        // image is returned.
        QPainter painter(&image);
        CDeviceContext dc(painter);
        DrawBevel(kBox, dc, sunken, outlined);
    }
    SetSystemMetrics(saved);
    return image;
}

struct Probe {
    const char* where;
    int x;
    int y;
    // Resolved through GetSysColor when checked, so the expectation follows whatever the current
    // colour scheme is.
    int color;  // a system colour index, or -1 for untouched
};

struct BevelCase {
    bool sunken;
    bool outlined;
    int border;
};

void PrintTo(const BevelCase& c, std::ostream* os) {
    *os << (c.sunken ? "sunken" : "raised") << (c.outlined ? ", outlined" : "") << ", border "
        << c.border;
}

class BevelTest : public ::testing::TestWithParam<BevelCase> {};

TEST_P(BevelTest, RingsOneBorderWide) {
    const auto [sunken, outlined, border] = GetParam();
    const auto [L, T, R, B] = kBox;
    // The outer ring's colours change with outlined, which draws both of its sides in window text;
    // the inner ring's colours depend only on sunken, which swaps the light and shadow colours.
    const int outerTopLeft = outlined ? COLOR_WINDOWTEXT : sunken ? COLOR_BTNSHADOW : COLOR_3DLIGHT;
    const int outerBottomRight = outlined ? COLOR_WINDOWTEXT
                                 : sunken ? COLOR_BTNHIGHLIGHT
                                          : COLOR_3DDKSHADOW;
    const int innerTopLeft = sunken ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT;
    const int innerBottomRight = sunken ? COLOR_3DLIGHT : COLOR_BTNSHADOW;

    // With kBox (2, 3, 22, 15) the right and bottom edges are exclusive: the outer ring runs at x
    // 2 and 21, y 3 and 14, and the inner ring one pixel in. The left side owns the bottom-left
    // corner and the right side owns the top-right one, so (2, 14) is top-left colour and (21, 3)
    // is bottom-right colour.
    const std::vector<Probe> probes = {
        {"outer top-left corner", L, T, outerTopLeft},
        {"outer left, bottom row", L, B - 1, outerTopLeft},
        {"outer top, last before right ring", R - 2, T, outerTopLeft},
        {"outer top-right corner", R - 1, T, outerBottomRight},
        {"outer bottom-right corner", R - 1, B - 1, outerBottomRight},
        {"outer bottom, second column", L + 1, B - 1, outerBottomRight},
        {"inner top-left corner", L + 1, T + 1, innerTopLeft},
        {"inner left, lowest", L + 1, B - 2, innerTopLeft},
        {"inner top, last before right ring", R - 3, T + 1, innerTopLeft},
        {"inner top-right corner", R - 2, T + 1, innerBottomRight},
        {"inner bottom-right corner", R - 2, B - 2, innerBottomRight},
        {"inner bottom, third column", L + 2, B - 2, innerBottomRight},
        {"inside", L + 2, T + 2, -1},
        {"inside, far corner", R - 3, B - 3, -1},
        {"left of the box", L - 1, T, -1},
        {"right of the box", R, T, -1},
        {"below the box", L, B, -1},
    };
    const QImage image = Bevel(sunken, outlined, border);
    // Scaled eight times (30 x 20 to 240 x 160), named after the case.
    guitest::SaveSnapshot(image.scaled(240, 160), QStringLiteral("gui-bevel-%1%2-%3")
                                                      .arg(sunken ? "sunken" : "raised")
                                                      .arg(outlined ? "-outlined" : "")
                                                      .arg(border));
    for (const Probe& probe : probes) {
        const COLORREF expected = probe.color < 0 ? kUntouched : GetSysColor(probe.color);
        EXPECT_EQ(PixelAt(image, probe.x, probe.y), expected) << probe.where;
    }
}

// The border 0 cases expect the same pixels as border 1, since a zero metric is drawn one pixel
// wide.
INSTANTIATE_TEST_SUITE_P(AllFaces, BevelTest,
                         ::testing::Values(BevelCase{false, false, 1}, BevelCase{true, false, 1},
                                           BevelCase{false, true, 1}, BevelCase{true, true, 1},
                                           BevelCase{false, false, 0}, BevelCase{true, true, 0}));

// With border 2 each ring is two pixels wide. For a raised face, offsets 0 to 1 from the top-left
// corner are the outer light, offsets 2 to 3 are the inner highlight, and offset 4 is inside. From
// the bottom-right, R-1 and R-2 are the dark shadow, R-3 and R-4 are the button shadow, and R-5 is
// untouched.
TEST(BevelWideBorders, RingsFollowTheBorderMetrics) {
    const QImage image = Bevel(false, false, 2);
    const auto [L, T, R, B] = kBox;
    EXPECT_EQ(PixelAt(image, L + 1, T + 1), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(PixelAt(image, L + 2, T + 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(image, L + 3, T + 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(image, L + 4, T + 4), kUntouched);
    EXPECT_EQ(PixelAt(image, R - 2, B - 2), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(PixelAt(image, R - 3, B - 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(image, R - 4, B - 4), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(image, R - 5, B - 5), kUntouched);
}

}  // namespace
