#include "window/message.h"

#include <QCoreApplication>

CMessageEvent::CMessageEvent(unsigned message, WPARAM wParam, LPARAM lParam)
    : QEvent(EventType()), message(message), wParam(wParam), lParam(lParam) {}

QEvent::Type CMessageEvent::EventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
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
    QCoreApplication::postEvent(window, new CMessageEvent(message, wParam, lParam));
    return true;
}
