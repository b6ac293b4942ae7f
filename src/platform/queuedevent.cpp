/*
 * Sets the queued flag before posting, so waits can hold the event back.
 */
#include "platform/queuedevent.h"

#include <QCoreApplication>

void PostQueuedEvent(QObject* receiver, CQueuedEvent* event) {
    event->queued_ = true;
    QCoreApplication::postEvent(receiver, event);
}
