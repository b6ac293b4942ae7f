// A second copy for the hand-over tests: handover_peer SOCKET HEXPATH hands the
// lesson argument (given in hexadecimal, so any bytes can be passed) to the
// copy listening on SOCKET, as the program's second start does, and exits 0
// when it was taken; otherwise it prints the result and exits 3.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "app/singleinstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: handover_peer SOCKET HEXPATH\n");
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
