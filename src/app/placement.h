#pragma once
// The main window's placement and the rules that move it. Qt-free; the store
// side (LoadPlacement, SavePlacement) is in settingsio.h.
//
// All values are screen pixels of the whole window, frame included.

struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Placement&) const = default;
};

// A rectangle by its edges; right and bottom lie just outside it.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const ScreenRect&) const = default;
};

constexpr int kDefaultWindowWidth = 380;
constexpr int kDefaultWindowHeight = 550;

// The placement of a first run: 380 x 550, centred by the work area's size
// alone (not offset by its left and top); divisions truncate toward zero.
Placement DefaultPlacement(int workAreaWidth, int workAreaHeight);

// After the work area changed: a right or bottom edge beyond the work area's
// is moved in to it; the left and top edges stay where they are.
ScreenRect FitToWorkArea(const ScreenRect& window, const ScreenRect& workArea);
