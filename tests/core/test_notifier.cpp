// The listener protocol: registration order, duplicates, removal (also from
// inside a notification) and listeners that do not hear mouse events.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "strokes/notifier.h"

namespace {

// The using-declarations make the three Notify methods callable from the tests on this subclass.
class CTestNotifier : public CNotifier {
  public:
    using CNotifier::NotifyMouseDown;
    using CNotifier::NotifyMouseMove;
    using CNotifier::NotifyMouseUp;
};

// Writes every call as "name event flags x,y" into one log shared by all listeners, so the order
// across listeners is checked as a single vector.
class CLoggingListener : public IMouseListener {
  public:
    CLoggingListener(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}

    // onDown runs after the event is logged, so a test can change the notifier's list from inside
    // a notification.
    void MouseDown(CNotifier& source, unsigned flags, int x, int y) override {
        Log("down", source, flags, x, y);
        if (onDown) {
            onDown();
        }
    }
    void MouseUp(CNotifier& source, unsigned flags, int x, int y) override {
        Log("up", source, flags, x, y);
    }
    void MouseMove(CNotifier& source, unsigned flags, int x, int y) override {
        Log("move", source, flags, x, y);
    }

    std::function<void()> onDown;
    const CNotifier* lastSource = nullptr;

  private:
    void Log(const char* what, CNotifier& source, unsigned flags, int x, int y) {
        lastSource = &source;
        log_.push_back(name_ + " " + what + " " + std::to_string(flags) + " " + std::to_string(x) +
                       "," + std::to_string(y));
    }

    std::string name_;
    // Held by reference: the log must outlive every listener that writes to it.
    std::vector<std::string>& log_;
};

// An IListener with no mouse methods: it is counted among the listeners but never appears in the
// log.
class CPlainListener : public IListener {};

TEST(Notifier, CallsListenersInRegistrationOrderWithItselfAsSource) {
    std::vector<std::string> log;
    CTestNotifier notifier;
    CLoggingListener a("a", log);
    CLoggingListener b("b", log);
    CPlainListener plain;
    notifier.AddListener(&a);
    notifier.AddListener(&plain);  // hears no mouse events
    notifier.AddListener(&b);
    notifier.AddListener(&a);  // twice: called twice
    // The expected count of 4 covers a, plain, b and a again, so the null pointer is not added.
    notifier.AddListener(nullptr);
    EXPECT_EQ(notifier.GetListenerCount(), 4u);

    notifier.NotifyMouseDown(1, 10, 20);
    notifier.NotifyMouseMove(0, 11, 21);
    notifier.NotifyMouseUp(0, 12, 22);
    EXPECT_EQ(log, (std::vector<std::string>{"a down 1 10,20", "b down 1 10,20", "a down 1 10,20",
                                             "a move 0 11,21", "b move 0 11,21", "a move 0 11,21",
                                             "a up 0 12,22", "b up 0 12,22", "a up 0 12,22"}));
    EXPECT_EQ(a.lastSource, &notifier);

    log.clear();
    // The list was a, plain, b, a; removing a once and b leaves plain and the second a, hence one
    // log line and a count of 2.
    notifier.RemoveListener(&a);  // the first occurrence only
    notifier.RemoveListener(&b);
    notifier.RemoveListener(&b);  // absent: nothing
    notifier.NotifyMouseUp(0, 1, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a up 0 1,2"}));
    EXPECT_EQ(notifier.GetListenerCount(), 2u);
}

TEST(Notifier, GrowsPastSixtyFourListeners) {
    std::vector<std::string> log;
    CTestNotifier notifier;
    std::vector<std::unique_ptr<CLoggingListener>> listeners;
    // 130 listeners go well past 64; the first and last log lines show that all were kept and
    // called in the order added.
    for (int i = 0; i < 130; ++i) {
        listeners.push_back(std::make_unique<CLoggingListener>(std::to_string(i), log));
        notifier.AddListener(listeners.back().get());
    }
    notifier.NotifyMouseUp(0, 0, 0);
    ASSERT_EQ(log.size(), 130u);
    EXPECT_EQ(log.front(), "0 up 0 0,0");
    EXPECT_EQ(log.back(), "129 up 0 0,0");
}

TEST(Notifier, ListenersRemovedDuringANotificationAreNotCalledAfterwards) {
    std::vector<std::string> log;
    CTestNotifier notifier;
    CLoggingListener a("a", log);
    CLoggingListener b("b", log);
    CLoggingListener c("c", log);
    for (IListener* listener : std::initializer_list<IListener*>{&a, &b, &c}) {
        notifier.AddListener(listener);
    }
    // a removes itself: b and c still hear this event.
    a.onDown = [&] { notifier.RemoveListener(&a); };
    notifier.NotifyMouseDown(1, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a down 1 0,0", "b down 1 0,0", "c down 1 0,0"}));

    // b removes c before c's turn, and a listener added meanwhile is heard.
    log.clear();
    a.onDown = nullptr;
    // After the first event the list is b, c; b's callback turns it into b, a, so a is called
    // later in this same notification and c is not.
    b.onDown = [&] {
        notifier.RemoveListener(&c);
        notifier.AddListener(&a);
    };
    notifier.NotifyMouseDown(1, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b down 1 0,0", "a down 1 0,0"}));
}

}  // namespace
