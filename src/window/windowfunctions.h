#pragma once
// Window operations on handles (host widgets, the controls inside them and
// top-level windows), with their Win32 meaning. Hosts report geometry changes
// through OnSize and keep Win32 erasing; other widgets get the plain Qt
// equivalent. Positions of child windows are in their parent's client
// coordinates; those of top-level windows (the main window, dialogs) are screen
// coordinates of the outer frame, and their sizes include the frame.

#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/wintypes.h"
#include "window/hostwidget.h"
#include "window/scrollbarcontrol.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// SetWindowPos flags.
constexpr unsigned SWP_NOSIZE = 0x0001;
constexpr unsigned SWP_NOMOVE = 0x0002;
constexpr unsigned SWP_NOZORDER = 0x0004;
constexpr unsigned SWP_NOREDRAW = 0x0008;
constexpr unsigned SWP_NOACTIVATE = 0x0010;
constexpr unsigned SWP_FRAMECHANGED = 0x0020;
constexpr unsigned SWP_SHOWWINDOW = 0x0040;
constexpr unsigned SWP_HIDEWINDOW = 0x0080;

// SetWindowPos places: above all siblings, below all siblings.
inline QWidget* const HWND_TOP = nullptr;
inline QWidget* const HWND_BOTTOM = reinterpret_cast<QWidget*>(std::uintptr_t{1});

// Places the window; negative sizes become 0. A host reports the change (once)
// before this returns, also while hidden. `repaint` repaints the window.
void MoveWindow(QWidget* window, int x, int y, int width, int height, bool repaint);

// Places the window as the flags allow: SWP_NOMOVE keeps the position,
// SWP_NOSIZE the size (both: no OnSize at all), SWP_NOZORDER the stacking;
// otherwise it goes just below `insertAfter` (a sibling), or HWND_TOP /
// HWND_BOTTOM; an `insertAfter` that is no sibling leaves the stacking.
// SWP_SHOWWINDOW / SWP_HIDEWINDOW show or hide it (SWP_NOACTIVATE: without
// activating a top-level window), SWP_FRAMECHANGED repaints it whole,
// SWP_NOREDRAW repaints nothing. Returns false for a null window.
bool SetWindowPos(QWidget* window, QWidget* insertAfter, int x, int y, int width, int height,
                  unsigned flags);

// The window's outer rectangle in screen coordinates (a top-level window's
// frame included).
Rect GetWindowRect(const QWidget* window);

// (0, 0, width, height) of the client area: a host's less its scroll bar.
Rect GetClientRect(const QWidget* window);

// SW_SHOW or SW_HIDE; returns whether the window was shown before.
bool ShowWindow(QWidget* window, int command);

void EnableWindow(QWidget* window, bool enable);

// Marks `rect` (the whole client area when null) for painting; `erase` asks for
// the class background first. A rectangle outside the client area changes
// nothing.
void InvalidateRect(QWidget* window, const Rect* rect, bool erase);

// Paints what is marked at once.
void UpdateWindow(QWidget* window);

// Draws on a host window at once, outside its OnPaint: `draw` gets a context
// clipped to `rect` (client coordinates); `erase` fills `rect` with the class
// background first. It stays on screen like anything painted, until that part
// is painted again; the window's own invalidations are not touched. One
// facility for live drawing (a canvas's newest segment, without erasing) and
// for in-place animation (invalidate-erase-and-fill of a cell). See
// CHostWidget::PaintNow. Nothing for other widgets.
void PaintNow(QWidget* window, const Rect& rect, bool erase, const OutsideDrawing& draw);

void SetFocus(QWidget* window);

// The text of an edit control, the caption of a button, else the window
// title.
void SetWindowText(QWidget* window, const QString& text);
QString GetWindowText(const QWidget* window);

// The window's own vertical scroll bar (bar = SB_VERT; hosts only): added or
// removed. See window/scrollbarcontrol.h for the messages it sends.
void ShowScrollBar(QWidget* window, int bar, bool show);
// Sets the fields in info.mask; returns the position (0 without a bar).
// Redrawing is always done.
int SetScrollInfo(QWidget* window, int bar, const ScrollInfo& info, bool redraw);
// Fills `info`; false without a bar.
bool GetScrollInfo(const QWidget* window, int bar, ScrollInfo& info);
// Returns the former position (0 without a bar).
int SetScrollPos(QWidget* window, int bar, int pos, bool redraw);
int GetScrollPos(const QWidget* window, int bar);

// Destroys the window and the windows inside it, owned dialogs included: each
// host gets WM_DESTROY, parents first, and nothing after it; the windows are
// hidden and leave the window table before this returns. The widgets are freed
// once control is back in the event loop, so a window may destroy itself (or
// the window around it) from inside its own event handling: a message or mouse
// handler, a paint, a dialog ending on loss of activation.
void DestroyWindow(QWidget* window);
