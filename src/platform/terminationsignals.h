#pragma once
// The end of the session (SIGTERM, SIGHUP) and Ctrl+C (SIGINT) as a request
// to close, delivered on the event loop like any other notice: the signal
// handler only writes the signal's number as a byte into a socket pair whose
// notifier calls the handler, so a blocking wait (Sleep) holds it until the
// wait is over. A wait outside the event loop (the hand-over to a running
// copy) polls TerminationSignalDescriptor() beside what it waits for and ends
// the process with EndByPendingTerminationSignal().

#include <functional>

// Installs the signal handlers (once per process) and makes `handler` the
// function each of these signals calls; an empty one ignores them from then
// on. Needs a QCoreApplication.
void WatchTerminationSignals(std::function<void()> handler);

// Readable while a signal has come that the event loop has not delivered yet;
// -1 before WatchTerminationSignals. The descriptor belongs to this module.
int TerminationSignalDescriptor();

// Ends the process by the pending signal, as if no handler had been installed
// (the parent sees the signal, as a shell does after Ctrl+C). Returns only
// when no signal is pending.
void EndByPendingTerminationSignal();
