#include "platform/metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <vector>

namespace {

std::optional<SystemMetrics>& Installed() {
    static std::optional<SystemMetrics> metrics;
    return metrics;
}

// Whether the metrics in force were installed rather than measured.
bool fixedMetrics = false;

std::function<void()>& ScreenChangeHandler() {
    static std::function<void()> handler;
    return handler;
}

void OnScreenChange() {
    if (!fixedMetrics) {
        Installed().reset();  // measured again on the next use
    }
    if (const auto& handler = ScreenChangeHandler()) {
        handler();
    }
}

// Follows the signals of whichever screen is primary.
class CScreenWatcher final : public QObject {
  public:
    explicit CScreenWatcher(QObject* parent) : QObject(parent) {
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
            Watch(screen);
            OnScreenChange();
        });
        Watch(QGuiApplication::primaryScreen());
    }

  private:
    void Watch(QScreen* screen) {
        for (const QMetaObject::Connection& connection : connections_) {
            disconnect(connection);
        }
        connections_.clear();
        if (screen == nullptr) {
            return;
        }
        connections_.push_back(
            connect(screen, &QScreen::geometryChanged, this, [] { OnScreenChange(); }));
        connections_.push_back(
            connect(screen, &QScreen::availableGeometryChanged, this, [] { OnScreenChange(); }));
    }

    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace

SystemMetrics MeasureSystemMetrics() {
    SystemMetrics metrics;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        metrics.screenWidth = screen->geometry().width();
        metrics.screenHeight = screen->geometry().height();
        metrics.workArea = screen->availableGeometry();
    }
    const QFontMetrics font(QGuiApplication::font());
    // The average width of the letters A-Z, a-z, rounded up. The font's own
    // average character width is narrower than its letters in many fonts
    // (DejaVu Sans at 9 points: 6 pixels against 7.4), and rounding to the
    // nearest pixel still leaves a check box's text a few pixels short; both
    // cut the texts of the dialogs.
    constexpr int kLetters = 52;
    const int letters = font.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    metrics.baseUnitX = std::max(1, (letters + kLetters - 1) / kLetters);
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
    fixedMetrics = metrics.has_value();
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

void WatchScreenChanges(std::function<void()> handler) {
    static QPointer<CScreenWatcher> watcher;
    if (watcher == nullptr && qGuiApp != nullptr) {
        watcher = new CScreenWatcher(qGuiApp);
    }
    ScreenChangeHandler() = std::move(handler);
}
