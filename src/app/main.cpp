// taldoru: the desktop program.
//
//   taldoru [LESSON]
//   taldoru --layout WIDTHxHEIGHT [--no-canvas] [LESSON]
//
// --layout lays the drill window out at that client size without showing
// anything (no display needed) and prints where each child goes. It reads
// the user's settings but writes nothing: neither settings nor progress.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QResizeEvent>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/drilllayout.h"
#include "app/searchpath.h"
#include "app/settingsio.h"
#include "app/velmora.h"
#include "platform/settingsstore.h"
#include "resources/stringtable.h"
#include "window/windowfunctions.h"

namespace {

constexpr unsigned kProgramNameString = 40100;
constexpr int kDefaultWidth = 380;
constexpr int kDefaultHeight = 550;

void PrintUsage() {
    std::fputs(
        "usage: taldoru [LESSON]\n"
        "       taldoru --layout WIDTHxHEIGHT [--no-canvas] [LESSON]\n",
        stderr);
}

// The data-file search path with the "InstallDir" setting at its head.
void UseSearchPath() {
    std::optional<std::string> installDir;
    if (const std::optional<QString> dir =
            CSettingsStore().ReadString(QStringLiteral("InstallDir"));
        dir && !dir->isEmpty()) {
        installDir = QFile::encodeName(*dir).toStdString();
    }
    SetSearchPath(BuildSearchPath(installDir));
}

struct LayoutRequest {
    LayoutSize size;
    bool noCanvas = false;
    QString lesson;
};

// The arguments after "--layout"; nullopt when they do not fit the usage.
std::optional<LayoutRequest> ParseLayoutArguments(int argc, char** argv, int first) {
    if (first >= argc) {
        return std::nullopt;
    }
    const std::optional<LayoutSize> size = ParseLayoutSize(argv[first]);
    if (!size) {
        return std::nullopt;
    }
    LayoutRequest request{*size, false, {}};
    for (int i = first + 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-canvas") == 0 && !request.noCanvas) {
            request.noCanvas = true;
        } else if (request.lesson.isEmpty() && argv[i][0] != '\0' &&
                   std::strncmp(argv[i], "--", 2) != 0) {
            request.lesson = QFile::decodeName(argv[i]);
        } else {
            return std::nullopt;
        }
    }
    return request;
}

int RunLayout(const LayoutRequest& request) {
    if (!request.lesson.isEmpty() && !QFileInfo(request.lesson).isReadable()) {
        std::fprintf(stderr, "taldoru: cannot read %s\n", QFile::encodeName(request.lesson).data());
        return 2;
    }
    UseSearchPath();
    VelmoraServices services;
    services.readSettings = [&request] {
        Settings settings = ReadSettings();
        settings.showCanvas = request.noCanvas ? 0 : 1;
        return settings;
    };
    services.writeSettings = [](const Settings&) {};
    services.runTips = [](QWidget*, Settings&) {};
    services.loadFonts = false;

    QWidget host;
    auto drill = std::make_unique<CVelmora>(&host, nullptr, services);
    if (!request.lesson.isEmpty()) {
        drill->OpenLesson(request.lesson);
    }
    MoveWindow(drill->GetWindow(), 0, 0, request.size.width, request.size.height, true);
    const std::string text = FormatDrillLayout(drill->LayoutMetrics(), drill->Layout(),
                                               ButtonsShownIn(drill->Drill().View()));
    drill->DiscardLesson();
    std::fputs(text.c_str(), stdout);
    return 0;
}

// The main window for now: the drill window over its whole client area.
class CMainWindow : public QWidget {
  public:
    CMainWindow() {
        setWindowTitle(LoadString(kProgramNameString));
        resize(kDefaultWidth, kDefaultHeight);
        drill_ = std::make_unique<CVelmora>(this, nullptr);
        // Laid out before a lesson opens: the reading row's font depends on
        // its height.
        MoveWindow(drill_->GetWindow(), 0, 0, width(), height(), true);
    }
    CVelmora& Drill() { return *drill_; }
    // The drill window is destroyed (and its lesson saved) before the widgets.
    void Close() { drill_.reset(); }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        if (drill_) {
            MoveWindow(drill_->GetWindow(), 0, 0, event->size().width(), event->size().height(),
                       true);
        }
    }

  private:
    std::unique_ptr<CVelmora> drill_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--layout") == 0) {
        const std::optional<LayoutRequest> request = ParseLayoutArguments(argc, argv, 2);
        if (!request) {
            PrintUsage();
            return 2;
        }
        // Needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        QApplication app(argc, argv);
        return RunLayout(*request);
    }
    if (argc > 2 || (argc == 2 && std::strncmp(argv[1], "--", 2) == 0)) {
        PrintUsage();
        return 2;
    }

    QApplication app(argc, argv);
    UseSearchPath();
    CMainWindow window;
    if (argc == 2) {
        window.Drill().OpenLesson(QFile::decodeName(argv[1]));
    }
    window.show();
    const int result = QApplication::exec();
    window.Close();
    return result;
}
