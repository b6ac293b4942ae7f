#pragma once
// The listener protocol of the canvas: a notifier keeps a list of listeners and
// tells each of them, in the order they were added, about mouse events.
//
// Listeners are borrowed: a listener must be removed before it is destroyed,
// and the notifier never frees one.

#include <cstddef>

#include "common/ptrarray.h"

class CNotifier;

// Base of every listener; notifiers keep their listeners by this type.
class IListener {
  public:
    virtual ~IListener() = default;

  protected:
    IListener() = default;
    IListener(const IListener&) = default;
    IListener& operator=(const IListener&) = default;
};

// Hears the mouse events of a drawing surface. Each operation gets the notifier
// that calls it, the MK_ key states of the event (MK_LBUTTON while the left
// button is held) and the position in the surface's client area in pixels.
class IMouseListener : public IListener {
  public:
    // The left button went down.
    virtual void MouseDown(CNotifier& source, unsigned flags, int x, int y) = 0;
    // The left button came up.
    virtual void MouseUp(CNotifier& source, unsigned flags, int x, int y) = 0;
    // The mouse moved, with or without a button held.
    virtual void MouseMove(CNotifier& source, unsigned flags, int x, int y) = 0;
};

class CNotifier {
  public:
    CNotifier() = default;
    virtual ~CNotifier() = default;
    CNotifier(const CNotifier&) = delete;
    CNotifier& operator=(const CNotifier&) = delete;

    // Appends the listener; one added twice is called twice. Null is ignored.
    virtual void AddListener(IListener* listener);
    // Removes the first occurrence of the listener; nothing when absent.
    virtual void RemoveListener(IListener* listener);

    std::size_t GetListenerCount() const { return listeners_.GetCount(); }

  protected:
    // Call the operation of every listener that hears mouse events, in list
    // order, with this notifier as the source. A listener may add or remove
    // listeners meanwhile: one removed before its turn is not called.
    void NotifyMouseDown(unsigned flags, int x, int y);
    void NotifyMouseUp(unsigned flags, int x, int y);
    void NotifyMouseMove(unsigned flags, int x, int y);

  private:
    using MouseOperation = void (IMouseListener::*)(CNotifier&, unsigned, int, int);
    void Notify(MouseOperation operation, unsigned flags, int x, int y);

    CPtrArray<IListener*> listeners_{64, 64};
};
