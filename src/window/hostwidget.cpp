#include "window/hostwidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "window/message.h"
#include "window/windowtable.h"

namespace {

int paintDepth = 0;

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
    setObjectName(className);
    // The host paints all of itself: Qt need not paint the parent beneath it,
    // and content that is not erased stays as it was.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

CHostWidget::~CHostWidget() {
    SendMessage(this, WM_DESTROY, 0, 0);
    destroyed_ = true;
    // An OnDestroy that did not remove the entry must not leave it behind.
    CWindowTable::Instance().RemoveWindow(this);
}

void CHostWidget::Invalidate(const QRect& rect, bool erase) {
    const QRect area = rect.intersected(this->rect());
    if (erase) {
        eraseRequested_ = true;
    } else {
        keepRequested_ = true;
    }
    invalid_ += area;
    update(area);
}

void CHostWidget::UpdateNow() {
    if (invalid_.isEmpty() || IsPainting()) {
        return;
    }
    repaint(invalid_);
}

void CHostWidget::ReportGeometry() {
    if (destroyed_ || geometry() == reported_) {
        return;
    }
    reported_ = geometry();
    const Rect bounds{reported_.x(), reported_.y(), reported_.x() + reported_.width(),
                      reported_.y() + reported_.height()};
    SendMessage(this, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&bounds));
}

void CHostWidget::EraseBackground(QPainter& painter, const QRegion& region) const {
    if (!eraseThisPaint_) {
        return;
    }
    for (const QRect& rect : region) {
        painter.fillRect(rect, background_);
    }
}

bool CHostWidget::IsPainting() {
    return paintDepth > 0;
}

bool CHostWidget::event(QEvent* event) {
    if (destroyed_) {
        return QWidget::event(event);
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize) {
        const bool result = QWidget::event(event);
        ReportGeometry();
        return result;
    }
    if (IsMouseEvent(type) && RouteOutsideMouseEvent(static_cast<QMouseEvent&>(*event))) {
        event->accept();
        return true;
    }
    if (type == QEvent::Paint) {
        // Content is kept only when every invalidation since the last paint
        // asked for it; exposures and resizes erase.
        eraseThisPaint_ = eraseRequested_ || !keepRequested_;
        eraseRequested_ = keepRequested_ = false;
        invalid_ = QRegion();
        const PaintDepthGuard guard;
        if (!proc_(this, event)) {
            QPainter painter(this);
            EraseBackground(painter, static_cast<QPaintEvent*>(event)->region());
        }
        return true;
    }
    if (proc_(this, event)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool CHostWidget::RouteOutsideMouseEvent(const QMouseEvent& event) {
    if (rect().contains(event.position().toPoint())) {
        return false;
    }
    QWidget* top = window();
    QWidget* under = top->childAt(top->mapFromGlobal(event.globalPosition().toPoint()));
    auto* host = dynamic_cast<CHostWidget*>(under);
    if (host != nullptr && host != this) {
        QMouseEvent moved(event.type(), host->mapFromGlobal(event.globalPosition()),
                          event.globalPosition(), event.button(), event.buttons(),
                          event.modifiers());
        QCoreApplication::sendEvent(host, &moved);
    }
    return true;
}
