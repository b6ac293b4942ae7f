#pragma once
// CJpnDisplay: a child window ("JpnDisplay") showing one row of lesson
// characters (a card's characters or its reading), drawn with a borrowed bitmap
// font fitted to the window, inside the frame. A left-aligned row wider than
// the window can be dragged sideways with the left button; a centred row
// stays where it is (its offset is always 0).
//
// The cells are copied from the card for every card (SetChars); the font
// belongs to the drill window, which hands out a new one only after the
// displays stop using the old. Alignment and mark height may be changed at any
// time and take effect at the next paint or click.

#include <QBrush>
#include <QRegion>
#include <QWidget>
#include <cstdint>

#include "fonts/hbftouchablefont.h"
#include "lesson/jpnchar.h"
#include "window/basewindow.h"

class CJpnDisplay : public CBaseWindow {
  public:
    // Creates the window at (0, 0), width x height, as a child of `parent`,
    // with `background` as its class background (null: COLOR_WINDOW). `font`
    // may be null (nothing is drawn until one is set). `alignment` is
    // kAlignLeft, kAlignCentre or kAlignRight (fonts/rowlayout.h);
    // `markHeight` is the height kept under the glyphs for marks, also used by
    // the hit test of the touchable displays.
    CJpnDisplay(const QBrush* background, int width, int height, QWidget* parent,
                CHBFTouchableFont* font, int alignment, int markHeight);

    // Shows `cells` from the start of the row (offset 0) and computes how far
    // the row can be dragged. Does not repaint: the caller does. Needs a font.
    virtual void SetChars(const JpnCharList& cells);

    void SetFont(CHBFTouchableFont* font) { font_ = font; }
    CHBFTouchableFont* GetFont() const { return font_; }
    // While false the row is not drawn and the mouse is ignored.
    void SetShowing(bool showing) { showing_ = showing; }
    bool IsShowing() const { return showing_; }
    // Centring a row puts it back at offset 0.
    void SetAlignment(int alignment);
    int GetAlignment() const { return alignment_; }
    void SetMarkHeight(int markHeight) { markHeight_ = markHeight; }
    int GetMarkHeight() const { return markHeight_; }

    const JpnCharList& GetCells() const { return cells_; }
    // The row's left offset, 0 or negative; 0 for a centred row.
    int GetScrollOffset() const { return scrollOffset_; }
    // The most negative offset a drag may reach.
    int GetMinScrollOffset() const { return minScrollOffset_; }

    // The frame, then the row fitted to the window (DrawCharsFitted), clipped
    // to the inside of the frame.
    void OnPaint(CDeviceContext& dc) override;
    // New clip region and drag limit; an offset beyond the new limit is
    // raised to it.
    void OnSize(int left, int top, int right, int bottom) override;
    // Drag scrolling while the left button is held (the movement is counted
    // for every row, so that a drag is never taken for a tap).
    void OnCursorMove(unsigned flags, int x, int y) override;
    void OnDestroy() override;

  protected:
    // Sets the fields without creating the window; the most derived
    // constructor calls Create once the object is whole.
    struct DeferCreation {};
    CJpnDisplay(DeferCreation, CHBFTouchableFont* font, int alignment, int markHeight);
    void Create(const QBrush* background, int width, int height, QWidget* parent);

    // The frame, then `drawRow` over the client area clipped to the inside of
    // the frame, when the row is showing and there is a font.
    template <typename DrawRow>
    void PaintRow(CDeviceContext& dc, DrawRow&& drawRow);

    // Whether the mouse and drawing have something to work on.
    bool IsActive() const { return font_ != nullptr && showing_; }

    // The press/release bookkeeping of the touchable displays: a press starts
    // counting the movement, a release ends the drag and takes the count.
    void ResetDragDistance() { dragDistance_ = 0; }
    void EndDrag() { lastDragX_ = -1; }
    std::uint32_t TakeDragDistance();

  private:
    void UpdateClipRegion();
    int ComputeMinScrollOffset();

    bool showing_ = true;
    JpnCharList cells_;
    CHBFTouchableFont* font_ = nullptr;  // borrowed
    QRegion clip_;
    int alignment_;
    int markHeight_;
    int lastDragX_ = -1;  // -1: no drag under way
    int scrollOffset_ = 0;
    std::uint32_t dragDistance_ = 0;
    int minScrollOffset_ = 0;
};

template <typename DrawRow>
void CJpnDisplay::PaintRow(CDeviceContext& dc, DrawRow&& drawRow) {
    if (IsFramed()) {
        DrawFrame(dc, false);
    }
    if (!IsActive()) {
        return;
    }
    dc.SelectClipRgn(&clip_);
    drawRow(GetBounds().Width(), GetBounds().Height());
    dc.SelectClipRgn(nullptr);
}
