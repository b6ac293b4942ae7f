#pragma once
// What the system does for every window, installed once per application (the
// first host widget installs it; call InstallSystemHooks yourself to have it
// before any window exists):
// - F1 asks for help: WM_HELP goes to the focused widget (the active window
//   when none has the focus), which gets its key press as well; a widget that
//   does not handle it (accept it, see window/message.h) passes it on to its
//   parent, a top-level window to its owner (its parent widget), until one
//   handles it. A CBaseWindow handles it with OnHelp.
// - A new screen size or work area (QScreen signals) is read into the metrics
//   (platform/metrics.h), then WM_SETTINGCHANGE with SPI_SETWORKAREA is posted
//   to every top-level widget: the main window and the dialogs handle it in
//   their event() (CMessageEvent::From).
//
// Needs a QApplication.

#include <QWidget>

void InstallSystemHooks();

// Sends WM_HELP to `window` and up its parents until one handles it; returns
// whether one did.
bool SendHelp(QWidget* window);
