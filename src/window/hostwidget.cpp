/*
 * The host widget behind each window. It hands Qt events to its window procedure and keeps the
 * paint state that Paint consumes: the invalid region, a pending erase, and drawings queued by
 * PaintNow from outside a paint event. Paint lets the procedure paint when Qt or Invalidate asked
 * for the paint, then runs the queued drawings on their clipped areas. The host may carry a
 * vertical scroll bar on its right edge. It reports geometry changes as WM_WINDOWPOSCHANGED and
 * sends WM_DESTROY once. A file-wide paint depth tells every host whether any host is painting.
 */
#include "window/hostwidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/devicecontext.h"
#include "platform/metrics.h"
#include "window/message.h"
#include "window/scrollbarcontrol.h"
#include "window/systemhooks.h"
#include "window/windowtable.h"

namespace {

// The number of Paint calls in progress across all hosts; IsPainting reads it.
int paintDepth = 0;

// Raises the depth for the scope of a paint and lowers it on every way out of that scope.
class PaintDepthGuard {
  public:
    PaintDepthGuard() { ++paintDepth; }
    ~PaintDepthGuard() { --paintDepth; }
    PaintDepthGuard(const PaintDepthGuard&) = delete;
    PaintDepthGuard& operator=(const PaintDepthGuard&) = delete;
};

bool IsMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

}  // namespace

CHostWidget::CHostWidget(QWidget* parent, const QString& className, WindowProc proc,
                         const QBrush& background)
    : QWidget(parent), proc_(proc), background_(background) {
    InstallSystemHooks();
    setObjectName(className);
    // The host paints all of itself: Qt need not paint the parent beneath it,
    // and content that is not erased stays as it was.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers move events without a button held; NoFocus keeps the host itself out
    // of keyboard focus.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

CHostWidget::~CHostWidget() {
    Destroy();
}

void CHostWidget::Destroy() {
    // The flag makes Destroy run once, whether it is called directly or from the destructor.
    // destroyed_ is set only after WM_DESTROY. From then on, event passes everything straight to
    // QWidget, and PaintNow and ReportGeometry do nothing.
    if (destroying_) {
        return;
    }
    destroying_ = true;
    SendMessage(this, WM_DESTROY, 0, 0);
    destroyed_ = true;
    drawings_.clear();
    // An OnDestroy that did not remove the entry must not leave it behind.
    CWindowTable::Instance().RemoveWindow(this);
}

void CHostWidget::Invalidate(const QRect& rect, bool erase) {
    // Only the part inside the client area, left of any scroll bar, is recorded. An empty result
    // changes nothing, not even the erase flag.
    const QRect area = rect.intersected(ClientRect());
    if (area.isEmpty()) {
        return;
    }
    if (erase) {
        eraseRequested_ = true;
    }
    // Requests accumulate in invalid_ until Paint clears it; update lets Qt merge them into a
    // later paint.
    invalid_ += area;
    update(area);
}

void CHostWidget::UpdateNow() {
    // While any host is painting, repainting is not possible, so the area waits for the update
    // that Invalidate queued.
    if (invalid_.isEmpty() || IsPainting()) {
        return;
    }
    repaint(invalid_);
}

void CHostWidget::PaintNow(const QRect& rect, bool erase, OutsideDrawing draw) {
    const QRect area = rect.intersected(ClientRect());
    // A hidden or destroyed host drops the drawing.
    if (area.isEmpty() || destroyed_ || !isVisible()) {
        return;
    }
    drawings_.push_back({area, erase, std::move(draw)});
    if (IsPainting()) {
        // Qt paints no widget inside another's paint: this one follows.
        update(area);
        return;
    }
    // repaint runs Paint at once, and Paint takes the queued drawings. Clearing afterwards drops
    // any that this paint did not take.
    repaint(area);
    // Whatever is left could not be painted now.
    drawings_.clear();
}

void CHostWidget::ReportGeometry() {
    if (destroyed_) {
        return;
    }
    // Qt holds resize events back while a widget is hidden; the bar follows
    // every geometry change at once so the client area is right meanwhile.
    PlaceScrollBar();
    // WM_WINDOWPOSCHANGED is sent only when the geometry differs from the last one reported.
    // Example: position (5,10) with size 40 x 20 is reported as bounds (5,10,45,30).
    if (geometry() == reported_) {
        return;
    }
    reported_ = geometry();
    const Rect bounds{reported_.x(), reported_.y(), reported_.x() + reported_.width(),
                      reported_.y() + reported_.height()};
    SendMessage(this, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&bounds));
}

void CHostWidget::EraseBackground(QPainter& painter, const QRegion& region) const {
    // Only when Paint decided that this paint erases; each rectangle of the region is then filled
    // with the class background.
    if (!eraseThisPaint_) {
        return;
    }
    for (const QRect& rect : region) {
        painter.fillRect(rect, background_);
    }
}

void CHostWidget::ShowVerticalScrollBar(bool show) {
    // Nothing happens when the bar is already in the requested state.
    if (show == (scrollBar_ != nullptr)) {
        return;
    }
    if (show) {
        scrollBar_ = new CScrollBarControl(this);
        PlaceScrollBar();
        scrollBar_->show();
    } else {
        delete scrollBar_;
    }
}

QRect CHostWidget::ClientRect() const {
    QRect client = rect();
    if (scrollBar_ != nullptr) {
        // The client width loses the bar's width, capped at the host's width. Example: width 100
        // and SM_CXVSCROLL 17 give 83; width 10 gives 0.
        client.setWidth(std::max(0, width() - std::min(GetSystemMetrics(SM_CXVSCROLL), width())));
    }
    return client;
}

void CHostWidget::PlaceScrollBar() {
    if (scrollBar_ == nullptr) {
        return;
    }
    const int barWidth = std::min(GetSystemMetrics(SM_CXVSCROLL), width());
    scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
    // Raising keeps the bar above the child windows.
    scrollBar_->raise();
}

bool CHostWidget::IsPainting() {
    return paintDepth > 0;
}

void CHostWidget::Paint(QEvent* event) {
    const QRegion region = static_cast<QPaintEvent*>(event)->region();
    // Drawings are moved out first, so any queued during this paint wait for a later one.
    std::vector<Drawing> drawings = std::move(drawings_);
    drawings_.clear();
    QRegion asked = invalid_;
    for (const Drawing& drawing : drawings) {
        asked += drawing.area;
    }
    // Whatever of the region the window did not ask for, Qt asked for.
    const bool startedByQt = !(region - asked).isEmpty();

    const PaintDepthGuard guard;
    // The procedure paints unless the paint is only for queued drawings. If it does not handle the
    // paint, the region is erased when this paint erases, and left as it is otherwise.
    if (drawings.empty() || startedByQt || !invalid_.isEmpty()) {
        eraseThisPaint_ = eraseRequested_ || startedByQt;
        eraseRequested_ = false;
        invalid_ = QRegion();
        if (!proc_(this, event)) {
            QPainter painter(this);
            EraseBackground(painter, region);
        }
    }
    // Each drawing gets its own painter, erases its area first if it asked to, and draws through a
    // context clipped to that area.
    for (const Drawing& drawing : drawings) {
        QPainter painter(this);
        if (drawing.erase) {
            painter.fillRect(drawing.area, background_);
        }
        CDeviceContext dc(painter, QRegion(drawing.area));
        drawing.draw(dc);
    }
}

bool CHostWidget::event(QEvent* event) {
    // After destruction no event reaches the procedure.
    if (destroyed_) {
        return QWidget::event(event);
    }
    const QEvent::Type type = event->type();
    switch (type) {
        case QEvent::Move:
        case QEvent::Resize: {
            // Qt handles the move or resize first, so geometry() is already current for the bar
            // and the report.
            const bool result = QWidget::event(event);
            PlaceScrollBar();
            ReportGeometry();
            return result;
        }
        case QEvent::Paint:
            Paint(event);
            return true;
        case QEvent::ChildAdded:
            // Child windows are made after the scroll bar; it stays above them.
            if (scrollBar_ != nullptr) {
                scrollBar_->raise();
            }
            break;
        case QEvent::HideToParent:
            // Queued drawings are dropped when the host is hidden from its parent.
            drawings_.clear();
            break;
        case QEvent::Wheel:
            if (scrollBar_ != nullptr) {
                // Wheel turns go to the scroll bar when there is one.
                QCoreApplication::sendEvent(scrollBar_, event);
                return true;
            }
            break;
        default:
            // A mouse event whose position lies outside the host is consumed here and never
            // reaches the procedure.
            if (IsMouseEvent(type) && RouteOutsideMouseEvent(static_cast<QMouseEvent&>(*event))) {
                event->accept();
                return true;
            }
            break;
    }
    if (proc_(this, event)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool CHostWidget::RouteOutsideMouseEvent(const QMouseEvent& event) {
    // Only events whose position is outside the host's rectangle are routed.
    if (rect().contains(event.position().toPoint())) {
        return false;
    }
    QWidget* top = window();
    // The widget under the global point in the top-level window receives a copy only if it is
    // another host; otherwise the event is dropped.
    QWidget* under = top->childAt(top->mapFromGlobal(event.globalPosition().toPoint()));
    auto* host = dynamic_cast<CHostWidget*>(under);
    if (host != nullptr && host != this) {
        // The copy carries the position mapped into the target host's coordinates, with the same
        // button, buttons and modifiers.
        QMouseEvent moved(event.type(), host->mapFromGlobal(event.globalPosition()),
                          event.globalPosition(), event.button(), event.buttons(),
                          event.modifiers());
        QCoreApplication::sendEvent(host, &moved);
    }
    return true;
}
