#pragma once
// The program's blocking wait. The program puts it into its Environment
// (common/environment.h) as `sleep`, through which every wait goes; tests give
// their objects an environment that records the waits instead. The tick count
// is the environment's too.

#include <cstdint>

// Blocks the caller for `milliseconds` and returns only when they are over.
//
// During the wait only painting goes on: paints already requested or requested
// by a paint, and what Qt needs to paint (exposes, geometry changes, layout and
// polish requests). Everything else waits until Sleep has returned, in its
// order: user input, timers, socket notifications, window close requests and
// the program's queued events (PostQueuedEvent, hence PostMessage). Qt's own
// queued calls (QMetaObject::invokeMethod with Qt::QueuedConnection, queued
// signal connections, QTimer::singleShot with 0 ms) cannot be held and run
// inside the wait: program work is queued with PostMessage instead.
//
// Without a QCoreApplication it is a plain sleep.
void Sleep(std::uint32_t milliseconds);
