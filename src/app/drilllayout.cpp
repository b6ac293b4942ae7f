/*
 * Turns a client size and three measures into a rectangle for each drill child, prints that result
 * as text and parses a size given as text. ComputeDrillLayout derives row, button and mark heights
 * from the unit, picks one of three arrangements and fills a DrillLayout. Place pairs each child
 * of kDrillChildren with its rectangle and shown flag, and FormatDrillLayout writes one line per
 * child in that order.
 */
#include "app/drilllayout.h"

#include <algorithm>
#include <charconv>

#include "app/drill.h"

namespace {

// A tall window keeps the canvas below the buttons until it is this much
// wider than high.
constexpr int kWideMargin = 30;

}  // namespace

DrillLayout ComputeDrillLayout(int width, int height, const DrillLayoutMetrics& metrics,
                               bool showCanvas) {
    const int u = metrics.unit;
    const int fx = metrics.frameX;
    const int fy = metrics.frameY;
    const int W = width;
    const int H = height;

    // With the default metrics (u 16, fx 3, fy 3), R is 28, B is 24, M is 196/16 = 12 and H7 is
    // 49, and D = 62 is where the meaning and reading rows end.
    const int R = 7 * u / 4;   // row
    const int B = 3 * u / 2;   // button
    const int M = 7 * R / 16;  // marks under the hanzi row
    const int H7 = 7 * R / 4;  // hanzi row
    // For 400x300, IW is 394, IH is 294, HW is (394-3)/2 = 195 and S is 294-62-6-48 = 178. HW and
    // S are not clamped and can go negative.
    const int IW = std::max(0, W - 2 * fx);
    const int IH = std::max(0, H - 2 * fy);
    const int HW = (IW - fx) / 2;
    const int D = 2 * (fy + R);
    const int S = IH - D - 2 * fy - 2 * B;

    DrillLayout layout;
    layout.markHeight = M;
    // 300x400 gives 394+30 > 294, so it is tall; 400x300 gives 324, not above 394, so it is wide.
    // Any window less than 30 wider than high is tall.
    if (!showCanvas) {
        layout.arrangement = DrillArrangement::kNoCanvas;
    } else if (IH + kWideMargin > IW) {
        layout.arrangement = DrillArrangement::kTall;
    } else {
        layout.arrangement = DrillArrangement::kWide;
    }
    // The meaning and reading rows span the window, or the left half beside
    // a wide canvas.
    const int rowWidth = layout.arrangement == DrillArrangement::kWide ? HW : IW;
    layout.meaningDisplay = {fx, fy, rowWidth, R};
    layout.readingDisplay = {fx, R + 2 * fy, rowWidth, R};
    layout.status = {fx, IH + fy - B, IW, B};

    switch (layout.arrangement) {
        case DrillArrangement::kTall: {
            layout.hanziAlignment = kHanziAlignLeft;
            // Y1 = 62+49+12+6 = 129 with the default metrics, just under the hanzi row and its
            // marks. Right and Wrong split this row in halves, and the canvas takes what is left
            // below.
            const int Y1 = D + H7 + M + 2 * fy;
            layout.hanziDisplay = {fx, fy + D, IW, H7 + M};
            layout.showButton = {fx, Y1, IW, B};
            layout.rightButton = {fx, Y1, HW, B};
            layout.wrongButton = {HW + 2 * fx, Y1, HW, B};
            layout.canvas = LayoutRect{fx, Y1 + B + fy, IW, S - H7 - fy - M};
            break;
        }
        case DrillArrangement::kWide: {
            layout.hanziAlignment = kHanziAlignCentred;
            // For 400x300, Y2 = 246 and BW = (400-12-195)/2 = 96, so Wrong spans 102 to 198, the
            // end of the left half. The canvas runs from the top of the right half down to the
            // status line.
            const int Y2 = IH - 2 * B;
            const int BW = (W - 4 * fx - HW) / 2;
            layout.hanziDisplay = {fx, fy + D, HW, S};
            layout.showButton = {fx, Y2, HW, B};
            layout.rightButton = {fx, Y2, BW, B};
            layout.wrongButton = {2 * fx + BW, Y2, BW, B};
            layout.canvas = LayoutRect{HW + 2 * fx, fy, HW, IH - fy - B};
            break;
        }
        case DrillArrangement::kNoCanvas: {
            // The buttons and the status line stand on the window's own
            // width and height here, not on the clamped inner ones.
            layout.canvasShown = false;
            const int Y3 = H - 3 * fy - 2 * B;
            const int BN = (W - 3 * fx) / 2;
            // canvas and hanziAlignment stay unset, so the window keeps both as they are.
            layout.hanziDisplay = {fx, fy + D, IW, S - fy};
            layout.showButton = {fx, Y3, IW, B};
            layout.rightButton = {fx, Y3, BN, B};
            layout.wrongButton = {2 * fx + BN, Y3, BN, B};
            // This status line stands at H - 2fy - B, one frame height above the one set earlier.
            layout.status = {fx, H - 2 * fy - B, IW, B};
            break;
        }
    }
    // Restart takes Show's place in every arrangement; DrillButtonsShown decides which of them
    // appears.
    layout.restartButton = layout.showButton;
    return layout;
}

const std::array<DrillChildInfo, kDrillChildCount> kDrillChildren = {{
    {DrillChild::kMeaningDisplay, "meaningDisplay"},
    {DrillChild::kReadingDisplay, "readingDisplay"},
    {DrillChild::kHanziDisplay, "hanziDisplay"},
    {DrillChild::kCanvas, "canvas"},
    {DrillChild::kStatus, "status"},
    {DrillChild::kRightButton, "rightButton"},
    {DrillChild::kWrongButton, "wrongButton"},
    {DrillChild::kShowButton, "showButton"},
    {DrillChild::kRestartButton, "restartButton"},
}};

DrillButtonsShown ButtonsShownIn(const DrillView& view) {
    return {view.showButton.shown, view.restartButton.shown, view.rightButton.shown,
            view.wrongButton.shown};
}

namespace {

struct PlacedChild {
    LayoutRect rect;
    bool shown = true;
};

PlacedChild Place(DrillChild child, const DrillLayout& layout, const DrillButtonsShown& buttons) {
    switch (child) {
        case DrillChild::kMeaningDisplay:
            return {layout.meaningDisplay};
        case DrillChild::kReadingDisplay:
            return {layout.readingDisplay};
        case DrillChild::kHanziDisplay:
            return {layout.hanziDisplay};
        case DrillChild::kCanvas:
            // With no canvas rectangle this prints 0 0 0 0 and, as canvasShown is false then,
            // hidden.
            return {layout.canvas.value_or(LayoutRect{}), layout.canvasShown};
        case DrillChild::kStatus:
            return {layout.status};
        case DrillChild::kRightButton:
            return {layout.rightButton, buttons.rightButton};
        case DrillChild::kWrongButton:
            return {layout.wrongButton, buttons.wrongButton};
        case DrillChild::kShowButton:
            return {layout.showButton, buttons.showButton};
        case DrillChild::kRestartButton:
            return {layout.restartButton, buttons.restartButton};
    }
    // Only a value outside the enumerators gets here, and it gets an empty rectangle, shown.
    return {};
}

}  // namespace

std::string FormatDrillLayout(const DrillLayoutMetrics& metrics, const DrillLayout& layout,
                              const DrillButtonsShown& buttons) {
    std::string text = "u " + std::to_string(metrics.unit) + " fx " +
                       std::to_string(metrics.frameX) + " fy " + std::to_string(metrics.frameY) +
                       "\n";
    for (const DrillChildInfo& info : kDrillChildren) {
        const PlacedChild placed = Place(info.child, layout, buttons);
        text += info.name;
        for (int value : {placed.rect.x, placed.rect.y, placed.rect.width, placed.rect.height}) {
            text += ' ';
            text += std::to_string(value);
        }
        text += placed.shown ? " shown\n" : " hidden\n";
    }
    return text;
}

namespace {

// A whole run of decimal digits from 1 to kMaxLayoutSize.
std::optional<int> ParseLayoutExtent(std::string_view text) {
    // Digits are checked first because from_chars would accept a leading minus; "007" still passes
    // and reads as 7.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Too many digits make from_chars fail with an out-of-range error, and 0 or 10001 fail the
    // bounds.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kMaxLayoutSize) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<LayoutSize> ParseLayoutSize(std::string_view text) {
    // Splits at the first 'x': "640x480" gives 640 by 480, while "64x48x2" fails on "48x2" and
    // "x480" fails on its empty width.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = ParseLayoutExtent(text.substr(0, x));
    const std::optional<int> height = ParseLayoutExtent(text.substr(x + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return LayoutSize{*width, *height};
}
