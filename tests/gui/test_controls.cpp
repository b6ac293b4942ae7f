// Controls and calls of the window toolkit: the edit control's colours (asked
// of its parent) and commands, a window's own scroll bar with its WM_VSCROLL
// messages, and measuring text on the screen's device context outside any
// paint.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "gui/guitestsupport.h"
#include "platform/devicecontext.h"
#include "platform/screendevicecontext.h"
#include "window/basewindow.h"
#include "window/editcontrol.h"
#include "window/windowfunctions.h"

namespace {

using guitest::PixelAt;

// The parent's default brush colour, so a red pixel in a grabbed edit shows that the parent's
// brush filled its background.
constexpr COLORREF kRed = RGB(255, 0, 0);
// The text colour the parent sets on the device context; blue runs across the text's middle show
// that this choice reached the drawn text.
constexpr COLORREF kBlue = RGB(0, 0, 255);
// One of the two pattern colours; with white beside it, it shows which device column the pattern
// starts on.
constexpr COLORREF kPaleCyan = RGB(205, 255, 255);

// A parent window that chooses its controls' colours and keeps their commands
// and scroll messages.
class CParentWindow : public CBaseWindow {
  public:
    // Both colour requests go through Choose, which logs the kind, so a test can tell whether the
    // control asked as an edit or as a static control.
    const QBrush* OnCtlColorEdit(CDeviceContext* dc, QWidget* control) override {
        return Choose("edit", dc, control);
    }
    const QBrush* OnCtlColorStatic(CDeviceContext* dc, QWidget* control) override {
        return Choose("static", dc, control);
    }
    // Each command is kept whole: the wParam carries the control id and notification code, and the
    // lParam identifies the sender, which one test compares with the edit itself.
    void OnCommand(WPARAM wParam, LPARAM lParam) override { commands.push_back({wParam, lParam}); }
    // Records every code and position, but moves the bar only when followThumb is set and the code
    // is a thumb track or thumb position; otherwise the position stays where it was, which the
    // scroll tests rely on.
    bool OnVScroll(int code, int position) override {
        scrolls.push_back({code, position});
        if (followThumb && (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)) {
            SetScrollPos(GetWindow(), SB_VERT, position, true);
        }
        return true;
    }

    // When false, Choose returns null, so the control falls back to its own colours.
    bool answersColors = true;
    // Public so a test can swap in a pattern brush and grab again.
    QBrush brush = CreateSolidBrush(kRed);
    // Kinds in request order; tests read the last one after a grab.
    std::vector<const char*> colorRequests;
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    std::vector<std::pair<int, int>> scrolls;
    bool followThumb = false;

  private:
    // The request is logged before the answersColors check, so it is seen even when no brush is
    // returned; the transparent background mode lets the returned brush show behind the text.
    const QBrush* Choose(const char* kind, CDeviceContext* dc, QWidget* /*control*/) {
        colorRequests.push_back(kind);
        if (!answersColors) {
            return nullptr;
        }
        dc->SetTextColor(kBlue);
        dc->SetBkMode(TRANSPARENT);
        return &brush;
    }
};

class ControlsTest : public ::testing::Test {
  protected:
    // The top widget is shown before parent_ is created inside it, and pending events are
    // processed so both are set up before a test grabs pixels.
    void SetUp() override {
        top_.resize(400, 300);
        top_.show();
        parent_.Init(0, 0, 400, 300, &top_, QStringLiteral("ControlParent"));
        QApplication::processEvents();
    }

    // Every edit gets the id 1000, which the command test packs into the expected wParam, and is
    // created on parent_'s window so that its colour requests and commands arrive there.
    CEditControl* MakeEdit(unsigned style, unsigned extendedStyle, const QString& text = {}) {
        auto* edit = new CEditControl(text, style, extendedStyle, 1000, parent_.GetWindow());
        edit->setGeometry(10, 10, 200, 40);
        edit->show();
        return edit;
    }

    QWidget top_;
    CParentWindow parent_;
};

TEST_F(ControlsTest, AnEditPaintsWithTheBrushAndTextColourItsParentChooses) {
    CEditControl* edit = MakeEdit(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, QStringLiteral("WWWW"));
    QImage image = guitest::Grab(edit);
    EXPECT_EQ(parent_.colorRequests.back(), std::string("edit"));
    // The two-pixel sunken edge from WS_EX_CLIENTEDGE: the shadow colour on the outer pixel and
    // the dark shadow just inside it.
    EXPECT_EQ(PixelAt(image, 0, 0), GetSysColor(COLOR_BTNSHADOW));  // the sunken edge
    EXPECT_EQ(PixelAt(image, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
    // Inside the edge, away from the text, the background is the parent's red brush.
    EXPECT_EQ(PixelAt(image, 190, 35), kRed);
    // With red as the background, a non-null ink rectangle means something other than red, the
    // text, was drawn inside the edge.
    EXPECT_FALSE(guitest::InkBounds(image, image.rect().adjusted(2, 2, -2, -2), kRed).isNull());
    EXPECT_FALSE(
        guitest::RunsInRow(
            image, guitest::InkBounds(image, QRect(2, 2, 196, 36), kRed).center().y(), kBlue)
            .empty());
    // Single-line text stands at the top.
    EXPECT_LT(guitest::InkBounds(image, QRect(2, 2, 196, 36), kRed).bottom(), 20);

    // Read-only (and disabled) edits ask as static controls.
    edit->SetReadOnly(true);
    // The grab repaints the control, which asks for its colours again, now as a read-only control.
    guitest::Grab(edit);
    EXPECT_EQ(parent_.colorRequests.back(), std::string("static"));

    // A pattern brush starts inside the edge.
    QImage pattern(2, 1, QImage::Format_RGB32);
    pattern.setPixel(0, 0, ToQColor(kPaleCyan).rgb());
    pattern.setPixel(1, 0, ToQColor(RGB(255, 255, 255)).rgb());
    parent_.brush = CreatePatternBrush(pattern);
    image = guitest::Grab(edit);
    // x = 2 is the first pixel inside the edge and gets the pattern's first column, cyan, and x =
    // 3 gets white; so the pattern's origin is the inner corner, not the control's own corner.
    EXPECT_EQ(PixelAt(image, 2, 35), kPaleCyan);
    EXPECT_EQ(PixelAt(image, 3, 35), RGB(255, 255, 255));
    guitest::SaveSnapshot(image.scaled(800, 160), QStringLiteral("gui-edit-pattern"));
}

TEST_F(ControlsTest, WithoutAnAnswerEditsAreWindowColouredAndReadOnlyOnesFaceColoured) {
    parent_.answersColors = false;
    CEditControl* edit = MakeEdit(ES_AUTOHSCROLL, 0);
    CEditControl* readOnly = MakeEdit(ES_MULTILINE | ES_READONLY, 0, QStringLiteral("Tip"));
    readOnly->move(10, 60);
    // With no brush from the parent, a writable edit is filled with the window colour and a
    // read-only multi-line one with the button face colour.
    EXPECT_EQ(PixelAt(guitest::Grab(edit), 100, 20), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelAt(guitest::Grab(readOnly), 100, 30), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelAt(guitest::Grab(edit), 0, 0), GetSysColor(COLOR_WINDOW));  // no edge
}

TEST_F(ControlsTest, AnEditSendsItsCommandsToItsParent) {
    // The focus notifications awaited below need an active top window, so the test waits for
    // activation first.
    top_.activateWindow();
    ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return top_.isActiveWindow(); }));
    // The wParam expected from control 1000: the id in the low word, the notification in the high
    // word.
    const auto command = [](unsigned code) { return MAKEWPARAM(1000, code); };
    // Returns only the wParams logged since the last call and clears the log, so each check sees
    // just the commands of its own step.
    const auto codes = [&] {
        std::vector<WPARAM> seen;
        for (const auto& [wParam, lParam] : parent_.commands) {
            seen.push_back(wParam);
        }
        parent_.commands.clear();
        return seen;
    };

    CEditControl* line = MakeEdit(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    SetWindowText(line, QStringLiteral("meaning"));
    EXPECT_EQ(codes(), (std::vector<WPARAM>{command(EN_CHANGE)}));
    EXPECT_EQ(GetWindowText(line), QStringLiteral("meaning"));

    SetFocus(line);
    // Focus arrives through the event loop, so the test waits for the first command; its lParam is
    // the edit itself.
    ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return !parent_.commands.empty(); }));
    EXPECT_EQ(parent_.commands.front().second, reinterpret_cast<LPARAM>(line));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QApplication::sendEvent(line->TextWidget(), &typed);
    EXPECT_EQ(GetWindowText(line), QStringLiteral("smeaning"));  // the caret starts at 0
    EXPECT_EQ(codes(), (std::vector<WPARAM>{command(EN_SETFOCUS), command(EN_CHANGE)}));

    // A multi-line edit reports typing but not SetText; line breaks are CR LF.
    CEditControl* lines = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE);
    SetWindowText(lines, QStringLiteral("Tip #1/7\r\nsecond line"));
    EXPECT_EQ(GetWindowText(lines), QStringLiteral("Tip #1/7\r\nsecond line"));
    SetFocus(lines);
    // Moving focus from the first edit produces two commands, its EN_KILLFOCUS and this edit's
    // EN_SETFOCUS, so both are awaited before typing; together with the typed key they make the
    // three codes checked below.
    ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return parent_.commands.size() >= 2; }));
    QApplication::sendEvent(lines->TextWidget(), &typed);
    EXPECT_EQ(codes(), (std::vector<WPARAM>{command(EN_KILLFOCUS), command(EN_SETFOCUS),
                                            command(EN_CHANGE)}));
}

TEST_F(ControlsTest, ANewTextShowsFromItsStart) {
    CEditControl* edit = MakeEdit(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    // Two hundred characters overflow the 200-pixel edit, so a caret at 0 shows the view was left
    // at the text's start rather than its end.
    edit->SetText(QString(200, QLatin1Char('w')));
    auto* line = qobject_cast<QLineEdit*>(edit->TextWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->cursorPosition(), 0);
}

TEST_F(ControlsTest, TheScreenContextMeasuresTextOutsideAnyPaint) {
    CScreenDeviceContext dc;
    const QString text = QStringLiteral("to learn, to study");
    Rect rect{0, 0, 1, 1};
    // Starting from a 1 x 1 rectangle, DT_CALCRECT grows right and bottom to the text's extent in
    // the application font; the width may differ from Qt's advance by one pixel.
    dc.DrawTextW(text, rect, DT_CALCRECT);
    const QFontMetrics metrics(QApplication::font());
    EXPECT_NEAR(rect.right, metrics.horizontalAdvance(text), 1);
    EXPECT_EQ(rect.bottom, metrics.height());
}

// The window's own vertical scroll bar.
class ScrollBarTest : public ControlsTest {
  protected:
    // With max 299 and page 100, positions run from 0 to 200 (299 - 100 + 1); the fixture starts
    // at 100 so moves in either direction are possible, and it clears the scroll log so that only
    // each test's own actions are seen.
    void SetUp() override {
        ControlsTest::SetUp();
        MoveWindow(parent_.GetWindow(), 0, 0, 200, 100, true);
        ShowScrollBar(parent_.GetWindow(), SB_VERT, true);
        bar_ = static_cast<CHostWidget*>(parent_.GetWindow())->VerticalScrollBar();
        ScrollInfo info;
        info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.min = 0;
        info.max = 299;
        info.page = 100;
        info.pos = 0;
        SetScrollInfo(parent_.GetWindow(), SB_VERT, info, true);
        SetScrollPos(parent_.GetWindow(), SB_VERT, 100, true);
        parent_.scrolls.clear();
    }

    // Builds a style option from the bar's current state, so the style reports where a part such
    // as an arrow or the thumb lies at that moment, as a target for synthetic clicks.
    QRect Part(QStyle::SubControl part) const {
        QStyleOptionSlider option;
        option.initFrom(bar_);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = bar_->minimum();
        option.maximum = bar_->maximum();
        option.sliderPosition = bar_->sliderPosition();
        option.sliderValue = bar_->value();
        option.singleStep = bar_->singleStep();
        option.pageStep = bar_->pageStep();
        return bar_->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar_);
    }

    // A press and a release at the same point, sent straight to the bar.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent press(QEvent::MouseButtonPress, at, bar_->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(bar_, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar_->mapToGlobal(at), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar_, &release);
    }

    CScrollBarControl* bar_ = nullptr;
};

TEST_F(ScrollBarTest, TheBarTakesItsStripOutOfTheClientAreaAndStaysAboveChildren) {
    ASSERT_NE(bar_, nullptr);
    // The bar is 16 pixels wide on the right edge, so a 200-pixel window leaves a client area 184
    // wide.
    EXPECT_EQ(bar_->geometry(), QRect(184, 0, 16, 100));
    EXPECT_EQ(GetClientRect(parent_.GetWindow()), (Rect{0, 0, 184, 100}));
    CParentWindow child;
    child.Init(0, 0, 200, 100, parent_.GetWindow(), QStringLiteral("Covering"));
    // A child covering the whole window does not hide the bar: the widget at (190, 50) is still
    // the bar.
    EXPECT_EQ(parent_.GetWindow()->childAt(190, 50), bar_);
    MoveWindow(parent_.GetWindow(), 0, 0, 150, 80, true);
    // After a resize the bar follows the new right edge: 150 - 16 = 134.
    EXPECT_EQ(bar_->geometry(), QRect(134, 0, 16, 80));

    const QImage image = guitest::Grab(&top_).copy(0, 0, 150, 80);
    guitest::SaveSnapshot(image.scaled(450, 240), QStringLiteral("gui-scrollbar"));
    ShowScrollBar(parent_.GetWindow(), SB_VERT, false);
    EXPECT_EQ(GetClientRect(parent_.GetWindow()), (Rect{0, 0, 150, 80}));
    ScrollInfo info;
    // Once the bar is hidden the client area is full width again, and asking for its scroll
    // information fails.
    EXPECT_FALSE(GetScrollInfo(parent_.GetWindow(), SB_VERT, info));
}

TEST_F(ScrollBarTest, AHiddenWindowResizedKeepsTheBarAtItsRightEdge) {
    ShowWindow(parent_.GetWindow(), SW_HIDE);
    MoveWindow(parent_.GetWindow(), 0, 0, 300, 120, false);
    // Even hidden and moved without a repaint, the window places its bar at 300 - 16 = 284.
    EXPECT_EQ(bar_->geometry(), QRect(284, 0, 16, 120));
    EXPECT_EQ(GetClientRect(parent_.GetWindow()), (Rect{0, 0, 284, 120}));
}

TEST_F(ScrollBarTest, RangePageAndPositionFollowScrollInfo) {
    ScrollInfo info;
    ASSERT_TRUE(GetScrollInfo(parent_.GetWindow(), SB_VERT, info));
    EXPECT_EQ(info.min, 0);
    EXPECT_EQ(info.max, 299);
    EXPECT_EQ(info.page, 100);
    EXPECT_EQ(info.pos, 100);
    // The highest position is max - page + 1.
    EXPECT_EQ(SetScrollPos(parent_.GetWindow(), SB_VERT, 500, true), 100);
    EXPECT_EQ(GetScrollPos(parent_.GetWindow(), SB_VERT), 200);
    EXPECT_EQ(SetScrollPos(parent_.GetWindow(), SB_VERT, -5, true), 200);
    EXPECT_EQ(GetScrollPos(parent_.GetWindow(), SB_VERT), 0);
    EXPECT_TRUE(bar_->isEnabled());

    // Nothing to scroll: the bar is disabled.
    info.mask = SIF_PAGE;
    // A page of 400 covers the whole range of 300, so the bar is disabled and the position falls
    // back to 0.
    info.page = 400;
    SetScrollInfo(parent_.GetWindow(), SB_VERT, info, true);
    EXPECT_FALSE(bar_->isEnabled());
    EXPECT_EQ(GetScrollPos(parent_.GetWindow(), SB_VERT), 0);
}

TEST_F(ScrollBarTest, UsingTheBarSendsWmVscrollAndLeavesThePositionToTheWindow) {
    struct Case {
        QAbstractSlider::SliderAction action;
        int code;
    };
    // Each action becomes a single WM_VSCROLL with position 0; since OnVScroll here sets nothing,
    // neither the window's position nor the slider moves off 100.
    for (const Case& c : {Case{QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
                          Case{QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
                          Case{QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
                          Case{QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
                          Case{QAbstractSlider::SliderToMinimum, SB_TOP},
                          Case{QAbstractSlider::SliderToMaximum, SB_BOTTOM}}) {
        parent_.scrolls.clear();
        bar_->triggerAction(c.action);
        EXPECT_EQ(parent_.scrolls, (std::vector<std::pair<int, int>>{{c.code, 0}})) << c.code;
        EXPECT_EQ(GetScrollPos(parent_.GetWindow(), SB_VERT), 100) << c.code;
        EXPECT_EQ(bar_->sliderPosition(), 100) << c.code;
    }

    // A click on the lower arrow: a line, then the end of scrolling.
    parent_.scrolls.clear();
    Click(Part(QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(parent_.scrolls,
              (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));

    // The wheel over the window or over the bar: lines.
    parent_.scrolls.clear();
    // A wheel step of -120 is one notch down and becomes SB_LINEDOWN; the +120 step sent to the
    // bar becomes SB_LINEUP, and the position still stays at 100.
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(parent_.GetWindow(), &down);
    QWheelEvent up(QPointF(5, 50), QPointF(5, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar_, &up);
    EXPECT_EQ(parent_.scrolls,
              (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}, {SB_LINEUP, 0}}));
    EXPECT_EQ(GetScrollPos(parent_.GetWindow(), SB_VERT), 100);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWhereTheWindowPutsIt) {
    // Runs the same drag once with a window that ignores the thumb and once with one that sets the
    // position from it.
    for (const bool follow : {false, true}) {
        parent_.followThumb = follow;
        parent_.scrolls.clear();
        SetScrollPos(parent_.GetWindow(), SB_VERT, 100, true);
        const QPoint from = Part(QStyle::SC_ScrollBarSlider).center();
        // Eight pixels down is enough to carry the thumb past 100, which the check on the tracked
        // value confirms.
        const QPoint to = from + QPoint(0, 8);
        QMouseEvent press(QEvent::MouseButtonPress, from, bar_->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar_, &press);
        QMouseEvent move(QEvent::MouseMove, to, bar_->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar_, &move);
        const int tracked = bar_->sliderPosition();
        EXPECT_GT(tracked, 100);
        QMouseEvent release(QEvent::MouseButtonRelease, to, bar_->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar_, &release);

        // Track and position both carry the dragged value, while the end of scrolling carries 0.
        EXPECT_EQ(parent_.scrolls,
                  (std::vector<std::pair<int, int>>{
                      {SB_THUMBTRACK, tracked}, {SB_THUMBPOSITION, tracked}, {SB_ENDSCROLL, 0}}))
            << follow;
        // The bar keeps the dragged place only if the window set it on a thumb code; otherwise the
        // slider snaps back to 100.
        const int expected = follow ? tracked : 100;
        EXPECT_EQ(GetScrollPos(parent_.GetWindow(), SB_VERT), expected) << follow;
        EXPECT_EQ(bar_->sliderPosition(), expected) << follow;
    }
}

// To look at: a meaning row over the ruled background of the card rows, a
// scrolled window with its bar, and a framed surface with live segments and
// cells filled in place, all drawn with the toolkit's own facilities.
TEST(ToolkitSnapshot, RowsScrollBarAndDrawingOutsideAPaint) {
    QWidget top;
    top.resize(360, 200);
    top.show();
    // A 640 x 10 pattern: the top five rows fade from white to pale cyan and the bottom five stay
    // white, giving ruled stripes.
    QImage rows(640, 10, QImage::Format_RGB32);
    rows.fill(Qt::white);
    for (int x = 0; x < 640; ++x) {
        // The fade is 0 up to x = 180 and reaches 255 at x = 286; for example x = 233 gives 53 *
        // 255 / 106 = 127 and a red channel of 255 - 127 * 50 / 255 = 231.
        const int fade = std::clamp((x - 180) * 255 / 106, 0, 255);
        const QColor cyan(255 - fade * 50 / 255, 255, 255);
        for (int y = 0; y < 5; ++y) {
            rows.setPixel(x, y, cyan.rgb());
        }
    }
    // A window that gives its edit the stripe brush and a transparent text background, so the
    // stripes run behind the meaning.
    class CRow : public CBaseWindow {
      public:
        explicit CRow(QBrush brush) : brush_(std::move(brush)) {}
        const QBrush* OnCtlColorEdit(CDeviceContext* dc, QWidget*) override {
            dc->SetBkMode(TRANSPARENT);
            return &brush_;
        }

      private:
        QBrush brush_;
    };
    CRow row(CreatePatternBrush(rows));
    row.Init(3, 3, 354, 28, &top, QStringLiteral("SnapshotRow"), nullptr,
             GetSysColorBrush(COLOR_BTNFACE));
    auto* meaning = new CEditControl(QStringLiteral("to study; to learn; learning"), ES_AUTOHSCROLL,
                                     WS_EX_CLIENTEDGE, 1000, row.GetWindow());
    meaning->setGeometry(0, 0, 354, 28);
    meaning->show();

    CParentWindow scrolled;
    scrolled.Init(3, 40, 150, 150, &top, QStringLiteral("SnapshotScrolled"));
    ShowScrollBar(scrolled.GetWindow(), SB_VERT, true);
    ScrollInfo info;
    info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.max = 449;
    info.page = 150;
    info.pos = 100;
    SetScrollInfo(scrolled.GetWindow(), SB_VERT, info, true);

    CParentWindow surface;
    surface.Init(160, 40, 197, 150, &top, QStringLiteral("SnapshotSurface"));
    QApplication::processEvents();
    // The clip region leaves out the two-pixel frame of the 197 x 150 surface, so the line
    // starting at x = -10 is cut off before it reaches the frame.
    const QRegion inner(2, 2, 193, 146);
    PaintNow(surface.GetWindow(), {0, 0, 197, 150}, false, [&](CDeviceContext& dc) {
        dc.SelectClipRgn(&inner);
        // The former pen is kept and selected back once the line is drawn.
        const QPen former = dc.SelectPen(CreatePen(PS_SOLID, 2, RGB(255, 102, 0)));
        dc.Polyline(std::array{QPoint(-10, 20), QPoint(60, 40), QPoint(90, 120)});
        dc.SelectPen(former);
    });
    // Twelve 8 x 8 cells in four columns and three rows from (100, 60); for example cell 5 is
    // column 1, row 1, the rectangle (108, 68, 116, 76).
    for (int cell = 0; cell < 12; ++cell) {
        const Rect r{100 + (cell % 4) * 8, 60 + (cell / 4) * 8, 108 + (cell % 4) * 8,
                     68 + (cell / 4) * 8};
        PaintNow(surface.GetWindow(), r, true,
                 [&](CDeviceContext& dc) { dc.FillRect(r, GetSysColorBrush(COLOR_WINDOWTEXT)); });
    }
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(top.winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    guitest::SaveSnapshot(image.scaled(720, 400), QStringLiteral("gui-toolkit"));
    // (104, 64) on the surface lies in cell 0, which spans 100 to 108 and 60 to 68, so it must be
    // black.
    EXPECT_EQ(PixelAt(image, 160 + 104, 40 + 64), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(image, 160 + 1, 40 + 1), GetSysColor(COLOR_3DDKSHADOW));  // frame kept
}

}  // namespace
