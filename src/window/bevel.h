#pragma once
// The two-ring three-dimensional edge of frames and buttons.

#include "platform/wintypes.h"

class CDeviceContext;

// Draws the edge just inside `rect`: each ring is SM_CXBORDER pixels wide at
// left and right and SM_CYBORDER pixels high at top and bottom (at least 1).
// Raised: light at the top and left, dark at the bottom and right; sunken the
// other way round. `outlined` then covers the outer ring with COLOR_WINDOWTEXT.
void DrawBevel(const Rect& rect, CDeviceContext& dc, bool sunken, bool outlined);
