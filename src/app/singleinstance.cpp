/*
 * Keeps one running copy per user over a Unix stream socket in a private folder. A second start
 * calls HandOver: it checks the folder, the socket file and the peer's user id, stores the path as
 * ToOpen, sends the message HandOverMessage builds and waits through poll for one answer byte
 * until the deadline or the interrupt descriptor ends the wait. The first copy calls Listen, which
 * binds the socket and lets a QSocketNotifier call Accept; each accepted peer of this user becomes
 * a CHandOverConnection that gathers the message without blocking, passes the path to the callback
 * held by the CSingleInstance and answers. Every socket made here is non-blocking, so all waiting
 * goes through poll or notifiers.
 */
#include "app/singleinstance.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

#include "app/settingsio.h"
#include "platform/settingsstore.h"

namespace {

// A message: magic, command and path length (32-bit big-endian), the path.
constexpr char kMagic[4] = {'T', 'L', 'D', 'R'};
// The magic, the command and the length take four bytes each: 4 + 4 + 4 = 12.
constexpr int kHeaderSize = 12;
// A length field above this makes the receiver drop the peer before any path byte is used.
constexpr quint32 kMaxPathBytes = PATH_MAX;
// The one byte the first copy sends after the callback has run; HandOver reports kHandedOver only
// on exactly this value.
constexpr char kAnswer = 1;
// How long Listen tries to reach an existing socket before treating it as stale and unlinking it.
constexpr int kProbeTimeoutMs = 1000;
// A connection whose message is not complete within this time is dropped unanswered.
constexpr int kReceiveTimeoutMs = 5000;
// When the queue is full a connecting peer gets EAGAIN, which ConnectTo retries until its
// deadline.
constexpr int kListenBacklog = 8;
const char* const kSocketName = "taldoru-cht.socket";

using Clock = std::chrono::steady_clock;

enum class FileState { kMissing, kOwnSocket, kUntrusted };

// lstat does not follow links, so a symbolic link at the path reads as kUntrusted; any lstat
// failure, not only a missing file, reads as kMissing.
FileState SocketFileState(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return FileState::kMissing;
    }
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
        return FileState::kUntrusted;
    }
    return FileState::kOwnSocket;
}

// SO_PEERCRED gives the peer's credentials from when it connected; the size check means a failed
// or short answer never counts as this user.
bool PeerIsThisUser(int fd) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == ::geteuid();
}

// Only the directory that directly holds the socket is checked.
bool FolderOfSocketIsTrusted(const QString& socketPath) {
    return CSingleInstance::IsTrustedFolder(QFileInfo(socketPath).absolutePath());
}

// The socket's address; false for a path too long for one.
bool SocketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps a terminating zero only if the path is shorter than sun_path, so a
    // path of exactly that size is refused, as is an empty one.
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// A new stream socket, non-blocking, closed on exec; -1 on failure.
int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

enum class Wait { kReady, kTimedOut, kInterrupted };

// Waits until `fd` (if not -1) is ready for `events`, `interruptFd` (if not
// -1) is readable, or `deadline` has passed.
Wait WaitFor(int fd, short events, Clock::time_point deadline, int interruptFd) {
    // poll skips negative descriptors, so fd -1 makes this a sleep that interruptFd can cut short,
    // and interruptFd -1 leaves only the deadline. The time left is recomputed each pass, so an
    // EINTR restart does not extend the wait; a passed deadline gives one zero-timeout poll.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd entries[2] = {{fd, events, 0}, {interruptFd, POLLIN, 0}};
        const int ready = ::poll(entries, 2, static_cast<int>(std::max<long>(0, left.count())));
        if (ready > 0) {
            // The interrupt wins when both are ready; any revents on fd, POLLERR or POLLHUP
            // included, counts as ready, and the next call on it reports the failure.
            return entries[1].revents != 0 ? Wait::kInterrupted : Wait::kReady;
        }
        // Any poll error other than EINTR is reported as a timeout.
        if (ready == 0 || errno != EINTR) {
            return Wait::kTimedOut;
        }
    }
}

// A connection to the socket at `path`; -1 when nothing listens there or it
// does not take the connection before `deadline`, -2 when interrupted.
int ConnectTo(const QString& path, Clock::time_point deadline, int interruptFd = -1) {
    sockaddr_un address;
    if (!SocketAddress(path, address)) {
        return -1;
    }
    const int fd = NewSocket();
    if (fd < 0) {
        return -1;
    }
    for (;;) {
        // On a socket file nothing listens on, connect fails with ECONNREFUSED and the loop ends
        // at once with -1.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return fd;
        }
        // A full backlog: the listener is busy; try again until the deadline.
        if ((errno != EAGAIN && errno != EINTR) || Clock::now() >= deadline) {
            ::close(fd);
            return -1;
        }
        // Sleeps 10 ms, or less when the deadline is nearer, between attempts; -2 keeps an
        // interrupt apart from a refusal.
        const auto soon = std::min(deadline, Clock::now() + std::chrono::milliseconds(10));
        if (WaitFor(-1, 0, soon, interruptFd) == Wait::kInterrupted) {
            ::close(fd);
            return -2;
        }
    }
}

// MSG_NOSIGNAL turns a closed peer into EPIPE, which ends with kTimedOut instead of raising
// SIGPIPE. A full send buffer waits for POLLOUT within the same deadline, so partial sends resume
// where they stopped.
Wait SendAll(int fd, const QByteArray& bytes, Clock::time_point deadline, int interruptFd) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent,
                                 static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (const Wait wait = WaitFor(fd, POLLOUT, deadline, interruptFd);
                wait != Wait::kReady) {
                return wait;
            }
        } else {
            return Wait::kTimedOut;
        }
    }
    return Wait::kReady;
}

// A path as it may be handed on: empty, or absolute without zero bytes.
bool AcceptablePath(const QByteArray& path) {
    // Relative paths are refused, so the callback only sees absolute paths or the empty request to
    // come to the front.
    return path.isEmpty() || (path.startsWith('/') && !path.contains('\0'));
}

// One second start's connection in the first copy: reads one message, hands
// its path to the callback, answers and closes. A peer that sends anything
// else, stops half-way or stalls is dropped unanswered.
class CHandOverConnection : public QObject {
  public:
    // Takes `fd` (non-blocking, connected); `callback` outlives it.
    CHandOverConnection(int fd, const CSingleInstance::HandOverCallback* callback, QObject* parent)
        : QObject(parent),
          fd_(fd),
          callback_(callback),
          notifier_(new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this)) {
        // Accept also calls Receive once directly, since data may already be waiting when the
        // connection is accepted.
        connect(notifier_, &QSocketNotifier::activated, this, [this] { Receive(); });
        // The timer is owned by this object, so an earlier delete cancels it; if it fires, Drop
        // ends a connection still pending.
        QTimer::singleShot(kReceiveTimeoutMs, this, [this] { Drop(); });
    }
    // The notifier goes before the descriptor closes so it never watches a closed descriptor; the
    // callback is not owned.
    ~CHandOverConnection() override {
        delete notifier_;
        ::close(fd_);
    }
    CHandOverConnection(const CHandOverConnection&) = delete;
    CHandOverConnection& operator=(const CHandOverConnection&) = delete;

    // Each call appends what is readable and returns while the message is incomplete; the notifier
    // brings the next call. A peer that closes or fails first makes ReadAvailable return false and
    // is dropped.
    void Receive() {
        if (dropped_ || !ReadAvailable()) {
            Drop();
            return;
        }
        // Nothing can be checked before the 12-byte header is complete.
        if (buffer_.size() < kHeaderSize) {
            return;
        }
        const auto* bytes = reinterpret_cast<const uchar*>(buffer_.constData());
        const quint32 command = qFromBigEndian<quint32>(bytes + 4);
        const quint32 length = qFromBigEndian<quint32>(bytes + 8);
        // Magic, command and length are checked as soon as the header is in, so a bad peer is
        // dropped before any path bytes are awaited.
        if (!buffer_.startsWith(QByteArray(kMagic, sizeof kMagic)) || command != kHandOverCommand ||
            length > kMaxPathBytes) {
            Drop();
            return;
        }
        // With length 30 the path is complete once the buffer holds 12 + 30 = 42 bytes; bytes
        // beyond that are ignored.
        if (buffer_.size() < kHeaderSize + static_cast<qsizetype>(length)) {
            return;
        }
        const QByteArray path = buffer_.mid(kHeaderSize, static_cast<qsizetype>(length));
        if (!AcceptablePath(path)) {
            Drop();
            return;
        }
        // Disabled before the callback so the notifier cannot call Receive for this connection
        // again while or after it runs.
        notifier_->setEnabled(false);
        if (*callback_) {
            (*callback_)(path);
        }
        ::send(fd_, &kAnswer, 1, MSG_NOSIGNAL);
        // The answer byte goes out first; Drop then ends the connection through deleteLater.
        Drop();
    }

  private:
    // Reads what has come, at most up to the end of the longest message; false
    // when the peer has gone or failed.
    bool ReadAvailable() {
        // room starts at kMaxMessage + 1 and shrinks as the buffer grows, so recv never reads more
        // than one byte past the longest message, enough to tell that a message is too long.
        constexpr qsizetype kMaxMessage = kHeaderSize + static_cast<qsizetype>(kMaxPathBytes);
        char chunk[4096];
        for (;;) {
            const qsizetype room = kMaxMessage + 1 - buffer_.size();
            const ssize_t n = ::recv(fd_, chunk,
                                     static_cast<std::size_t>(std::min<qsizetype>(
                                         room, static_cast<qsizetype>(sizeof chunk))),
                                     0);
            if (n > 0) {
                buffer_.append(chunk, static_cast<qsizetype>(n));
                if (buffer_.size() > kMaxMessage) {
                    return true;  // too long: the checks drop it
                }
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                // n == 0 is the peer closing; EAGAIN means all available data has been read and
                // the connection stays; any other error fails.
                return n < 0 && errno == EAGAIN;
            }
        }
    }

    // Repeated calls do nothing; deleteLater postpones the delete to the event loop, so Drop can
    // run from Receive or the timer while this object's code is still on the stack.
    void Drop() {
        if (dropped_) {
            return;
        }
        dropped_ = true;
        notifier_->setEnabled(false);
        deleteLater();
    }

    int fd_;
    const CSingleInstance::HandOverCallback* callback_;
    QSocketNotifier* notifier_;
    QByteArray buffer_;
    bool dropped_ = false;
};

}  // namespace

// Example: the path "/a" gives the 4 magic bytes, the command's 4 bytes, 00 00 00 02, then '/' and
// 'a', 14 bytes in all; the length counts bytes, not characters.
QByteArray HandOverMessage(const QByteArray& path) {
    QByteArray message(kMagic, sizeof kMagic);
    char number[4];
    qToBigEndian<quint32>(kHandOverCommand, number);
    message.append(number, 4);
    qToBigEndian<quint32>(static_cast<quint32>(path.size()), number);
    message.append(number, 4);
    message.append(path);
    return message;
}

// Empty and absolute arguments return unchanged; otherwise the current directory is prefixed with
// one slash between: from /home/u, a/b.txt gives /home/u/a/b.txt, and from / it gives /a/b.txt. If
// getcwd fails the relative argument is returned, and AcceptablePath on the receiving side drops
// it.
QByteArray AbsoluteLessonPath(const QByteArray& argument) {
    if (argument.isEmpty() || argument.startsWith('/')) {
        return argument;
    }
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) {
        return argument;
    }
    QByteArray path(buffer);
    if (!path.endsWith('/')) {
        path.append('/');
    }
    return path + argument;
}

CSingleInstance::CSingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

// Only a copy that listened removes the socket file, so a second copy that only handed over leaves
// the running copy's socket in place.
CSingleInstance::~CSingleInstance() {
    if (listenFd_ >= 0) {
        delete listenNotifier_;
        ::close(listenFd_);
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
}

// The 0077 bits are group and other read, write and search, so mode 0700 passes and 0750 does not;
// with lstat a symbolic link to a directory fails S_ISDIR.
bool CSingleInstance::IsTrustedFolder(const QString& folder) {
    struct stat st {};
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0) {
        return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0;
}

QString CSingleInstance::RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsTrustedFolder(runtime)) {
        return runtime;
    }
    // The uid in the name gives each user a separate folder; one made first by another user is
    // still that user's, and the check refuses it.
    const QString own =
        QDir::tempPath() + QStringLiteral("/taldoru-cht-") + QString::number(::geteuid());
    // mkdir fails harmlessly when the folder exists; the check below decides.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsTrustedFolder(own) ? own : QString();
}

QString CSingleInstance::DefaultSocketPath() {
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(kSocketName);
}

HandOverResult CSingleInstance::HandOver(const QByteArray& absolutePath, int timeoutMs,
                                         int interruptFd) {
    // The deadline starts before the checks, so every step up to the answer counts against
    // timeoutMs.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (socketPath_.isEmpty() || !FolderOfSocketIsTrusted(socketPath_)) {
        return HandOverResult::kUntrusted;
    }
    // A socket file nothing listens on passes here and is found stale when ConnectTo fails.
    switch (SocketFileState(socketPath_)) {
        case FileState::kMissing:
            return HandOverResult::kNoRunningCopy;
        case FileState::kUntrusted:
            return HandOverResult::kUntrusted;
        case FileState::kOwnSocket:
            break;
    }
    const int fd = ConnectTo(socketPath_, deadline, interruptFd);
    if (fd == -2) {
        return HandOverResult::kInterrupted;
    }
    if (fd < 0) {
        return HandOverResult::kNoRunningCopy;  // a stale socket
    }
    // Closes the connection on every return from here on.
    const struct CloseAtEnd {
        int fd;
        ~CloseAtEnd() { ::close(fd); }
    } closeAtEnd{fd};
    // The socket file's owner is not enough: the listening process itself must run as this user
    // before anything is stored or sent.
    if (!PeerIsThisUser(fd)) {
        return HandOverResult::kUntrusted;
    }
    // Written before sending, so the value is in the store when the message arrives; an empty path
    // leaves an older ToOpen untouched.
    if (!absolutePath.isEmpty()) {
        CSettingsStore store;
        StoreToOpen(store, QFile::decodeName(absolutePath));
    }
    const auto failed = [](Wait wait) {
        return wait == Wait::kInterrupted ? HandOverResult::kInterrupted
                                          : HandOverResult::kNoAnswer;
    };
    if (const Wait sent = SendAll(fd, HandOverMessage(absolutePath), deadline, interruptFd);
        sent != Wait::kReady) {
        return failed(sent);
    }
    char answer = 0;
    // Waits for exactly one byte within the same deadline; a peer that closes without answering,
    // or answers another byte, gives kNoAnswer.
    for (;;) {
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n == 1) {
            break;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || errno != EAGAIN) {
            return HandOverResult::kNoAnswer;
        }
        if (const Wait wait = WaitFor(fd, POLLIN, deadline, interruptFd); wait != Wait::kReady) {
            return failed(wait);
        }
    }
    return answer == kAnswer ? HandOverResult::kHandedOver : HandOverResult::kNoAnswer;
}

Status CSingleInstance::Listen(HandOverCallback callback) {
    const Status untrusted =
        Status::Error(ErrorKind::kInvalid, "the socket or its folder is not this user's own");
    const Status unmade = Status::Error(ErrorKind::kUnwritable, "the socket cannot be made");
    if (socketPath_.isEmpty() || !FolderOfSocketIsTrusted(socketPath_)) {
        return untrusted;
    }
    // An existing socket of this user is probed for up to kProbeTimeoutMs: a connect that succeeds
    // means a live copy, so kBusy; otherwise the file is unlinked, since bind fails on a path that
    // exists.
    switch (SocketFileState(socketPath_)) {
        case FileState::kUntrusted:
            return untrusted;
        case FileState::kOwnSocket: {
            const int probe =
                ConnectTo(socketPath_, Clock::now() + std::chrono::milliseconds(kProbeTimeoutMs));
            if (probe >= 0) {
                ::close(probe);
                return Status::Error(ErrorKind::kBusy, "another copy listens");
            }
            ::unlink(QFile::encodeName(socketPath_).constData());
            break;
        }
        case FileState::kMissing:
            break;
    }
    sockaddr_un address;
    // A path too long for sun_path is reported as kInvalid, not kUnwritable.
    if (!SocketAddress(socketPath_, address)) {
        return untrusted;
    }
    const int fd = NewSocket();
    if (fd < 0) {
        return unmade;
    }
    // Only this user may connect (the folder is closed to others already).
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, kListenBacklog) != 0) {
        ::close(fd);
        return unmade;
    }
    // Each connection keeps a pointer to this member; connections are children of this object, so
    // the callback outlives them.
    callback_ = std::move(callback);
    listenFd_ = fd;
    // The notifier is a child of this object and is also deleted by the destructor before the
    // socket closes.
    listenNotifier_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
    connect(listenNotifier_, &QSocketNotifier::activated, this, &CSingleInstance::Accept);
    return Status();
}

// Accepts every pending connection in one call, since one notifier event may stand for several. A
// peer of another user is closed at once; each other connection becomes a CHandOverConnection
// owned by this object.
void CSingleInstance::Accept() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // none left (or a failed one: the notifier calls again)
        }
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* connection = new CHandOverConnection(fd, &callback_, this);
        // What came with the connection.
        connection->Receive();
    }
}
