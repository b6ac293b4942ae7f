// The platform layer's services: settings, the tick count and the blocking
// wait that lets only painting through, the string table and the device
// context's text rules, the termination signals' handler.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "common/environment.h"
#include "gui/guitestsupport.h"
#include "platform/devicecontext.h"
#include "platform/metrics.h"
#include "platform/settingsstore.h"
#include "platform/terminationsignals.h"
#include "platform/timing.h"
#include "resources/stringtable.h"
#include "window/basewindow.h"
#include "window/windowfunctions.h"

namespace {

using guitest::InkBounds;
using guitest::PixelAt;

TEST(SettingsStore, ValuesKeepTheirNamesAndTypesAcrossOpenings) {
    {
        // The first store is closed at the end of this block before a second one opens, so the
        // reads below must come from what Sync put in the file, not from the same object's memory.
        CSettingsStore store;
        ASSERT_TRUE(store.IsWritable());
        store.WriteString(QStringLiteral("mode"), QStringLiteral("Quiz 25"));
        // The value is above the largest signed 32-bit number, so reading it back checks that the
        // full unsigned range survives the round trip.
        store.WriteDword(QStringLiteral("left"), 4000000000u);
        store.WriteFlag(QStringLiteral("meaning"), true);
        store.WriteFlag(QStringLiteral("kanji"), false);
        store.WriteDword(QStringLiteral("random"), 2);
        ASSERT_TRUE(store.Sync());
    }
    CSettingsStore store;
    EXPECT_EQ(store.ReadString(QStringLiteral("mode")), QStringLiteral("Quiz 25"));
    EXPECT_EQ(store.ReadDword(QStringLiteral("left")), 4000000000u);
    EXPECT_EQ(store.ReadFlag(QStringLiteral("meaning")), true);
    EXPECT_EQ(store.ReadFlag(QStringLiteral("kanji")), false);
    EXPECT_EQ(store.ReadFlag(QStringLiteral("random")), false);  // set only when exactly 1
    // A key never written reads as no value at all, not as false.
    EXPECT_EQ(store.ReadFlag(QStringLiteral("tips")), std::nullopt);
    EXPECT_EQ(store.ReadDword(QStringLiteral("mode")), std::nullopt);  // a text is no number
    // Also never written in this test, so it reads as no value.
    EXPECT_EQ(store.ReadString(QStringLiteral("ToOpen")), std::nullopt);

    // The file is the test's own, under the temporary configuration home.
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    EXPECT_FALSE(home.isEmpty());
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/TaldoruCHT.conf")));
}

TEST(Timing, TheTickSourceAndTheWaitCanBeReplaced) {
    Environment environment;
    // The replaced tick source returns the largest 32-bit value, which the environment hands back
    // unchanged.
    environment.tickCount = [] { return 4294967295u; };
    EXPECT_EQ(environment.GetTickCount(), 4294967295u);
    // A default environment uses the real tick source, so two reads made one after the other
    // should differ by well under a second.
    const Environment steady;
    const std::uint32_t before = steady.GetTickCount();
    // The subtraction is unsigned, so a counter that wraps between the two reads still gives a
    // small difference.
    EXPECT_LE(steady.GetTickCount() - before, 1000u);

    std::vector<std::uint32_t> waits;
    // The replaced wait records each requested duration instead of waiting, so the call returns at
    // once.
    environment.sleep = [&](std::uint32_t ms) { waits.push_back(ms); };
    environment.Sleep(3000);
    EXPECT_EQ(waits, (std::vector<std::uint32_t>{3000}));
}

// A window that logs what reaches it during and after a wait.
class CWaitWitness : public CBaseWindow {
  public:
    // Keeps a reference to the caller's log, which must outlive the window.
    explicit CWaitWitness(std::vector<std::string>& log) : log_(log) {}

    // Counts the paint before running the hook, so a hook called during the first paint already
    // sees paints == 1.
    void OnPaint(CDeviceContext& dc) override {
        ++paints;
        if (onPaint) {
            onPaint();
        }
        CBaseWindow::OnPaint(dc);
    }
    // Logs the message number relative to WM_APP and its wParam: WM_APP with wParam 1 becomes
    // "message 0.1".
    bool OnAppMessage(unsigned message, WPARAM wParam, LPARAM) override {
        log_.push_back("message " + std::to_string(message - WM_APP) + "." +
                       std::to_string(wParam));
        return true;
    }

    int paints = 0;
    std::function<void()> onPaint;

  private:
    std::vector<std::string>& log_;
};

// Shows `top` with `window` in it, once painted.
bool ShowWitness(QWidget& top, CWaitWitness& window) {
    top.resize(100, 100);
    top.show();
    window.Init(0, 0, 50, 50, &top, QStringLiteral("WaitWitness"));
    // True only once the window has been painted at least once within the time ProcessEventsUntil
    // allows.
    return guitest::ProcessEventsUntil([&] { return window.paints > 0; });
}

TEST(Timing, TheWaitLetsOnlyPaintingThrough) {
    std::vector<std::string> log;
    QWidget top;
    CWaitWitness window(log);
    ASSERT_TRUE(ShowWitness(top, window));

    // Work queued before the wait: a message, a timer, a ready socket.
    PostMessage(window.GetWindow(), WM_APP, 1, 0);
    // A zero-interval single-shot timer is due at once, so only the wait holding it back keeps
    // "timer" out of the log until afterwards.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { log.push_back("timer"); });
    timer.start(0);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // One byte in the pipe makes its read end ready before the wait starts.
    ASSERT_EQ(::write(pipe[1], "x", 1), 1);
    QSocketNotifier socket(pipe[0], QSocketNotifier::Read);
    QObject::connect(&socket, &QSocketNotifier::activated, [&] {
        char byte = 0;
        // Reading the byte drains the pipe, so the notifier fires once and the log settles at four
        // entries.
        EXPECT_EQ(::read(pipe[0], &byte, 1), 1);
        log.push_back("socket");
    });

    // A paint asked for before the wait asks for another and queues a second
    // message during it.
    QElapsedTimer elapsed;
    qint64 lastPaint = -1;
    // ShowWitness left one paint; the paint asked for before the wait is the second, and that one
    // asks for a third and posts the second message.
    window.onPaint = [&] {
        lastPaint = elapsed.elapsed();
        if (window.paints == 2) {
            InvalidateRect(window.GetWindow(), nullptr, true);
            PostMessage(window.GetWindow(), WM_APP, 2, 0);
        }
    };
    // Requests a paint before waiting, so painting has to happen inside Sleep.
    InvalidateRect(window.GetWindow(), nullptr, true);
    elapsed.start();
    Sleep(50);
    const qint64 waited = elapsed.elapsed();

    EXPECT_GE(waited, 50);
    // One paint from showing, one from the request just before the wait and one requested by that
    // paint.
    EXPECT_EQ(window.paints, 3);
    EXPECT_LT(lastPaint, waited);
    // Neither message, the timer nor the socket reached the code while the wait ran.
    EXPECT_TRUE(log.empty()) << log.front();

    // After the wait ordinary processing brings all four: both messages, the timer and the socket.
    ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return log.size() == 4; }));
    // The messages keep their order; the timer and the socket come as well.
    const auto at = [&](const char* what) {
        // Gives the entry's index, or the log's size when it is absent, so an index below 4 also
        // proves the entry is there.
        return std::find(log.begin(), log.end(), what) - log.begin();
    };
    // "message 0.1" was posted before the wait and "message 0.2" during it; the first must still
    // come first.
    EXPECT_LT(at("message 0.1"), at("message 0.2"));
    EXPECT_LT(at("timer"), 4);
    EXPECT_LT(at("socket"), 4);
    ::close(pipe[0]);
    ::close(pipe[1]);
}

TEST(Timing, AWindowShownJustBeforeTheWaitIsPaintedDuringIt) {
    // The splash: shown, then the wait; the window system's expose and the
    // first paint come during the wait.
    std::vector<std::string> log;
    QWidget top;
    top.resize(100, 100);
    CWaitWitness window(log);
    // Unlike ShowWitness, Init runs before show and no events are processed first, so the expose
    // and first paint can only come from inside Sleep.
    window.Init(0, 0, 50, 50, &top, QStringLiteral("WaitWitness"));
    top.show();
    Sleep(100);
    EXPECT_GE(window.paints, 1);
}

TEST(Timing, AWindowClosedDuringTheWaitClosesAfterIt) {
    class CClosable : public QWidget {
      public:
        // Counts the close events that reach the widget, so the test can tell whether a close came
        // during or after the wait.
        void closeEvent(QCloseEvent* event) override {
            ++closes;
            QWidget::closeEvent(event);
        }
        int closes = 0;
    };
    std::vector<std::string> log;
    CClosable top;
    CWaitWitness window(log);
    ASSERT_TRUE(ShowWitness(top, window));

    // The system asks to close the window while the wait paints.
    window.onPaint = [&] { top.windowHandle()->close(); };
    // The paint this asks for runs during the wait and closes through the window handle, the way a
    // request from the window system arrives.
    InvalidateRect(window.GetWindow(), nullptr, true);
    Sleep(20);
    // Clears the hook so later paints do not ask for another close.
    window.onPaint = nullptr;
    // The close request was held back while the wait ran, so the widget is still shown.
    EXPECT_EQ(top.closes, 0);
    EXPECT_TRUE(top.isVisible());

    // Once ordinary processing resumes, the held close is delivered exactly once.
    EXPECT_TRUE(guitest::ProcessEventsUntil([&] { return top.closes == 1; }));
    EXPECT_FALSE(top.isVisible());
}

// A signal that comes while the request socket is full (the handler's write
// fails with EAGAIN) leaves errno as the interrupted code had it.
TEST(TerminationSignals, TheHandlerLeavesErrnoAsItWas) {
    // Installs the handler with a callback that does nothing; only the handler's effect on errno
    // and the socket matters here.
    WatchTerminationSignals([] {});
    // The read end of the request socket the handler writes to; a negative value would mean there
    // is no socket.
    const int pending = TerminationSignalDescriptor();
    ASSERT_GE(pending, 0);
    constexpr int kSignals = 20000;  // far more than the socket holds
    for (int i = 0; i < kSignals; ++i) {
        // Set before each signal so that any change the handler makes to errno shows up in the
        // check after raise.
        errno = EDOM;
        // raise runs the handler before it returns in this thread, so errno is checked after the
        // handler has finished.
        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_EQ(errno, EDOM) << "signal " << i;
    }
    // The socket did fill: fewer requests are waiting than signals came.
    int waiting = 0;
    char bytes[256];
    // Counts the queued request bytes; the loop ends at the first read that returns no bytes or
    // fails.
    for (ssize_t n; (n = ::read(pending, bytes, sizeof bytes)) > 0;) {
        waiting += static_cast<int>(n);
    }
    EXPECT_GT(waiting, 0);
    // Fewer bytes than signals means some writes were refused, so the full-socket path in the
    // handler did run.
    EXPECT_LT(waiting, kSignals);
    WatchTerminationSignals({});
}

// Checks each id's number against its text, so the numbers and the strings must stay in step.
TEST(StringTable, TextsByNumber) {
    struct Text {
        StringId id;
        unsigned number;
        const char* text;
    };
    const std::vector<Text> texts = {
        {StringId::kProgramName, 40100, "Taldoru CHT"},
        {StringId::kWelcome, 40101,
         "Welcome to Taldoru!\nSelect File-Open... from the menu to start a lesson."},
        {StringId::kShow, 40104, "Show"},
        {StringId::kFontMissing, 40106, "Unable to open font file."},
        {StringId::kErrorMessage, 40107, "Error Message"},
        {StringId::kReviewModeName, 40112, "Review"},
        {StringId::kStrokeBaseName, 40113, "strokescht"},
        {StringId::kLargeStrokeBaseName, 40114, "lgstrokescht"},
        {StringId::kFeedbackBaseName, 40115, "feedbkcht"},
        {StringId::kFeedbackIndexFile, 40120, "feedbkcht.ind"},
        {StringId::kFeedbackDataFile, 40121, "feedbkcht.dat"},
        {StringId::kSettingsKey, 40124, "Software\\TaldoruCHT"},
        {StringId::kBig5SmallFont, 40131, "dxib5p.hbf"},
        {StringId::kJisSmallFont, 40137, "jis16.hbf"},
        {StringId::kJisLargeFont, 40138, "kanji24.hbf"},
        {StringId::kAllFilesFilter, 40156, "All Files (*.*)"},
        {StringId::kStrokeDataFile, 40176, "strokescht.dat"},
        {StringId::kStrokeIndexFile, 40177, "strokescht.ind"},
    };
    for (const Text& text : texts) {
        // The enumerator's value is the resource number itself.
        EXPECT_EQ(static_cast<unsigned>(text.id), text.number);
        EXPECT_EQ(LoadString(text.id), QString::fromUtf8(text.text)) << text.number;
    }
    // Tips use their own number range, apart from the 40100-based texts above.
    EXPECT_EQ(static_cast<unsigned>(StringId::kTip1), 130u);
    // Tip texts keep CR LF line ends and open with their position, here the first of seven.
    EXPECT_TRUE(LoadString(StringId::kTip1).startsWith(QStringLiteral("Tip #1/7\r\n")));
    EXPECT_TRUE(
        LoadString(StringId::kLargeStrokeDataFile).isEmpty());  // no large stroke data names
    EXPECT_TRUE(LoadString(StringId::kLargeStrokeIndexFile).isEmpty());
    // An id with no text gives an empty string rather than failing.
    EXPECT_TRUE(LoadString(static_cast<StringId>(0)).isEmpty());
}

TEST(Metrics, TestsRunWithFixedValues) {
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(SM_CYDLGFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetDialogBaseUnits().x, 8);
    EXPECT_EQ(GetDialogBaseUnits().y, 16);
    // An index the metrics do not know gives zero.
    EXPECT_EQ(GetSystemMetrics(12345), 0);
    // Measuring the real display gives positive values rather than the fixed ones above.
    const SystemMetrics measured = MeasureSystemMetrics();
    EXPECT_GT(measured.baseUnitY, 0);
    EXPECT_GT(measured.screenWidth, 0);
}

// Fills a fresh image with the background colour, sets the application's font so the tests'
// QFontMetrics match what is drawn, and returns the image after draw has run on a context wrapping
// the painter.
QImage Paint(const std::function<void(CDeviceContext&)>& draw, int width = 200, int height = 80) {
    QImage image = guitest::BlankImage(width, height, RGB(205, 255, 255));
    QPainter painter(&image);
    painter.setFont(QApplication::font());
    CDeviceContext dc(painter);
    draw(dc);
    return image;
}

TEST(DeviceContext, FillRectLeavesOutTheRightAndBottomEdges) {
    const QImage image = Paint([](CDeviceContext& dc) {
        // Rectangles are left, top, right, bottom: 10..20 by 10..15 fills columns 10 to 19 and
        // rows 10 to 14, a 10 by 5 block.
        dc.FillRect({10, 10, 20, 15}, CreateSolidBrush(RGB(255, 0, 0)));
        dc.FillRect({30, 10, 30, 15}, CreateSolidBrush(RGB(255, 0, 0)));  // empty
        dc.FillRect({50, 15, 60, 10}, CreateSolidBrush(RGB(255, 0, 0)));  // inverted
    });
    // Only the first rectangle leaves ink; the empty and inverted ones draw nothing.
    EXPECT_EQ(InkBounds(image, image.rect(), RGB(205, 255, 255)), QRect(10, 10, 10, 5));
}

TEST(DeviceContext, DrawTextWFormats) {
    const QFontMetrics metrics(QApplication::font());
    const QString text = QStringLiteral("Hello");
    const COLORREF background = RGB(205, 255, 255);

    // DT_CALCRECT measures one line and draws nothing.
    Rect measured{5, 7, 6, 8};
    const QImage nothing = Paint([&](CDeviceContext& dc) {
        // With DT_CALCRECT the return value is the text's height, one line here.
        EXPECT_EQ(dc.DrawTextW(text, measured, DT_CALCRECT), metrics.height());
    });
    // Measuring keeps the left and top corner and moves only the right and bottom edges.
    EXPECT_EQ(measured.left, 5);
    EXPECT_EQ(measured.top, 7);
    EXPECT_NEAR(measured.Width(), metrics.horizontalAdvance(text), 1);
    EXPECT_EQ(measured.Height(), metrics.height());
    EXPECT_TRUE(InkBounds(nothing, nothing.rect(), background).isNull());

    // Word breaks wrap at the rectangle's width.
    Rect wrapped{0, 0, metrics.horizontalAdvance(QStringLiteral("Hello ")) + 2, 1};
    Paint([&](CDeviceContext& dc) {
        dc.DrawTextW(QStringLiteral("Hello Hello"), wrapped, DT_CALCRECT | DT_WORDBREAK);
    });
    EXPECT_EQ(wrapped.Height(), 2 * metrics.height());

    // DT_VCENTER centres only a single line; several lines stand at the top.
    struct Case {
        unsigned format;
        int expectedCentreY;
    };
    // The single-line case centres in the 80-pixel height, at 40; without DT_SINGLELINE the text
    // stays at the top, its centre about half a line down.
    for (const Case& c : {Case{DT_SINGLELINE | DT_VCENTER | DT_CENTER, 40},
                          Case{DT_VCENTER | DT_CENTER, metrics.height() / 2}}) {
        const QImage image = Paint([&](CDeviceContext& dc) {
            dc.SetBkMode(TRANSPARENT);
            Rect rect{0, 0, 200, 80};
            dc.DrawTextW(text, rect, c.format);
        });
        const QRect ink = InkBounds(image, image.rect(), background);
        EXPECT_NEAR(ink.center().x(), 100, 2) << c.format;
        // Half a line of tolerance covers differences between the font's ascent and the glyphs'
        // actual ink.
        EXPECT_NEAR(ink.center().y(), c.expectedCentreY, metrics.height() / 2) << c.format;
    }

    // Text is clipped to its rectangle unless DT_NOCLIP is given; the text colour
    // is the context's.
    for (const unsigned noclip : {0u, DT_NOCLIP}) {
        const QImage image = Paint([&](CDeviceContext& dc) {
            dc.SetTextColor(RGB(255, 0, 0));
            dc.SetBkMode(TRANSPARENT);
            // Only four pixels wide, far narrower than "WWWW", so clipping shows whenever it
            // applies.
            Rect rect{10, 10, 14, 30};
            dc.DrawTextW(QStringLiteral("WWWW"), rect, DT_LEFT | noclip);
        });
        const QRect ink = InkBounds(image, image.rect(), background);
        // Clipped, the ink ends before x = 14; with DT_NOCLIP it runs past the rectangle's right
        // edge.
        EXPECT_EQ(ink.right() < 14, noclip == 0) << noclip;
        // The leftmost inked column holds red, so the context's text colour was used.
        EXPECT_FALSE(guitest::RunsInColumn(image, ink.left(), RGB(255, 0, 0)).empty()) << noclip;
    }
}

TEST(DeviceContext, PensLinesAndClipping) {
    const COLORREF background = RGB(205, 255, 255);
    const QImage image = Paint([](CDeviceContext& dc) {
        // The clip takes in columns 0 to 99 only.
        const QRegion clip(0, 0, 100, 80);
        dc.SelectClipRgn(&clip);
        // SelectPen hands back the pen it replaces, which is selected again below.
        const QPen former = dc.SelectPen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
        dc.MoveToEx(10, 10);
        dc.LineTo(150, 10);  // cut at x = 100 by the clip
        dc.SelectPen(former);
        dc.SelectClipRgn(nullptr);
        dc.Polyline(std::array{QPoint(10, 20)});  // one point draws nothing
        dc.Polyline(std::array{QPoint(10, 30), QPoint(150, 30)});
    });
    EXPECT_EQ(guitest::RunsInRow(image, 10, RGB(255, 0, 0)),
              (std::vector<std::pair<int, int>>{{10, 100}}));
    // Rows 15 to 24 hold no ink, so the one-point polyline at y = 20 drew nothing.
    EXPECT_TRUE(InkBounds(image, QRect(0, 15, 200, 10), background).isNull());
    EXPECT_EQ(PixelAt(image, 149, 30), RGB(0, 0, 0));  // the default pen
}

TEST(DeviceContext, DrawImageBlendsByAlphaInsideTheClip) {
    // Transparent everywhere except two opaque red pixels, at x = 2 and x = 15.
    QImage picture(20, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setPixel(2, 2, qRgba(255, 0, 0, 255));
    picture.setPixel(15, 2, qRgba(255, 0, 0, 255));
    const QImage image = Paint([&](CDeviceContext& dc) {
        const QRegion clip(0, 0, 40, 80);
        dc.SelectClipRgn(&clip);
        // Placed at (30, 5), the pixels land at (32, 7) and (45, 7); the clip ends at x = 40, so
        // the second one falls outside it.
        dc.DrawImage(30, 5, picture);
        dc.SelectClipRgn(nullptr);
    });
    EXPECT_EQ(PixelAt(image, 32, 7), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(image, 33, 7), RGB(205, 255, 255));  // transparent: as it was
    EXPECT_EQ(PixelAt(image, 45, 7), RGB(205, 255, 255));  // outside the clip
}

}  // namespace
