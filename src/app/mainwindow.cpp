/*
 * Hosts the drill in a main window with a menu bar and routes posted messages, keys and sizes to
 * it. Messages arrive as CMessageEvents on the window or its client widget and go through
 * HandleMessage. Commands, help, lesson opens and tips run inside RunBusy, which counts nesting in
 * busy_. A lesson path is posted as WM_APP with a pointer into posted_; while any dialog runs, the
 * path is held and a 100 ms timer re-posts it later. Placement is repeated once the window manager
 * reports a frame, and closing saves placement, destroys the drill window and ends the loop, once.
 */
#include "app/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>

#include "app/settingsio.h"
#include "display/euctextdlg.h"
#include "platform/colors.h"
#include "platform/metrics.h"
#include "platform/virtualkeys.h"
#include "resources/artwork.h"
#include "resources/stringtable.h"
#include "window/message.h"
#include "window/systemhooks.h"
#include "window/windowfunctions.h"

namespace {

// How often held lessons look whether their dialog has gone.
constexpr int kReleaseIntervalMs = 100;

// Whether the window manager has told the window its frame.
bool FrameKnown(const QWidget* window) {
    // Before the decorations are known the frame geometry equals the client geometry, so equal
    // sizes mean there is no frame yet.
    return window->frameGeometry().size() != window->geometry().size();
}

}  // namespace

CMainWindow::CMainWindow(MainWindowServices services) : services_(std::move(services)) {
    if (!services_.savePlacement) {
        services_.savePlacement = [](const QRect& frame) { SavePlacement(frame); };
    }
    if (!services_.endLoop) {
        services_.endLoop = [] { QCoreApplication::exit(0); };
    }
    if (services_.drill.commands.empty()) {
        services_.drill.commands = ProgramCommands();
    }
    InstallSystemHooks();
    const QString name = LoadString(StringId::kProgramName);
    setObjectName(name);
    setWindowTitle(name);
    setWindowIcon(LoadIconResource(IDI_PROGRAM));
    BuildMenuBar(menuBar(), services_.drill.commands, this);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("clientArea"));
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_BTNFACE)));
    client_->setPalette(palette);
    client_->setAutoFillBackground(true);
    // The filter lets messages posted to the client, and the client's resizes, reach this window.
    client_->installEventFilter(this);
    setCentralWidget(client_);
    // Any size, as the drill window's layout copes with any.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    releaseTimer_.setInterval(kReleaseIntervalMs);
    connect(&releaseTimer_, &QTimer::timeout, this, &CMainWindow::ReleaseHeld);

    // The drill is built last because it takes the client widget and the menu bar already built.
    drill_ = std::make_unique<CVelmora>(client_, menuBar(), services_.drill);
}

CMainWindow::~CMainWindow() {
    // The timer stops first so no retry fires while the drill is torn down.
    releaseTimer_.stop();
    drill_.reset();
}

void CMainWindow::Place(const Placement& placement) {
    placement_ = placement;
    // A window not yet framed is moved now and moved again by PlaceAgainOnceFramed once the frame
    // is known.
    placeWhenFramed_ = !FrameKnown(this);
    MoveWindow(this, placement.x, placement.y, placement.width, placement.height, false);
}

void CMainWindow::PlaceAgainOnceFramed() {
    if (!placeWhenFramed_ || !isVisible() || !FrameKnown(this)) {
        return;
    }
    placeWhenFramed_ = false;
    MoveWindow(this, placement_.x, placement_.y, placement_.width, placement_.height, true);
}

void CMainWindow::LayOutClient() {
    // Activating the layout first gives client_ its final size before the drill window is
    // stretched to it.
    if (QLayout* frame = layout()) {
        frame->activate();
    }
    if (drill_ && drill_->GetWindow() != nullptr) {
        MoveWindow(drill_->GetWindow(), 0, 0, client_->width(), client_->height(), true);
    }
}

void CMainWindow::HandOver(const QString& path) {
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    raise();
    activateWindow();
    if (!path.isEmpty()) {
        PostOpen(path);
    }
}

void CMainWindow::PostOpen(const QString& path) {
    // posted_ is a list, so this string stays at its address until OnAppMessage removes it; the
    // raw pointer in the message points into it.
    posted_.push_back(path.toStdU16String());
    PostMessage(this, WM_APP, kOpenLessonMessage, reinterpret_cast<LPARAM>(posted_.back().c_str()));
}

bool CMainWindow::DialogRuns() const {
    // busy_ covers handlers in progress, which may run their own dialogs; the other two checks
    // catch the EUC text dialog and any modal widget.
    return busy_ > 0 || CEUCTextDlg::Current() != nullptr ||
           QApplication::activeModalWidget() != nullptr;
}

void CMainWindow::ReleaseHeld() {
    if (held_.empty()) {
        releaseTimer_.stop();
        return;
    }
    if (DialogRuns()) {
        return;
    }
    releaseTimer_.stop();
    // The paths are moved out before re-posting so the handlers can hold paths again. Each goes
    // back through OnAppMessage, which checks for dialogs anew.
    const std::list<QString> paths = std::move(held_);
    held_.clear();
    for (const QString& path : paths) {
        PostOpen(path);
    }
}

void CMainWindow::DeleteDrillWindow() {
    drill_.reset();
}

bool CMainWindow::event(QEvent* event) {
    if (CMessageEvent* message = CMessageEvent::From(event)) {
        if (HandleMessage(*message)) {
            message->accept();
        }
        // Handled or not, messages stop here and never reach QMainWindow.
        return true;
    }
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate: {
            // The base handler runs first so the geometry is current when PlaceAgainOnceFramed
            // looks at it.
            const bool result = QMainWindow::event(event);
            PlaceAgainOnceFramed();
            return result;
        }
        default:
            return QMainWindow::event(event);
    }
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != client_) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (CMessageEvent* message = CMessageEvent::From(event)) {
        if (HandleMessage(*message)) {
            message->accept();
        }
        return true;
    }
    if (event->type() == QEvent::Resize && drill_ && drill_->GetWindow() != nullptr) {
        MoveWindow(drill_->GetWindow(), 0, 0, client_->width(), client_->height(), true);
    }
    // Returning false lets the client still process its own resize.
    return false;
}

void CMainWindow::RunBusy(const std::function<void()>& handler) {
    ++busy_;
    handler();
    --busy_;
    // Paths held while the handler ran are tried once busy_ has dropped.
    ReleaseHeld();
}

bool CMainWindow::HandleMessage(CMessageEvent& message) {
    switch (message.message) {
        case WM_COMMAND:
            RunBusy([&] { OnCommand(message.wParam, message.lParam); });
            return true;
        case WM_APP:
            OnAppMessage(message.wParam, message.lParam);
            return true;
        case WM_SETTINGCHANGE:
            // Only work-area changes are taken, and a result of 1 marks the message handled.
            if (message.wParam != SPI_SETWORKAREA) {
                return false;
            }
            FitToWorkArea();
            message.result = 1;
            return true;
        case WM_HELP:
            if (!drill_ || closed_) {
                return false;
            }
            RunBusy([this] { drill_->OnHelp(); });
            return true;
        default:
            return false;
    }
}

void CMainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (drill_ && !closed_) {
        drill_->OnCommand(wParam, lParam);
    }
}

void CMainWindow::OnAppMessage(WPARAM wParam, LPARAM lParam) {
    if (!drill_ || closed_) {
        return;
    }
    switch (wParam) {
        case kOpenLessonMessage: {
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            if (text == nullptr) {
                return;
            }
            // The path is copied before remove_if frees the string the pointer refers to.
            // Comparing pointers removes that exact entry, not an equal path posted twice.
            const QString path = QString::fromUtf16(text);
            posted_.remove_if([text](const std::u16string& s) { return s.c_str() == text; });
            if (DialogRuns()) {
                held_.push_back(path);
                releaseTimer_.start();
                return;
            }
            RunBusy([this, &path] { drill_->OpenLesson(path); });
            break;
        }
        case kShowTipsMessage:
            // Over the visible window only.
            if (!isVisible()) {
                // showEvent re-posts the tips once the window appears.
                tipsWhenShown_ = true;
                return;
            }
            RunBusy([this] { drill_->ShowTips(); });
            break;
        default:
            break;
    }
}

void CMainWindow::FitToWorkArea() {
    const Rect window = GetWindowRect(this);
    const QRect fitted = FitWindowToWorkArea(
        QRect(window.left, window.top, window.Width(), window.Height()), GetWorkArea());
    MoveWindow(this, fitted.x(), fitted.y(), fitted.width(), fitted.height(), true);
}

void CMainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // closed_ makes a second close a no-op and keeps commands, keys, help and app messages from
    // reaching the drill afterwards.
    if (closed_) {
        return;
    }
    closed_ = true;
    const Rect window = GetWindowRect(this);
    services_.savePlacement(QRect(window.left, window.top, window.Width(), window.Height()));
    releaseTimer_.stop();
    held_.clear();
    // Its OnDestroy saves the lesson's progress.
    if (drill_ && drill_->GetWindow() != nullptr) {
        DestroyWindow(drill_->GetWindow());
    }
    services_.endLoop();
}

void CMainWindow::keyPressEvent(QKeyEvent* event) {
    const unsigned key = VirtualKeyFromQt(event->key());
    // Keys with no virtual-key code go to the base handler.
    if (key != 0 && drill_ && !closed_) {
        drill_->OnKeyDown(key, 1);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (tipsWhenShown_) {
        tipsWhenShown_ = false;
        // The tips are posted rather than shown directly, so they open after the show has
        // finished.
        PostMessage(this, WM_APP, kShowTipsMessage, 0);
    }
    PlaceAgainOnceFramed();
}
