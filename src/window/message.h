#pragma once
// Window messages that Qt has no event for (commands, owner drawing, control
// colours, application messages, creation, destruction, position changes).
//
// A message travels as a CMessageEvent through the receiving window's procedure,
// like a Win32 message: SendMessage delivers it at once and returns its result,
// PostMessage queues it until the event loop turns (never inside a blocking
// wait, see Sleep). Pointers travel in wParam or lParam as they do on Windows;
// the sender keeps them alive for a sent message.
//
// Widgets that are not CBaseWindow hosts (the main window, dialogs) receive
// messages in their event() through CMessageEvent::From. A message arrives
// not accepted; whoever handles it accepts it (QEvent::accept; a host does so
// when its procedure handled it). That is how WM_HELP finds its way up to a
// window that handles it.

#include <QEvent>
#include <QWidget>

#include "platform/queuedevent.h"
#include "platform/wintypes.h"

constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_MOVE = 0x0003;  // lParam: x | y << 16 (unsigned words)
constexpr unsigned WM_SIZE = 0x0005;  // lParam: width | height << 16
constexpr unsigned WM_ACTIVATE = 0x0006;
constexpr unsigned WM_ERASEBKGND = 0x0014;        // wParam: CDeviceContext*
constexpr unsigned WM_SETTINGCHANGE = 0x001A;     // wParam: SPI_ code of what changed
constexpr unsigned WM_DRAWITEM = 0x002B;          // wParam: control id; lParam: DrawItemStruct*
constexpr unsigned WM_WINDOWPOSCHANGED = 0x0047;  // lParam: const Rect* (new bounds)
constexpr unsigned WM_HELP = 0x0053;              // F1: sent to the focused window, then up
constexpr unsigned WM_GETDLGCODE = 0x0087;
constexpr unsigned WM_COMMAND = 0x0111;  // wParam: MAKEWPARAM(id, code); lParam: control
constexpr unsigned WM_VSCROLL = 0x0115;  // wParam: MAKEWPARAM(code, position)
// wParam: CDeviceContext*; lParam: the control (QWidget*); result: const QBrush*.
constexpr unsigned WM_CTLCOLOREDIT = 0x0133;
constexpr unsigned WM_CTLCOLORBTN = 0x0135;
constexpr unsigned WM_CTLCOLORSTATIC = 0x0138;
constexpr unsigned WM_APP = 0x8000;  // application messages: WM_APP to 0xBFFF

// WM_SETTINGCHANGE's code for a new work area (or screen size): every
// top-level window is told (see window/systemhooks.h).
constexpr unsigned SPI_SETWORKAREA = 0x002F;

// Item states of owner drawing.
constexpr unsigned ODS_SELECTED = 0x0001;
constexpr unsigned ODS_DISABLED = 0x0004;
constexpr unsigned ODS_FOCUS = 0x0010;

class CDeviceContext;

// What an owner-drawn control asks its parent to draw (WM_DRAWITEM).
struct DrawItemStruct {
    unsigned controlId = 0;
    unsigned itemState = 0;  // ODS_ flags
    QWidget* item = nullptr;
    CDeviceContext* dc = nullptr;
    Rect rect;
};

class CMessageEvent : public CQueuedEvent {
  public:
    CMessageEvent(unsigned message, WPARAM wParam, LPARAM lParam);

    // The event type all messages share.
    static QEvent::Type EventType();
    // The message `event` is, or nullptr for another event.
    static CMessageEvent* From(QEvent* event);

    CMessageEvent* clone() const override { return new CMessageEvent(*this); }

    const unsigned message;
    const WPARAM wParam;
    const LPARAM lParam;
    LRESULT result = 0;

  protected:
    CMessageEvent(const CMessageEvent&) = default;
};

// Delivers the message to `window` now; 0 when nothing handled it or `window`
// is null. Within a paint too (WM_DRAWITEM, WM_CTLCOLOR...).
LRESULT SendMessage(QWidget* window, unsigned message, WPARAM wParam, LPARAM lParam);

// Queues the message for `window`; it is dropped if the window is gone by then.
bool PostMessage(QWidget* window, unsigned message, WPARAM wParam, LPARAM lParam);
