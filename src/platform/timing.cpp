#include "platform/timing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/queuedevent.h"

namespace {

// Watches every event of the application while a wait runs and takes aside
// what must not run inside it. Input and timers never get this far: the wait
// excludes them from its event processing.
class CWaitGate final : public QObject {
  public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::SockAct:
            case QEvent::SockClose:
                // The notifier is still ready when the wait is over and fires
                // again then. (Not every event dispatcher honours
                // ExcludeSocketNotifiers.)
                return true;
            case QEvent::Close:
                if (event->spontaneous() && receiver->isWindowType()) {
                    held_.push_back({receiver, nullptr});
                    event->ignore();
                    return true;
                }
                return false;
            default:
                break;
        }
        if (event->type() >= QEvent::User) {
            const auto* queued = dynamic_cast<const CQueuedEvent*>(event);
            if (queued != nullptr && queued->IsQueued()) {
                held_.push_back({receiver, std::unique_ptr<CQueuedEvent>(queued->clone())});
                return true;
            }
        }
        return false;
    }

    // Queues what was held back, in the order it came.
    void Release() {
        for (Held& held : held_) {
            if (held.receiver == nullptr) {
                continue;  // deleted meanwhile: Qt would have dropped it too
            }
            if (held.event) {
                QCoreApplication::postEvent(held.receiver, held.event.release());
            } else {
                auto* window = static_cast<QWindow*>(held.receiver.data());
                QMetaObject::invokeMethod(
                    window, [window] { window->close(); }, Qt::QueuedConnection);
            }
        }
        held_.clear();
    }

  private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<CQueuedEvent> event;  // none: a close request
    };
    std::vector<Held> held_;
};

CWaitGate* activeGate = nullptr;

void WaitPaintingOnly(std::uint32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    if (QCoreApplication::instance() == nullptr) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    // A paint started by the wait could wait again; the outermost wait holds.
    std::unique_ptr<CWaitGate> gate;
    if (activeGate == nullptr) {
        gate = std::make_unique<CWaitGate>();
        activeGate = gate.get();
        QCoreApplication::instance()->installEventFilter(activeGate);
    }
    constexpr QEventLoop::ProcessEventsFlags kPaintingOnly = QEventLoop::ExcludeUserInputEvents |
                                                             QEventLoop::ExcludeSocketNotifiers |
                                                             QEventLoop::X11ExcludeTimers;
    // Painting is looked after every few milliseconds, so it follows requests
    // closely without keeping the processor busy.
    constexpr auto kSlice = std::chrono::milliseconds(5);
    for (;;) {
        QCoreApplication::processEvents(kPaintingOnly);
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(deadline - now, kSlice));
    }
    if (gate) {
        QCoreApplication::instance()->removeEventFilter(activeGate);
        activeGate = nullptr;
        gate->Release();
    }
}

}  // namespace

void Sleep(std::uint32_t milliseconds) {
    WaitPaintingOnly(milliseconds);
}
