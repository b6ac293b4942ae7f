#include "app/singleinstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>
#include <climits>

#include "app/settingsio.h"
#include "platform/settingsstore.h"

namespace {

// A message: magic, command and path length (32-bit big-endian), the path.
constexpr char kMagic[4] = {'T', 'L', 'D', 'R'};
constexpr int kHeaderSize = 12;
constexpr quint32 kMaxPathBytes = PATH_MAX;
constexpr char kAnswer = 1;
constexpr int kConnectTimeoutMs = 1000;
constexpr int kReceiveTimeoutMs = 5000;
const char* const kSocketName = "taldoru-cht.socket";

enum class FileState { kMissing, kOwnSocket, kUntrusted };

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

bool PeerIsThisUser(const QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == ::geteuid();
}

bool FolderOfSocketIsTrusted(const QString& socketPath) {
    return CSingleInstance::IsTrustedFolder(QFileInfo(socketPath).absolutePath());
}

QByteArray Message(const QByteArray& path) {
    QByteArray message(kMagic, sizeof kMagic);
    char number[4];
    qToBigEndian<quint32>(kHandOverCommand, number);
    message.append(number, 4);
    qToBigEndian<quint32>(static_cast<quint32>(path.size()), number);
    message.append(number, 4);
    message.append(path);
    return message;
}

// A path as it may be handed on: empty, or absolute without zero bytes.
bool AcceptablePath(const QByteArray& path) {
    return path.isEmpty() || (path.startsWith('/') && !path.contains('\0'));
}

}  // namespace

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

CSingleInstance::~CSingleInstance() {
    if (server_ != nullptr) {
        server_->close();  // removes the socket file
    }
}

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

HandOverResult CSingleInstance::HandOver(const QByteArray& absolutePath, int answerTimeoutMs) {
    if (socketPath_.isEmpty() || !FolderOfSocketIsTrusted(socketPath_)) {
        return HandOverResult::kUntrusted;
    }
    switch (SocketFileState(socketPath_)) {
        case FileState::kMissing:
            return HandOverResult::kNoRunningCopy;
        case FileState::kUntrusted:
            return HandOverResult::kUntrusted;
        case FileState::kOwnSocket:
            break;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return HandOverResult::kNoRunningCopy;  // a stale socket
    }
    if (!PeerIsThisUser(socket)) {
        return HandOverResult::kUntrusted;
    }
    if (!absolutePath.isEmpty()) {
        CSettingsStore store;
        StoreToOpen(store, QFile::decodeName(absolutePath));
    }
    socket.write(Message(absolutePath));
    if (!socket.waitForBytesWritten(answerTimeoutMs)) {
        return HandOverResult::kNoAnswer;
    }
    char answer = 0;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(answerTimeoutMs)) {
            return HandOverResult::kNoAnswer;
        }
    }
    socket.read(&answer, 1);
    return answer == kAnswer ? HandOverResult::kHandedOver : HandOverResult::kNoAnswer;
}

bool CSingleInstance::Listen(HandOverCallback callback) {
    if (socketPath_.isEmpty() || !FolderOfSocketIsTrusted(socketPath_)) {
        return false;
    }
    switch (SocketFileState(socketPath_)) {
        case FileState::kUntrusted:
            return false;
        case FileState::kOwnSocket: {
            QLocalSocket probe;
            probe.connectToServer(socketPath_);
            if (probe.waitForConnected(kConnectTimeoutMs)) {
                return false;  // another copy listens
            }
            QLocalServer::removeServer(socketPath_);
            break;
        }
        case FileState::kMissing:
            break;
    }
    callback_ = std::move(callback);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &CSingleInstance::Accept);
    if (!server_->listen(socketPath_)) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    return true;
}

void CSingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        // A peer that stalls is dropped.
        QTimer::singleShot(kReceiveTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
        Receive(socket);
    }
}

void CSingleInstance::Receive(QLocalSocket* socket) {
    if (socket->bytesAvailable() < kHeaderSize) {
        return;
    }
    const QByteArray header = socket->peek(kHeaderSize);
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const quint32 command = qFromBigEndian<quint32>(bytes + 4);
    const quint32 length = qFromBigEndian<quint32>(bytes + 8);
    if (!header.startsWith(QByteArray(kMagic, sizeof kMagic)) || command != kHandOverCommand ||
        length > kMaxPathBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderSize + static_cast<qint64>(length)) {
        return;
    }
    socket->skip(kHeaderSize);
    const QByteArray path = socket->read(length);
    if (!AcceptablePath(path)) {
        socket->abort();
        return;
    }
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (callback_) {
        callback_(path);
    }
    socket->write(&kAnswer, 1);
    socket->flush();
    socket->disconnectFromServer();
}
