/*
 * Draws one row of cells with a borrowed font and lets a left-aligned row wider than the window be
 * dragged sideways. Create sets up the window and then the clip region. SetChars and OnSize
 * recompute minScrollOffset_, the most negative offset, and OnCursorMove keeps the offset between
 * that limit and 0. OnPaint hands the offset to the font through PaintRow, which clips to clip_.
 * Movement adds up in dragDistance_ until a subclass reads it with TakeDragDistance, which also
 * zeroes it.
 */
#include "display/jpndisplay.h"

#include <algorithm>
#include <cstdlib>

#include "platform/metrics.h"
#include "window/windowfunctions.h"

CJpnDisplay::CJpnDisplay(const QBrush* background, int width, int height, QWidget* parent,
                         CHBFTouchableFont* font, int alignment, int markHeight)
    : CJpnDisplay(DeferCreation{}, font, alignment, markHeight) {
    // Create runs only after the delegated constructor has set font, alignment and mark height, so
    // the window starts with those fields in place.
    Create(background, width, height, parent);
}

CJpnDisplay::CJpnDisplay(DeferCreation, CHBFTouchableFont* font, int alignment, int markHeight)
    : font_(font), alignment_(alignment), markHeight_(markHeight) {}

void CJpnDisplay::Create(const QBrush* background, int width, int height, QWidget* parent) {
    Init(0, 0, width, height, parent, QStringLiteral("JpnDisplay"), nullptr,
         background != nullptr ? *background : GetSysColorBrush(COLOR_WINDOW));
    // Must follow Init, because the clip region is computed from the bounds Init gives the window.
    UpdateClipRegion();
}

void CJpnDisplay::SetChars(const JpnCharList& cells) {
    scrollOffset_ = 0;
    // Clearing the last position makes a drag already under way restart from its next movement
    // instead of jumping by the distance since the last one.
    lastDragX_ = -1;
    cells_.RemoveAll();
    for (const JpnChar& cell : cells) {
        cells_.Add(cell);
    }
    // Runs after cells_ is refilled, since the limit is measured from the new row's width.
    minScrollOffset_ = ComputeMinScrollOffset();
}

void CJpnDisplay::SetAlignment(int alignment) {
    alignment_ = alignment;
    if (alignment_ == kAlignCentre) {
        scrollOffset_ = 0;
    }
}

int CJpnDisplay::ComputeMinScrollOffset() {
    if (font_ == nullptr) {
        return 0;
    }
    const int frame = IsFramed() ? 2 * GetSystemMetrics(SM_CXDLGFRAME) : 0;
    // Example: a 200-pixel window with a frame metric of 3 and a 300-pixel row gives min(200 - 6 -
    // 300, 0) = -106; a row that fits gives 0, so it cannot move.
    return std::min(GetBounds().Width() - frame - font_->GetCharsWidth(cells_), 0);
}

void CJpnDisplay::UpdateClipRegion() {
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
    // The region is the inside of the frame on every side; the max(…, 0) keeps a window narrower
    // or shorter than two frames from giving a negative size.
    clip_ = QRegion(frameX, frameY, std::max(GetBounds().Width() - 2 * frameX, 0),
                    std::max(GetBounds().Height() - 2 * frameY, 0));
}

std::uint32_t CJpnDisplay::TakeDragDistance() {
    const std::uint32_t distance = dragDistance_;
    dragDistance_ = 0;
    return distance;
}

void CJpnDisplay::OnPaint(CDeviceContext& dc) {
    PaintRow(dc, [&](int width, int height) {
        // PaintRow calls this only when IsActive holds, so font_ is non-null here.
        font_->DrawCharsFitted(dc, 0, 0, width, height, cells_, alignment_, scrollOffset_);
    });
}

void CJpnDisplay::OnSize(int left, int top, int right, int bottom) {
    CBaseWindow::OnSize(left, top, right, bottom);
    UpdateClipRegion();
    if (font_ != nullptr) {
        minScrollOffset_ = ComputeMinScrollOffset();
        // Example: if a wider window moves the limit from -106 to -50, an offset of -80 is raised
        // to -50.
        scrollOffset_ = std::max(scrollOffset_, minScrollOffset_);
    }
}

void CJpnDisplay::OnCursorMove(unsigned flags, int x, int /*y*/) {
    if (!IsActive() || !(flags & MK_LBUTTON)) {
        return;
    }
    bool changed = false;
    if (lastDragX_ >= 0) {
        const int dx = x - lastDragX_;
        // Absolute steps add up, so moving back and forth still counts as movement even if the row
        // ends where it started.
        dragDistance_ += static_cast<std::uint32_t>(std::abs(dx));
        lastDragX_ = x;
        // Its drawing ignores the offset, so a centred row does not take one:
        // the combo row's fit test and the hit test would count it.
        const int offset = alignment_ == kAlignCentre
                               ? 0
                               : std::max(std::min(scrollOffset_ + dx, 0), minScrollOffset_);
        changed = offset != scrollOffset_;
        scrollOffset_ = offset;
    } else {
        // The first movement after a press only takes the position.
        lastDragX_ = x;
    }
    // Repaints only after more than 3 pixels of movement in all and a real change of offset, so a
    // tap's jitter never redraws the row.
    if (dragDistance_ > 3 && changed) {
        const int width = GetBounds().Width();
        const int height = GetBounds().Height();
        Rect inside{0, 0, width, height};
        if (IsFramed()) {
            const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
            const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
            // With a frame, only the inside is invalidated, so the frame itself is not erased.
            inside = {frameX, frameY, width - frameX, height - frameY};
        }
        InvalidateRect(GetWindow(), &inside, true);
    }
}

void CJpnDisplay::OnDestroy() {
    CBaseWindow::OnDestroy();
    // Drops the clip region along with the window.
    clip_ = QRegion();
}
