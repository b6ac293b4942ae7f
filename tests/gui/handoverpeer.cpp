// A second copy for the hand-over tests: handover_peer SOCKET HEXPATH hands the
// lesson argument (given in hexadecimal, so any bytes can be passed) to the
// copy listening on SOCKET, as the program's second start does, and exits 0
// when it was taken; otherwise it prints the result and exits 3.
//
// handover_peer --raw SOCKET HEXPATH sends the same message without any of
// the second start's own checks (folder, socket, peer), as a process of
// another user could: exit 0 when the first copy answered, 4 when it closed
// the connection unanswered, 5 when it could not connect at all.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstring>

#include "app/singleinstance.h"

namespace {

int SendRaw(const char* socketPath, const QByteArray& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath, sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("connect");
        return 5;
    }
    const QByteArray message = HandOverMessage(path);
    // A refused peer may find the connection closed already: no answer either way.
    ::send(fd, message.constData(), static_cast<std::size_t>(message.size()), MSG_NOSIGNAL);
    char answer = 0;
    const ssize_t n = ::recv(fd, &answer, 1, 0);
    ::close(fd);
    return n == 1 ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--raw") == 0) {
        return SendRaw(argv[2], QByteArray::fromHex(argv[3]));
    }
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: handover_peer [--raw] SOCKET HEXPATH\n");
        return 2;
    }
    const QByteArray argument = QByteArray::fromHex(argv[2]);
    CSingleInstance single(QFile::decodeName(argv[1]));
    const HandOverResult result = single.HandOver(AbsoluteLessonPath(argument), 10000);
    if (result == HandOverResult::kHandedOver) {
        return 0;
    }
    std::printf("result %d\n", static_cast<int>(result));
    return 3;
}
