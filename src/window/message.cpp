/*
 * Builds message events and delivers them. SendMessage passes an event on the stack through Qt's
 * sendEvent and reads back the result field the receiver filled in. PostMessage hands a heap event
 * to PostQueuedEvent. Every message shares one registered event type, which From compares against
 * to recognise them.
 */
#include "window/message.h"

#include <QCoreApplication>

CMessageEvent::CMessageEvent(unsigned message, WPARAM wParam, LPARAM lParam)
    : CQueuedEvent(EventType()), message(message), wParam(wParam), lParam(lParam) {
    setAccepted(false);  // until a receiver handles it
}

QEvent::Type CMessageEvent::EventType() {
    // Registered on the first call only, through a function-local static, so the type stays the
    // same for the life of the process.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

CMessageEvent* CMessageEvent::From(QEvent* event) {
    return event != nullptr && event->type() == EventType() ? static_cast<CMessageEvent*>(event)
                                                            : nullptr;
}

LRESULT SendMessage(QWidget* window, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (window == nullptr) {
        return 0;
    }
    CMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(window, &event);
    return event.result;
}

bool PostMessage(QWidget* window, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (window == nullptr) {
        return false;
    }
    // Qt drops events posted to an object that is deleted before they run.
    PostQueuedEvent(window, new CMessageEvent(message, wParam, lParam));
    return true;
}
