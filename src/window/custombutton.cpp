/*
 * A coloured button made of two windows. In OnCreate the outer CBaseWindow creates an owner-drawn
 * CButtonControl that fills it, and OnSize keeps it that size. When the inner button erases, the
 * outer window supplies the face brush; it also paints the button in OnDrawItem. Commands from the
 * inner button pass on to the outer window's own parent.
 */
#include "window/custombutton.h"

#include <array>

#include "platform/devicecontext.h"
#include "window/bevel.h"
#include "window/windowfunctions.h"

namespace {

// Captions are cut to 49 characters twice: when stored and again when drawn.
constexpr qsizetype kCaptionLength = 49;

}  // namespace

CCustomButton::CCustomButton(const QString& caption, unsigned commandId, COLORREF faceColor,
                             COLORREF disabledTextColor, QWidget* parent)
    : faceBrush_(CreateSolidBrush(faceColor)),
      disabledTextColor_(disabledTextColor),
      caption_(caption.left(kCaptionLength)),
      commandId_(commandId) {
    // Init runs in the constructor body, after every member is initialised, so OnCreate sees
    // caption_ and commandId_. At this point virtual calls already reach CCustomButton's
    // overrides.
    Init(0, 0, 0, 0, parent, QStringLiteral("CustomButton"), nullptr);
}

void CCustomButton::OnCreate(QWidget* window) {
    button_ = new CButtonControl(caption_, BS_OWNERDRAW, commandId_, window);
    // The host is 0 x 0 here, so the button starts empty; it gets its real size through OnSize.
    button_->setGeometry(0, 0, window->width(), window->height());
    button_->show();
}

void CCustomButton::OnSize(int left, int top, int right, int bottom) {
    SetBounds({left, top, right, bottom});
    // The inner button always fills the outer window from its origin. Example: bounds
    // (10,20,110,50) give a 100 x 30 button at (0,0).
    MoveWindow(button_, 0, 0, right - left, bottom - top, true);
}

void CCustomButton::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The inner button's WM_COMMAND arrives here because the outer host is its parent. wParam and
    // lParam pass on unchanged, so lParam still names the inner button.
    SendMessage(GetParent(), WM_COMMAND, wParam, lParam);
}

// The pointer refers to a member, so it stays valid while this object lives.
const QBrush* CCustomButton::OnCtlColorBtn(CDeviceContext* /*dc*/, QWidget* /*control*/) {
    return &faceBrush_;
}

bool CCustomButton::OnDrawItem(unsigned /*controlId*/, const DrawItemStruct& item) {
    CDeviceContext& dc = *item.dc;
    const auto [L, T, R, B] = item.rect;
    auto* control = static_cast<QAbstractButton*>(item.item);
    const QString text = control->text().left(kCaptionLength);
    // The inner button fills the item rectangle itself; its colour comes back here through
    // OnCtlColorBtn.
    SendMessage(control, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);

    // Transparent mode lets the caption draw over the face without a box. The mode and the text
    // colour are restored before returning.
    const int formerMode = dc.SetBkMode(TRANSPARENT);
    constexpr unsigned kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    if (item.itemState & ODS_SELECTED) {
        DrawBevel(item.rect, dc, true, false);
        const COLORREF formerColor = dc.SetTextColor(textColor_);
        // While pressed, the caption is offset 3 pixels right and down.
        Rect textRect{L + 3, T + 3, R, B};
        dc.DrawTextW(text, textRect, kCaptionFormat);
        dc.SetTextColor(formerColor);

        // A dashed rectangle from (L+3, T+3) to (R-4, B-4) in the shadow colour; the former pen is
        // selected back afterwards.
        const QPen formerPen = dc.SelectPen(CreatePen(PS_DASH, 1, GetSysColor(COLOR_BTNSHADOW)));
        dc.MoveToEx(L + 3, T + 3);
        dc.LineTo(R - 4, T + 3);
        dc.LineTo(R - 4, B - 4);
        dc.LineTo(L + 3, B - 4);
        dc.LineTo(L + 3, T + 3);
        dc.SelectPen(formerPen);
    } else {
        DrawBevel(item.rect, dc, false, false);
        const COLORREF formerColor =
            dc.SetTextColor((item.itemState & ODS_DISABLED) ? disabledTextColor_ : textColor_);
        Rect textRect = item.rect;
        dc.DrawTextW(text, textRect, kCaptionFormat);
        dc.SetTextColor(formerColor);
    }
    dc.SetBkMode(formerMode);
    return true;
}
