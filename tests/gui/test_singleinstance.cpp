// One copy per user: the hand-over between two real processes on a private
// socket, what is and is not trusted (a peer of another user among them),
// stale sockets and the runtime folder.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtEndian>
#include <cstring>

#include "app/singleinstance.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

namespace {

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Runs the event loop until `done` or `ms` have passed.
bool Pump(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// A socket file that nothing listens on, as a killed first copy leaves it.
void MakeStaleSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

struct PeerRun {
    int exitCode = -1;
    QString output;
};

// Starts the second copy with `argument` in `workDir` and the settings in
// `configHome`, pumping events until it ends.
PeerRun RunPeer(const QString& socket, const QByteArray& argument, const QString& workDir,
                const QString& configHome) {
    QProcess peer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    peer.setProcessEnvironment(env);
    peer.setWorkingDirectory(workDir);
    peer.start(QString::fromLocal8Bit(testpaths::HandoverPeer()),
               {socket, QString::fromLatin1(argument.toHex())});
    Pump([&peer] { return peer.state() == QProcess::NotRunning; }, 20000);
    return {peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1,
            QString::fromLocal8Bit(peer.readAllStandardOutput() + peer.readAllStandardError())};
}

class HandOver : public ::testing::Test {
  protected:
    TempDir folder;  // mode 0700, like the runtime folder
    TempDir config;
    QString socket = QString::fromStdString(folder.File("taldoru.socket"));
    QString configHome = QString::fromStdString(config.path());
    std::vector<QByteArray> received;

    CSingleInstance::HandOverCallback Collect() {
        return [this](const QByteArray& path) { received.push_back(path); };
    }
    QString StoredToOpen() const {
        return QSettings(configHome + QStringLiteral("/TaldoruCHT.conf"), QSettings::IniFormat)
            .value(QStringLiteral("ToOpen"))
            .toString();
    }
};

}  // namespace

TEST_F(HandOver, ALessonPathCrossesIntactBetweenProcesses) {
    CSingleInstance first(socket);
    ASSERT_TRUE(first.Listen(Collect()));
    EXPECT_EQ(ModeOf(socket.toStdString()) & 077, 0u);

    // Spaces, UTF-8 and a byte that is no UTF-8 at all.
    const QByteArray path(
        "/home/learner/my cards/Lektion \xC3\xBC \xE4\xB8\xAD\xE6\x96\x87 \xE9.b5");
    const PeerRun run = RunPeer(socket, path, QString::fromStdString(folder.path()), configHome);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], path);
    EXPECT_EQ(StoredToOpen(), QFile::decodeName(path));
}

TEST_F(HandOver, ARelativePathArrivesAbsolute) {
    CSingleInstance first(socket);
    ASSERT_TRUE(first.Listen(Collect()));
    const PeerRun run =
        RunPeer(socket, "cards/two words.b5", QString::fromStdString(config.path()), configHome);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], QByteArray::fromStdString(config.path() + "/cards/two words.b5"));
}

TEST_F(HandOver, WithoutALessonTheFirstCopyIsOnlyCalledAndNothingIsStored) {
    CSingleInstance first(socket);
    ASSERT_TRUE(first.Listen(Collect()));
    const PeerRun run = RunPeer(socket, "", QString::fromStdString(folder.path()), configHome);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].isEmpty());
    EXPECT_EQ(StoredToOpen(), QString());
}

TEST_F(HandOver, WithNoFirstCopyTheStartIsTheFirst) {
    CSingleInstance start(socket);
    EXPECT_EQ(start.HandOver("/a.b5"), HandOverResult::kNoRunningCopy);
    const PeerRun run = RunPeer(socket, "/a.b5", QString::fromStdString(folder.path()), configHome);
    EXPECT_EQ(run.exitCode, 3);
}

TEST_F(HandOver, AStaleSocketIsReplaced) {
    MakeStaleSocket(socket.toStdString());
    struct stat st {};
    ASSERT_EQ(::lstat(socket.toStdString().c_str(), &st), 0);
    ASSERT_TRUE(S_ISSOCK(st.st_mode));
    CSingleInstance start(socket);
    EXPECT_EQ(start.HandOver("/a.b5", 1000), HandOverResult::kNoRunningCopy);
    ASSERT_TRUE(start.Listen(Collect()));
    const PeerRun run = RunPeer(socket, "/a.b5", QString::fromStdString(folder.path()), configHome);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    ASSERT_EQ(received.size(), 1u);
}

TEST_F(HandOver, OnlyOneCopyListens) {
    CSingleInstance first(socket);
    ASSERT_TRUE(first.Listen(Collect()));
    CSingleInstance second(socket);
    const Status secondListens = second.Listen(Collect());
    EXPECT_FALSE(secondListens);
    EXPECT_EQ(secondListens.Kind(), ErrorKind::kBusy);
    EXPECT_TRUE(QFile::exists(socket));  // the first copy's socket stays
}

// A message may come in pieces, the header cut too; each part waits for the
// rest, and a peer that ends half-way is dropped without a call.
TEST_F(HandOver, AMessageInPiecesIsTakenWhole) {
    CSingleInstance first(socket);
    ASSERT_TRUE(first.Listen(Collect()));
    const QByteArray path = "/lessons/\xA4\xA4.b5";
    const QByteArray message = HandOverMessage(path);

    for (const int cut : {1, 7, 12, 14}) {
        SCOPED_TRACE(cut);
        QLocalSocket client;
        client.connectToServer(socket);
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(message.left(cut));
        client.flush();
        Pump([] { return false; }, 50);
        EXPECT_TRUE(received.empty());
        client.write(message.mid(cut));
        client.flush();
        ASSERT_TRUE(Pump([&client] { return client.bytesAvailable() > 0; }, 3000));
        EXPECT_EQ(client.read(1), QByteArray(1, '\1'));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received.front(), path);
        received.clear();
    }

    QLocalSocket halfWay;
    halfWay.connectToServer(socket);
    ASSERT_TRUE(halfWay.waitForConnected(1000));
    halfWay.write(message.left(14));
    halfWay.flush();
    Pump([] { return false; }, 50);
    halfWay.disconnectFromServer();
    Pump([] { return false; }, 100);
    EXPECT_TRUE(received.empty());
}

TEST_F(HandOver, MalformedMessagesAreDroppedUnread) {
    CSingleInstance first(socket);
    ASSERT_TRUE(first.Listen(Collect()));
    const auto frame = [](const char* magic, quint32 command, const QByteArray& path,
                          quint32 length) {
        QByteArray bytes(magic, 4);
        char number[4];
        qToBigEndian<quint32>(command, number);
        bytes.append(number, 4);
        qToBigEndian<quint32>(length, number);
        bytes.append(number, 4);
        return bytes + path;
    };
    const QByteArray messages[] = {
        frame("XXXX", 40012, "/a.b5", 5),                    // not ours
        frame("TLDR", 40001, "/a.b5", 5),                    // another command
        frame("TLDR", 40012, "a.b5", 4),                     // relative
        frame("TLDR", 40012, QByteArray("/a\0b.b5", 7), 7),  // a zero byte
        frame("TLDR", 40012, "/a.b5", 0x7FFFFFFF),           // far too long
    };
    for (const QByteArray& message : messages) {
        QLocalSocket client;
        client.connectToServer(socket);
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(message);
        client.flush();
        EXPECT_TRUE(
            Pump([&client] { return client.state() == QLocalSocket::UnconnectedState; }, 3000));
        EXPECT_EQ(client.bytesAvailable(), 0);
    }
    EXPECT_TRUE(received.empty());
}

TEST_F(HandOver, NothingIsTrustedThatIsNotThisUsersOwn) {
    // A folder others may enter.
    TempDir open;
    ::chmod(open.path().c_str(), 0755);
    CSingleInstance inOpenFolder(QString::fromStdString(open.File("s")));
    EXPECT_EQ(inOpenFolder.HandOver("/a.b5"), HandOverResult::kUntrusted);
    EXPECT_FALSE(inOpenFolder.Listen(Collect()));

    // A plain file at the socket's name is neither used nor removed.
    folder.Write("taldoru.socket", "mine");
    CSingleInstance atFile(socket);
    EXPECT_EQ(atFile.HandOver("/a.b5"), HandOverResult::kUntrusted);
    EXPECT_FALSE(atFile.Listen(Collect()));
    EXPECT_EQ(ReadText(socket.toStdString()), "mine");

    EXPECT_EQ(CSingleInstance(QString()).HandOver("/a.b5"), HandOverResult::kUntrusted);
}

TEST_F(HandOver, AnotherUsersSocketOrFolderIsNotTrusted) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a socket to another user";
    }
    MakeStaleSocket(socket.toStdString());
    ASSERT_EQ(::lchown(socket.toStdString().c_str(), 65534, 65534), 0);
    CSingleInstance start(socket);
    EXPECT_EQ(start.HandOver("/a.b5"), HandOverResult::kUntrusted);
    EXPECT_FALSE(start.Listen(Collect()));
    EXPECT_TRUE(QFile::exists(socket));

    // Nor a folder of another user, however closed to the rest.
    TempDir theirs;
    ASSERT_EQ(::lchown(theirs.path().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(CSingleInstance::IsTrustedFolder(QString::fromStdString(theirs.path())));
    CSingleInstance inTheirs(QString::fromStdString(theirs.File("s")));
    EXPECT_EQ(inTheirs.HandOver("/a.b5"), HandOverResult::kUntrusted);
    EXPECT_FALSE(inTheirs.Listen(Collect()));
}

// The socket's folder keeps other users out; were it opened to them, the first
// copy still refuses a peer that is not this user (SO_PEERCRED) and answers
// and calls nothing. The other user's client runs under setpriv.
TEST_F(HandOver, APeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run a client as another user (setpriv --reuid=nobody)";
    }
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        GTEST_SKIP() << "setpriv (util-linux) is not installed";
    }
    CSingleInstance first(socket);
    ASSERT_TRUE(first.Listen(Collect()));
    ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(socket.toStdString().c_str(), 0666), 0);

    // The client as the other user may run it: a copy in a folder open to all.
    TempDir open;
    ::chmod(open.path().c_str(), 0755);
    const QString client = QString::fromStdString(open.File("handover_peer"));
    ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(testpaths::HandoverPeer()), client));
    const auto run = [&](QStringList prefix) {
        QProcess peer;
        const QString hex = QString::fromLatin1(QByteArray("/a.b5").toHex());
        const QStringList arguments = prefix << client << QStringLiteral("--raw") << socket << hex;
        peer.start(arguments.front(), arguments.mid(1));
        Pump([&peer] { return peer.state() == QProcess::NotRunning; }, 20000);
        return std::pair(peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1,
                         QString::fromLocal8Bit(peer.readAllStandardError()).toStdString());
    };
    const auto [theirs, theirOutput] =
        run({QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"),
             QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")});
    EXPECT_EQ(theirs, 4) << theirOutput;  // connected, and closed unanswered
    EXPECT_TRUE(received.empty());

    // The same message from this user is taken.
    const auto [ours, ourOutput] = run({QStringLiteral("env")});
    EXPECT_EQ(ours, 0) << ourOutput;
    EXPECT_EQ(received, std::vector<QByteArray>{"/a.b5"});
    ::chmod(folder.path().c_str(), 0700);
}

TEST(RuntimeFolder, OwnFolderIsMadeClosedToOthers) {
    TempDir tmp;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.path()));

    const std::string own = tmp.File("taldoru-cht-" + std::to_string(::geteuid()));
    EXPECT_EQ(CSingleInstance::RuntimeFolder(), QString::fromStdString(own));
    EXPECT_EQ(ModeOf(own), 0700u);
    EXPECT_EQ(CSingleInstance::DefaultSocketPath(),
              QString::fromStdString(own + "/taldoru-cht.socket"));

    // Opened to others (by someone else): not used, and not repaired behind
    // the user's back.
    ::chmod(own.c_str(), 0777);
    EXPECT_EQ(CSingleInstance::RuntimeFolder(), QString());
    EXPECT_EQ(CSingleInstance::DefaultSocketPath(), QString());
    ::chmod(own.c_str(), 0700);

    // A trusted $XDG_RUNTIME_DIR comes first; one open to others is passed over.
    TempDir runtime;
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
    EXPECT_EQ(CSingleInstance::RuntimeFolder(), QString::fromStdString(runtime.path()));
    ::chmod(runtime.path().c_str(), 0755);
    EXPECT_EQ(CSingleInstance::RuntimeFolder(), QString::fromStdString(own));

    // A link to a folder of ours is not a folder of ours.
    ::chmod(runtime.path().c_str(), 0700);
    const std::string link = tmp.File("link");
    ASSERT_EQ(::symlink(runtime.path().c_str(), link.c_str()), 0);
    EXPECT_FALSE(CSingleInstance::IsTrustedFolder(QString::fromStdString(link)));
    EXPECT_TRUE(CSingleInstance::IsTrustedFolder(QString::fromStdString(runtime.path())));

    oldRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", oldRuntime);
    oldTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTmp);
}

TEST(AbsoluteLessonPath, RelativeArgumentsJoinTheCurrentDirectory) {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(AbsoluteLessonPath("a b.b5"), QByteArray(cwd) + "/a b.b5");
    EXPECT_EQ(AbsoluteLessonPath("/x/y.b5"), QByteArray("/x/y.b5"));
    EXPECT_EQ(AbsoluteLessonPath(""), QByteArray());
}
