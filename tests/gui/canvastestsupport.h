#pragma once
// Helpers of the canvas tests: mouse drags through QTest, what the screen
// keeps of a window, and a listener that writes down what it hears.

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPoint>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "strokes/drawarea.h"
#include "strokes/notifier.h"

namespace canvastest {

// Presses the left button at points[0], moves through the rest with the button
// held and releases at `releaseAt` (default: the last point). Points must not
// be (0, 0), which QTest takes for the widget's centre.
inline void Drag(QWidget* widget, const std::vector<QPoint>& points,
                 std::optional<QPoint> releaseAt = std::nullopt) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        QTest::mouseMove(widget, points[i]);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, releaseAt.value_or(points.back()));
}

// A move without a button (QTest would move the cursor instead).
inline void Hover(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// The first `count` points of a straight drag from `from` in steps of `step`.
inline std::vector<QPoint> Line(QPoint from, QPoint step, int count) {
    std::vector<QPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back(from + i * step);
    }
    return points;
}

inline Stroke ToStroke(const std::vector<QPoint>& points) {
    Stroke stroke;
    for (const QPoint& p : points) {
        stroke.push_back({p.x(), p.y()});
    }
    return stroke;
}

// What the screen shows of `window`'s area (what was painted and kept;
// QWidget::grab would paint afresh and lose what was drawn outside a paint).
inline QImage ScreenOf(QWidget* window) {
    const QPoint origin = window->mapTo(window->window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(window->window()->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .copy(origin.x(), origin.y(), window->width(), window->height());
}

// One mouse notification as a listener heard it.
struct Heard {
    std::string who;
    char kind;  // 'd'own, 'u'p, 'm'ove
    const CNotifier* source;
    unsigned flags;
    int x;
    int y;
    int strokes;  // the surface's stroke count at the call
    friend bool operator==(const Heard&, const Heard&) = default;
};

class CRecordingListener : public IMouseListener {
  public:
    CRecordingListener(std::string who, std::vector<Heard>& log, const CDrawArea& surface)
        : who_(std::move(who)), log_(log), surface_(surface) {}

    void MouseDown(CNotifier& source, unsigned flags, int x, int y) override {
        Log('d', source, flags, x, y);
    }
    void MouseUp(CNotifier& source, unsigned flags, int x, int y) override {
        Log('u', source, flags, x, y);
    }
    void MouseMove(CNotifier& source, unsigned flags, int x, int y) override {
        Log('m', source, flags, x, y);
    }

  private:
    void Log(char kind, const CNotifier& source, unsigned flags, int x, int y) {
        log_.push_back({who_, kind, &source, flags, x, y, surface_.GetStrokeCount()});
    }

    std::string who_;
    std::vector<Heard>& log_;
    const CDrawArea& surface_;
};

}  // namespace canvastest
