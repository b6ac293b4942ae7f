#pragma once
// The end of the session (SIGTERM, SIGHUP) and Ctrl+C (SIGINT) as a request
// to close, delivered on the event loop like any other notice: the signal
// handler only writes a byte into a socket pair whose notifier calls the
// handler, so a blocking wait (Sleep) holds it until the wait is over.

#include <functional>

// Installs the signal handlers (once per process) and makes `handler` the
// function each of these signals calls; an empty one ignores them from then
// on. Needs a QCoreApplication.
void WatchTerminationSignals(std::function<void()> handler);
