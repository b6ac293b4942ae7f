// mkicons OUTDIR: writes the program icon (resource 101) as the desktop icon,
// OUTDIR/<n>x<n>/apps/taldoru.png for each size a desktop asks for, drawn by
// the program's own artwork code.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "resources/artwork.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkicons OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) ||
            !DrawIcon(IDI_PROGRAM, size).save(dir + QStringLiteral("/taldoru.png"))) {
            std::fprintf(stderr, "mkicons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
