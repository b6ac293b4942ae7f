#pragma once
// Fixtures of the display and animation tests: stroke data records written on
// the fly, and, in the test's own environment (whose search path finds them),
// waits recorded instead of waited and a tick count the test sets.

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/environment.h"
#include "common/searchpath.h"
#include "core/strokefixture.h"

namespace animationtest {

using Cell = std::pair<int, int>;  // column, row

// A normal data record: compact cells (16 x 16 grid).
inline Bytes CompactCells(const std::vector<Cell>& cells) {
    Bytes out{static_cast<std::uint8_t>(cells.size())};
    for (const auto& [x, y] : cells) {
        out.push_back(static_cast<std::uint8_t>(x << 4 | y));
    }
    return out;
}

// A large data record: strokes of wide cells (24 x 24 grid).
inline Bytes WideStrokes(const std::vector<std::vector<Cell>>& strokes) {
    Bytes out{static_cast<std::uint8_t>(strokes.size())};
    for (const auto& stroke : strokes) {
        out.push_back(static_cast<std::uint8_t>(stroke.size()));
        for (const auto& [x, y] : stroke) {
            out.push_back(static_cast<std::uint8_t>(x));
            out.push_back(static_cast<std::uint8_t>(y));
        }
    }
    return out;
}

// An environment whose search path is `path` and whose other members are
// the program's (the wait too, as the tests' main() installs it).
inline Environment EnvironmentWithPath(SearchPath path) {
    Environment environment = ProcessEnvironment();
    environment.searchPath = std::move(path);
    return environment;
}

// Records every wait of `environment` (the test's own, which the windows
// under test were given) instead of waiting, running `during` first if set,
// and serves the tick count the test sets, for the object's lifetime.
class CRecordedTime {
  public:
    explicit CRecordedTime(Environment& environment)
        : environment_(environment),
          sleep_(std::move(environment.sleep)),
          tickCount_(std::move(environment.tickCount)) {
        environment.sleep = [this](std::uint32_t ms) {
            waits.push_back(ms);
            if (during) {
                during(ms);
            }
        };
        environment.tickCount = [this] { return now; };
    }
    ~CRecordedTime() {
        environment_.sleep = std::move(sleep_);
        environment_.tickCount = std::move(tickCount_);
    }
    CRecordedTime(const CRecordedTime&) = delete;
    CRecordedTime& operator=(const CRecordedTime&) = delete;

    std::vector<std::uint32_t> waits;
    std::function<void(std::uint32_t ms)> during;
    std::uint32_t now = 0;

  private:
    Environment& environment_;
    std::function<void(std::uint32_t)> sleep_;
    std::function<std::uint32_t()> tickCount_;
};

// What the screen shows of a top-level window: what was painted and kept,
// unlike QWidget::grab, which paints afresh.
inline QImage Screen(const QWidget* window) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The stroke popup on screen now, if any.
inline QWidget* VisiblePopup() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("StrokeWinDialog") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// The fonts and stroke data the build generated, beside the test programs'
// bin/; nullopt when the build made none.
inline std::optional<std::string> GeneratedDataDir() {
    const std::string dir = ExecutableDir() + "/../share/taldoru-cht";
    if (!std::filesystem::exists(dir + "/strokescht.ind") ||
        !std::filesystem::exists(dir + "/dxib5p.hbf")) {
        return std::nullopt;
    }
    return dir;
}

// Lets pending paints (and exposes) happen, as a real wait would.
inline void PaintPending() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace animationtest
