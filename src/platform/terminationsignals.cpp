/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop through a socket pair. The signal
 * handler only writes the signal number as one byte into one end; a notifier on the other end
 * drains the bytes and calls the installed function. Install runs once, on the first
 * WatchTerminationSignals call. EndByPendingTerminationSignal peeks at the same end to end the
 * process by a signal the loop has not taken yet.
 */
#include "platform/terminationsignals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

// Write end [0] for the signal handler, read end [1] for the notifier and for polling; -1 before
// Install.
int signalSockets[2] = {-1, -1};

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

extern "C" void OnTerminationSignal(int signal) {
    // The interrupted code may be about to read errno; a failed write must not
    // change it.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // Nothing more can be done in a signal handler if the socket is full:
    // a request is waiting already.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

bool Install() {
    // Non-blocking, so the handler's write fails instead of blocking when the buffer is full, and
    // the drain loop stops at EAGAIN instead of waiting; close-on-exec keeps both ends out of
    // child processes.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0) {
        return false;
    }
    auto* notifier =
        new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        // Every pending byte is read in one go, so several signals that arrive before the loop
        // runs lead to a single handler call.
        while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
        }
        if (Handler()) {
            Handler()();
        }
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
    return true;
}

}  // namespace

void WatchTerminationSignals(std::function<void()> handler) {
    // The static runs Install only on the first call, even when it failed; later calls only
    // replace the handler.
    static const bool installed = Install();
    (void)installed;
    Handler() = std::move(handler);
}

int TerminationSignalDescriptor() {
    return signalSockets[1];
}

void EndByPendingTerminationSignal() {
    char byte = 0;
    // MSG_PEEK leaves the byte in the socket; with no byte or no socket this returns and the
    // process goes on.
    if (signalSockets[1] < 0 || ::recv(signalSockets[1], &byte, 1, MSG_PEEK) != 1) {
        return;
    }
    // Read back as unsigned char so the number is never negative.
    const int signal = static_cast<unsigned char>(byte);
    struct sigaction action {};
    // Restoring the default action makes the raise below end the process as the signal normally
    // would, so the parent sees the signal as the cause.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}
