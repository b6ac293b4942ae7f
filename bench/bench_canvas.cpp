// Drawing on the canvas as the drill window has it (400 x 440, surface on the
// background pattern): one live segment, that is one mouse move with the
// button held, drawn at once onto the window; a canvas of 64 strokes of 100
// points repainted (an exposure), with its newest stroke recoloured (after
// every stroke), with the newest undone, and with every stroke drawn again;
// against filling the surface once through the same way onto the window (the
// reference).
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/devicecontext.h"
#include "resources/artwork.h"
#include "strokes/clearabledrawarea.h"
#include "window/windowfunctions.h"

namespace {

constexpr int kStrokes = 64;
constexpr int kPointsPerStroke = 100;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_canvas";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
}

struct Canvas {
    QWidget top;
    std::unique_ptr<CClearableDrawArea> canvas;

    Canvas() {
        top.resize(420, 460);
        top.show();
        canvas = std::make_unique<CClearableDrawArea>(
            &top, CreatePatternBrush(LoadBitmapResource(IDB_PATTERN)));
        MoveWindow(canvas->GetWindow(), 10, 10, 400, 440, true);
        QApplication::processEvents();
    }

    CDrawAreaWithText& Surface() { return canvas->GetSurface(); }
    Rect Whole() { return GetClientRect(Surface().GetWindow()); }

    // Strokes that wander like handwriting: steps of a few pixels, fixed seed.
    void WriteStrokes() {
        std::uint32_t state = 12345;
        const auto next = [&](int range) {
            state = state * 214013u + 2531011u;
            return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(range));
        };
        const Rect whole = Whole();
        for (int k = 0; k < kStrokes; ++k) {
            int x = 20 + next(whole.Width() - 40);
            int y = 20 + next(whole.Height() - 40);
            Surface().OnLButtonDown(MK_LBUTTON, x, y);
            for (int i = 1; i < kPointsPerStroke; ++i) {
                x = std::clamp(x + next(9) - 4, 5, whole.Width() - 5);
                y = std::clamp(y + next(9) - 4, 5, whole.Height() - 5);
                Surface().OnCursorMove(MK_LBUTTON, x, y);
            }
            Surface().OnLButtonUp(0, x, y);
        }
    }
};

Canvas& TheCanvas() {
    EnsureApplication();
    static Canvas canvas;
    return canvas;
}

void FillSurface(benchmark::State& state) {
    Canvas& canvas = TheCanvas();
    const Rect whole = canvas.Whole();
    const QBrush brush = CreateSolidBrush(RGB(255, 255, 255));
    for (auto _ : state) {
        PaintNow(canvas.Surface().GetWindow(), whole, false,
                 [&](CDeviceContext& dc) { dc.FillRect(whole, brush); });
    }
}
BENCHMARK(FillSurface);

void LiveSegment(benchmark::State& state) {
    Canvas& canvas = TheCanvas();
    canvas.Surface().ClearStrokes();
    UpdateWindow(canvas.Surface().GetWindow());
    // With no stroke begun, moves draw without storing points: the drawing alone.
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + (i % 50) * 4;
        const int y = 150 + ((i / 50) % 2 == 0 ? i % 50 : 50 - i % 50);
        canvas.Surface().OnCursorMove(MK_LBUTTON, x, y);
        ++i;
    }
}
BENCHMARK(LiveSegment);

// An exposure: erased, the frame and the picture of the strokes.
void Repaint64Strokes(benchmark::State& state) {
    Canvas& canvas = TheCanvas();
    canvas.Surface().ClearStrokes();
    canvas.WriteStrokes();
    canvas.Surface().Repaint();
    for (auto _ : state) {
        canvas.Surface().Repaint();
    }
}
BENCHMARK(Repaint64Strokes)->Unit(benchmark::kMicrosecond);

// The newest stroke takes its grade's colour (after every stroke).
void RecolourNewestOf64(benchmark::State& state) {
    Canvas& canvas = TheCanvas();
    CDrawArea& surface = canvas.Surface();
    int i = 0;
    for (auto _ : state) {
        surface.SetStrokeColor(kStrokes - 1, (++i % 2) != 0 ? RGB(255, 0, 0) : RGB(0, 0, 255));
        UpdateWindow(surface.GetWindow());
    }
}
BENCHMARK(RecolourNewestOf64)->Unit(benchmark::kMicrosecond);

// Undo of the newest stroke: what crossed it is drawn again. The stroke is
// written again between the measurements.
void UndoNewestOf64(benchmark::State& state) {
    Canvas& canvas = TheCanvas();
    CDrawArea& surface = canvas.Surface();
    Stroke newest = surface.GetStroke(surface.GetStrokeCount() - 1);
    for (auto _ : state) {
        surface.UndoStroke();
        UpdateWindow(surface.GetWindow());
        state.PauseTiming();
        surface.OnLButtonDown(MK_LBUTTON, newest.front().x, newest.front().y);
        for (std::size_t i = 1; i < newest.size(); ++i) {
            surface.OnCursorMove(MK_LBUTTON, newest[i].x, newest[i].y);
        }
        surface.OnLButtonUp(0, newest.back().x, newest.back().y);
        UpdateWindow(surface.GetWindow());
        state.ResumeTiming();
    }
}
BENCHMARK(UndoNewestOf64)->Unit(benchmark::kMicrosecond);

// The first stroke recoloured: every stroke drawn again, as when the window
// grows beyond its former size.
void RedrawAll64(benchmark::State& state) {
    Canvas& canvas = TheCanvas();
    CDrawArea& surface = canvas.Surface();
    int i = 0;
    for (auto _ : state) {
        surface.SetStrokeColor(0, (++i % 2) != 0 ? RGB(255, 0, 0) : RGB(0, 0, 255));
        UpdateWindow(surface.GetWindow());
    }
}
BENCHMARK(RedrawAll64)->Unit(benchmark::kMicrosecond);

}  // namespace
