#pragma once
// CHostWidget: the QWidget that stands for one window ("window handle").
//
// It hands every event to the window procedure of its class and keeps the parts
// of Win32 window behaviour Qt lacks:
// - geometry: every change of position and/or size is reported once, as
//   WM_WINDOWPOSCHANGED with the new bounds in parent client coordinates,
//   whether the widget is visible or not; stacking and visibility changes are
//   not reported; creation is not reported;
// - erasing: a paint first fills the update region with the class background,
//   unless every invalidation since the last paint asked to keep the content;
// - mouse: events go to the window under the cursor, not to the widget that
//   got the button press (Qt's implicit grab);
// - destruction: WM_DESTROY goes through the procedure first, then nothing more.

#include <QBrush>
#include <QRect>
#include <QRegion>
#include <QWidget>

class QMouseEvent;
class QPainter;

// A window procedure: handles `event` for `window` and returns true when it is
// done with it (no default processing).
using WindowProc = bool (*)(QWidget* window, QEvent* event);

class CHostWidget final : public QWidget {
  public:
    CHostWidget(QWidget* parent, const QString& className, WindowProc proc,
                const QBrush& background);
    ~CHostWidget() override;

    // Marks part of the window for painting; `erase` asks for the background to
    // be filled first.
    void Invalidate(const QRect& rect, bool erase);
    // Paints the invalid part now (nothing inside another paint: it then
    // follows when the event loop turns).
    void UpdateNow();

    // Sends WM_WINDOWPOSCHANGED if the geometry differs from the last report.
    void ReportGeometry();
    // Takes the present geometry as reported, without a message.
    void AcceptGeometry() { reported_ = geometry(); }

    // Fills `region` with the class background if this paint erases.
    void EraseBackground(QPainter& painter, const QRegion& region) const;

    // Whether any host is painting right now.
    static bool IsPainting();

  protected:
    bool event(QEvent* event) override;

  private:
    // Hands a mouse event outside this window to the window under the cursor;
    // returns true when the event was outside.
    bool RouteOutsideMouseEvent(const QMouseEvent& event);

    WindowProc proc_;
    QBrush background_;
    QRect reported_;
    QRegion invalid_;
    bool eraseRequested_ = false;
    bool keepRequested_ = false;
    bool eraseThisPaint_ = true;
    bool destroyed_ = false;
};
