// The drill window's layout, its printed form and the size argument of
// `taldoru --layout`.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "app/drill.h"
#include "app/drilllayout.h"

// Failures show rectangles as (x, y, width, height).
void PrintTo(const LayoutRect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

// The three numbers print as u, fx and fy. fx is the frame at each side and the gap between
// side-by-side children, so a 372-pixel window has an inner width of 372 - 2 * 3 = 366. fy is the
// top frame and the gap between stacked rows.
constexpr DrillLayoutMetrics kMetrics{16, 3, 3};

// Every rectangle, the canvas's shown flag and the hanzi alignment.
void ExpectLayout(const DrillLayout& actual, const DrillLayout& expected) {
    // Compares field by field, so a failure names the one child that is off, printed through
    // PrintTo above.
    EXPECT_EQ(actual.arrangement, expected.arrangement);
    EXPECT_EQ(actual.meaningDisplay, expected.meaningDisplay);
    EXPECT_EQ(actual.readingDisplay, expected.readingDisplay);
    EXPECT_EQ(actual.hanziDisplay, expected.hanziDisplay);
    EXPECT_EQ(actual.canvas.has_value(), expected.canvas.has_value());
    // The canvas rectangles are compared only when both exist; a difference in presence is already
    // reported by the check before.
    if (actual.canvas && expected.canvas) {
        EXPECT_EQ(*actual.canvas, *expected.canvas);
    }
    EXPECT_EQ(actual.status, expected.status);
    EXPECT_EQ(actual.rightButton, expected.rightButton);
    EXPECT_EQ(actual.wrongButton, expected.wrongButton);
    EXPECT_EQ(actual.showButton, expected.showButton);
    EXPECT_EQ(actual.restartButton, expected.restartButton);
    EXPECT_EQ(actual.canvasShown, expected.canvasShown);
    EXPECT_EQ(actual.hanziAlignment, expected.hanziAlignment);
    EXPECT_EQ(actual.markHeight, expected.markHeight);
}

struct LayoutCase {
    const char* name;
    DrillLayoutMetrics metrics;
    int width, height;
    bool showCanvas;
    DrillLayout expected;
};

// Show and Restart always get the one rectangle passed as showRestart. canvasShown and the hanzi
// alignment follow from the arrangement alone, and kNoCanvas leaves the alignment at its
// DrillLayout default.
DrillLayout Expected(DrillArrangement arrangement, LayoutRect meaning, LayoutRect reading,
                     LayoutRect hanzi, LayoutRect showRestart, LayoutRect right, LayoutRect wrong,
                     std::optional<LayoutRect> canvas, LayoutRect status, int markHeight) {
    DrillLayout layout;
    layout.arrangement = arrangement;
    layout.meaningDisplay = meaning;
    layout.readingDisplay = reading;
    layout.hanziDisplay = hanzi;
    layout.showButton = showRestart;
    layout.restartButton = showRestart;
    layout.rightButton = right;
    layout.wrongButton = wrong;
    layout.canvas = canvas;
    layout.status = status;
    layout.canvasShown = arrangement != DrillArrangement::kNoCanvas;
    if (arrangement == DrillArrangement::kTall) {
        layout.hanziAlignment = kHanziAlignLeft;
    } else if (arrangement == DrillArrangement::kWide) {
        layout.hanziAlignment = kHanziAlignCentred;
    }
    layout.markHeight = markHeight;
    return layout;
}

constexpr auto kTall = DrillArrangement::kTall;
constexpr auto kWide = DrillArrangement::kWide;
constexpr auto kNoCanvas = DrillArrangement::kNoCanvas;

// Tall372x496 traced: reading starts at 3 + 28 + 3 = 34, the hanzi at 65 with height 49 + 12 = 61,
// the buttons at 129 and the canvas at 156. The status line sits at 3 + 490 - 24 = 469, and the
// canvas gets what is left, 469 - 3 - 156 = 310. Right and wrong split the inner width less one
// gap: (366 - 3) / 2 = 181, so wrong starts at 3 + 181 + 3 = 187.
const LayoutCase kLayoutCases[] = {
    // u = 16, fx = fy = 3: R = 28, B = 24, M = 12, H7 = 49.
    {"Tall372x496", kMetrics, 372, 496, true,
     Expected(kTall, {3, 3, 366, 28}, {3, 34, 366, 28}, {3, 65, 366, 61}, {3, 129, 366, 24},
              {3, 129, 181, 24}, {187, 129, 181, 24}, LayoutRect{3, 156, 366, 310},
              {3, 469, 366, 24}, 12)},
    {"Wide800x500", kMetrics, 800, 500, true,
     Expected(kWide, {3, 3, 395, 28}, {3, 34, 395, 28}, {3, 65, 395, 378}, {3, 446, 395, 24},
              {3, 446, 196, 24}, {202, 446, 196, 24}, LayoutRect{401, 3, 395, 467},
              {3, 473, 794, 24}, 12)},
    {"NoCanvas372x496", kMetrics, 372, 496, false,
     Expected(kNoCanvas, {3, 3, 366, 28}, {3, 34, 366, 28}, {3, 65, 366, 371}, {3, 439, 366, 24},
              {3, 439, 181, 24}, {187, 439, 181, 24}, std::nullopt, {3, 466, 366, 24}, 12)},
    // Without canvas even a wide window keeps its rows across the whole width.
    {"NoCanvas800x500", kMetrics, 800, 500, false,
     Expected(kNoCanvas, {3, 3, 794, 28}, {3, 34, 794, 28}, {3, 65, 794, 375}, {3, 443, 794, 24},
              {3, 443, 395, 24}, {401, 443, 395, 24}, std::nullopt, {3, 470, 794, 24}, 12)},
    // Other metrics, frames of different width and height: u = 13 gives
    // R = 22, B = 19, M = 9, H7 = 38 (all truncated).
    {"Tall400x600Unit13",
     {13, 4, 2},
     400,
     600,
     true,
     Expected(kTall, {4, 2, 392, 22}, {4, 26, 392, 22}, {4, 50, 392, 47}, {4, 99, 392, 19},
              {4, 99, 194, 19}, {202, 99, 194, 19}, LayoutRect{4, 120, 392, 457}, {4, 579, 392, 19},
              9)},
    // Too small: the inner width and height stop at 0, half widths go
    // negative by truncation toward zero, heights from S are negative.
    {"TallTooSmall4x5", kMetrics, 4, 5, true,
     Expected(kTall, {3, 3, 0, 28}, {3, 34, 0, 28}, {3, 65, 0, 61}, {3, 129, 0, 24},
              {3, 129, -1, 24}, {5, 129, -1, 24}, LayoutRect{3, 156, 0, -180}, {3, -21, 0, 24},
              12)},
    {"WideTooLow40x4", kMetrics, 40, 4, true,
     Expected(kWide, {3, 3, 15, 28}, {3, 34, 15, 28}, {3, 65, 15, -116}, {3, -48, 15, 24},
              {3, -48, 6, 24}, {12, -48, 6, 24}, LayoutRect{21, 3, 15, -27}, {3, -21, 34, 24}, 12)},
    // Without canvas the buttons and the status line use the window's own
    // width and height, not the clamped inner ones.
    {"NoCanvasTooSmall4x5", kMetrics, 4, 5, false,
     Expected(kNoCanvas, {3, 3, 0, 28}, {3, 34, 0, 28}, {3, 65, 0, -119}, {3, -52, 0, 24},
              {3, -52, -2, 24}, {4, -52, -2, 24}, std::nullopt, {3, -25, 0, 24}, 12)},
};

// In the too-small cases, TallTooSmall4x5 puts the status at 3 + 0 - 24 = -21 from the clamped
// inner height. NoCanvasTooSmall4x5 instead uses 5 - 6 - 24 = -25, and halves 4 - 6 = -2 into (-2
// - 3) / 2 = -2, so wrong starts at 3 - 2 + 3 = 4.
class DrillLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DrillLayoutCases, PlaceEveryChildToThePixel) {
    const LayoutCase& c = GetParam();
    // Wide800x500 traced: the left column and the canvas are each (794 - 3) / 2 = 395 wide, with
    // the canvas at x = 3 + 395 + 3 = 401. The status at 3 + 494 - 24 = 473 spans all 794, and the
    // buttons sit at 473 - 3 - 24 = 446. That leaves the hanzi 446 - 3 - 65 = 378 and the canvas
    // 473 - 3 - 3 = 467.
    ExpectLayout(ComputeDrillLayout(c.width, c.height, c.metrics, c.showCanvas), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrillLayoutCases, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Wide is chosen once the inner width reaches the inner height plus 30. At height 476 the inner
// height is 470, and 500 >= 470 + 30 gives Wide; one pixel more gives Tall. WideTooLow40x4 above
// meets the same rule with 34 against 0.
TEST(DrillLayout, TallUntilTheInnerWidthExceedsTheInnerHeightBy30) {
    // Inner width 500 (fx = 3).
    struct Case {
        int height;
        bool showCanvas;
        DrillArrangement expected;
    };
    const Case cases[] = {
        {476, true, kWide},       // inner height 470: 500 = 470 + 30
        {477, true, kTall},       // inner height 471
        {476, false, kNoCanvas},  // the canvas switched off rules over the proportions
        {477, false, kNoCanvas},
    };
    for (const Case& c : cases) {
        const DrillLayout layout = ComputeDrillLayout(506, c.height, kMetrics, c.showCanvas);
        EXPECT_EQ(layout.arrangement, c.expected) << c.height << " " << c.showCanvas;
    }
}

TEST(DrillLayout, ChildrenAreNamedByTheirFieldsInCreationOrder) {
    std::string names;
    // The printed layout in the next test lists the children in this same order.
    for (const DrillChildInfo& info : kDrillChildren) {
        names += std::string(info.name) + " ";
    }
    EXPECT_EQ(names,
              "meaningDisplay readingDisplay hanziDisplay canvas status rightButton wrongButton "
              "showButton restartButton ");
}

TEST(DrillLayout, PrintsMetricsThenEveryChildWithItsPlaceAndVisibility) {
    DrillButtonsShown question;
    question.showButton = true;
    // The default DrillButtonsShown has Restart on, as the drill-view test shows, so it is
    // switched off here by hand; right and wrong stay hidden from the default.
    question.restartButton = false;
    EXPECT_EQ(FormatDrillLayout(kMetrics, ComputeDrillLayout(372, 496, kMetrics, true), question),
              "u 16 fx 3 fy 3\n"
              "meaningDisplay 3 3 366 28 shown\n"
              "readingDisplay 3 34 366 28 shown\n"
              "hanziDisplay 3 65 366 61 shown\n"
              "canvas 3 156 366 310 shown\n"
              "status 3 469 366 24 shown\n"
              "rightButton 3 129 181 24 hidden\n"
              "wrongButton 187 129 181 24 hidden\n"
              "showButton 3 129 366 24 shown\n"
              "restartButton 3 129 366 24 hidden\n");

    // The first line shows the metrics it is given.
    DrillButtonsShown answer;
    answer.rightButton = true;
    answer.wrongButton = true;
    answer.restartButton = false;
    // The layout is computed with kMetrics but printed with {13, 4, 2}, so the rectangles are
    // those of NoCanvasTooSmall4x5 and only the first line changes. An absent canvas prints as 0 0
    // 0 0 hidden.
    EXPECT_EQ(FormatDrillLayout({13, 4, 2}, ComputeDrillLayout(4, 5, kMetrics, false), answer),
              "u 13 fx 4 fy 2\n"
              "meaningDisplay 3 3 0 28 shown\n"
              "readingDisplay 3 34 0 28 shown\n"
              "hanziDisplay 3 65 0 -119 shown\n"
              "canvas 0 0 0 0 hidden\n"
              "status 3 -25 0 24 shown\n"
              "rightButton 3 -52 -2 24 shown\n"
              "wrongButton 4 -52 -2 24 shown\n"
              "showButton 3 -52 0 24 hidden\n"
              "restartButton 3 -52 0 24 hidden\n");
}

TEST(DrillLayout, ButtonsShownAreTakenFromTheDrillView) {
    // Without a lesson only Restart is shown.
    const CDrill drill;
    // A default CDrill has no lesson, so this pins the default DrillButtonsShown as the
    // Restart-only set.
    EXPECT_EQ(ButtonsShownIn(drill.View()), DrillButtonsShown{});

    // Each button of the view lands on its own flag.
    struct Case {
        // Member pointers pair each DrillView button with the flag it must set, so one loop checks
        // all four mappings.
        DrillButton DrillView::*button;
        bool DrillButtonsShown::*shown;
    };
    const Case cases[] = {
        {&DrillView::showButton, &DrillButtonsShown::showButton},
        {&DrillView::restartButton, &DrillButtonsShown::restartButton},
        {&DrillView::rightButton, &DrillButtonsShown::rightButton},
        {&DrillView::wrongButton, &DrillButtonsShown::wrongButton},
    };
    for (const Case& c : cases) {
        DrillView view;
        (view.*c.button).shown = true;
        // All four flags are spelled out false to override the default with Restart on. With
        // exactly one flag then set, any button landing on the wrong flag shows as a mismatch.
        DrillButtonsShown expected{false, false, false, false};
        expected.*c.shown = true;
        EXPECT_EQ(ButtonsShownIn(view), expected);
    }
}

TEST(LayoutSize, ParsesWidthByHeightWithinBounds) {
    struct Case {
        const char* text;
        std::optional<LayoutSize> expected;
    };
    // Accepted: two decimal runs joined by a lowercase x, each from 1 to 10000, with leading zeros
    // allowed. Rejected: signs, blanks at either end, decimals, a third part, zero, and anything
    // above 10000, including a twenty-digit number.
    const Case cases[] = {
        {"372x496", LayoutSize{372, 496}},
        {"1x1", LayoutSize{1, 1}},
        {"10000x10000", LayoutSize{10000, 10000}},
        {"0800x0500", LayoutSize{800, 500}},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"372", std::nullopt},
        {"372x", std::nullopt},
        {"x496", std::nullopt},
        {"372X496", std::nullopt},
        {"372x496x1", std::nullopt},
        {"0x496", std::nullopt},
        {"372x0", std::nullopt},
        {"-372x496", std::nullopt},
        {"+372x496", std::nullopt},
        {"372x-496", std::nullopt},
        {" 372x496", std::nullopt},
        {"372x496 ", std::nullopt},
        {"372.5x496", std::nullopt},
        {"10001x496", std::nullopt},
        {"372x10001", std::nullopt},
        {"99999999999999999999x496", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLayoutSize(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
