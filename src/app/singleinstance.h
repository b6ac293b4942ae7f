#pragma once
// CSingleInstance: one running copy of the program per user.
//
// The first copy listens on a local socket in the user's own runtime folder.
// A second start connects, stores its lesson as "ToOpen" in the settings,
// sends the hand-over command with the lesson's absolute path and waits until the
// first copy has handled it; then it ends. The first copy hands each path it
// receives to a callback as data: it is never interpreted.
//
// Nothing is trusted that another user could have put there: the socket's
// folder must be a real directory of this user closed to everyone else, the
// socket file must be a socket of this user, and the process at the other end
// of a connection must run as this user. A socket left by a copy that was
// killed (nothing listens) is replaced.
//
// Typical use:
//   CSingleInstance single(CSingleInstance::DefaultSocketPath());
//   if (single.HandOver(AbsoluteLessonPath(arg)) == HandOverResult::kHandedOver) return 0;
//   single.Listen([&](const QByteArray& path) { ... });

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

#include "app/commands.h"
#include "common/status.h"

class QSocketNotifier;

// The command a second start sends: the table's, which a peer of another
// build must read as the same number.
constexpr unsigned kHandOverCommand = IDM_OPEN_HANDED_OVER;
static_assert(kHandOverCommand == 40012, "the hand-over command crosses the socket");

// How long a second start waits for the running copy, from connecting to its
// answer, in milliseconds.
constexpr int kHandOverTimeoutMs = 5000;

// The message a second start sends: "TLDR", the command and the path's length
// (32-bit big-endian each), then the path's bytes.
QByteArray HandOverMessage(const QByteArray& path);

enum class HandOverResult {
    kNoRunningCopy,  // nothing listens: this is the first copy
    kHandedOver,     // the running copy took the lesson; this copy ends
    kNoAnswer,       // a copy listens but did not confirm in time
    kUntrusted,      // the folder, socket or peer is not this user's own
    kInterrupted,    // the interrupting descriptor became readable meanwhile
};

// `argument` made absolute against the current directory, byte for byte (no
// symbolic links resolved); empty stays empty.
QByteArray AbsoluteLessonPath(const QByteArray& argument);

class CSingleInstance : public QObject {
    Q_OBJECT

  public:
    // In the first copy, each handed-over path: the bytes of an absolute path
    // (QFile::decodeName gives the QString), or empty when a second copy was
    // started without a lesson and only asks to be brought to the front.
    using HandOverCallback = std::function<void(const QByteArray& path)>;

    // `socketPath`: the socket's file name; tests give a private one.
    explicit CSingleInstance(QString socketPath, QObject* parent = nullptr);
    ~CSingleInstance() override;

    // The program's socket: "taldoru-cht.socket" in RuntimeFolder(); empty when
    // there is no trusted folder.
    static QString DefaultSocketPath();

    // $XDG_RUNTIME_DIR when it is a directory of this user closed to others;
    // otherwise <temporary folder>/taldoru-cht-<uid>, created with mode 0700
    // when missing and used only when it is a real directory of this user
    // closed to others. Empty when neither can be had.
    static QString RuntimeFolder();

    // Whether `folder` is a directory (not a link) owned by this user that no
    // one else may read, write or enter.
    static bool IsTrustedFolder(const QString& folder);

    // As a second copy: hands `absolutePath` (empty for none) to the running
    // copy. The path is stored as "ToOpen" before it is sent. Waits at most
    // `timeoutMs` in all, from connecting to the confirmation, and gives up at
    // once when `interruptFd` (if not -1; borrowed, never read) becomes
    // readable, as the termination signals' descriptor does.
    HandOverResult HandOver(const QByteArray& absolutePath, int timeoutMs = kHandOverTimeoutMs,
                            int interruptFd = -1);

    // As the first copy: listens for second copies, replacing a stale socket
    // of this user. An error when the name cannot be used: kBusy when another
    // copy listens, kInvalid when the socket or its folder is not this user's
    // own, kUnwritable when the socket cannot be made.
    Status Listen(HandOverCallback callback);

    const QString& SocketPath() const { return socketPath_; }

  private:
    void Accept();

    QString socketPath_;
    // The listening socket and its notifier, while listening.
    int listenFd_ = -1;
    QSocketNotifier* listenNotifier_ = nullptr;
    HandOverCallback callback_;
};
