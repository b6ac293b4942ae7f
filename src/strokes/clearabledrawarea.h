#pragma once
// CClearableDrawArea: the canvas as the drill window has it: a drawing surface
// with a text (CDrawAreaWithText) filling the top and, below it, the "Clear"
// (command 1007) and "Undo" (1008) buttons side by side.
//
// Layout, from the dialog base unit height u and the dialog frame metrics:
// buttons 3u/2 high at the bottom, SM_CYDLGFRAME below the surface, the Clear
// button the left half, the Undo button the rest after an SM_CXDLGFRAME gap.
// A container lower than the button row gives the surface no height.
//
// The container listens to its surface and tells its own listeners about
// every mouse event with the same flags and position and itself as the
// source. After any command the keyboard focus goes to the parent window.
//
// The container owns the surface object; the widget tree owns the windows.

#include <QBrush>
#include <QPointer>
#include <memory>
#include <optional>

#include "strokes/drawareawithtext.h"
#include "strokes/notifier.h"
#include "window/basewindow.h"
#include "window/buttoncontrol.h"

constexpr unsigned IDC_CLEAR = 1007;
constexpr unsigned IDC_UNDO = 1008;

class CClearableDrawArea : public IMouseListener, public CBaseWindow, public CNotifier {
  public:
    // Creates the "ClearableDrawArea" window at (0, 0), size 0 x 0, as a child
    // of `parent`, on the button face colour; the surface's background is
    // `surfaceBrush`, or COLOR_WINDOW without one.
    explicit CClearableDrawArea(QWidget* parent, std::optional<QBrush> surfaceBrush = std::nullopt);
    ~CClearableDrawArea() override;

    // Repaints the surface.
    void Repaint() override;
    // Makes the buttons and the surface and listens to the surface.
    void OnCreate(QWidget* window) override;
    void OnSize(int left, int top, int right, int bottom) override;
    // IDC_CLEAR clears the strokes, IDC_UNDO undoes the last; then, for any
    // command, the focus goes to the parent window.
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Relayed to this container's listeners.
    void MouseDown(CNotifier& source, unsigned flags, int x, int y) override;
    void MouseUp(CNotifier& source, unsigned flags, int x, int y) override;
    void MouseMove(CNotifier& source, unsigned flags, int x, int y) override;

    // The drawing surface: strokes, pens, colours and the text.
    CDrawAreaWithText& GetSurface() { return *surface_; }
    const CDrawAreaWithText& GetSurface() const { return *surface_; }
    QPushButton* GetClearButton() const { return clearButton_; }
    QPushButton* GetUndoButton() const { return undoButton_; }

  private:
    QPointer<CButtonControl> clearButton_;
    QPointer<CButtonControl> undoButton_;
    std::unique_ptr<CDrawAreaWithText> surface_;
    QBrush surfaceBrush_;
};
