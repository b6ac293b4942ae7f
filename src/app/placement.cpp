/*
 * Centres a first-run window by the work area's size, and trims a window's edges that overrun the
 * work area.
 */
#include "app/placement.h"

#include <algorithm>

Placement DefaultPlacement(int workAreaWidth, int workAreaHeight) {
    // A 1920 x 1080 work area gives x 770, y 265.
    return {(workAreaWidth - kDefaultWindowWidth) / 2, (workAreaHeight - kDefaultWindowHeight) / 2,
            kDefaultWindowWidth, kDefaultWindowHeight};
}

ScreenRect FitToWorkArea(const ScreenRect& window, const ScreenRect& workArea) {
    ScreenRect fitted = window;
    fitted.right = std::min(window.right, workArea.right);
    fitted.bottom = std::min(window.bottom, workArea.bottom);
    return fitted;
}
