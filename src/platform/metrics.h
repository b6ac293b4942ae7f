#pragma once
// The system metrics and dialog base units that every layout is computed from.
//
// By default they are measured on first use from the primary screen, the
// application font and the style (a QApplication must exist by then), and the
// screen's part again whenever the screen's size or work area changes (see
// WatchScreenChanges). Tests install fixed values with SetSystemMetrics before
// any window is made; installed values stay until replaced.

#include <QRect>
#include <functional>
#include <optional>

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;

struct SystemMetrics {
    int dialogFrameX = 3;  // SM_CXDLGFRAME
    int dialogFrameY = 3;  // SM_CYDLGFRAME
    int borderX = 1;       // SM_CXBORDER
    int borderY = 1;       // SM_CYBORDER
    int verticalScrollWidth = 16;
    int screenWidth = 1024;
    int screenHeight = 768;
    QRect workArea{0, 0, 1024, 768};
    int baseUnitX = 8;   // average width of the application font's letters A-Z, a-z
    int baseUnitY = 16;  // line height of the application font
};

struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// Measures the metrics of this desktop.
SystemMetrics MeasureSystemMetrics();

// The metrics in force.
const SystemMetrics& CurrentSystemMetrics();

// Installs fixed metrics; nullopt goes back to measuring.
void SetSystemMetrics(std::optional<SystemMetrics> metrics);

// The value of one SM_ index; 0 for an index not listed above.
int GetSystemMetrics(int index);

DialogBaseUnits GetDialogBaseUnits();

// The part of the screen not taken by panels, in screen pixels.
QRect GetWorkArea();

// Watches the primary screen (and which screen is primary): after its size or
// its work area changed, measured metrics hold the new values and `handler`
// runs. One handler at a time; an empty one stops the calls. Needs a
// QGuiApplication.
void WatchScreenChanges(std::function<void()> handler);
