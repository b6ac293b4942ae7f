/*
 * Paints a two-ring three-dimensional edge as eight filled strips, two for each side, then may
 * paint an outline over the outer ring. `sunken` only swaps which system colours go to the
 * top-left and bottom-right strips; the ring thickness comes from the border metrics.
 */
#include "window/bevel.h"

#include <algorithm>

#include "platform/colors.h"
#include "platform/devicecontext.h"
#include "platform/metrics.h"

void DrawBevel(const Rect& rect, CDeviceContext& dc, bool sunken, bool outlined) {
    // Border metrics below 1 are raised to 1, so each ring is at least one pixel thick.
    const int cx = std::max(GetSystemMetrics(SM_CXBORDER), 1);
    const int cy = std::max(GetSystemMetrics(SM_CYBORDER), 1);
    const auto [L, T, R, B] = rect;

    const QBrush outerTopLeft = GetSysColorBrush(sunken ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
    const QBrush outerBottomRight =
        GetSysColorBrush(sunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
    const QBrush innerTopLeft = GetSysColorBrush(sunken ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
    const QBrush innerBottomRight = GetSysColorBrush(sunken ? COLOR_3DLIGHT : COLOR_BTNSHADOW);

    // Outer ring: the top strip stops at R - cx, so the right strip owns the top-right corner. The
    // bottom strip starts at L + cx, so the left strip owns the bottom-left corner. Example: rect
    // (0,0,10,10) with cx = cy = 1 gives a left column x 0..1 and a top row x 0..9.
    dc.FillRect({L, T, L + cx, B}, outerTopLeft);
    dc.FillRect({L, T, R - cx, T + cy}, outerTopLeft);
    dc.FillRect({R - cx, T, R, B}, outerBottomRight);
    dc.FillRect({L + cx, B - cy, R - cx, B}, outerBottomRight);
    // Inner ring: the same layout, inset by one border width on every side.
    dc.FillRect({L + cx, T + cy, L + 2 * cx, B - cy}, innerTopLeft);
    dc.FillRect({L + cx, T + cy, R - 2 * cx, T + 2 * cy}, innerTopLeft);
    dc.FillRect({R - 2 * cx, T + cy, R - cx, B - cy}, innerBottomRight);
    dc.FillRect({L + 2 * cx, B - 2 * cy, R - 2 * cx, B - cy}, innerBottomRight);

    // The outline fills the whole outer ring rectangle again, so COLOR_WINDOWTEXT covers both
    // outer colours.
    if (outlined) {
        const QBrush outline = GetSysColorBrush(COLOR_WINDOWTEXT);
        dc.FillRect({L, T, R, T + cy}, outline);
        dc.FillRect({L, T, L + cx, B}, outline);
        dc.FillRect({R - cx, T, R, B}, outline);
        dc.FillRect({L, B - cy, R, B}, outline);
    }
}
