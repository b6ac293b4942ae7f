// Windows destroyed from inside their own event handling: a mouse, paint or
// message handler destroying its own window or the window around it, a dialog
// ending itself on loss of activation, the stroke popup ending its animation.
// DestroyWindow must finish the window's destruction as seen by the program at
// once, but free nothing that a handler further up the stack still runs in.
// Meant to be run under AddressSanitizer (-DTALDORU_SANITIZE=ON) as well.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/animationfixture.h"
#include "gui/guitestsupport.h"
#include "strokes/animatestrokes.h"
#include "window/basewindow.h"
#include "window/windowfunctions.h"

namespace {

// Frees what DestroyWindow left for the event loop.
void TurnTheEventLoop() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A window whose handlers run `action` (once set) and log around it.
class CActingWindow : public CBaseWindow {
  public:
    CActingWindow(QWidget* parent, std::vector<std::string>& log, std::string name = "window")
        : log_(log), name_(std::move(name)) {
        Init(0, 0, 100, 80, parent, QStringLiteral("Acting"));
    }

    void OnLButtonUp(unsigned, int, int) override { Act("mouse"); }
    void OnPaint(CDeviceContext& dc) override {
        CBaseWindow::OnPaint(dc);
        Act("paint");
        // The handler goes on drawing after the window is destroyed.
        DrawFrame(dc, true);
    }
    void OnCommand(WPARAM, LPARAM) override { Act("command"); }
    bool OnAppMessage(unsigned, WPARAM, LPARAM) override {
        Act("message");
        return true;
    }
    void OnDestroy() override {
        log_.push_back(name_ + ": OnDestroy");
        CBaseWindow::OnDestroy();
    }

    std::function<void()> action;  // run by the handler named `trigger`
    std::string trigger;

  private:
    void Act(const std::string& handler) {
        if (handler != trigger || !action) {
            return;
        }
        const std::function<void()> run = std::move(action);
        action = nullptr;
        log_.push_back(name_ + ": " + handler + " begins");
        run();
        log_.push_back(name_ + ": " + handler + " ends");
    }

    std::vector<std::string>& log_;
    std::string name_;
};

// The viewer's way: a dialog that goes away when it loses activation.
class CClosingDialog : public QDialog {
  public:
    CClosingDialog(QWidget* owner, std::vector<std::string>& log) : QDialog(owner), log_(log) {}

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowDeactivate && !closed_) {
            closed_ = true;
            log_.push_back("dialog: deactivated");
            const QPointer<QDialog> self(this);
            DestroyWindow(this);
            log_.push_back(self != nullptr ? "dialog: destroyed" : "dialog: freed");
        }
        return QDialog::event(event);
    }

  private:
    std::vector<std::string>& log_;
    bool closed_ = false;
};

class DestroyWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        top_ = std::make_unique<QWidget>();
        top_->resize(200, 200);
        top_->show();
        ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return top_->windowHandle()->isExposed(); }));
    }

    // Destroys `target` from `window`'s handler `trigger`, which `fire` sets
    // off; checks what the program sees at once and that the widget is freed
    // once the event loop turns.
    // `destroyed` names the windows that get OnDestroy, in order.
    void DestroyFromHandler(const char* what, CActingWindow& window, const std::string& trigger,
                            CActingWindow& target, const std::vector<std::string>& destroyed,
                            const std::function<void()>& fire) {
        log_.clear();
        QPointer<QWidget> handle = target.GetWindow();
        window.trigger = trigger;
        window.action = [&] {
            DestroyWindow(handle);
            // The handler still runs in the widget: it must not be freed yet.
            log_.push_back(std::string("destroyed; GetWindow ") +
                           (target.GetWindow() == nullptr ? "null" : "set") + "; " +
                           (handle == nullptr     ? "freed"
                            : handle->isVisible() ? "visible"
                                                  : "hidden"));
        };
        fire();
        const std::string name = &window == &target ? "window" : "inner";
        std::vector<std::string> expected = {name + ": " + trigger + " begins"};
        for (const std::string& destroyedName : destroyed) {
            expected.push_back(destroyedName + ": OnDestroy");
        }
        expected.push_back("destroyed; GetWindow null; hidden");
        expected.push_back(name + ": " + trigger + " ends");
        EXPECT_EQ(log_, expected) << what;
        EXPECT_EQ(CWindowTable::Instance().Find(handle), nullptr) << what;
        TurnTheEventLoop();
        EXPECT_EQ(handle, nullptr) << what;
    }

    std::vector<std::string> log_;
    std::unique_ptr<QWidget> top_;
};

TEST_F(DestroyWindowTest, AWindowDestroyedFromItsOwnHandlersIsFreedAfterThem) {
    struct Case {
        const char* what;
        std::string trigger;
        std::function<void(QWidget* window)> fire;
    };
    const std::vector<Case> cases = {
        {"mouse release", "mouse",
         [](QWidget* window) {
             guitest::SendMouse(window, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton,
                                Qt::LeftButton);
             guitest::SendMouse(window, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton,
                                Qt::NoButton);
         }},
        {"paint", "paint",
         [](QWidget* window) {
             InvalidateRect(window, nullptr, true);
             UpdateWindow(window);
         }},
        {"sent command", "command", [](QWidget* window) { SendMessage(window, WM_COMMAND, 1, 0); }},
        {"posted message", "message",
         [](QWidget* window) {
             PostMessage(window, WM_APP, 0, 0);
             QCoreApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        CActingWindow window(top_.get(), log_);
        DestroyFromHandler(c.what, window, c.trigger, window, {"window"},
                           [&] { c.fire(window.GetWindow()); });
    }
}

TEST_F(DestroyWindowTest, AWindowDestroyedFromAHandlerOfAWindowInsideIt) {
    CActingWindow outer(top_.get(), log_);
    CActingWindow inner(outer.GetWindow(), log_, "inner");
    QPointer<QWidget> innerHandle = inner.GetWindow();
    DestroyFromHandler("mouse release inside", inner, "mouse", outer, {"window", "inner"}, [&] {
        guitest::SendMouse(innerHandle, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton,
                           Qt::LeftButton);
        guitest::SendMouse(innerHandle, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton,
                           Qt::NoButton);
    });
    EXPECT_EQ(innerHandle, nullptr);
    EXPECT_EQ(inner.GetWindow(), nullptr);
}

TEST_F(DestroyWindowTest, ADialogEndsItselfOnLossOfActivation) {
    QPointer<CClosingDialog> dialog = new CClosingDialog(top_.get(), log_);
    CActingWindow inside(dialog, log_, "window");
    QPointer<QWidget> insideHandle = inside.GetWindow();
    dialog->show();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(dialog, &deactivate);
    EXPECT_EQ(log_, (std::vector<std::string>{"dialog: deactivated", "window: OnDestroy",
                                              "dialog: destroyed"}));
    EXPECT_EQ(inside.GetWindow(), nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    TurnTheEventLoop();
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(insideHandle, nullptr);
}

TEST_F(DestroyWindowTest, TheStrokePopupEndsItselfWhenItsAnimationIsOver) {
    strokefixture::DataDir data;
    data.WriteDataSet("strokes", {{0xA440, animationtest::CompactCells({{1, 1}, {2, 2}})}});
    Environment environment = animationtest::EnvironmentWithPath({data.path()});
    CActingWindow display(top_.get(), log_);
    display.UseEnvironment(environment);
    const StrokeDisplay asking{&display, 24, 24, {"strokes.dat", "strokes.ind", "", ""}};
    QPointer<QWidget> popup;
    animationtest::CRecordedTime time(environment);
    time.during = [&](std::uint32_t) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("StrokeWinDialog") && widget->isVisible()) {
                popup = widget;
            }
        }
    };
    AnimateStrokes("a440", asking, 60, true, {0, 0, 48, 48});
    EXPECT_EQ(time.waits, (std::vector<std::uint32_t>{60, 60}));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    TurnTheEventLoop();
    EXPECT_EQ(popup, nullptr);
}

}  // namespace
