/*
 * Turns Qt events and posted message events for windows built on CBaseWindow into calls on that
 * object's virtual handlers, in the manner of a Win32 window procedure. Init registers a window
 * class by name in a process-wide map, creates a CHostWidget with the class's procedure and
 * background, sends WM_CREATE carrying the object, then adds the object to CWindowTable so later
 * events can find it by widget. BaseWindowProc, the default procedure, dispatches paint, mouse,
 * key, show, hide, focus and message events. The CBaseWindow handlers here are defaults that do
 * nothing or report the event unhandled.
 */
#include "window/basewindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <map>

#include "common/diag.h"
#include "common/environment.h"
#include "platform/colors.h"
#include "platform/devicecontext.h"
#include "platform/virtualkeys.h"
#include "window/bevel.h"
#include "window/windowfunctions.h"

namespace {

// A registered window class: what every window of the class is created with.
struct WindowClass {
    // Init puts BaseWindowProc here when it is given no procedure.
    WindowProc proc = nullptr;
    QBrush background;
};

// A function-local static, so the map exists on first use whatever the order of static
// initialization.
std::map<QString, WindowClass>& RegisteredClasses() {
    static std::map<QString, WindowClass> classes;
    return classes;
}

// Registers the class unless it exists; like RegisterClassW, a second
// registration fails (reported on the diagnostic channel) and the first stays.
const WindowClass& RegisterWindowClass(const QString& className, WindowProc proc,
                                       const QBrush& background, const Environment& environment) {
    // try_emplace leaves an existing entry as it is, so a later Init with the same class name but
    // another procedure or background gets the first registration's pair.
    auto [it, inserted] = RegisteredClasses().try_emplace(className, WindowClass{proc, background});
    if (!inserted) {
        environment.OutputDiagnostic("Unable to register window class ");
        environment.OutputDiagnostic(className.toStdU16String());
        environment.OutputDiagnostic(":");
        environment.OutputDiagnostic("Class already exists.\n");
    }
    return it->second;
}

// Only the left, right and middle buttons and Shift and Control are carried; Alt and other buttons
// have no flag.
unsigned MouseKeyFlags(const QMouseEvent& event) {
    unsigned flags = 0;
    if (event.buttons() & Qt::LeftButton) {
        flags |= MK_LBUTTON;
    }
    if (event.buttons() & Qt::RightButton) {
        flags |= MK_RBUTTON;
    }
    if (event.buttons() & Qt::MiddleButton) {
        flags |= MK_MBUTTON;
    }
    if (event.modifiers() & Qt::ShiftModifier) {
        flags |= MK_SHIFT;
    }
    if (event.modifiers() & Qt::ControlModifier) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// Only the left button reaches the handlers; other buttons return false so Qt goes on with them.
// With no object the event is still consumed (true). Any type other than press, double-click or
// release is treated as a move.
bool DispatchMouse(CBaseWindow* object, QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    const unsigned flags = MouseKeyFlags(event);
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:  // no double-click messages: a second press
            if (event.button() != Qt::LeftButton) {
                return false;
            }
            if (object != nullptr) {
                object->OnLButtonDown(flags, at.x(), at.y());
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (event.button() != Qt::LeftButton) {
                return false;
            }
            if (object != nullptr) {
                object->OnLButtonUp(flags, at.x(), at.y());
            }
            return true;
        default:  // QEvent::MouseMove
            if (object != nullptr) {
                object->OnCursorMove(flags, at.x(), at.y());
            }
            return true;
    }
}

// Keys with no virtual-key mapping (0) return false so the event propagates. The lParam copies
// Win32 keystroke bits: repeat count 1, bit 30 for "was down", bit 31 for "releasing". An
// auto-repeated press gives 1 | 1<<30; a release gives 1 | 1<<30 | 1<<31.
bool DispatchKey(CBaseWindow* object, QKeyEvent& event) {
    const unsigned key = VirtualKeyFromQt(event.key());
    if (key == 0) {
        return false;
    }
    constexpr LPARAM kRepeatOnce = 1;
    constexpr LPARAM kWasDown = LPARAM{1} << 30;
    constexpr LPARAM kReleasing = LPARAM{1} << 31;
    if (event.type() == QEvent::KeyPress) {
        if (object != nullptr) {
            object->OnKeyDown(key, kRepeatOnce | (event.isAutoRepeat() ? kWasDown : 0));
        }
    } else if (!event.isAutoRepeat() && object != nullptr) {
        // A held key repeats presses only.
        object->OnKeyUp(key, kRepeatOnce | kWasDown | kReleasing);
    }
    return true;
}

bool DispatchMessage(QWidget* window, CMessageEvent& message) {
    if (message.message == WM_CREATE) {
        // The object is not in the table yet: it comes as the creation parameter.
        if (auto* created = reinterpret_cast<CBaseWindow*>(message.lParam)) {
            created->OnCreate(window);
        }
        return true;
    }
    // The table is consulted only after WM_CREATE, because Init adds the entry once SendMessage
    // has returned.
    CBaseWindow* object = CWindowTable::Instance().Find(window);
    const unsigned id = message.message;
    const WPARAM wParam = message.wParam;
    const LPARAM lParam = message.lParam;

    // Handled without an object too.
    switch (id) {
        // WM_HELP and WM_COMMAND count as handled even when the widget has no object.
        case WM_HELP:
            if (object != nullptr) {
                object->OnHelp();
            }
            return true;
        case WM_COMMAND:
            if (object != nullptr) {
                object->OnCommand(wParam, lParam);
            }
            return true;
        default:
            break;
    }
    if (object == nullptr) {
        return false;
    }

    // The bounds OnSize stored last: WM_MOVE keeps their size, WM_SIZE keeps their origin. With
    // bounds {10, 20, 110, 70} and a WM_SIZE of 200 by 50, OnSize gets (10, 20, 210, 70).
    const Rect& bounds = object->GetBounds();
    switch (id) {
        case WM_DESTROY:
            object->OnDestroy();
            return true;
        case WM_WINDOWPOSCHANGED: {
            // Here lParam points to a Rect of the new left, top, right and bottom, passed on as
            // they stand.
            const Rect& moved = *reinterpret_cast<const Rect*>(lParam);
            object->OnSize(moved.left, moved.top, moved.right, moved.bottom);
            return true;
        }
        case WM_MOVE: {
            // x and y are the low and high 16 bits of lParam, read unsigned.
            const int x = static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            const int y = static_cast<int>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            object->OnSize(x, y, x + bounds.Width(), y + bounds.Height());
            return true;
        }
        case WM_SIZE: {
            const int width = static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            const int height = static_cast<int>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            object->OnSize(bounds.left, bounds.top, bounds.left + width, bounds.top + height);
            return true;
        }
        case WM_ACTIVATE:
            return object->OnActivate(window, wParam, lParam);
        case WM_DRAWITEM:
            if (object->OnDrawItem(static_cast<unsigned>(wParam),
                                   *reinterpret_cast<const DrawItemStruct*>(lParam))) {
                // A result of 1 tells the sender the item was drawn.
                message.result = 1;
                return true;
            }
            return false;
        case WM_GETDLGCODE:
            message.result = static_cast<LRESULT>(object->OnGetDlgCode());
            return true;
        case WM_VSCROLL:
            // The position is read through int16_t so it stays signed.
            return object->OnVScroll(static_cast<int>(LOWORD(wParam)),
                                     static_cast<std::int16_t>(HIWORD(wParam)));
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC: {
            auto* dc = reinterpret_cast<CDeviceContext*>(wParam);
            auto* control = reinterpret_cast<QWidget*>(lParam);
            // The message id picks the handler; the brush pointer travels back in result, and a
            // null brush means unhandled.
            const QBrush* brush = id == WM_CTLCOLOREDIT  ? object->OnCtlColorEdit(dc, control)
                                  : id == WM_CTLCOLORBTN ? object->OnCtlColorBtn(dc, control)
                                                         : object->OnCtlColorStatic(dc, control);
            message.result = reinterpret_cast<LRESULT>(brush);
            return brush != nullptr;
        }
        default:
            // The application-private range, WM_APP up to 0xBFFF, goes to OnAppMessage.
            if (id >= WM_APP && id <= 0xBFFF) {
                return object->OnAppMessage(id, wParam, lParam);
            }
            return false;
    }
}

}  // namespace

// The default window procedure: message events first, then Qt events. A host widget's background
// is erased even with no object, and painting always counts as handled. Show and hide return false
// so Qt's own handling still runs; focus counts as handled only when OnSetFocus says so.
bool BaseWindowProc(QWidget* window, QEvent* event) {
    OutputDiagnostic("BaseWindowProc:\t");
    if (event->type() == CMessageEvent::EventType()) {
        return DispatchMessage(window, static_cast<CMessageEvent&>(*event));
    }
    CBaseWindow* object = CWindowTable::Instance().Find(window);
    switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(window);
            if (auto* host = dynamic_cast<CHostWidget*>(window)) {
                host->EraseBackground(painter, static_cast<QPaintEvent*>(event)->region());
            }
            if (object != nullptr) {
                CDeviceContext dc(painter);
                object->OnPaint(dc);
            }
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return DispatchMouse(object, static_cast<QMouseEvent&>(*event));
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return DispatchKey(object, static_cast<QKeyEvent&>(*event));
        case QEvent::ShowToParent:
            if (object != nullptr) {
                object->OnShow();
            }
            return false;
        case QEvent::HideToParent:
            if (object != nullptr) {
                object->OnHide();
            }
            return false;
        case QEvent::FocusIn:
            return object != nullptr && object->OnSetFocus();
        default:
            return false;
    }
}

// OnDestroy removes the entry too; the destructor covers an object dropped without WM_DESTROY, so
// no later event finds it.
CBaseWindow::~CBaseWindow() {
    CWindowTable::Instance().Remove(&tableEntry_);
}

// Null when there is no host or the host reports it is destroyed.
QWidget* CBaseWindow::GetWindow() const {
    // window_ is always the host Init made.
    const auto* host = static_cast<const CHostWidget*>(window_.data());
    return host != nullptr && !host->IsDestroyed() ? window_.data() : nullptr;
}

void CBaseWindow::Init(int x, int y, int width, int height, QWidget* parent,
                       const QString& className, WindowProc windowProc) {
    // Defaults to the COLOR_WINDOW system brush and extended style 0.
    Init(x, y, width, height, parent, className, windowProc, GetSysColorBrush(COLOR_WINDOW), 0);
}

void CBaseWindow::Init(int x, int y, int width, int height, QWidget* parent,
                       const QString& className, WindowProc windowProc, const QBrush& background) {
    Init(x, y, width, height, parent, className, windowProc, background, 0);
}

// Steps in order: register the class, create the host with the class's procedure, send WM_CREATE
// with this object, record the host and table entry, show. The extended style is not used. framed_
// makes the default OnPaint draw a bevel.
void CBaseWindow::Init(int x, int y, int width, int height, QWidget* parent,
                       const QString& className, WindowProc windowProc, const QBrush& background,
                       unsigned /*extendedStyle*/) {
    parent_ = parent;
    const WindowClass& windowClass = RegisterWindowClass(
        className, windowProc != nullptr ? windowProc : BaseWindowProc, background, Env());
    // bounds_ start at 0, 0 whatever x and y are; the width and height are kept as given, even if
    // negative.
    bounds_ = {0, 0, width, height};
    framed_ = true;

    auto* host = new CHostWidget(parent, className, windowClass.proc, windowClass.background);
    // Negative sizes are clamped to 0 for the widget only.
    host->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    host->AcceptGeometry();
    SendMessage(host, WM_CREATE, 0, reinterpret_cast<LPARAM>(this));

    // window_ and the table entry are set only after WM_CREATE, so OnCreate must use its window
    // argument; GetWindow is still null there.
    window_ = host;
    tableEntry_ = {host, this};
    CWindowTable::Instance().Add(&tableEntry_);
    ShowWindow(host, SW_SHOW);
}

void CBaseWindow::Init(int x, int y, int width, int height, QWidget* parent,
                       const QString& className) {
    Init(x, y, width, height, parent, className, nullptr);
}

void CBaseWindow::DrawFrame(CDeviceContext& dc, bool outlined) {
    // The bevel covers the whole window in its own coordinates.
    DrawBevel({0, 0, bounds_.Width(), bounds_.Height()}, dc, true, outlined);
}

void CBaseWindow::Repaint() {
    const Rect whole{0, 0, bounds_.Width(), bounds_.Height()};
    // Invalidates the whole window with erasing, then paints it at once.
    InvalidateRect(window_, &whole, true);
    UpdateWindow(window_);
}

void CBaseWindow::OnCreate(QWidget* /*window*/) {}

bool CBaseWindow::OnActivate(QWidget* /*window*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return false;
}

void CBaseWindow::OnShow() {}

void CBaseWindow::OnHide() {}

void CBaseWindow::OnPaint(CDeviceContext& dc) {
    if (framed_) {
        DrawFrame(dc, false);
    }
}

// Its own environment if set, else that of the nearest ancestor widget that has a table entry,
// else the process environment.
const Environment& CBaseWindow::Env() const {
    if (environment_ != nullptr) {
        return *environment_;
    }
    for (const QWidget* widget = parent_; widget != nullptr; widget = widget->parentWidget()) {
        if (const CBaseWindow* owner = CWindowTable::Instance().Find(widget)) {
            return owner->Env();
        }
    }
    return ProcessEnvironment();
}

// Stores the bounds in the parent's coordinates; an override that skips this leaves WM_MOVE and
// WM_SIZE working from stale bounds.
void CBaseWindow::OnSize(int left, int top, int right, int bottom) {
    const Environment& environment = Env();
    environment.OutputDiagnostic("CBaseWindow::OnSize\t");
    if (window_ != nullptr) {
        environment.OutputDiagnostic(window_->objectName().toStdU16String());
    }
    environment.OutputDiagnostic("\n");
    bounds_ = {left, top, right, bottom};
}

void CBaseWindow::OnKeyDown(WPARAM /*virtualKey*/, LPARAM /*lParam*/) {}

void CBaseWindow::OnKeyUp(WPARAM /*virtualKey*/, LPARAM /*lParam*/) {}

void CBaseWindow::OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {}

void CBaseWindow::OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {}

void CBaseWindow::OnCursorMove(unsigned /*flags*/, int /*x*/, int /*y*/) {}

void CBaseWindow::OnCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) {}

void CBaseWindow::OnDestroy() {
    Env().OutputDiagnostic("CBaseWindow::OnDestroy()\n");
    // After this, messages for the widget find no object and most are left unhandled.
    CWindowTable::Instance().Remove(&tableEntry_);
}

void CBaseWindow::OnHelp() {}

// False, like the other default handlers below, reports the event unhandled so default processing
// goes on.
bool CBaseWindow::OnVScroll(int /*code*/, int /*position*/) {
    return false;
}

bool CBaseWindow::OnSetFocus() {
    return false;
}

bool CBaseWindow::OnAppMessage(unsigned /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return false;
}

unsigned CBaseWindow::OnGetDlgCode() {
    return 0;
}

// A null brush makes DispatchMessage report the colour message unhandled.
const QBrush* CBaseWindow::OnCtlColorStatic(CDeviceContext* /*dc*/, QWidget* /*control*/) {
    return nullptr;
}

const QBrush* CBaseWindow::OnCtlColorBtn(CDeviceContext* /*dc*/, QWidget* /*control*/) {
    return nullptr;
}

const QBrush* CBaseWindow::OnCtlColorEdit(CDeviceContext* /*dc*/, QWidget* /*control*/) {
    return nullptr;
}

bool CBaseWindow::OnDrawItem(unsigned /*controlId*/, const DrawItemStruct& /*item*/) {
    return false;
}
