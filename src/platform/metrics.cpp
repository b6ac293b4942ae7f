#include "platform/metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

std::optional<SystemMetrics>& Installed() {
    static std::optional<SystemMetrics> metrics;
    return metrics;
}

}  // namespace

SystemMetrics MeasureSystemMetrics() {
    SystemMetrics metrics;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        metrics.screenWidth = screen->geometry().width();
        metrics.screenHeight = screen->geometry().height();
        metrics.workArea = screen->availableGeometry();
    }
    const QFontMetrics font(QGuiApplication::font());
    metrics.baseUnitX = font.averageCharWidth();
    metrics.baseUnitY = font.height();
    if (const QStyle* style = QApplication::style()) {
        metrics.verticalScrollWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    return metrics;
}

const SystemMetrics& CurrentSystemMetrics() {
    std::optional<SystemMetrics>& metrics = Installed();
    if (!metrics) {
        metrics = MeasureSystemMetrics();
    }
    return *metrics;
}

void SetSystemMetrics(std::optional<SystemMetrics> metrics) {
    Installed() = std::move(metrics);
}

int GetSystemMetrics(int index) {
    const SystemMetrics& metrics = CurrentSystemMetrics();
    switch (index) {
        case SM_CXSCREEN:
            return metrics.screenWidth;
        case SM_CYSCREEN:
            return metrics.screenHeight;
        case SM_CXVSCROLL:
            return metrics.verticalScrollWidth;
        case SM_CXBORDER:
            return metrics.borderX;
        case SM_CYBORDER:
            return metrics.borderY;
        case SM_CXDLGFRAME:
            return metrics.dialogFrameX;
        case SM_CYDLGFRAME:
            return metrics.dialogFrameY;
        default:
            return 0;
    }
}

DialogBaseUnits GetDialogBaseUnits() {
    const SystemMetrics& metrics = CurrentSystemMetrics();
    return {metrics.baseUnitX, metrics.baseUnitY};
}

QRect GetWorkArea() {
    return CurrentSystemMetrics().workArea;
}
