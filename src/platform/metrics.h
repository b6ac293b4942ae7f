#pragma once
// The system metrics and dialog base units that every layout is computed from.
//
// By default they are measured once, on first use, from the primary screen, the
// application font and the style (a QApplication must exist by then). Tests
// install fixed values with SetSystemMetrics before any window is made.

#include <QRect>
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
    int baseUnitX = 8;   // average character width of the application font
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
