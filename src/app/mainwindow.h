#pragma once
// CMainWindow: the program's top-level window, "Taldoru CHT": the menu bar
// built from the commands (app/commands.h) and, over the whole client area,
// the drill window (CVelmora), to which it forwards the menu's commands, the
// keys it gets itself and help requests.
//
// Messages it answers, posted to it or to its client area (the drill
// window's parent):
// - WM_COMMAND: goes to the drill window, which runs the command's row (Exit
//   closes this window). Each menu item sends its id this way.
// - WM_APP 1039: opens the lesson whose zero-terminated UTF-16 path lParam
//   points to (the poster keeps it alive until then). It waits while a modal
//   dialog runs (a file dialog, Preferences, the tips, a message box, the
//   full-text viewer): the dialog may be using what opening a lesson replaces.
// - WM_APP 1047 (posted by the drill window as it is made): the tips, once
//   the window is shown.
// - WM_SETTINGCHANGE with SPI_SETWORKAREA: a right or bottom edge beyond the
//   work area is moved in to it; the left and top edges stay.
// - WM_HELP: the drill window's OnHelp.
//
// Closing (Exit, the close box, close()) saves the placement, destroys the
// drill window's window, which saves the lesson's progress, and ends the
// event loop. The drill window object itself goes in DeleteDrillWindow (or
// with this object), whose destructor writes the settings.

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "app/placement.h"
#include "app/velmora.h"
#include "platform/wintypes.h"

class CMessageEvent;

struct MainWindowServices {
    // What the drill window asks of the world outside.
    VelmoraServices drill;
    // Stores the window's rectangle (frame included) at closing. Default:
    // SavePlacement.
    std::function<void(const QRect& frame)> savePlacement;
    // Ends the event loop once the window is closed. Default:
    // QCoreApplication::exit(0).
    std::function<void()> endLoop;
};

class CMainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit CMainWindow(MainWindowServices services = {});
    ~CMainWindow() override;

    // Null after DeleteDrillWindow.
    CVelmora* Drill() const { return drill_.get(); }
    QWidget* ClientArea() const { return client_; }

    // Places the whole window, frame included, in screen pixels. A window
    // whose frame is not known yet is placed by that size and placed again
    // once its frame is known.
    void Place(const Placement& placement);
    // Lays the menu and the drill window out for the window's size now (the
    // window need not be shown yet), so a lesson opened next finds its rows
    // at their real sizes.
    void LayOutClient();

    // A lesson handed over by a second start: brings the window to the front
    // and opens `path` (absolute) through WM_APP 1039, held while a modal
    // dialog runs. An empty path only brings the window to the front.
    void HandOver(const QString& path);
    // Lessons handed over and waiting for a dialog to close.
    int HeldLessons() const { return static_cast<int>(held_.size()); }

    // Deletes the drill window object (its destructor writes the settings).
    void DeleteDrillWindow();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Handles a message for the window or its client area; false for one it
    // does not know.
    bool HandleMessage(CMessageEvent& message);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnAppMessage(WPARAM wParam, LPARAM lParam);
    void FitToWorkArea();
    void PlaceAgainOnceFramed();
    // Runs a handler that may run a modal dialog: lessons handed over
    // meanwhile wait for it to return.
    void RunBusy(const std::function<void()>& handler);
    // Whether a dialog runs that opening a lesson must wait for.
    bool DialogRuns() const;
    // Posts WM_APP 1039 for `path`, kept alive in posted_ until handled.
    void PostOpen(const QString& path);
    // Posts the held lessons again once no dialog runs.
    void ReleaseHeld();

    MainWindowServices services_;
    QWidget* client_ = nullptr;
    std::unique_ptr<CVelmora> drill_;

    Placement placement_;
    bool placeWhenFramed_ = false;
    bool tipsWhenShown_ = false;
    bool closed_ = false;
    // Depth of the handlers that may run a modal dialog.
    int busy_ = 0;
    // Paths of posted WM_APP 1039 messages, and lessons held back.
    std::list<std::u16string> posted_;
    std::list<QString> held_;
    QTimer releaseTimer_;
};
