#include "strokes/notifier.h"

void CNotifier::AddListener(IListener* listener) {
    if (listener != nullptr) {
        listeners_.Add(listener);
    }
}

void CNotifier::RemoveListener(IListener* listener) {
    listeners_.Remove(listener);
}

void CNotifier::NotifyMouseDown(unsigned flags, int x, int y) {
    Notify(&IMouseListener::MouseDown, flags, x, y);
}

void CNotifier::NotifyMouseUp(unsigned flags, int x, int y) {
    Notify(&IMouseListener::MouseUp, flags, x, y);
}

void CNotifier::NotifyMouseMove(unsigned flags, int x, int y) {
    Notify(&IMouseListener::MouseMove, flags, x, y);
}

void CNotifier::Notify(MouseOperation operation, unsigned flags, int x, int y) {
    // By index over the live list: a listener removed by an earlier one is
    // never reached, whatever happens to the list meanwhile.
    for (std::size_t i = 0; i < listeners_.GetCount(); ++i) {
        IListener* const listener = listeners_[i];
        if (auto* mouseListener = dynamic_cast<IMouseListener*>(listener)) {
            (mouseListener->*operation)(*this, flags, x, y);
        }
        // A listener that removed itself (or an earlier one) shifted the rest
        // down: the next one to call now stands at i.
        if (i < listeners_.GetCount() && listeners_[i] != listener) {
            --i;
        }
    }
}
