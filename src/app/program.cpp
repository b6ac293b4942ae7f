#include "app/program.h"

#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <cstdio>
#include <memory>

#include "app/mainwindow.h"
#include "app/settingsio.h"
#include "app/singleinstance.h"
#include "app/splash.h"
#include "common/environment.h"
#include "common/searchpath.h"
#include "display/fontchoice.h"
#include "lesson/lessontype.h"
#include "platform/settingsstore.h"
#include "platform/terminationsignals.h"
#include "platform/timing.h"
#include "window/windowfunctions.h"

namespace {

QString Decoded(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// The program's environment, installed once before any window is made: the
// data-file search path with the "InstallDir" setting at its head, the wait
// that keeps painting (platform/timing.h) and the seed, if one is given.
void InstallProgramEnvironment(std::optional<std::uint32_t> seed = std::nullopt) {
    std::optional<std::string> installDir;
    if (const std::optional<QString> dir =
            CSettingsStore().ReadString(QStringLiteral("InstallDir"));
        dir && !dir->isEmpty()) {
        installDir = QFile::encodeName(*dir).toStdString();
    }
    Environment environment;
    environment.searchPath = BuildSearchPath(installDir);
    environment.sleep = Sleep;
    environment.fixedSeed = seed;
    InstallProcessEnvironment(std::move(environment));
}

bool Readable(const std::string& lesson) {
    if (QFileInfo(Decoded(lesson)).isReadable()) {
        return true;
    }
    std::fprintf(stderr, "taldoru: cannot read %s\n", lesson.c_str());
    return false;
}

// Services for a look that leaves no trace: the stored settings are read,
// nothing is written, no tips, and a failed save (there is none: the lesson
// is discarded) goes to standard error.
VelmoraServices LookOnlyServices() {
    VelmoraServices services;
    services.writeSettings = [](const Settings&) {};
    services.runTips = [](QWidget*, Settings&) {};
    services.saveEachAnswer = false;
    services.makeStudyPlan = [] { return nullptr; };
    services.showSaveFailure = [](QWidget*, const QString& text) {
        std::fprintf(stderr, "taldoru: %s\n", QFile::encodeName(text).constData());
    };
    return services;
}

// Whether a font of the lesson's type is found along the search path; says
// which are missing when none is.
bool FontsFound(const std::string& lesson) {
    const FontFiles files = FontFilesFor(GetLessonType(lesson));
    const auto found = [](const QString& file) {
        return FindAlongSearchPath(
                   QFile::encodeName(file).toStdString(),
                   [](const std::string& path) { return ::access(path.c_str(), R_OK) == 0; },
                   ProcessEnvironment().searchPath)
            .has_value();
    };
    if (found(files.large) || found(files.small)) {
        return true;
    }
    std::fprintf(stderr, "taldoru: the fonts of %s (%s, %s) are not on the data search path\n",
                 lesson.c_str(), QFile::encodeName(files.large).constData(),
                 QFile::encodeName(files.small).constData());
    return false;
}

// Closes the main window once the drill window has been painted the first
// time (for timing the start).
class CQuitWhenPainted : public QObject {
  public:
    explicit CQuitWhenPainted(QWidget* window) : window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            // After the whole paint pass, children included.
            QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* window_;
    bool done_ = false;
};

}  // namespace

void UseOwnRuntimeFolderWhenUnset() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    if (const QString folder = CSingleInstance::RuntimeFolder(); !folder.isEmpty()) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
}

int RunProgram(const CommandLine& line) {
    CMainWindow* mainWindow = nullptr;
    // Signals are taken from here on; the event loop delivers them.
    WatchTerminationSignals([&mainWindow] {
        if (mainWindow != nullptr) {
            mainWindow->close();
        }
    });
    const struct SignalsOff {
        ~SignalsOff() { WatchTerminationSignals({}); }
    } signalsOff;
    InstallProgramEnvironment();

    // One copy per user: a running copy takes the lesson.
    CSingleInstance single(CSingleInstance::DefaultSocketPath());
    const QByteArray handed = AbsoluteLessonPath(QByteArray::fromStdString(line.lesson));
    // Ctrl+C or the session's end stop the wait for the running copy at once.
    const auto handOverNow = [&single, &handed] {
        return single.HandOver(handed, kHandOverTimeoutMs, TerminationSignalDescriptor());
    };
    HandOverResult handOver = handOverNow();
    const auto receive = [&mainWindow](const QByteArray& path) {
        if (mainWindow != nullptr) {
            mainWindow->HandOver(QFile::decodeName(path));
        }
    };
    if (handOver == HandOverResult::kNoRunningCopy && !single.Listen(receive)) {
        // Another copy started meanwhile and listens first.
        handOver = handOverNow();
    }
    switch (handOver) {
        case HandOverResult::kHandedOver:
            return 0;
        case HandOverResult::kInterrupted:
            EndByPendingTerminationSignal();
            return 1;
        case HandOverResult::kNoAnswer:
            std::fprintf(stderr, "taldoru: a running copy did not answer within %d s\n",
                         kHandOverTimeoutMs / 1000);
            return 1;
        case HandOverResult::kNoRunningCopy:
        case HandOverResult::kUntrusted:
            break;
    }
    // kUntrusted: the socket's place is not the user's own; this copy runs
    // alone without listening.

    QGuiApplication::setDesktopFileName(QStringLiteral("taldoru"));
    CMainWindow window;
    mainWindow = &window;
    QApplication::setWindowIcon(window.windowIcon());
    window.Place(LoadPlacement());
    // The rows have their sizes before the lesson opens: the reading row's
    // font depends on its height.
    window.LayOutClient();
    if (!line.lesson.empty()) {
        window.Drill()->OpenLesson(Decoded(line.lesson));
    }
    std::unique_ptr<CQuitWhenPainted> quitWhenPainted;
    if (line.quitWhenPainted) {
        quitWhenPainted = std::make_unique<CQuitWhenPainted>(&window);
        window.Drill()->GetWindow()->installEventFilter(quitWhenPainted.get());
    }
    if (line.splash) {
        ShowSplash(ProcessEnvironment());
    }
    window.show();
    const int result = QApplication::exec();
    mainWindow = nullptr;
    window.DeleteDrillWindow();
    return result;
}

int RunScreenshot(const CommandLine& line) {
    if (!Readable(line.lesson)) {
        return 2;
    }
    // The same cards for the same seed.
    InstallProgramEnvironment(line.seed);
    if (!FontsFound(line.lesson)) {
        return 2;
    }
    MainWindowServices services;
    services.drill = LookOnlyServices();
    services.savePlacement = [](const QRect&) {};
    CMainWindow window(services);
    // Laid out and painted as if shown, without a window on any screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(line.screenshotSize.width, line.screenshotSize.height);
    window.show();
    window.LayOutClient();
    CVelmora& drill = *window.Drill();
    drill.OpenLesson(Decoded(line.lesson));
    for (int i = 0; i < line.presses; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(drill.GetWindow(), &press);
    }
    const QImage picture = window.grab().toImage();
    drill.DiscardLesson();
    if (!picture.save(Decoded(line.screenshotFile), "PNG")) {
        std::fprintf(stderr, "taldoru: cannot write %s\n", line.screenshotFile.c_str());
        return 1;
    }
    return 0;
}

int RunLayout(const CommandLine& line) {
    if (!line.lesson.empty() && !Readable(line.lesson)) {
        return 2;
    }
    InstallProgramEnvironment();
    VelmoraServices services = LookOnlyServices();
    services.readSettings = [&line] {
        Settings settings = ReadSettings();
        settings.showCanvas = !line.noCanvas;
        return settings;
    };
    services.loadFonts = false;

    QWidget host;
    CVelmora drill(&host, nullptr, services);
    if (!line.lesson.empty()) {
        drill.OpenLesson(Decoded(line.lesson));
    }
    MoveWindow(drill.GetWindow(), 0, 0, line.layoutSize.width, line.layoutSize.height, true);
    const std::string text = FormatDrillLayout(drill.LayoutMetrics(), drill.Layout(),
                                               ButtonsShownIn(drill.Drill().View()));
    drill.DiscardLesson();
    std::fputs(text.c_str(), stdout);
    return 0;
}
