// main() of every GUI test: a QApplication on the offscreen platform, a fixed
// small text font without antialiasing (so text pixels have the exact text
// colour), fixed metrics (dialog base units 8 x 16, frames 3, borders 1) and
// settings in a temporary configuration directory, the study plan in a
// temporary data directory, beside a temporary runtime directory, and the
// program's wait in the process environment.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>

#include "common/environment.h"
#include "platform/metrics.h"
#include "platform/timing.h"

int main(int argc, char** argv) {
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // Qt warns on every start without a runtime directory (root, CI, the build's
    // test listing); a private one (mode 0700) keeps the output clean.
    QTemporaryDir runtimeDir;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    QApplication::setFont(font);

    SystemMetrics metrics;
    metrics.dialogFrameX = metrics.dialogFrameY = 3;
    metrics.borderX = metrics.borderY = 1;
    metrics.baseUnitX = 8;
    metrics.baseUnitY = 16;
    metrics.screenWidth = 1024;
    metrics.screenHeight = 768;
    metrics.workArea = QRect(0, 0, 1024, 740);
    SetSystemMetrics(metrics);

    // The program's wait, which keeps painting, as the program installs it.
    // Tests that record waits give their objects an environment of their own.
    Environment environment;
    environment.sleep = Sleep;
    InstallProcessEnvironment(std::move(environment));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
