#pragma once
// CBaseWindow: the base of every child window of the program.
//
// A window object owns nothing of Qt: Init creates its host widget (a
// CHostWidget, the "window handle") as a child of the parent widget, and the
// widget tree owns the host. The host hands its events to the window procedure
// of its class, by default BaseWindowProc, which finds the object through the
// window table and calls the virtual slots below. Subclasses fill the slots
// they need.
//
// Lifecycle: the owner constructs the object fully, then calls Init; OnCreate
// runs inside Init with the new handle, before GetWindow() answers it and
// before the object is in the table. When the host is destroyed (directly or
// with its parent) OnDestroy runs once and nothing is called after it. The
// owner deletes the object after its window is gone; the destructor does not
// destroy the window, it only makes sure the table no longer leads to the
// object.

#include <QBrush>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/wintypes.h"
#include "window/hostwidget.h"
#include "window/message.h"
#include "window/windowtable.h"

class CDeviceContext;
struct Environment;

// The extended style some windows are created with. Child windows here paint
// in creation order whatever the style; it is accepted for the full Init form.
constexpr unsigned WS_EX_TRANSPARENT = 0x00000020;

// The window procedure of every class registered without one of its own.
// Custom procedures call it for what they do not handle themselves.
bool BaseWindowProc(QWidget* window, QEvent* event);

class CBaseWindow {
  public:
    virtual ~CBaseWindow();
    CBaseWindow(const CBaseWindow&) = delete;
    CBaseWindow& operator=(const CBaseWindow&) = delete;

    // Init with a window procedure (nullptr: BaseWindowProc) and the
    // COLOR_WINDOW background.
    virtual void Init(int x, int y, int width, int height, QWidget* parent,
                      const QString& className, WindowProc windowProc);
    virtual void Init(int x, int y, int width, int height, QWidget* parent,
                      const QString& className, WindowProc windowProc, const QBrush& background);
    // The full form: registers the class (a class registered before keeps its
    // first procedure and background), creates the host at (x, y) of
    // width x height, runs OnCreate, enters the window in the table and shows
    // it. Bounds become (0, 0, width, height); framed becomes true.
    virtual void Init(int x, int y, int width, int height, QWidget* parent,
                      const QString& className, WindowProc windowProc, const QBrush& background,
                      unsigned extendedStyle);
    // Init with BaseWindowProc.
    virtual void Init(int x, int y, int width, int height, QWidget* parent,
                      const QString& className);

    // The sunken bevel over the whole window.
    virtual void DrawFrame(CDeviceContext& dc, bool outlined);
    // Invalidates the whole window with erasing and paints it at once.
    virtual void Repaint();

    virtual void OnCreate(QWidget* window);
    // Returns true when handled.
    virtual bool OnActivate(QWidget* window, WPARAM wParam, LPARAM lParam);
    virtual void OnShow();
    virtual void OnHide();
    // Draws the frame when framed.
    virtual void OnPaint(CDeviceContext& dc);
    // The new bounds in parent client coordinates; stores them.
    virtual void OnSize(int left, int top, int right, int bottom);
    // Virtual-key number; lParam: repeat count 1, bit 30 = key was down before.
    virtual void OnKeyDown(WPARAM virtualKey, LPARAM lParam);
    virtual void OnKeyUp(WPARAM virtualKey, LPARAM lParam);
    // flags: MK_ key states after the event; x, y: client pixels.
    virtual void OnLButtonDown(unsigned flags, int x, int y);
    virtual void OnLButtonUp(unsigned flags, int x, int y);
    virtual void OnCursorMove(unsigned flags, int x, int y);
    // wParam: MAKEWPARAM(command id, notification code); lParam: the control.
    virtual void OnCommand(WPARAM wParam, LPARAM lParam);
    // Removes the window from the table; overrides call it.
    virtual void OnDestroy();
    virtual void OnHelp();
    virtual bool OnVScroll(int code, int position);
    virtual bool OnSetFocus();
    virtual bool OnAppMessage(unsigned message, WPARAM wParam, LPARAM lParam);
    virtual unsigned OnGetDlgCode();
    // A brush (owned by the window) to paint the control with, or nullptr.
    virtual const QBrush* OnCtlColorStatic(CDeviceContext* dc, QWidget* control);
    virtual const QBrush* OnCtlColorBtn(CDeviceContext* dc, QWidget* control);
    virtual const QBrush* OnCtlColorEdit(CDeviceContext* dc, QWidget* control);
    // Returns true when drawn.
    virtual bool OnDrawItem(unsigned controlId, const DrawItemStruct& item);

    // The host widget; null before Init and once the window is destroyed
    // (after its OnDestroy).
    QWidget* GetWindow() const;
    QWidget* GetParent() const { return parent_; }
    // The bounds as last reported through OnSize (or set by Init).
    const Rect& GetBounds() const { return bounds_; }
    bool IsFramed() const { return framed_; }
    void SetFramed(bool framed) { framed_ = framed; }

    // The window's environment (common/environment.h): the one it was given,
    // else that of the nearest CBaseWindow among its parents, else the
    // process's. A window's search path, waits, tick count and diagnostics
    // come from here.
    const Environment& Env() const;
    // Gives the window (and the windows inside it that have none of their
    // own) `environment`, borrowed: it must outlive them. Before Init, so
    // that Init's diagnostics go there too.
    void UseEnvironment(const Environment& environment) { environment_ = &environment; }

  protected:
    CBaseWindow() = default;

    // What the base OnSize stores, for overrides that do not call it.
    void SetBounds(const Rect& bounds) { bounds_ = bounds; }

  private:
    const Environment* environment_ = nullptr;
    QPointer<QWidget> window_;
    QPointer<QWidget> parent_;
    Rect bounds_;
    bool framed_ = false;
    WindowTableEntry tableEntry_;
};
