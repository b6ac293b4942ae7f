#pragma once
// The drill window's layout: where each child goes for a client size, as a
// plain computation. The drill window's OnSize applies it and
// `taldoru --layout` prints it (FormatDrillLayout); neither computes anything
// itself. Qt-free.
//
// All values are pixels in the drill window's client coordinates, integers,
// divisions truncating toward zero. Nothing is clamped but the inner width
// and height: a window too small gets negative widths and heights, and they
// are handed on as they are.

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct DrillView;

// The measures every layout is derived from, read anew at each layout.
struct DrillLayoutMetrics {
    int unit = 16;   // u: dialog base unit, vertical (the font's line height)
    int frameX = 3;  // fx: width of a dialog frame
    int frameY = 3;  // fy: height of a dialog frame

    bool operator==(const DrillLayoutMetrics&) const = default;
};

struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const LayoutRect&) const = default;
};

enum class DrillArrangement {
    kTall,      // canvas below the buttons (a window as high as wide or higher)
    kWide,      // canvas in the right half, beside the rows
    kNoCanvas,  // canvas hidden (the learner switched it off)
};

// Hanzi row alignment codes (left, centred), as the character displays take them.
constexpr int kHanziAlignLeft = 1;
constexpr int kHanziAlignCentred = 2;

struct DrillLayout {
    DrillArrangement arrangement = DrillArrangement::kTall;

    // The children's rectangles. Show and Restart share one place; only one of
    // them is ever shown.
    LayoutRect meaningDisplay;
    LayoutRect readingDisplay;
    LayoutRect hanziDisplay;
    // Absent without canvas: the hidden canvas stays where it was.
    std::optional<LayoutRect> canvas;
    LayoutRect status;
    LayoutRect rightButton;
    LayoutRect wrongButton;
    LayoutRect showButton;
    LayoutRect restartButton;

    // The canvas is shown (tall, wide) or hidden (no canvas); the window shows
    // or hides it before it moves the children.
    bool canvasShown = true;
    // The hanzi display's new alignment (kHanziAlignLeft when tall,
    // kHanziAlignCentred when wide); absent without canvas, where it keeps
    // the one it has.
    std::optional<int> hanziAlignment;
    // The hanzi display's mark height (M), set at every layout.
    int markHeight = 0;

    bool operator==(const DrillLayout&) const = default;
};

// The layout of a client area of width x height. With showCanvas, the window
// is tall when its inner height + 30 exceeds its inner width, else wide;
// without, the canvas is hidden whatever the proportions.
DrillLayout ComputeDrillLayout(int width, int height, const DrillLayoutMetrics& metrics,
                               bool showCanvas);

// The drill window's children in the order they are created, by the names
// of their fields (meaningDisplay, readingDisplay, hanziDisplay, canvas,
// status, rightButton, wrongButton, showButton, restartButton).
enum class DrillChild {
    kMeaningDisplay,
    kReadingDisplay,
    kHanziDisplay,
    kCanvas,
    kStatus,
    kRightButton,
    kWrongButton,
    kShowButton,
    kRestartButton,
};
constexpr int kDrillChildCount = 9;

struct DrillChildInfo {
    DrillChild child;
    const char* name;  // the field name
};
extern const std::array<DrillChildInfo, kDrillChildCount> kDrillChildren;

// Which answer buttons are shown. The displays and the status line are always
// shown; the canvas is the layout's to decide. The defaults are those of a
// window without a lesson.
struct DrillButtonsShown {
    bool showButton = false;
    bool restartButton = true;
    bool rightButton = false;
    bool wrongButton = false;

    bool operator==(const DrillButtonsShown&) const = default;
};

// The buttons a drill view shows.
DrillButtonsShown ButtonsShownIn(const DrillView& view);

// The text `taldoru --layout` prints, one line each, ending in '\n':
//   u <u> fx <fx> fy <fy>
//   <field name> <x> <y> <width> <height> shown|hidden     (creation order)
// for example "hanziDisplay 3 65 366 61 shown". Numbers are decimal, signed;
// fields are separated by one space. A canvas the layout leaves where it is
// prints 0 0 0 0, the place of a window just created.
std::string FormatDrillLayout(const DrillLayoutMetrics& metrics, const DrillLayout& layout,
                              const DrillButtonsShown& buttons);

// The largest width or height ParseLayoutSize accepts.
constexpr int kMaxLayoutSize = 10000;

struct LayoutSize {
    int width = 0;
    int height = 0;

    bool operator==(const LayoutSize&) const = default;
};

// "WIDTHxHEIGHT" with a lowercase x and decimal digits only (no sign, no
// spaces), each from 1 to kMaxLayoutSize; nullopt for anything else.
std::optional<LayoutSize> ParseLayoutSize(std::string_view text);
