// The base window: creation, the window table, the dispatch of Qt events and
// window messages to the slots, OnSize per geometry change, erasing, drawing
// outside a paint, the default frame, destruction, window placement, F1 help
// requests and work-area notices.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "common/environment.h"
#include "gui/guitestsupport.h"
#include "platform/devicecontext.h"
#include "platform/metrics.h"
#include "window/basewindow.h"
#include "window/systemhooks.h"
#include "window/windowfunctions.h"

namespace {

using guitest::PixelAt;

// One recorded mouse slot call: the kind letter, the flags exactly as the slot received them (the
// tests expect MK_LBUTTON or 0), and client coordinates. The defaulted equality lets whole vectors
// of calls be compared with EXPECT_EQ.
struct MouseCall {
    char kind;  // 'd'own, 'u'p, 'm'ove
    unsigned flags;
    int x;
    int y;
    friend bool operator==(const MouseCall&, const MouseCall&) = default;
};

// A CBaseWindow that records every slot call in public fields, so each test can compare what the
// base dispatch delivered with what it expects. OnSize, OnDestroy and OnPaint without a hook still
// forward to the base, so the base bookkeeping and default drawing go on running underneath the
// recording.
class CRecordingWindow : public CBaseWindow {
  public:
    // Both arguments are optional; with a null log, Log does nothing. The name prefixes each log
    // entry, so tests can check the order of calls between a parent and a child.
    explicit CRecordingWindow(std::string name = "w", std::vector<std::string>* log = nullptr)
        : name_(std::move(name)), log_(log) {}

    // Thin wrapper over Init with every argument defaulted. With the defaults the window is
    // created at the parent's origin with zero size. The class name also becomes the widget's
    // objectName, as the first test checks.
    void Create(QWidget* parent, int x = 0, int y = 0, int width = 0, int height = 0,
                const QString& className = QStringLiteral("Recording")) {
        Init(x, y, width, height, parent, className);
    }

    // Takes snapshots while OnCreate runs, showing whether GetWindow and the window table already
    // know the new widget at that point. The creation test expects neither to know it, so OnCreate
    // must work from the widget passed in.
    void OnCreate(QWidget* window) override {
        createdWith = window;
        windowDuringCreate = GetWindow();
        inTableDuringCreate = CWindowTable::Instance().Find(window) != nullptr;
        Log("OnCreate");
    }
    // Forwarding to the base keeps GetBounds in step with the reported rectangles. The last check
    // of the geometry test depends on this.
    void OnSize(int left, int top, int right, int bottom) override {
        sizes.push_back({left, top, right, bottom});
        CBaseWindow::OnSize(left, top, right, bottom);
    }
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
    // With a paintHook set, the base paint is skipped entirely, so the sunken frame is not drawn.
    // The paint counter is raised before the hook runs, which is why the hooks compute their
    // square's position from paints.
    void OnPaint(CDeviceContext& dc) override {
        ++paints;
        if (paintHook) {
            paintHook(dc);
        } else {
            CBaseWindow::OnPaint(dc);
        }
    }
    // Key and lParam are stored untouched, so the tests can read the repeat and transition bits
    // that the base puts into lParam.
    void OnKeyDown(WPARAM key, LPARAM lParam) override { keys.push_back({'d', key, lParam}); }
    void OnKeyUp(WPARAM key, LPARAM lParam) override { keys.push_back({'u', key, lParam}); }
    void OnLButtonDown(unsigned flags, int x, int y) override {
        mouse.push_back({'d', flags, x, y});
    }
    void OnLButtonUp(unsigned flags, int x, int y) override { mouse.push_back({'u', flags, x, y}); }
    void OnCursorMove(unsigned flags, int x, int y) override {
        mouse.push_back({'m', flags, x, y});
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override { commands.push_back({wParam, lParam}); }
    // Returns true for every message it gets. The test reads only the message number and wParam.
    bool OnAppMessage(unsigned message, WPARAM wParam, LPARAM) override {
        appMessages.push_back({message, wParam});
        return true;
    }
    void OnHelp() override { ++helps; }
    // The scroll code and position are recorded after the base has split and sign-extended them.
    bool OnVScroll(int code, int position) override {
        scrolls.push_back({code, position});
        return true;
    }
    // Only counts calls. Its false return is never read by any test here.
    bool OnSetFocus() override {
        ++focuses;
        return false;
    }
    // A fixed return value, so a test can see that WM_GETDLGCODE hands the slot's result back
    // unchanged to the sender.
    unsigned OnGetDlgCode() override { return 0x81; }
    // Logs before forwarding, so the entry is written ahead of whatever the base does on teardown.
    // The counter proves the slot runs exactly once.
    void OnDestroy() override {
        Log("OnDestroy");
        ++destroys;
        CBaseWindow::OnDestroy();
    }

    struct KeyCall {
        char kind;
        WPARAM key;
        LPARAM lParam;
        friend bool operator==(const KeyCall&, const KeyCall&) = default;
    };

    QWidget* createdWith = nullptr;
    QWidget* windowDuringCreate = nullptr;
    // Starts true, so a false value after creation proves the lookup really ran inside OnCreate
    // and found nothing.
    bool inTableDuringCreate = true;
    std::vector<Rect> sizes;
    int shows = 0;
    int hides = 0;
    int paints = 0;
    int destroys = 0;
    int helps = 0;
    int focuses = 0;
    std::vector<std::pair<int, int>> scrolls;
    std::vector<KeyCall> keys;
    std::vector<MouseCall> mouse;
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    std::vector<std::pair<unsigned, WPARAM>> appMessages;
    // When set, it replaces the base OnPaint. Tests use it to draw marks whose survival shows
    // whether a later paint erased first.
    std::function<void(CDeviceContext&)> paintHook;

  private:
    void Log(const char* what) {
        if (log_ != nullptr) {
            log_->push_back(name_ + ":" + what);
        }
    }

    std::string name_;
    std::vector<std::string>* log_;
};

// Each test gets a visible 400x300 top-level parent. Processing events in SetUp lets it be shown
// before any child windows are created on it.
class BaseWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        top_.resize(400, 300);
        top_.show();
        QApplication::processEvents();
    }

    void SendMouse(QWidget* window, QEvent::Type type, QPoint at, Qt::MouseButton button,
                   Qt::MouseButtons buttons) {
        guitest::SendMouse(window, type, at, button, buttons);
    }

    // Builds a key event with no modifiers and no text. The autoRepeat flag lets a test imitate a
    // key held down. sendEvent delivers it synchronously, so slot effects can be checked on the
    // very next line.
    void SendKey(QWidget* window, QEvent::Type type, int key, bool autoRepeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(window, &event);
    }

    // What the screen shows of the top-level window: what was painted and
    // kept, unlike QWidget::grab, which paints afresh.
    QImage Screen() {
        // Grabs the window by its native id from the screen, in RGB32 so pixels compare as plain
        // colour values.
        return QGuiApplication::primaryScreen()
            ->grabWindow(top_.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Child windows created on top_ are deleted with it when the fixture ends.
    QWidget top_;
};

// A top-level window (like the main window or a dialog) that takes the
// messages the system sends to such windows.
class CListeningWindow : public QWidget {
  public:
    // With an owner, the Qt::Dialog flag makes this a separate window owned by that owner rather
    // than a child inside it. Without one, it is a plain top-level window.
    explicit CListeningWindow(QWidget* owner = nullptr)
        : QWidget(owner, owner != nullptr ? Qt::Dialog : Qt::Window) {}

    // Only WM_HELP and WM_SETTINGCHANGE message events are taken and accepted here. Everything
    // else, keys included, goes on to QWidget::event, so the widget otherwise behaves normally.
    bool event(QEvent* event) override {
        if (const CMessageEvent* message = CMessageEvent::From(event)) {
            if (message->message == WM_HELP) {
                ++helps;
                event->accept();
                return true;
            }
            if (message->message == WM_SETTINGCHANGE) {
                settingChanges.push_back(message->wParam);
                // Reads the work area at the moment the notice arrives, so a test can check that
                // the new area was already in force when the window was told.
                workAreas.push_back(GetWorkArea());
                event->accept();
                return true;
            }
        }
        return QWidget::event(event);
    }

    int helps = 0;
    std::vector<WPARAM> settingChanges;
    std::vector<QRect> workAreas;
};

// Shows and activates the window, then waits until Qt reports it active. It returns false if that
// does not happen within ProcessEventsUntil's wait.
bool Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    return guitest::ProcessEventsUntil([&] { return window->isActiveWindow(); });
}

TEST_F(BaseWindowTest, InitCreatesAShownWindowInTheTableAfterOnCreate) {
    CRecordingWindow window;
    window.Create(&top_, 5, 6, 70, 40, QStringLiteral("Recording"));

    QWidget* handle = window.GetWindow();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(window.createdWith, handle);
    EXPECT_EQ(window.windowDuringCreate, nullptr);  // OnCreate works with the handle given
    // The table entry is added only after OnCreate returns.
    EXPECT_FALSE(window.inTableDuringCreate);
    EXPECT_EQ(CWindowTable::Instance().Find(handle), &window);
    EXPECT_EQ(handle->objectName(), QStringLiteral("Recording"));
    EXPECT_EQ(handle->parentWidget(), &top_);
    EXPECT_EQ(window.GetParent(), &top_);
    EXPECT_EQ(handle->geometry(), QRect(5, 6, 70, 40));
    EXPECT_TRUE(handle->isVisible());
    EXPECT_EQ(window.shows, 1);
    // Creation is not a reported move: the bounds are Init's.
    EXPECT_TRUE(window.sizes.empty());
    // Init's bounds start at zero, sized 70x40, while bounds from OnSize are in parent coordinates
    // (see the geometry test).
    EXPECT_EQ(window.GetBounds(), (Rect{0, 0, 70, 40}));
    EXPECT_TRUE(window.IsFramed());
}

// Registering a class name a second time is reported through the environment's diagnostics, yet
// the second window is still created, tabled, sized and painted.
TEST_F(BaseWindowTest, ASecondWindowOfARegisteredClassReportsTheRegistrationAndWorks) {
    std::vector<std::string> diagnostics;
    Environment environment;
    environment.diagnostics = [&](std::string_view text) { diagnostics.emplace_back(text); };
    CRecordingWindow first;
    first.UseEnvironment(environment);
    first.Create(&top_, 0, 0, 50, 50, QStringLiteral("Twin"));
    CRecordingWindow second;
    second.UseEnvironment(environment);
    second.Create(&top_, 60, 0, 50, 50, QStringLiteral("Twin"));

    // The diagnostics are joined, so the expected text is found however many calls it was written
    // in.
    std::string all;
    for (const std::string& text : diagnostics) {
        all += text;
    }
    EXPECT_NE(all.find("Unable to register window class Twin:"), std::string::npos);
    EXPECT_EQ(CWindowTable::Instance().Find(second.GetWindow()), &second);
    MoveWindow(second.GetWindow(), 10, 20, 100, 50, true);
    // Rects are left, top, right, bottom: 10+100=110 and 20+50=70.
    EXPECT_EQ(second.sizes, (std::vector<Rect>{{10, 20, 110, 70}}));
    EXPECT_EQ(guitest::Grab(second.GetWindow()).size(), QSize(100, 50));
    EXPECT_GE(second.paints, 1);
    // Moving one twin must not reach the other's slots.
    EXPECT_TRUE(first.sizes.empty());
}

TEST_F(BaseWindowTest, EveryGeometryChangeGivesExactlyOneOnSize) {
    CRecordingWindow window;
    window.Create(&top_);
    CRecordingWindow sibling;
    sibling.Create(&top_, 200, 200, 20, 20);
    QWidget* handle = window.GetWindow();

    struct Step {
        const char* what;
        std::function<void()> action;
        std::vector<Rect> expected;
    };
    // Each expected Rect is x, y, x+w, y+h; for example, the pure resize gives 30+60=90 and
    // 40+25=65. A negative size is clamped to zero, giving {50, 60, 50, 60}. Stacking changes and
    // showing or hiding report nothing, while a move made while hidden still does.
    const std::vector<Step> steps = {
        {"place", [&] { MoveWindow(handle, 10, 20, 100, 50, true); }, {{10, 20, 110, 70}}},
        {"same place", [&] { MoveWindow(handle, 10, 20, 100, 50, true); }, {}},
        {"pure move", [&] { MoveWindow(handle, 30, 40, 100, 50, true); }, {{30, 40, 130, 90}}},
        {"pure resize", [&] { MoveWindow(handle, 30, 40, 60, 25, false); }, {{30, 40, 90, 65}}},
        {"move and resize", [&] { MoveWindow(handle, 1, 2, 3, 4, true); }, {{1, 2, 4, 6}}},
        {"Qt move", [&] { handle->move(7, 8); }, {{7, 8, 10, 12}}},
        {"Qt geometry", [&] { handle->setGeometry(9, 9, 40, 30); }, {{9, 9, 49, 39}}},
        {"raise", [&] { handle->raise(); }, {}},
        {"lower", [&] { handle->lower(); }, {}},
        {"stack under", [&] { handle->stackUnder(sibling.GetWindow()); }, {}},
        {"hide", [&] { ShowWindow(handle, SW_HIDE); }, {}},
        {"move while hidden",
         [&] { MoveWindow(handle, 50, 60, 70, 80, true); },
         {{50, 60, 120, 140}}},
        {"show", [&] { ShowWindow(handle, SW_SHOW); }, {}},
        {"negative size", [&] { MoveWindow(handle, 50, 60, -5, -5, true); }, {{50, 60, 50, 60}}},
    };
    // The list is cleared before each step, so it holds only that step's calls. processEvents lets
    // any queued Qt move or resize events arrive first, so a duplicate report would appear as a
    // second entry.
    for (const Step& step : steps) {
        window.sizes.clear();
        step.action();
        QApplication::processEvents();
        EXPECT_EQ(window.sizes, step.expected) << step.what;
    }
    // The bounds follow the last reported rectangle: the clamped, zero-size one.
    EXPECT_EQ(window.GetBounds(), (Rect{50, 60, 50, 60}));
}

// ShowWindow returns whether the window was visible before the call. The first hide returns true,
// and the second returns false because the window is already hidden.
TEST_F(BaseWindowTest, ShowAndHideReachTheirSlots) {
    CRecordingWindow window;
    window.Create(&top_, 0, 0, 10, 10);
    EXPECT_TRUE(ShowWindow(window.GetWindow(), SW_HIDE));
    EXPECT_FALSE(ShowWindow(window.GetWindow(), SW_HIDE));
    ShowWindow(window.GetWindow(), SW_SHOW);
    EXPECT_EQ(window.hides, 1);
    EXPECT_EQ(window.shows, 2);  // Init's and this one
}

// A move with the left button held carries MK_LBUTTON. A release reports flags 0 because no button
// is down afterwards. The right-button press produces no call at all.
TEST_F(BaseWindowTest, MouseEventsCarryTheLeftButtonFlagAndClientCoordinates) {
    CRecordingWindow window;
    window.Create(&top_, 20, 30, 100, 80);
    QWidget* handle = window.GetWindow();

    SendMouse(handle, QEvent::MouseMove, {4, 5}, Qt::NoButton, Qt::NoButton);
    SendMouse(handle, QEvent::MouseButtonPress, {10, 11}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(handle, QEvent::MouseMove, {12, 13}, Qt::NoButton, Qt::LeftButton);
    SendMouse(handle, QEvent::MouseButtonRelease, {14, 15}, Qt::LeftButton, Qt::NoButton);
    SendMouse(handle, QEvent::MouseButtonDblClick, {16, 17}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(handle, QEvent::MouseButtonPress, {18, 19}, Qt::RightButton, Qt::RightButton);

    const std::vector<MouseCall> expected = {
        {'m', 0, 4, 5},   {'d', MK_LBUTTON, 10, 11}, {'m', MK_LBUTTON, 12, 13},
        {'u', 0, 14, 15}, {'d', MK_LBUTTON, 16, 17},  // a double click is a second press
    };
    EXPECT_EQ(window.mouse, expected);
}

// All points are given in left's coordinates. (150, 10) lies in right at 150-100=50, and (-5, 10)
// lies outside the parent, so that move reaches nobody.
TEST_F(BaseWindowTest, MouseEventsOutsideGoToTheWindowUnderTheCursor) {
    CRecordingWindow left;
    left.Create(&top_, 0, 0, 100, 100);
    CRecordingWindow right;
    right.Create(&top_, 100, 0, 100, 100);

    // Qt keeps a pressed widget's events to itself; here they go where the
    // mouse is, as without a capture.
    SendMouse(left.GetWindow(), QEvent::MouseMove, {150, 10}, Qt::NoButton, Qt::LeftButton);
    SendMouse(left.GetWindow(), QEvent::MouseButtonRelease, {160, 20}, Qt::LeftButton,
              Qt::NoButton);
    SendMouse(left.GetWindow(), QEvent::MouseMove, {-5, 10}, Qt::NoButton, Qt::LeftButton);

    EXPECT_TRUE(left.mouse.empty());
    const std::vector<MouseCall> expected = {{'m', MK_LBUTTON, 50, 10}, {'u', 0, 60, 20}};
    EXPECT_EQ(right.mouse, expected);
}

// Qt keys become virtual-key numbers: Down is 0x28, Up 0x26, A 0x41 and F1 0x70.
TEST_F(BaseWindowTest, KeysArriveAsVirtualKeyNumbers) {
    CRecordingWindow window;
    window.Create(&top_, 0, 0, 10, 10);
    QWidget* handle = window.GetWindow();

    SendKey(handle, QEvent::KeyPress, Qt::Key_Down);
    SendKey(handle, QEvent::KeyPress, Qt::Key_Down, true);
    SendKey(handle, QEvent::KeyRelease, Qt::Key_Down, true);  // repeats release nothing
    SendKey(handle, QEvent::KeyRelease, Qt::Key_Down);
    SendKey(handle, QEvent::KeyPress, Qt::Key_Up);
    SendKey(handle, QEvent::KeyPress, Qt::Key_A);
    SendKey(handle, QEvent::KeyPress, Qt::Key_F1);

    using Key = CRecordingWindow::KeyCall;
    // The lParam bits checked are bit 0, a repeat count of one; bit 30, the key was already down;
    // and bit 31, the key is being released. The autorepeated press sets bit 30, and the final
    // release sets all three.
    const LPARAM once = 1;
    const LPARAM wasDown = LPARAM{1} << 30;
    const LPARAM releasing = LPARAM{1} << 31;
    const std::vector<Key> expected = {
        {'d', 0x28, once}, {'d', 0x28, once | wasDown}, {'u', 0x28, once | wasDown | releasing},
        {'d', 0x26, once}, {'d', 0x41, once},           {'d', 0x70, once},
    };
    EXPECT_EQ(window.keys, expected);
}

// SendMessage is dispatched synchronously, so OnCommand has run before the next line. BN_CLICKED
// is zero, so the wParam recorded is just the id 1001.
TEST_F(BaseWindowTest, SentAndPostedMessagesReachTheirSlots) {
    CRecordingWindow window;
    window.Create(&top_, 0, 0, 10, 10);
    QWidget* handle = window.GetWindow();

    SendMessage(handle, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 7);
    EXPECT_EQ(window.commands, (std::vector<std::pair<WPARAM, LPARAM>>{{1001, 7}}));

    // A posted message is only queued, so the slot sees it after processEvents.
    PostMessage(handle, WM_APP + 23, 5, 0);
    EXPECT_TRUE(window.appMessages.empty());  // only once the event loop turns
    QApplication::processEvents();
    EXPECT_EQ(window.appMessages, (std::vector<std::pair<unsigned, WPARAM>>{{WM_APP + 23, 5}}));

    // A message outside the application range is no application message.
    SendMessage(handle, 0xC000, 0, 0);
    // The count stays at 1 from the posted message.
    EXPECT_EQ(window.appMessages.size(), 1u);
}

TEST_F(BaseWindowTest, OtherMessagesAndFocusReachTheirSlots) {
    CRecordingWindow window;
    window.Create(&top_, 0, 0, 10, 10);
    QWidget* handle = window.GetWindow();
    // This gives the window a known 100x50 size, so the WM_MOVE and WM_SIZE results below can be
    // worked out.
    MoveWindow(handle, 10, 20, 100, 50, false);
    window.sizes.clear();

    SendMessage(handle, WM_HELP, 0, 0);
    EXPECT_EQ(window.helps, 1);
    // The low word is the code, 5. The high word 0xFFFD, read as a signed 16-bit value, is -3.
    SendMessage(handle, WM_VSCROLL, MAKEWPARAM(5, 0xFFFD), 0);  // the position is signed
    EXPECT_EQ(window.scrolls, (std::vector<std::pair<int, int>>{{5, -3}}));
    EXPECT_EQ(SendMessage(handle, WM_GETDLGCODE, 0, 0), 0x81);
    // WM_MOVE keeps the 100x50 size: {30, 40, 130, 90}. WM_SIZE then keeps the position with 7x8:
    // {30, 40, 37, 48}.
    SendMessage(handle, WM_MOVE, 0, static_cast<LPARAM>(MAKEWPARAM(30, 40)));
    SendMessage(handle, WM_SIZE, 0, static_cast<LPARAM>(MAKEWPARAM(7, 8)));
    EXPECT_EQ(window.sizes, (std::vector<Rect>{{30, 40, 130, 90}, {30, 40, 37, 48}}));

    // The parent is activated first so SetFocus can hand over the focus. The focus notice arrives
    // through the event loop, hence the wait.
    top_.activateWindow();
    guitest::ProcessEventsUntil([&] { return top_.isActiveWindow(); });
    SetFocus(handle);
    EXPECT_TRUE(guitest::ProcessEventsUntil([&] { return window.focuses == 1; }));
}

TEST_F(BaseWindowTest, DestructionCallsOnDestroyOnceParentsFirstAndNothingAfter) {
    std::vector<std::string> log;
    CRecordingWindow parent("parent", &log);
    parent.Create(&top_, 0, 0, 200, 200);
    CRecordingWindow child("child", &log);
    child.Create(parent.GetWindow(), 10, 10, 50, 50);
    QWidget* parentHandle = parent.GetWindow();
    QWidget* childHandle = child.GetWindow();
    // This message is queued for the child before it is destroyed. The processEvents below shows
    // it is never delivered afterwards.
    PostMessage(childHandle, WM_APP, 0, 0);

    DestroyWindow(parentHandle);
    QApplication::processEvents();

    // Parents are told before their children, and each object is told exactly once.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnCreate", "child:OnCreate",
                                             "parent:OnDestroy", "child:OnDestroy"}));
    EXPECT_EQ(CWindowTable::Instance().Find(parentHandle), nullptr);
    EXPECT_EQ(CWindowTable::Instance().Find(childHandle), nullptr);
    EXPECT_EQ(parent.GetWindow(), nullptr);
    EXPECT_EQ(child.GetWindow(), nullptr);
    EXPECT_TRUE(child.appMessages.empty());
    EXPECT_EQ(child.destroys, 1);
}

// Even when OnDestroy skips the base, destruction still removes exactly one table entry.
TEST_F(BaseWindowTest, AnOnDestroyThatKeepsTheEntryStillLeavesNoEntry) {
    class CForgetfulWindow : public CBaseWindow {
      public:
        void OnDestroy() override {}  // does not call the base
    };
    CForgetfulWindow window;
    window.Init(0, 0, 10, 10, &top_, QStringLiteral("Forgetful"));
    QWidget* handle = window.GetWindow();
    const std::size_t count = CWindowTable::Instance().GetCount();
    DestroyWindow(handle);
    EXPECT_EQ(CWindowTable::Instance().GetCount(), count - 1);
}

// Once the object is deleted, its widget stays alive but leaves the table. Grabbing it paints only
// the COLOR_WINDOW background, and the command sent to it reaches no slot. DestroyWindow then
// removes the leftover widget.
TEST_F(BaseWindowTest, ADeletedObjectLeavesItsWindowInert) {
    auto window = std::make_unique<CRecordingWindow>();
    window->Create(&top_, 0, 0, 40, 40);
    QWidget* handle = window->GetWindow();
    window.reset();
    EXPECT_EQ(CWindowTable::Instance().Find(handle), nullptr);
    // Paints only its background; commands go nowhere.
    EXPECT_EQ(PixelAt(guitest::Grab(handle), 0, 0), GetSysColor(COLOR_WINDOW));
    SendMessage(handle, WM_COMMAND, 1, 0);
    DestroyWindow(handle);
}

// In a 30x20 window the outer ring is shadow at the top left and highlight at the bottom right,
// with dark shadow and light one pixel further in. The centre at (15, 10) shows the class
// background.
TEST_F(BaseWindowTest, TheDefaultPaintDrawsTheSunkenFrameOnTheClassBackground) {
    CRecordingWindow window;
    window.Create(&top_);
    MoveWindow(window.GetWindow(), 0, 0, 30, 20, true);
    const QImage image = guitest::Grab(window.GetWindow());

    EXPECT_EQ(PixelAt(image, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(image, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(PixelAt(image, 29, 19), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(image, 28, 18), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(PixelAt(image, 15, 10), GetSysColor(COLOR_WINDOW));

    window.SetFramed(false);
    // After SetFramed(false) the next paint leaves the corner as plain background.
    EXPECT_EQ(PixelAt(guitest::Grab(window.GetWindow()), 0, 0), GetSysColor(COLOR_WINDOW));
}

TEST_F(BaseWindowTest, InvalidatingWithoutErasingKeepsWhatWasPainted) {
    CRecordingWindow window;
    window.Create(&top_, 0, 0, 60, 20, QStringLiteral("Keeping"));
    window.SetFramed(false);
    // Each paint adds a red square one place further right.
    window.paintHook = [&](CDeviceContext& dc) {
        // Paint n draws at (n-1)*10, so the first paint fills 0 to 10.
        const int at = (window.paints - 1) * 10;
        dc.FillRect({at, 0, at + 10, 10}, CreateSolidBrush(RGB(255, 0, 0)));
    };
    guitest::ProcessEventsUntil([&] { return window.paints >= 1; });
    const auto screen = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(top_.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const int first = window.paints;
    ASSERT_GE(first, 1);

    // An invalidation without erase followed by UpdateWindow paints synchronously: the count rises
    // by one at once, and the previous square stays beside the new one.
    InvalidateRect(window.GetWindow(), nullptr, false);
    UpdateWindow(window.GetWindow());
    EXPECT_EQ(window.paints, first + 1);
    QImage image = screen();
    EXPECT_EQ(PixelAt(image, (first - 1) * 10 + 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(image, first * 10 + 5, 5), RGB(255, 0, 0));

    // Repaint paints synchronously too, but erases first, so only the newest square remains.
    window.Repaint();  // erases
    EXPECT_EQ(window.paints, first + 2);
    image = screen();
    EXPECT_EQ(PixelAt(image, first * 10 + 5, 5), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelAt(image, (first + 1) * 10 + 5, 5), RGB(255, 0, 0));
}

TEST_F(BaseWindowTest, PaintsQtStartsItselfEraseWhateverWasPending) {
    CRecordingWindow window;
    window.Create(&top_, 0, 0, 60, 20, QStringLiteral("Erasing"));
    window.SetFramed(false);
    // Each paint adds a red square one place further right.
    window.paintHook = [&](CDeviceContext& dc) {
        // paints % 6 wraps the square within the 60-pixel width.
        const int at = (window.paints % 6) * 10;
        dc.FillRect({at, 0, at + 10, 10}, CreateSolidBrush(RGB(255, 0, 0)));
    };
    QWidget* handle = window.GetWindow();
    ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return window.paints > 0; }));
    QApplication::processEvents();
    int width = 60;
    struct Case {
        const char* what;
        std::function<void()> action;
        bool keeps;
    };
    // An erase of part of the window makes the whole pending paint erase. An erase rectangle lying
    // wholly outside the window does not.
    const Rect left{0, 0, 30, 20};
    const Rect outside{500, 500, 510, 510};
    const std::vector<Case> cases = {
        {"keeping", [&] { InvalidateRect(handle, nullptr, false); }, true},
        {"keeping, then an erase elsewhere",
         [&] {
             InvalidateRect(handle, nullptr, false);
             InvalidateRect(handle, &left, true);
         },
         false},
        {"keeping, then an erase outside the window",
         [&] {
             InvalidateRect(handle, nullptr, false);
             InvalidateRect(handle, &outside, true);
         },
         true},
        {"keeping, then a resize",
         [&] {
             InvalidateRect(handle, nullptr, false);
             // The width alternates, so every run of this case really changes the size.
             width = width == 60 ? 61 : 60;
             MoveWindow(handle, 0, 0, width, 20, false);
         },
         false},
        {"keeping, then shown again",
         [&] {
             InvalidateRect(handle, nullptr, false);
             ShowWindow(handle, SW_HIDE);
             ShowWindow(handle, SW_SHOW);
         },
         false},
    };
    // Repaint before each case starts from a single square. The check then compares the square
    // drawn at the case's starting count with the one drawn by the case's paint.
    for (const Case& c : cases) {
        window.Repaint();
        const int before = window.paints;
        c.action();
        UpdateWindow(handle);
        // Qt may start this paint on its own later, so the test waits for it rather than relying
        // on UpdateWindow.
        ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return window.paints > before; })) << c.what;
        QApplication::processEvents();
        const QImage image = Screen();
        EXPECT_EQ(PixelAt(image, (before % 6) * 10 + 5, 5),
                  c.keeps ? RGB(255, 0, 0) : GetSysColor(COLOR_WINDOW))
            << c.what;
        EXPECT_EQ(PixelAt(image, (window.paints % 6) * 10 + 5, 5), RGB(255, 0, 0)) << c.what;
    }

    // An invalidation outside the window paints nothing at all.
    const int before = window.paints;
    // Invalidating only a rectangle outside the window adds nothing pending, so no paint happens.
    InvalidateRect(handle, &outside, true);
    UpdateWindow(handle);
    QApplication::processEvents();
    EXPECT_EQ(window.paints, before);
}

TEST_F(BaseWindowTest, DrawingOutsideAPaintShowsAtOnceAndStaysUntilErased) {
    CRecordingWindow window;
    window.Create(&top_, 0, 0, 100, 60, QStringLiteral("Outside"));
    window.SetFramed(false);
    window.paintHook = [](CDeviceContext& dc) {
        dc.FillRect({90, 0, 100, 10}, CreateSolidBrush(RGB(0, 0, 255)));
    };
    QWidget* handle = window.GetWindow();
    ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return window.paints > 0; }));
    QApplication::processEvents();
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF green = RGB(0, 255, 0);
    const COLORREF white = GetSysColor(COLOR_WINDOW);

    // A segment across the whole window, drawn through a context limited to
    // (10, 10)-(50, 50) that even drops its clip region.
    const int paints = window.paints;
    // PaintNow draws at once without calling OnPaint. The context stays limited to the given
    // rectangle even after the clip region is replaced and then dropped.
    PaintNow(handle, {10, 10, 50, 50}, false, [&](CDeviceContext& dc) {
        const QRegion clip(0, 0, 100, 60);
        dc.SelectClipRgn(&clip);
        dc.SelectClipRgn(nullptr);
        // SelectPen returns the previous pen, which is put back after drawing.
        const QPen former = dc.SelectPen(CreatePen(PS_SOLID, 2, red));
        dc.Polyline(std::array{QPoint(0, 30), QPoint(100, 30)});
        dc.SelectPen(former);
    });
    EXPECT_EQ(window.paints, paints);  // no OnPaint
    QImage image = Screen();
    guitest::SaveSnapshot(image.copy(0, 0, 100, 60).scaled(400, 240),
                          QStringLiteral("gui-outside"));
    // The 2-pixel line across the full width shows as one red run on row 30, from 10 to 50.
    EXPECT_EQ(guitest::RunsInRow(image, 30, red), (std::vector<std::pair<int, int>>{{10, 50}}));

    // It survives paints of other parts and paints that keep the content.
    const Rect right{60, 0, 100, 60};
    // Neither paint erases, so the outside drawing survives. The hook's blue square shows that
    // both paints ran.
    InvalidateRect(handle, &right, false);
    UpdateWindow(handle);
    InvalidateRect(handle, nullptr, false);
    UpdateWindow(handle);
    EXPECT_EQ(window.paints, paints + 2);
    image = Screen();
    EXPECT_EQ(PixelAt(image, 30, 30), red);
    EXPECT_EQ(PixelAt(image, 95, 5), RGB(0, 0, 255));

    // Erasing first: the rectangle takes the class background, then the fill.
    PaintNow(handle, {10, 10, 50, 50}, true, [&](CDeviceContext& dc) {
        dc.FillRect({20, 20, 30, 30}, CreateSolidBrush(green));
    });
    image = Screen();
    EXPECT_EQ(PixelAt(image, 25, 25), green);
    EXPECT_EQ(PixelAt(image, 40, 30), white);
    EXPECT_EQ(PixelAt(image, 5, 30), white);

    // What is pending is painted first, in the same pass.
    InvalidateRect(handle, nullptr, true);
    PaintNow(handle, {0, 0, 10, 10}, false, [&](CDeviceContext& dc) {
        dc.FillRect({0, 0, 100, 60}, CreateSolidBrush(red));
    });
    EXPECT_EQ(window.paints, paints + 3);
    image = Screen();
    EXPECT_EQ(PixelAt(image, 5, 5), red);
    EXPECT_EQ(PixelAt(image, 25, 25), white);  // erased by the pending paint
    EXPECT_EQ(PixelAt(image, 15, 15), white);  // the drawing stayed in its rectangle

    // Erasing paints remove it; a hidden window draws nothing.
    window.Repaint();
    EXPECT_EQ(PixelAt(Screen(), 5, 5), white);
    ShowWindow(handle, SW_HIDE);
    // Drawing into a hidden window leaves nothing behind once it is shown again.
    PaintNow(handle, {0, 0, 10, 10}, false, [&](CDeviceContext& dc) {
        dc.FillRect({0, 0, 100, 60}, CreateSolidBrush(red));
    });
    ShowWindow(handle, SW_SHOW);
    QApplication::processEvents();
    EXPECT_EQ(PixelAt(Screen(), 5, 5), white);
}

TEST_F(BaseWindowTest, WindowRectanglesAndSetWindowPos) {
    top_.move(100, 50);
    QApplication::processEvents();
    const QPoint origin = top_.mapToGlobal(QPoint(0, 0));
    CRecordingWindow window;
    window.Create(&top_, 10, 20, 100, 50);
    CRecordingWindow sibling;
    sibling.Create(&top_, 0, 0, 200, 200);
    QWidget* handle = window.GetWindow();

    // GetWindowRect is in screen coordinates, offset by the parent's origin on screen. A null
    // window gives an empty Rect.
    EXPECT_EQ(GetWindowRect(handle),
              (Rect{origin.x() + 10, origin.y() + 20, origin.x() + 110, origin.y() + 70}));
    EXPECT_EQ(GetWindowRect(nullptr), Rect{});

    struct Step {
        const char* what;
        std::function<void()> action;
        std::vector<Rect> sizes;
        QWidget* onTopAt15x25;  // the window seen at (15, 25) of the parent
    };
    // The point (15, 25) lies inside both windows, so childAt shows which one is stacked higher.
    // Without SWP_NOZORDER, HWND_TOP raises the window even in the resize step, where 12+40=52 and
    // 22+30=52. A hidden window is skipped by childAt, and showing it with HWND_TOP puts it on top
    // again.
    const std::vector<Step> steps = {
        {"to the top, nothing else",
         [&] { SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {},
         handle},
        {"below the sibling",
         [&] { SetWindowPos(handle, sibling.GetWindow(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {},
         sibling.GetWindow()},
        {"a pure move keeping the stacking",
         [&] { SetWindowPos(handle, HWND_TOP, 12, 22, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         {{12, 22, 112, 72}},
         sibling.GetWindow()},
        {"a pure resize, to the bottom",
         [&] { SetWindowPos(handle, HWND_TOP, 0, 0, 40, 30, SWP_NOMOVE); },
         {{12, 22, 52, 52}},
         handle},
        {"to the bottom",
         [&] { SetWindowPos(handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {},
         sibling.GetWindow()},
        {"hidden",
         [&] {
             SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
         },
         {},
         sibling.GetWindow()},
        {"shown",
         [&] {
             SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
         },
         {},
         handle},
    };
    for (const Step& step : steps) {
        window.sizes.clear();
        step.action();
        QApplication::processEvents();
        EXPECT_EQ(window.sizes, step.sizes) << step.what;
        EXPECT_EQ(top_.childAt(15, 25), step.onTopAt15x25) << step.what;
    }

    // A top-level window is placed by its outer rectangle on the screen (its
    // frame is known once it is shown).
    QDialog dialog(&top_);
    EXPECT_TRUE(
        SetWindowPos(&dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
    EXPECT_TRUE(dialog.isVisible());
    // The given size is the outer size: 200+300=500 and 150+120=270.
    EXPECT_TRUE(SetWindowPos(&dialog, HWND_TOP, 200, 150, 300, 120, 0));
    EXPECT_EQ(GetWindowRect(&dialog), (Rect{200, 150, 500, 270}));
    MoveWindow(&dialog, 10, 20, 150, 100, false);
    EXPECT_EQ(GetWindowRect(&dialog), (Rect{10, 20, 160, 120}));
    // The client size is the outer size less the frame, so the dialog's own size is smaller than
    // 150x100.
    const QSize frame = dialog.frameGeometry().size() - dialog.size();
    EXPECT_EQ(dialog.size(), QSize(150, 100) - frame);
    // A null window fails instead of placing anything.
    EXPECT_FALSE(SetWindowPos(nullptr, HWND_TOP, 0, 0, 0, 0, 0));
}

TEST_F(BaseWindowTest, F1AsksTheFocusedWindowOrTheFirstOwnerThatListensForHelp) {
    CRecordingWindow outer;
    outer.Create(&top_, 0, 0, 200, 100);
    CRecordingWindow inner;
    inner.Create(outer.GetWindow(), 10, 10, 50, 50);
    auto* button = new QPushButton(QStringLiteral("OK"), outer.GetWindow());
    button->setGeometry(100, 10, 50, 20);
    button->show();
    ASSERT_TRUE(Activate(&top_));

    // A window with the focus answers itself (and gets its key press too).
    SetFocus(inner.GetWindow());
    ASSERT_EQ(QApplication::focusWidget(), inner.GetWindow());
    SendKey(inner.GetWindow(), QEvent::KeyPress, Qt::Key_F1);
    SendKey(inner.GetWindow(), QEvent::KeyPress, Qt::Key_F1, true);  // held: once
    // The held repeat asks for no second help, yet both presses still reach OnKeyDown.
    EXPECT_EQ(inner.helps, 1);
    EXPECT_EQ(outer.helps, 0);
    EXPECT_EQ(inner.keys.size(), 2u);

    // A control passes it to its window.
    button->setFocus();
    SendKey(button, QEvent::KeyPress, Qt::Key_F1);
    // The button is not a CBaseWindow, so its F1 goes up to outer, its parent window.
    EXPECT_EQ(outer.helps, 1);
    EXPECT_EQ(inner.helps, 1);

    // A dialog's control: up through the dialog to the window that owns it.
    CListeningWindow main;
    CListeningWindow dialog(&main);
    auto* edit = new QLineEdit(&dialog);
    ASSERT_TRUE(Activate(&main));
    ASSERT_TRUE(Activate(&dialog));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    SendKey(edit, QEvent::KeyPress, Qt::Key_F1);
    // The dialog listens for help, so the request stops there and never reaches main. SendHelp
    // returns true because a window took it.
    EXPECT_EQ(dialog.helps, 1);
    EXPECT_EQ(main.helps, 0);
    EXPECT_TRUE(SendHelp(edit));
    EXPECT_EQ(dialog.helps, 2);

    // Other keys ask for nothing.
    SendKey(edit, QEvent::KeyPress, Qt::Key_F2);
    EXPECT_EQ(dialog.helps, 2);
}

TEST_F(BaseWindowTest, AWorkAreaChangeIsReadAgainAndReachesTheTopLevelWindows) {
    // After the hooks are installed, a screen's geometry signals become WM_SETTINGCHANGE notices
    // for top-level windows and cause metrics to be read again.
    InstallSystemHooks();
    CListeningWindow main;
    CListeningWindow dialog(&main);
    main.show();
    dialog.show();

    const SystemMetrics fixed = CurrentSystemMetrics();
    SystemMetrics smaller = fixed;
    smaller.workArea = QRect(0, 0, 800, 570);
    // Fixed metrics replace measured ones. The signal is emitted by hand to imitate the system
    // changing the work area.
    SetSystemMetrics(smaller);
    QScreen* screen = QGuiApplication::primaryScreen();
    emit screen->availableGeometryChanged(screen->availableGeometry());

    // Told once the event loop turns, as the system's notice arrives.
    EXPECT_TRUE(main.settingChanges.empty());
    ASSERT_TRUE(guitest::ProcessEventsUntil(
        [&] { return !main.settingChanges.empty() && !dialog.settingChanges.empty(); }));
    EXPECT_EQ(main.settingChanges, (std::vector<WPARAM>{SPI_SETWORKAREA}));
    EXPECT_EQ(dialog.settingChanges, (std::vector<WPARAM>{SPI_SETWORKAREA}));
    // The dialog read the fixed 800x570 area at the time of the notice.
    EXPECT_EQ(dialog.workAreas, (std::vector<QRect>{QRect(0, 0, 800, 570)}));

    // Measured metrics are measured again.
    SetSystemMetrics(std::nullopt);
    EXPECT_EQ(GetWorkArea(), screen->availableGeometry());
    emit screen->geometryChanged(screen->geometry());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen->geometry().width());
    // The original metrics are put back, so later tests see the same values as before.
    SetSystemMetrics(fixed);
}

}  // namespace
