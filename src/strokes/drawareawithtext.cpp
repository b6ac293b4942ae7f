/*
 * Paints the base surface, then draws any set text over it, and afterwards puts back the device
 * context's former text colour and background mode.
 */
#include "strokes/drawareawithtext.h"

#include "platform/devicecontext.h"

namespace {

constexpr int kTextMarginX = 20;
constexpr int kTextMarginTop = 15;

}  // namespace

CDrawAreaWithText::CDrawAreaWithText(QWidget* parent, const QBrush& background)
    : CDrawArea(parent, background, QStringLiteral("DrawAreaWithText")) {}

void CDrawAreaWithText::OnPaint(CDeviceContext& dc) {
    CDrawArea::OnPaint(dc);
    if (!text_) {
        return;
    }
    const COLORREF formerColor = dc.SetTextColor(RGB(0, 0, 0));
    const int formerMode = dc.SetBkMode(TRANSPARENT);
    const Rect& bounds = GetBounds();
    // Only the width and height of the bounds are used, so the rectangle is in client coordinates:
    // a width of 300 gives x from 20 to 280.
    Rect area{kTextMarginX, kTextMarginTop, bounds.Width() - kTextMarginX, bounds.Height()};
    dc.DrawTextW(*text_, area, DT_CENTER | DT_WORDBREAK);
    dc.SetBkMode(formerMode);
    dc.SetTextColor(formerColor);
}
