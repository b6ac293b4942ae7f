#pragma once
// CHostWidget: the QWidget that stands for one window ("window handle").
//
// It hands every event to the window procedure of its class and keeps the parts
// of Win32 window behaviour Qt lacks:
// - geometry: every change of position and/or size is reported once, as
//   WM_WINDOWPOSCHANGED with the new bounds in parent client coordinates,
//   whether the widget is visible or not; stacking and visibility changes are
//   not reported; creation is not reported;
// - erasing: a paint first fills its whole region with the class background
//   when any invalidation since the last paint asked for erasing, or when Qt
//   started (part of) the paint itself (a resize, an expose, a parent's paint);
//   a paint that only the window's own invalidations without erasing asked
//   for keeps what was there;
// - drawing outside a paint (PaintNow), which is kept like a paint's drawing;
// - an optional vertical scroll bar along the right edge (CScrollBarControl),
//   outside the client area; mouse wheels over the window turn it;
// - mouse: events go to the window under the cursor, not to the widget that
//   got the button press (Qt's implicit grab);
// - destruction: WM_DESTROY goes through the procedure first, then nothing more
//   (Destroy, or the destructor when Qt deletes the widget directly).

#include <QBrush>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <vector>

#include "window/scrollbarcontrol.h"

class CDeviceContext;
class QMouseEvent;
class QPainter;

// A window procedure: handles `event` for `window` and returns true when it is
// done with it (no default processing).
using WindowProc = bool (*)(QWidget* window, QEvent* event);

// Drawing done on a window outside its OnPaint.
using OutsideDrawing = std::function<void(CDeviceContext& dc)>;

class CHostWidget final : public QWidget {
  public:
    CHostWidget(QWidget* parent, const QString& className, WindowProc proc,
                const QBrush& background);
    ~CHostWidget() override;

    // Marks part of the window for painting; `erase` asks for the background to
    // be filled first. A rectangle outside the window changes nothing.
    void Invalidate(const QRect& rect, bool erase);
    // Paints the invalid part now (nothing inside another paint: it then
    // follows when the event loop turns).
    void UpdateNow();

    // Draws `draw` into `rect` now, outside OnPaint, with the context clipped
    // to `rect` (and the window); `erase` fills `rect` with the class
    // background first. What is still invalid in the window is painted
    // (OnPaint) first, in the same pass. Inside another paint the drawing
    // follows that paint instead; on a window that cannot paint now (hidden,
    // not exposed) it shows nothing and is dropped.
    void PaintNow(const QRect& rect, bool erase, OutsideDrawing draw);

    // Sends WM_WINDOWPOSCHANGED if the geometry differs from the last report.
    void ReportGeometry();
    // Takes the present geometry as reported, without a message.
    void AcceptGeometry() { reported_ = geometry(); }

    // Fills `region` with the class background if this paint erases.
    void EraseBackground(QPainter& painter, const QRegion& region) const;

    // Adds or removes the vertical scroll bar (SM_CXVSCROLL wide, along the
    // right edge, above every child window).
    void ShowVerticalScrollBar(bool show);
    // The vertical scroll bar, or nullptr.
    CScrollBarControl* VerticalScrollBar() const { return scrollBar_; }
    // The window less its scroll bar.
    QRect ClientRect() const;

    // Sends WM_DESTROY through the procedure, then nothing more is delivered
    // and the window leaves the window table; once only, also when called again
    // from inside its OnDestroy. The widget stays until it is deleted
    // (DestroyWindow deletes it once the event loop turns).
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // Whether any host is painting right now.
    static bool IsPainting();

  protected:
    bool event(QEvent* event) override;

  private:
    struct Drawing {
        QRect area;
        bool erase = false;
        OutsideDrawing draw;
    };

    void Paint(QEvent* event);
    // Hands a mouse event outside this window to the window under the cursor;
    // returns true when the event was outside.
    bool RouteOutsideMouseEvent(const QMouseEvent& event);
    void PlaceScrollBar();

    WindowProc proc_;
    QBrush background_;
    QRect reported_;
    QRegion invalid_;  // what the window's own invalidations asked to paint
    bool eraseRequested_ = false;
    bool eraseThisPaint_ = true;
    bool destroying_ = false;        // WM_DESTROY sent or being sent
    bool destroyed_ = false;         // nothing more is delivered
    std::vector<Drawing> drawings_;  // outside drawings for the next paint
    QPointer<CScrollBarControl> scrollBar_;
};
