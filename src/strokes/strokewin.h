#pragma once
// The "StrokeWin" popup: a borderless 58 x 58 window over the owner's window
// (centred across, 48 pixels below its top) that plays one character's strokes
// in a 48 x 48 area from (5, 5), 24 x 24 cells of 2 pixels (large data) or
// 16 x 16 cells of 3 pixels (normal data), then closes itself.
//
// AnimateStrokes fills a StrokeWinRequest and runs the popup (RunStrokeWin).
// Like a dialog that does all its work while it initialises, the popup plays
// the whole animation when it receives WM_INITDIALOG and destroys itself at the
// end of that handler; it is freed once the event loop turns
// (DestroyWindow).

#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/file.h"
#include "strokes/animatestrokes.h"
#include "window/basewindow.h"

// Sent to a dialog once, before it is first shown.
constexpr unsigned WM_INITDIALOG = 0x0110;

// One character for the popup to play.
struct StrokeWinRequest {
    CFile file;                // the open stroke data file; the popup closes it
    std::uint32_t offset = 0;  // the character's record in the file
    std::uint32_t step = 0;    // the pause per cell, milliseconds
    bool large = false;        // a stroke list of wide cells, else a compact cell list
    const StrokeDisplay* display = nullptr;  // the display that asked
};

// Popup geometry, pixels.
constexpr int kStrokeWinSize = 58;
constexpr int kStrokeWinTopOffset = 48;  // below the owner's top
constexpr int kStrokeWinOrigin = 5;      // of the cell area in the window

// The window inside the popup: a sunken frame with an outline, and the cells
// filled so far, which it keeps, so that a paint of the window (the popup's
// first expose comes during the animation) shows them again.
class CStrokeWin : public CBaseWindow {
  public:
    // Creates the framed window at (0, 0), 58 x 58, in `parent`.
    explicit CStrokeWin(QWidget* parent);

    // Paints the outlined frame now.
    void PaintFrame();
    // Fills `cell` with the window-text colour now and keeps it.
    void FillCell(const Rect& cell);

    void OnPaint(CDeviceContext& dc) override;

  private:
    std::vector<Rect> cells_;
};

class CStrokeWinDialog : public QDialog {
  public:
    // A hidden popup owned by `owner` (a top-level window, or null).
    CStrokeWinDialog(QWidget* owner, StrokeWinRequest request);
    ~CStrokeWinDialog() override;

  protected:
    // WM_INITDIALOG: places and shows the popup, plays the request, destroys
    // the window inside and then the popup itself.
    bool event(QEvent* event) override;

  private:
    void Play();

    StrokeWinRequest request_;
    std::unique_ptr<CStrokeWin> child_;
};

// Opens the popup owned by `owner`'s top-level window, plays `request` and
// returns when the popup has closed itself.
void RunStrokeWin(QWidget* owner, StrokeWinRequest request);
