#include "platform/timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

namespace {

std::function<std::uint32_t()>& TickSource() {
    static std::function<std::uint32_t()> source;
    return source;
}

std::function<void(std::uint32_t)>& SleepHandler() {
    static std::function<void(std::uint32_t)> handler;
    return handler;
}

// Runs a local event loop without user input until the time is over. Once the
// application is quitting a loop refuses to run; the rest is then slept.
void WaitWithoutInput(std::uint32_t milliseconds) {
    if (QCoreApplication::instance() == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    for (qint64 left = milliseconds; left > 0; left = milliseconds - elapsed.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(left));
        }
    }
}

}  // namespace

std::uint32_t GetTickCount() {
    if (const auto& source = TickSource()) {
        return source();
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTickCountSource(std::function<std::uint32_t()> source) {
    TickSource() = std::move(source);
}

void Sleep(std::uint32_t milliseconds) {
    if (const auto& handler = SleepHandler()) {
        handler(milliseconds);
        return;
    }
    WaitWithoutInput(milliseconds);
}

void SetSleepHandler(std::function<void(std::uint32_t milliseconds)> handler) {
    SleepHandler() = std::move(handler);
}
