#include "window/systemhooks.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/metrics.h"
#include "window/message.h"

namespace {

class CHelpKeyFilter final : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) {
            return false;
        }
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() != Qt::Key_F1 || key.isAutoRepeat() || key.modifiers() != Qt::NoModifier) {
            return false;
        }
        // A key press a widget ignores goes on to its parent: answer the first
        // delivery only, to the focused widget (or the window without one).
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            target = QApplication::activeWindow();
        }
        if (receiver == target) {
            SendHelp(target);
        }
        return false;  // the window gets its key press as well
    }
};

void TellTopLevelWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        PostMessage(window, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    }
}

}  // namespace

void InstallSystemHooks() {
    static bool installed = false;
    if (installed || QCoreApplication::instance() == nullptr) {
        return;
    }
    installed = true;
    QCoreApplication::instance()->installEventFilter(
        new CHelpKeyFilter(QCoreApplication::instance()));
    WatchScreenChanges(TellTopLevelWindows);
}

bool SendHelp(QWidget* window) {
    for (QWidget* w = window; w != nullptr; w = w->parentWidget()) {
        CMessageEvent help(WM_HELP, 0, 0);
        QCoreApplication::sendEvent(w, &help);
        if (help.isAccepted()) {
            return true;
        }
    }
    return false;
}
