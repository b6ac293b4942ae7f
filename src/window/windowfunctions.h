#pragma once
// Window operations on handles (host widgets and the controls inside them),
// with their Win32 meaning. Hosts report geometry changes through OnSize and
// keep Win32 erasing; other widgets get the plain Qt equivalent.

#include <QWidget>

#include "platform/wintypes.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Places the window in its parent's client coordinates; negative sizes become
// 0. A host reports the change (once) before this returns. `repaint` repaints
// the window.
void MoveWindow(QWidget* window, int x, int y, int width, int height, bool repaint);

// SW_SHOW or SW_HIDE; returns whether the window was shown before.
bool ShowWindow(QWidget* window, int command);

void EnableWindow(QWidget* window, bool enable);

// Marks `rect` (the whole client area when null) for painting; `erase` asks for
// the class background first.
void InvalidateRect(QWidget* window, const Rect* rect, bool erase);

// Paints what is marked at once.
void UpdateWindow(QWidget* window);

void SetFocus(QWidget* window);

// (0, 0, width, height).
Rect GetClientRect(const QWidget* window);

// Destroys the window and its children (each gets WM_DESTROY, parents first).
void DestroyWindow(QWidget* window);
