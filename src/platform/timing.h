#pragma once
// The tick count and the blocking wait, behind injectable functions so tests can
// fix the time and record waits instead of waiting.

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t GetTickCount();

// Replaces the tick source; an empty function restores the steady clock.
void SetTickCountSource(std::function<std::uint32_t()> source);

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

// Replaces the wait (tests record the waits and go on at once); an empty
// function restores it.
void SetSleepHandler(std::function<void(std::uint32_t milliseconds)> handler);
