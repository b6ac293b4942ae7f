#pragma once
// CQueuedEvent: the base of the program's own events that are either delivered
// at once (QCoreApplication::sendEvent) or queued (PostQueuedEvent).
//
// A queued one is "program work": a blocking wait (Sleep, platform/timing.h)
// holds it back and queues a copy again when the wait is over, so it never runs
// inside the wait. One delivered at once is never held.

#include <QEvent>
#include <QObject>

class CQueuedEvent : public QEvent {
  public:
    explicit CQueuedEvent(QEvent::Type type) : QEvent(type) {}

    // True once the event went through PostQueuedEvent.
    bool IsQueued() const { return queued_; }

    // A copy, queued flag included, for queueing again after a wait.
    CQueuedEvent* clone() const override = 0;

  protected:
    CQueuedEvent(const CQueuedEvent&) = default;

  private:
    friend void PostQueuedEvent(QObject* receiver, CQueuedEvent* event);

    bool queued_ = false;
};

// Queues `event` for `receiver` (QCoreApplication::postEvent); the queue takes
// ownership. Qt drops it if the receiver is deleted before it runs.
void PostQueuedEvent(QObject* receiver, CQueuedEvent* event);
