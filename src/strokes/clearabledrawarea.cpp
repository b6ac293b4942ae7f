/*
 * Builds the canvas container. OnCreate makes two push buttons and the drawing surface and
 * registers the container as the surface's listener. OnSize stacks the surface above the button
 * row, and OnCommand turns button clicks into clear or undo on the surface. Mouse events from the
 * surface are passed on to the container's own listeners, and the destructor unregisters before
 * the surface is freed.
 */
#include "strokes/clearabledrawarea.h"

#include <algorithm>

#include "platform/colors.h"
#include "platform/metrics.h"
#include "resources/stringtable.h"
#include "window/windowfunctions.h"

namespace {

// Each button is created at zero size and shown; OnSize gives it its real geometry.
CButtonControl* MakeButton(StringId textId, unsigned commandId, QWidget* parent) {
    auto* button = new CButtonControl(LoadString(textId), BS_PUSHBUTTON, commandId, parent);
    button->setGeometry(0, 0, 0, 0);
    button->show();
    return button;
}

}  // namespace

CClearableDrawArea::CClearableDrawArea(QWidget* parent, std::optional<QBrush> surfaceBrush)
    : surfaceBrush_(surfaceBrush ? *surfaceBrush : GetSysColorBrush(COLOR_WINDOW)) {
    Init(0, 0, 0, 0, parent, QStringLiteral("ClearableDrawArea"), nullptr,
         GetSysColorBrush(COLOR_BTNFACE), WS_EX_TRANSPARENT);
}

CClearableDrawArea::~CClearableDrawArea() {
    // Unregistering here matters because the surface, a member, is freed only after this body
    // runs; otherwise it would keep a pointer to this object.
    if (surface_ != nullptr) {
        surface_->RemoveListener(this);
    }
}

void CClearableDrawArea::Repaint() {
    if (surface_ != nullptr) {
        surface_->Repaint();
    }
}

void CClearableDrawArea::OnCreate(QWidget* window) {
    clearButton_ = MakeButton(StringId::kClear, IDC_CLEAR, window);
    undoButton_ = MakeButton(StringId::kUndo, IDC_UNDO, window);
    surface_ = std::make_unique<CDrawAreaWithText>(window, surfaceBrush_);
    surface_->AddListener(this);
}

void CClearableDrawArea::OnSize(int left, int top, int right, int bottom) {
    CBaseWindow::OnSize(left, top, right, bottom);
    const int width = right - left;
    const int height = bottom - top;
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
    // Example: height 100, frameY 3 and u 16 give buttons 24 high, a surface 73 high and a button
    // top at 76. Width 200 with frameX 3 gives Clear 98 wide, and Undo starting at 101, 99 wide.
    const int buttonHeight = 3 * GetDialogBaseUnits().y / 2;
    const int surfaceHeight = std::max(0, height - frameY - buttonHeight);
    if (surface_ != nullptr) {
        MoveWindow(surface_->GetWindow(), 0, 0, width, surfaceHeight, true);
    }
    const int clearWidth = (width - frameX) / 2;
    const int buttonTop = surfaceHeight + frameY;
    MoveWindow(clearButton_, 0, buttonTop, clearWidth, buttonHeight, true);
    MoveWindow(undoButton_, clearWidth + frameX, buttonTop, width - clearWidth - frameX,
               buttonHeight, true);
}

void CClearableDrawArea::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    if (surface_ != nullptr) {
        // LOWORD holds the command id.
        switch (LOWORD(wParam)) {
            case IDC_CLEAR:
                surface_->ClearStrokes();
                break;
            case IDC_UNDO:
                surface_->UndoStroke();
                break;
            default:
                break;
        }
    }
    // This runs even when surface_ is null or the command is unknown.
    SetFocus(GetParent());
}

void CClearableDrawArea::MouseDown(CNotifier& /*source*/, unsigned flags, int x, int y) {
    NotifyMouseDown(flags, x, y);
}

void CClearableDrawArea::MouseUp(CNotifier& /*source*/, unsigned flags, int x, int y) {
    NotifyMouseUp(flags, x, y);
}

void CClearableDrawArea::MouseMove(CNotifier& /*source*/, unsigned flags, int x, int y) {
    NotifyMouseMove(flags, x, y);
}
