// The main window in the test process: its menu, the placement it starts at
// and stores, the work-area rule, the drill window over the client area,
// what it forwards (commands, keys, help), the tips once shown, lessons
// opened through WM_APP and handed over while a dialog runs, Multi-Open and
// the copy commands through the menu; and the splash.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/aboutdialog.h"
#include "app/helpwindow.h"
#include "app/mainwindow.h"
#include "app/settingsio.h"
#include "app/splash.h"
#include "common/environment.h"
#include "common/searchpath.h"
#include "gui/guitestsupport.h"
#include "gui/scriptedfiledialogs.h"
#include "gui/settingsfixture.h"
#include "platform/metrics.h"
#include "platform/settingsstore.h"
#include "platform/timing.h"
#include "resources/artwork.h"
#include "support/tempdir.h"
#include "window/message.h"
#include "window/statusarea.h"
#include "window/systemhooks.h"
#include "window/windowfunctions.h"

namespace {

// Two Big5 cards: 一 "yi1" "one", 二 "er4" "two".
const std::string kTwoCards = "\xA4\x40 [yi1]\r\none\r\n\xA4\x47 [er4]\r\ntwo\r\n";
// One EUC-JP card: 日本 [にほん] Japan.
const std::string kJapanCard = "\xC6\xFC\xCB\xDC [\xA4\xCB\xA4\xDB\xA4\xF3]\r\nJapan\r\n";

// Builds the QRect from the rectangle's left and top plus its Width() and Height(), so QRect(322,
// 95, 380, 550) reads as a window at 322,95 that is 380 wide and 550 tall.
QRect Frame(const QWidget* window) {
    const Rect r = GetWindowRect(window);
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The menu bar as the learner reads it: a line per popup, its items' texts
// with their command ids and "-" for a separator.
QStringList MenuLines(const QMenuBar* menuBar) {
    QStringList lines;
    for (QAction* popup : menuBar->actions()) {
        // Each line starts with the popup's own text and a colon, e.g. "&File:", and then gets one
        // piece per item of that popup in menu order.
        QString line = popup->text() + QLatin1Char(':');
        // Every top-level action of the bar is taken to own a popup menu, since menu() is
        // dereferenced without a check.
        for (QAction* item : popup->menu()->actions()) {
            // A separator adds " -" and any other item adds " text=id", with the id read from the
            // action's data as unsigned, e.g. " &Open...=40001"; an action without data shows 0.
            line += item->isSeparator()
                        ? QStringLiteral(" -")
                        : QStringLiteral(" %1=%2").arg(item->text()).arg(item->data().toUInt());
        }
        lines.append(line);
    }
    return lines;
}

// Runs `act` on the modal dialog once its loop runs, looking every 10 ms.
void WhenModal(const std::function<void(QDialog*)>& act, int delayMs = 0) {
    // The first call has a zero delay, so the timer fires once an event loop turns, which is
    // inside the modal dialog's own exec(). If no dialog is up yet, the call schedules itself
    // again every 10 ms, without limit. `act` is captured by copy so the caller's function object
    // may be gone by then.
    QTimer::singleShot(delayMs, [act] {
        // A modal widget that is not a QDialog counts as not found, and the search goes on.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            act(dialog);
        } else {
            WhenModal(act, 10);
        }
    });
}

// Each test builds its main window through Make. The fixture holds what the window's services
// point at (environment, scripted dialogs, counters), so these must outlive the window.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starts from the process's own environment and replaces only the search path with the
        // share directory beside the executable.
        environment_ = ProcessEnvironment();
        environment_.searchPath = {ExecutableDir() + "/../share/taldoru-cht"};
    }

    // Destroys the window while the environment, the scripted dialogs and the counters its
    // callbacks write to still exist.
    void TearDown() override { window_.reset(); }

    // The main window as the program makes it, with `settings` stored first,
    // at the stored placement and laid out; not shown yet. The file dialogs
    // are the script's, the tips the test's own unless `realDialogs`.
    CMainWindow& Make(Settings settings = QuietSettings(), bool realDialogs = false) {
        CSettingsStore store;
        // The settings are stored before the window exists, so the window starts from `settings`
        // and not from an earlier test's values.
        WriteSettings(store, settings);
        MainWindowServices services;
        // The drill window keeps this pointer, so environment_ must outlive window_.
        services.drill.environment = &environment_;
        // The test's event loops go on.
        services.endLoop = [this] { ++loopsEnded_; };
        if (!realDialogs) {
            services.drill.fileDialogs = &dialogs_;
            // Stands in for the tips dialog. It counts calls, records whether the window was
            // visible at that moment, and advances the tip number modulo kTipCount: 4 becomes 5,
            // and kTipCount - 1 wraps to 0.
            services.drill.runTips = [this](QWidget*, Settings& s) {
                ++tipsShown_;
                tipsVisible_ = window_->isVisible();
                s.tipNumber = (s.tipNumber + 1) % kTipCount;
            };
        }
        // Failures are collected rather than shown, so a test can expect failures_ to stay empty
        // without a message box blocking it.
        services.drill.showSaveFailure = [this](QWidget*, const QString& text) {
            failures_.push_back(text);
        };
        services.drill.commands = commands_;
        window_ = std::make_unique<CMainWindow>(services);
        // The stored placement is applied and the client laid out before anything is shown, so the
        // first Show already has the final frame.
        window_->Place(LoadPlacement());
        window_->LayOutClient();
        return *window_;
    }

    // Tips and random order are both off, so no dialog pops up uninvited and the first card is the
    // first one in the file, which the copy test's expected texts rely on.
    static Settings QuietSettings() {
        Settings settings;
        settings.showTips = 0;
        settings.randomOrder = 0;
        return settings;
    }

    void Show() {
        window_->show();
        // Activating the window makes key clicks reach it. processEvents then runs whatever was
        // posted while it was hidden, such as the tips request.
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QApplication::processEvents();
    }

    void Command(unsigned id) {
        // Finds the action by the command id kept in its data and triggers it as a click would.
        // Triggering a disabled action has no effect, which the greyed-item test relies on.
        QAction* action = FindMenuCommand(window_->menuBar(), id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
        // Lets posted follow-up work of the command finish before the test checks its results.
        QApplication::processEvents();
    }

    std::string Lesson(const std::string& name, const std::string& bytes) {
        // Writes the bytes under dir_ and returns the full path, so each lesson and its ".st"
        // progress file stay inside the test's temporary directory.
        return dir_.Write(name, bytes);
    }

    // Valid only while window_ exists; every test calls Make first.
    CVelmora& Drill() { return *window_->Drill(); }
    QString LessonName() { return Drill().Status()->lessonName; }

    // Gives raw access to the stored values through Raw and SetRaw, which the placement and
    // tip-number checks read directly.
    FreshSettings fresh_;
    TempDir dir_;
    Environment environment_;  // the drill window's
    CScriptedFileDialogs dialogs_;
    std::vector<QString> failures_;
    int tipsShown_ = 0;
    int loopsEnded_ = 0;
    bool tipsVisible_ = false;
    // The commands of the window Make makes; empty: the program's.
    std::vector<::Command> commands_;
    std::unique_ptr<CMainWindow> window_;
};

// ---------------------------------------------------------------------------
// The window and its menu

TEST_F(MainWindowTest, TitleIconAndTheMenuWithItsTextsAndCommands) {
    CMainWindow& window = Make();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Taldoru CHT"));
    EXPECT_EQ(window.objectName(), QStringLiteral("Taldoru CHT"));
    EXPECT_FALSE(window.windowIcon().isNull());

    EXPECT_EQ(MenuLines(window.menuBar()),
              (QStringList{
                  "&File: &Open...=40001 &Multi-Open...=40002 Study &due cards=40015 - "
                  "E&xit=40003",
                  "&Edit: Copy &Meaning=40011 Copy &Reading=40010 Copy &Hanzi=40009 - "
                  "&Take back the last answer=40016",
                  "&Options: &Restart=40004 &Say the reading=40013 "
                  "Show the &next stroke=40014 Practise &only=40017 S&tatistics=40018 - "
                  "&Preferences...=40005",
                  "&Help: &Contents=40006 - &About...=40007",
              }));
    // Restart is offered only with a lesson.
    EXPECT_FALSE(FindMenuCommand(window.menuBar(), IDM_RESTART)->isEnabled());
    // Opening a lesson is what turns Restart on; the menu is the same object before and after.
    Drill().OpenLesson(QString::fromStdString(Lesson("two.b5", kTwoCards)));
    EXPECT_TRUE(FindMenuCommand(window.menuBar(), IDM_RESTART)->isEnabled());
}

// A command added to the table: one row each for an item with a key, a
// check mark that follows the state, and an item greyed with a tool tip.
TEST_F(MainWindowTest, ACommandAddedToTheTableIsInTheMenuAndReachesItsHandler) {
    // These are static because the table's run and state functions capture nothing. practiseOnly
    // starts true, so the first check mark reads as checked.
    static int runs = 0;
    static const CVelmora* reached = nullptr;
    static bool practiseOnly = true;
    // The new rows join the program's own table, and their positions interleave with its items:
    // position 15 lands between "Show the next stroke" (40014) and "Practise only" (40017), as the
    // expected Options line shows.
    commands_.assign(ProgramCommands().begin(), ProgramCommands().end());
    commands_.push_back({.id = 40900,
                         .text = u"&Say Hello",
                         .popup = MenuPopup::kOptions,
                         .position = 15,
                         .key = u"Ctrl+H",
                         .run = [](CVelmora& drill) {
                             ++runs;
                             reached = &drill;
                         }});
    // separatorAbove puts " -" before this item in the Options line, after Preferences.
    commands_.push_back(
        {.id = 40901,
         .text = u"Practise &Only",
         .popup = MenuPopup::kOptions,
         .position = 30,
         .separatorAbove = true,
         .checkable = true,
         .run = [](CVelmora&) { practiseOnly = !practiseOnly; },
         .state = [](const CVelmora&) { return CommandState{.checked = practiseOnly}; }});
    // This state is always disabled with a tool tip, so the row is greyed out and its run must
    // never be reached.
    commands_.push_back({.id = 40902,
                         .text = u"Say the Rea&ding",
                         .popup = MenuPopup::kEdit,
                         .position = 40,
                         .run = [](CVelmora&) { ++runs; },
                         .state =
                             [](const CVelmora&) {
                                 return CommandState{.enabled = false,
                                                     .toolTip = QStringLiteral("No espeak-ng")};
                             }});
    CMainWindow& window = Make();
    EXPECT_EQ(MenuLines(window.menuBar()),
              (QStringList{
                  "&File: &Open...=40001 &Multi-Open...=40002 Study &due cards=40015 - "
                  "E&xit=40003",
                  "&Edit: Copy &Meaning=40011 Copy &Reading=40010 Copy &Hanzi=40009 - "
                  "&Take back the last answer=40016 Say the Rea&ding=40902",
                  "&Options: &Restart=40004 &Say the reading=40013 "
                  "Show the &next stroke=40014 &Say Hello=40900 Practise &only=40017 "
                  "S&tatistics=40018 - &Preferences...=40005 - Practise &Only=40901",
                  "&Help: &Contents=40006 - &About...=40007",
              }));
    // Shown first, because the key click below needs an exposed, active window.
    Show();

    // Through the menu and through its key, to the drill window.
    Command(40900);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(reached, window.Drill());
    EXPECT_EQ(FindMenuCommand(window.menuBar(), 40900)->shortcut(), QKeySequence("Ctrl+H"));
    // The shortcut takes the same path as the menu, so runs goes from 1 to 2.
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(runs, 2);

    // The check mark shows the state, before and after the command.
    QAction* toggle = FindMenuCommand(window.menuBar(), 40901);
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_TRUE(toggle->isChecked());
    // The checkbox state is read back from the table's state function after the command flips
    // practiseOnly, so the mark follows the value rather than the click.
    Command(40901);
    EXPECT_FALSE(practiseOnly);
    EXPECT_FALSE(toggle->isChecked());

    // Greyed with the reason over it; it does not run.
    QAction* greyed = FindMenuCommand(window.menuBar(), 40902);
    EXPECT_FALSE(greyed->isEnabled());
    EXPECT_EQ(greyed->toolTip(), QStringLiteral("No espeak-ng"));
    // Index 1 is the Edit popup, which holds the greyed row; menus show tool tips only with
    // toolTipsVisible on.
    EXPECT_TRUE(window.menuBar()->actions()[1]->menu()->toolTipsVisible());
    // Triggering the disabled action runs nothing, so runs stays at 2.
    Command(40902);
    EXPECT_EQ(runs, 2);
}

TEST_F(MainWindowTest, TheDrillWindowCoversTheClientAreaAtEverySize) {
    CMainWindow& window = Make();
    Show();
    // 200 x 120 is included to check that a very small window still keeps the drill window filling
    // the client area.
    for (const QSize size : {QSize(380, 550), QSize(720, 450), QSize(200, 120)}) {
        window.resize(size);
        QApplication::processEvents();
        QWidget* client = window.ClientArea();
        // The drill window sits at the client's origin with the client's size, so it fills the
        // client exactly.
        EXPECT_EQ(Drill().GetWindow()->geometry(), QRect(QPoint(0, 0), client->size()))
            << size.width();
        // The client reaches the window's last row and starts on the row just below the menu bar.
        EXPECT_EQ(client->geometry().bottom(), window.height() - 1);
        EXPECT_EQ(client->geometry().top(), window.menuBar()->geometry().bottom() + 1);
    }
}

// ---------------------------------------------------------------------------
// Placement

TEST_F(MainWindowTest, AFirstRunIsCentredOnTheWorkAreaAndClosingStoresTheRectangle) {
    // The tests' work area is 1024 x 740.
    CMainWindow& window = Make();
    Show();
    // Centred in the 1024 x 740 work area: (1024 - 380) / 2 = 322 and (740 - 550) / 2 = 95.
    EXPECT_EQ(Frame(&window), QRect(322, 95, 380, 550));

    MoveWindow(&window, 100, 50, 500, 650, true);
    QApplication::processEvents();
    window.close();
    EXPECT_FALSE(window.isVisible());
    // The four stored values are read back as raw integers after close.
    EXPECT_EQ(fresh_.Raw(QStringLiteral("left")).toInt(), 100);
    EXPECT_EQ(fresh_.Raw(QStringLiteral("top")).toInt(), 50);
    EXPECT_EQ(fresh_.Raw(QStringLiteral("right")).toInt(), 500);
    EXPECT_EQ(fresh_.Raw(QStringLiteral("bottom")).toInt(), 650);

    // The next start stands where this one ended.
    window_.reset();
    Make();
    Show();
    EXPECT_EQ(Frame(window_.get()), QRect(100, 50, 500, 650));
}

TEST_F(MainWindowTest, AfterAWorkAreaChangeTheRightAndBottomEdgesMoveIn) {
    // The metrics are saved here so they can be restored at the end. Only EXPECTs run before the
    // restore, so it happens even when a case fails.
    const SystemMetrics saved = CurrentSystemMetrics();
    CMainWindow& window = Make();
    Show();
    // This puts the right edge at 600 + 380 = 980 and the bottom at 100 + 550 = 650.
    MoveWindow(&window, 600, 100, 380, 550, true);
    QApplication::processEvents();

    struct Case {
        QRect workArea;
        QRect expected;
    };
    // Traced: 980 - 940 = 40 outside gives a width of 380 - 40 = 340, and 650 - 600 = 50 outside
    // gives a height of 550 - 50 = 500. The cases run in order, each starting from the frame the
    // one before left.
    const Case cases[] = {
        // 40 pixels outside on the right: 40 narrower, the left edge stays.
        {QRect(0, 0, 940, 740), QRect(600, 100, 340, 550)},
        // Then 50 outside at the bottom.
        {QRect(0, 0, 940, 600), QRect(600, 100, 340, 500)},
        // A larger work area moves nothing back.
        {QRect(0, 0, 1024, 740), QRect(600, 100, 340, 500)},
    };
    for (const Case& c : cases) {
        SystemMetrics metrics = saved;
        metrics.workArea = c.workArea;
        SetSystemMetrics(metrics);
        // As the system tells every top-level window.
        PostMessage(&window, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
        QApplication::processEvents();
        EXPECT_EQ(Frame(&window), c.expected) << c.workArea.width() << "x" << c.workArea.height();
    }
    // Sent directly, the window's handler returns 1 for this message.
    EXPECT_EQ(SendMessage(&window, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0), 1);
    SetSystemMetrics(saved);
}

// ---------------------------------------------------------------------------
// Forwarding

TEST_F(MainWindowTest, KeysTheWindowGetsGoToTheDrillWindow) {
    Make();
    Show();
    Drill().OpenLesson(QString::fromStdString(Lesson("two.b5", kTwoCards)));
    ASSERT_EQ(Drill().Drill().State(), DrillState::kQuestion);
    // The key goes to the main window and not the drill widget: the first Down shows the answer,
    // the second counts it right.
    QTest::keyClick(window_.get(), Qt::Key_Down);
    EXPECT_EQ(Drill().Drill().State(), DrillState::kAnswer);
    QTest::keyClick(window_.get(), Qt::Key_Down);  // Right
    EXPECT_EQ(Drill().Status()->right, 1);
}

TEST_F(MainWindowTest, ExitClosesSavesTheProgressAndTheDrillWindowWritesTheSettings) {
    Settings settings = QuietSettings();
    settings.tipNumber = 4;
    Make(settings);
    Show();
    const std::string lesson = Lesson("two.b5", kTwoCards);
    Drill().OpenLesson(QString::fromStdString(lesson));
    fresh_.SetRaw(QStringLiteral("tipnum"), 0);  // so the write shows
    // Exit ends the loop once and writes the lesson's progress beside it as "<lesson>.st".
    Command(IDM_EXIT);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(loopsEnded_, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(lesson + ".st"));
    // After Exit the drill window is gone, but the tip number is still unwritten. It is stored
    // only by DeleteDrillWindow, which is why tipnum changes from 0 to 4 only after the next call.
    EXPECT_EQ(Drill().GetWindow(), nullptr);
    EXPECT_EQ(fresh_.Raw(QStringLiteral("tipnum")).toInt(), 0);
    window_->DeleteDrillWindow();
    EXPECT_EQ(fresh_.Raw(QStringLiteral("tipnum")).toInt(), 4);
    EXPECT_TRUE(failures_.empty());
}

TEST_F(MainWindowTest, HelpFromTheMenuAndFromF1OpensTheHelpBook) {
    Make();
    Show();
    // Returns the first visible help window among the top-level widgets, or null when none is
    // open.
    const auto helpWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* help = qobject_cast<CHelpWindow*>(w); help && help->isVisible()) {
                return help;
            }
        }
        return static_cast<CHelpWindow*>(nullptr);
    };
    Command(IDM_HELP_CONTENTS);
    CHelpWindow* help = helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->Browser()->toPlainText().isEmpty());
    help->close();
    QApplication::processEvents();
    ASSERT_EQ(helpWindow(), nullptr);

    // F1 where no window takes it itself reaches the main window.
    window_->setFocus();
    // SendHelp returns true when the help request was delivered; the window it reaches opens the
    // help book again.
    EXPECT_TRUE(SendHelp(window_.get()));
    EXPECT_NE(helpWindow(), nullptr);
    helpWindow()->close();
}

TEST_F(MainWindowTest, TheAboutBoxRunsOverTheWindow) {
    Make();
    Show();
    QString caption;
    // Set up before the command, because Command blocks inside the dialog's exec() and only the
    // timer can act within that loop.
    WhenModal([&caption](QDialog* dialog) {
        caption = dialog->windowTitle();
        EXPECT_NE(qobject_cast<CAboutDialog*>(dialog), nullptr);
        dialog->accept();
    });
    Command(IDM_ABOUT);
    EXPECT_EQ(caption, QStringLiteral("About Taldoru"));
}

// ---------------------------------------------------------------------------
// Tips, lessons by message and hand-over

TEST_F(MainWindowTest, TheTipsWaitUntilTheWindowIsShown) {
    Settings settings = QuietSettings();
    settings.showTips = 1;
    // The drill window posts its tips request while it is being made. Running events before Show
    // checks that the request waits for the window to be shown.
    Make(settings);
    // The drill window posted its request as it was made.
    QApplication::processEvents();
    EXPECT_EQ(tipsShown_, 0);
    Show();
    EXPECT_TRUE(guitest::ProcessEventsUntil([this] { return tipsShown_ == 1; }));
    EXPECT_TRUE(tipsVisible_);
    // Stored after the dialog: the next tip next time.
    EXPECT_EQ(fresh_.Raw(QStringLiteral("tipnum")).toInt(), 1);
}

TEST_F(MainWindowTest, AnAppMessageOpensTheLessonItNames) {
    Make();
    Show();
    // The UTF-16 path's buffer goes as the LPARAM, so `path` has to stay alive until the posted
    // message is handled, which happens inside ProcessEventsUntil below.
    const std::u16string path =
        QString::fromStdString(Lesson("two.b5", kTwoCards)).toStdU16String();
    PostMessage(window_.get(), WM_APP, kOpenLessonMessage, reinterpret_cast<LPARAM>(path.c_str()));
    // Posted, so nothing opens before events run.
    EXPECT_EQ(LessonName(), QString());
    EXPECT_TRUE(guitest::ProcessEventsUntil([this] { return LessonName() == "two"; }));
    // Other numbers do nothing.
    PostMessage(window_.get(), WM_APP, 1040, 0);
    QApplication::processEvents();
    EXPECT_EQ(LessonName(), QStringLiteral("two"));
}

TEST_F(MainWindowTest, AHandedOverLessonWaitsWhileAModalDialogRuns) {
    struct Case {
        const char* what;
        bool tipsAtStart;
        unsigned command;  // 0: none
        bool accept;       // how the dialog is closed
    };
    const Case cases[] = {
        {"Preferences", false, IDM_PREFERENCES, true},
        {"About", false, IDM_ABOUT, true},
        {"file dialog", false, IDM_OPEN, false},
        {"tips at start", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings = QuietSettings();
        settings.showTips = c.tipsAtStart ? 1 : 0;
        // Real dialogs, so each case's Preferences, About, file or tips dialog is an actual modal
        // dialog for WhenModal to find.
        Make(settings, true);
        const QString lesson = QString::fromStdString(Lesson("two.b5", kTwoCards));
        bool openedDuringDialog = true;
        int held = 0;
        // Registered before Show, so it also catches the tips dialog, which appears at start with
        // no command. The lesson is handed over while the dialog runs and must still be held when
        // checked.
        WhenModal([&, accept = c.accept](QDialog* dialog) {
            window_->HandOver(lesson);
            QTest::qWait(250);  // longer than the hold looks for its dialog
            openedDuringDialog = LessonName() == QStringLiteral("two");
            held = window_->HeldLessons();
            // The file dialog is rejected so that it opens nothing itself; the lesson must then
            // arrive only through the hold.
            accept ? dialog->accept() : dialog->reject();
        });
        Show();
        if (c.command != 0) {
            Command(c.command);
        }
        EXPECT_TRUE(guitest::ProcessEventsUntil([this] { return LessonName() == "two"; }));
        EXPECT_FALSE(openedDuringDialog);
        EXPECT_EQ(held, 1);
        // Once the dialog closes, the held lesson opens and the hold is empty again.
        EXPECT_EQ(window_->HeldLessons(), 0);
        window_.reset();
        // The progress file is removed so the next case starts the same lesson without saved
        // progress.
        std::filesystem::remove(lesson.toStdString() + ".st");
    }
}

TEST_F(MainWindowTest, AHandOverWithoutALessonOnlyRaisesTheWindow) {
    Make();
    Show();
    window_->showMinimized();
    QApplication::processEvents();
    // An empty path restores the minimised window and opens no lesson.
    window_->HandOver(QString());
    QApplication::processEvents();
    EXPECT_FALSE(window_->isMinimized());
    EXPECT_EQ(LessonName(), QString());
}

// ---------------------------------------------------------------------------
// Commands through the menu

TEST_F(MainWindowTest, MultiOpenOfThreeFilesKeepsTheProgressBesideEach) {
    Make();
    Show();
    QStringList paths;
    for (const char* name : {"a.b5", "b.b5", "c.b5"}) {
        paths.append(QString::fromStdString(Lesson(name, kTwoCards)));
    }
    // The scripted dialog will return these three paths to the next request.
    dialogs_.Answer(paths);
    Command(IDM_MULTI_OPEN);
    ASSERT_EQ(dialogs_.Requests().size(), 1u);
    EXPECT_TRUE(dialogs_.Requests()[0].multiple);
    EXPECT_EQ(LessonName(), QStringLiteral("Multi"));
    // Three files of two cards each give 6.
    EXPECT_EQ(Drill().Status()->total, 6);
    for (int answer = 0; answer < 6; ++answer) {
        // Each pair of Downs shows the answer and then marks it right, so six pairs answer all six
        // cards.
        QTest::keyClick(window_.get(), Qt::Key_Down);
        QTest::keyClick(window_.get(), Qt::Key_Down);
    }
    EXPECT_EQ(Drill().Status()->right, 6);
    // Exit writes progress beside each source file, not one file for the combined "Multi" lesson.
    Command(IDM_EXIT);
    for (const QString& path : paths) {
        EXPECT_TRUE(std::filesystem::is_regular_file(path.toStdString() + ".st"))
            << path.toStdString();
    }

    // Open asks for one file and opens it.
    window_.reset();
    Make();
    dialogs_.Answer({paths[1]});
    Command(IDM_OPEN);
    // Open asks the scripted dialog for a single file, and the lesson is named after that file
    // without its extension.
    EXPECT_FALSE(dialogs_.Requests().back().multiple);
    EXPECT_EQ(LessonName(), QStringLiteral("b"));
}

// The program's own dialogs, ended without a choice: Esc, Cancel or the close
// box leave the lesson, its card, the counts and the files as they were.
TEST_F(MainWindowTest, ACancelledFileDialogChangesNothing) {
    Make(QuietSettings(), true);
    Show();
    const std::string lesson = Lesson("two.b5", kTwoCards);
    Drill().OpenLesson(QString::fromStdString(lesson));
    // The first card is answered so that counts and the current card differ from a fresh start and
    // any reset would show.
    QTest::keyClick(window_.get(), Qt::Key_Down);
    QTest::keyClick(window_.get(), Qt::Key_Down);  // the first card right
    // The card pointer is kept so the check below compares the same object, not just an equal
    // card.
    const CCard* card = Drill().Drill().Card();
    const std::vector<std::string> files = dir_.Entries();

    const std::function<void(QFileDialog*)> ends[] = {
        [](QFileDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](QFileDialog* d) {
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        },
        [](QFileDialog* d) { d->close(); },
    };
    for (const unsigned command : {IDM_OPEN, IDM_MULTI_OPEN}) {
        for (const auto& end : ends) {
            bool shown = false;
            // Fires inside the real file dialog's exec(), which Command starts.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                shown = true;
                // A file is chosen, then the dialog is left without it.
                dialog->selectFile(QString::fromStdString(lesson));
                end(dialog);
            });
            Command(command);
            ASSERT_TRUE(shown) << command;
            EXPECT_EQ(LessonName(), QStringLiteral("two")) << command;
            EXPECT_EQ(Drill().Drill().Card(), card) << command;
            EXPECT_EQ(Drill().Status()->right, 1) << command;
            // The same directory listing means no progress file was written or removed.
            EXPECT_EQ(dir_.Entries(), files) << command;
            EXPECT_TRUE(failures_.empty()) << command;
        }
    }
}

TEST_F(MainWindowTest, CopyCommandsPutTheCardsTextOnTheClipboard) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* hanzi;
        const char* reading;
        const char* meaning;
    };
    const Case cases[] = {
        {"two.b5", kTwoCards, "一", "yi1", "one"},
        {"japan.kf", kJapanCard, "日本", "にほん", "Japan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Make();
        Show();
        Drill().OpenLesson(QString::fromStdString(Lesson(c.file, c.bytes)));
        // The IDC_SHOW command is sent in the low word of a WM_COMMAND message before copying.
        SendMessage(window_.get(), WM_COMMAND, MAKEWPARAM(IDC_SHOW, 0), 0);
        const std::pair<unsigned, const char*> copies[] = {{IDM_COPY_HANZI, c.hanzi},
                                                           {IDM_COPY_READING, c.reading},
                                                           {IDM_COPY_MEANING, c.meaning}};
        for (const auto& [command, text] : copies) {
            // The clipboard is reset each time, so a command that copies nothing fails instead of
            // passing on the previous text.
            QApplication::clipboard()->setText(QStringLiteral("before"));
            Command(command);
            // Both the Big5 and the EUC-JP lesson must give the same Unicode text as the UTF-8
            // literals.
            EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(text)) << command;
        }
        window_.reset();
    }
}

// ---------------------------------------------------------------------------
// The splash

TEST(Splash, ShowsBitmap124CentredOnTheWorkAreaForThreeSeconds) {
    // Centred: (1024 - 240) / 2 = 392 and (740 - 240) / 2 = 250.
    EXPECT_EQ(SplashRect(QRect(0, 0, 1024, 740)), QRect(392, 250, 240, 240));
    EXPECT_EQ(SplashRect(QRect(100, 40, 1024, 740)), QRect(392, 250, 240, 240));

    std::vector<std::uint32_t> waits;
    QRect shownAt;
    QImage shown;
    Environment environment;
    environment.sleep = [&](std::uint32_t ms) {
        waits.push_back(ms);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* splash = dynamic_cast<CSplashWindow*>(w); splash && splash->isVisible()) {
                shownAt = splash->geometry();
                shown = guitest::Grab(splash);
            }
        }
    };
    ShowSplash(environment);
    // One wait only, of 3000 ms.
    EXPECT_EQ(waits, std::vector<std::uint32_t>{3000});
    EXPECT_EQ(shownAt, QRect(392, 250, 240, 240));
    // The bitmap is converted to RGB32 so it matches the grab's format and compares pixel for
    // pixel.
    EXPECT_EQ(shown, LoadBitmapResource(IDB_SPLASH).convertToFormat(QImage::Format_RGB32));
    // After ShowSplash returns, no splash window remains among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_EQ(dynamic_cast<CSplashWindow*>(w), nullptr);
    }
}

}  // namespace
