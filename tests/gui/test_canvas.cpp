// The drawing canvas: strokes recorded from simulated drags, live segments and
// repaints (pixels), the frame kept clear, the limits, Clear and Undo, the
// text surface, and the container with its buttons, layout and relay.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/canvastestsupport.h"
#include "gui/guitestsupport.h"
#include "platform/devicecontext.h"
#include "strokes/clearabledrawarea.h"
#include "strokes/drawarea.h"
#include "strokes/drawareawithtext.h"
#include "window/message.h"
#include "window/windowfunctions.h"

namespace {

using canvastest::Drag;
using canvastest::Heard;
using canvastest::Line;
using canvastest::ScreenOf;
using canvastest::ToStroke;
using guitest::CountPixels;
using guitest::PixelAt;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// Sets the live pen of the surface at every press, as the drill window does.
class CPenSetter : public IMouseListener {
  public:
    CPenSetter(CDrawArea& surface, QPen pen) : surface_(surface), pen_(std::move(pen)) {}
    void MouseDown(CNotifier&, unsigned, int, int) override { surface_.SetCurrentPen(pen_); }
    void MouseUp(CNotifier&, unsigned, int, int) override {}
    void MouseMove(CNotifier&, unsigned, int, int) override {}

  private:
    CDrawArea& surface_;
    QPen pen_;
};

// A canvas 200 x 150 placed at (10, 20) of a shown top-level window, on white.
class DrawAreaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        top_.resize(320, 240);
        top_.show();
        canvas_ = std::make_unique<CDrawArea>(&top_, CreateSolidBrush(kWhite));
        MoveWindow(Surface(), 10, 20, 200, 150, true);
        QApplication::processEvents();
    }

    QWidget* Surface() { return canvas_->GetWindow(); }
    QImage Screen() { return ScreenOf(Surface()); }
    // Strokes are drawn inside the 2-pixel frame.
    static QRect Inner() { return QRect(2, 2, 196, 146); }

    QWidget top_;
    std::unique_ptr<CDrawArea> canvas_;
};

TEST_F(DrawAreaTest, StrokesAreRecordedPointByPointWithoutTheReleasePoint) {
    std::vector<Heard> log;
    canvastest::CRecordingListener listener("l", log, *canvas_);
    canvas_->AddListener(&listener);

    Drag(Surface(), {{30, 30}, {40, 35}, {60, 50}}, QPoint(70, 60));
    Drag(Surface(), {{100, 100}, {101, 100}, {120, 90}, {140, 80}});
    canvastest::Hover(Surface(), {150, 90});  // no button: nothing stored

    ASSERT_EQ(canvas_->GetStrokeCount(), 2);
    EXPECT_EQ(canvas_->GetStroke(0), (Stroke{{30, 30}, {40, 35}, {60, 50}}));
    EXPECT_EQ(canvas_->GetStroke(1), (Stroke{{100, 100}, {101, 100}, {120, 90}, {140, 80}}));
    EXPECT_EQ(canvas_->GetStrokeColor(0), kBlack);
    EXPECT_EQ(canvas_->GetStrokeColor(1), kBlack);

    // Listeners see the new stroke counted at the press, the button flag while
    // it is held, and the release where it happened.
    const CNotifier* source = canvas_.get();
    const std::vector<Heard> expected = {
        {"l", 'd', source, MK_LBUTTON, 30, 30, 1},
        {"l", 'm', source, MK_LBUTTON, 40, 35, 1},
        {"l", 'm', source, MK_LBUTTON, 60, 50, 1},
        {"l", 'u', source, 0, 70, 60, 1},
    };
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<Heard>(log.begin(), log.begin() + 4), expected);
    EXPECT_EQ(log.back(), (Heard{"l", 'm', source, 0, 150, 90, 2}));
    canvas_->RemoveListener(&listener);
}

TEST_F(DrawAreaTest, LongStrokesAndThe65thStrokeGrowTheirListsAndKeepEverything) {
    // 200 points: three times past the first 64.
    std::vector<QPoint> longStroke;
    for (int i = 0; i < 200; ++i) {
        longStroke.emplace_back(5 + i % 180, 10 + (i / 180) * 20 + (i % 7));
    }
    Drag(Surface(), longStroke);
    ASSERT_EQ(canvas_->GetStrokeCount(), 1);
    EXPECT_EQ(canvas_->GetStroke(0), ToStroke(longStroke));

    EXPECT_EQ(canvas_->GetStrokeCapacity(), 64u);
    for (int k = 1; k < 64; ++k) {
        Drag(Surface(), {{5 + k * 3, 40}, {5 + k * 3, 60 + k % 5}});
        canvas_->SetStrokeColor(k, RGB(k, 0, 0));
    }
    EXPECT_EQ(canvas_->GetStrokeCapacity(), 64u);
    Drag(Surface(), {{7, 130}, {190, 131}});
    EXPECT_EQ(canvas_->GetStrokeCapacity(), 128u);

    ASSERT_EQ(canvas_->GetStrokeCount(), 65);
    EXPECT_EQ(canvas_->GetStroke(0), ToStroke(longStroke));
    for (int k = 1; k < 64; ++k) {
        EXPECT_EQ(canvas_->GetStroke(k), (Stroke{{5 + k * 3, 40}, {5 + k * 3, 60 + k % 5}})) << k;
        EXPECT_EQ(canvas_->GetStrokeColor(k), RGB(k, 0, 0)) << k;
    }
    EXPECT_EQ(canvas_->GetStroke(64), (Stroke{{7, 130}, {190, 131}}));
    EXPECT_EQ(canvas_->GetStrokeColor(64), kBlack);
}

TEST_F(DrawAreaTest, ClearAndUndoDropStrokesAndTheirColours) {
    const auto drawThree = [&] {
        for (int k = 0; k < 3; ++k) {
            Drag(Surface(), {{20 + 40 * k, 30}, {40 + 40 * k, 90}});
        }
    };
    drawThree();
    canvas_->SetStrokeColor(2, kRed);
    canvas_->UndoStroke();
    ASSERT_EQ(canvas_->GetStrokeCount(), 2);
    EXPECT_EQ(canvas_->GetStroke(1), (Stroke{{60, 30}, {80, 90}}));

    // A colour for the stroke that Undo removed changes nothing: the next
    // stroke in its place starts black.
    canvas_->SetStrokeColor(2, kRed);
    canvas_->SetStrokeColor(-1, kRed);
    Drag(Surface(), {{150, 20}, {150, 120}});
    ASSERT_EQ(canvas_->GetStrokeCount(), 3);
    EXPECT_EQ(canvas_->GetStroke(2), (Stroke{{150, 20}, {150, 120}}));
    EXPECT_EQ(canvas_->GetStrokeColor(2), kBlack);

    canvas_->ClearStrokes();
    EXPECT_EQ(canvas_->GetStrokeCount(), 0);
    canvas_->UndoStroke();  // after Clear: nothing to undo
    canvas_->UndoStroke();
    EXPECT_EQ(canvas_->GetStrokeCount(), 0);
    canvas_->SetStrokeColor(0, kRed);

    // Reused records hold only their new points.
    Drag(Surface(), {{30, 40}, {35, 45}});
    ASSERT_EQ(canvas_->GetStrokeCount(), 1);
    EXPECT_EQ(canvas_->GetStroke(0), (Stroke{{30, 40}, {35, 45}}));
    EXPECT_EQ(canvas_->GetStrokeColor(0), kBlack);

    // What was cleared is gone from the screen too.
    QApplication::processEvents();
    const QImage image = Screen();
    EXPECT_EQ(CountPixels(image, kBlack, QRect(50, 20, 140, 120)), 0);
    EXPECT_GT(CountPixels(image, kBlack, QRect(28, 38, 10, 10)), 0);
}

TEST_F(DrawAreaTest, LiveSegmentsAppearAtOnceInTheListenersPen) {
    const QPen green = CreatePen(PS_SOLID, 2, kGreen);
    CPenSetter setter(*canvas_, green);
    canvas_->AddListener(&setter);

    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, {20, 40});
    QTest::mouseMove(Surface(), {120, 40});
    // No event loop turn: the segment is on the screen already.
    QImage image = Screen();
    EXPECT_EQ(PixelAt(image, 70, 40), kGreen);
    EXPECT_EQ(PixelAt(image, 70, 41) == kGreen || PixelAt(image, 70, 39) == kGreen, true);
    EXPECT_EQ(PixelAt(image, 70, 44), kWhite);
    QTest::mouseMove(Surface(), {120, 100});
    EXPECT_EQ(PixelAt(Screen(), 120, 70), kGreen);
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, {120, 100});

    // A repaint draws the stroke in its stored colour, black.
    canvas_->Repaint();
    image = Screen();
    EXPECT_EQ(PixelAt(image, 70, 40), kBlack);
    EXPECT_EQ(PixelAt(image, 120, 70), kBlack);
    EXPECT_EQ(CountPixels(image, kGreen, Inner()), 0);

    // A new colour repaints every stroke over the picture, leaving none of the
    // live pen behind.
    Drag(Surface(), Line({30, 120}, {6, -1}, 20));
    canvas_->SetStrokeColor(0, kRed);
    canvas_->SetStrokeColor(1, RGB(0, 0, 255));
    QApplication::processEvents();
    image = Screen();
    EXPECT_EQ(PixelAt(image, 70, 40), kRed);
    EXPECT_EQ(PixelAt(image, 120, 70), kRed);
    EXPECT_GT(CountPixels(image, RGB(0, 0, 255), Inner()), 50);
    EXPECT_EQ(CountPixels(image, kGreen, Inner()), 0);
    canvas_->RemoveListener(&setter);
}

TEST_F(DrawAreaTest, RepaintsKeepTheOrderOfStrokesWhateverChangesWhen) {
    // Two crossing strokes: the later one lies on top where they cross.
    Drag(Surface(), Line({20, 75}, {10, 0}, 17));
    // The second is exposed half drawn, then finished.
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, {100, 10});
    for (int y = 20; y <= 60; y += 10) {
        QTest::mouseMove(Surface(), {100, y});
    }
    canvas_->Repaint();
    for (int y = 70; y <= 140; y += 10) {
        QTest::mouseMove(Surface(), {100, y});
    }
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, {100, 140});
    canvas_->Repaint();
    EXPECT_EQ(PixelAt(Screen(), 100, 120), kBlack);  // all of it

    struct Step {
        int stroke;
        COLORREF color;
        COLORREF first;  // what shows of each stroke, and where they cross
        COLORREF second;
    };
    const Step steps[] = {
        {1, kGreen, kBlack, kGreen},  // the newest
        {0, kRed, kRed, kGreen},      // one under a later stroke
        {1, kBlack, kRed, kBlack},
        {0, kGreen, kGreen, kBlack},
    };
    for (const Step& step : steps) {
        canvas_->SetStrokeColor(step.stroke, step.color);
        UpdateWindow(Surface());
        const QImage image = Screen();
        EXPECT_EQ(PixelAt(image, 50, 75), step.first) << step.stroke;
        EXPECT_EQ(PixelAt(image, 100, 120), step.second) << step.stroke;
        EXPECT_EQ(PixelAt(image, 100, 30), step.second) << step.stroke;
        EXPECT_EQ(PixelAt(image, 100, 75), step.second) << step.stroke;
        // Nothing of a stroke's former colour is left.
        for (COLORREF other : {kBlack, kRed, kGreen}) {
            if (other != step.first && other != step.second) {
                EXPECT_EQ(CountPixels(image, other, Inner()), 0) << step.stroke;
            }
        }
    }

    // Undo leaves the first stroke alone, whole.
    canvas_->UndoStroke();
    UpdateWindow(Surface());
    const QImage image = Screen();
    EXPECT_EQ(PixelAt(image, 100, 75), kGreen);
    EXPECT_EQ(PixelAt(image, 100, 120), kWhite);
    EXPECT_EQ(CountPixels(image, kGreen, Inner()),
              CountPixels(image, kGreen, QRect(0, 73, 200, 4)));
    EXPECT_GT(CountPixels(image, kGreen, QRect(20, 73, 160, 4)), 2 * 150);
}

TEST_F(DrawAreaTest, NeitherLiveSegmentsNorRepaintsDrawOverTheFrame) {
    canvas_->SetCurrentPen(CreatePen(PS_SOLID, 2, kRed));
    const QImage fresh = Screen();
    const auto frameUnchanged = [&](const QImage& now, const char* when) {
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (!Inner().contains(x, y)) {
                    ASSERT_EQ(PixelAt(now, x, y), PixelAt(fresh, x, y))
                        << when << " at " << x << "," << y;
                }
            }
        }
    };

    // Along all four edges, on the frame itself.
    Drag(Surface(), {{1, 40}, {100, 1}, {198, 1}, {198, 148}, {1, 148}, {1, 2}, {199, 75}});
    QImage image = Screen();
    frameUnchanged(image, "live");
    // The strokes reach the inner edges.
    EXPECT_GT(CountPixels(image, kRed, QRect(2, 2, 2, 146)), 0);
    EXPECT_GT(CountPixels(image, kRed, QRect(196, 2, 2, 146)), 0);

    canvas_->SetStrokeColor(0, kGreen);
    UpdateWindow(Surface());
    frameUnchanged(Screen(), "recoloured");
    canvas_->Repaint();
    image = Screen();
    frameUnchanged(image, "repainted");
    EXPECT_GT(CountPixels(image, kGreen, QRect(2, 2, 2, 146)), 0);
    guitest::SaveSnapshot(image.scaled(400, 300), QStringLiteral("canvas-frame"));
}

TEST_F(DrawAreaTest, AOnePointStrokeCountsButShowsNothing) {
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, {50, 50});
    ASSERT_EQ(canvas_->GetStrokeCount(), 1);
    EXPECT_EQ(canvas_->GetStroke(0), (Stroke{{50, 50}}));
    canvas_->Repaint();
    EXPECT_EQ(CountPixels(Screen(), kWhite, Inner()), Inner().width() * Inner().height());
    canvas_->UndoStroke();
    EXPECT_EQ(canvas_->GetStrokeCount(), 0);
}

TEST_F(DrawAreaTest, MovesWithTheButtonHeldButNoPressContinueTheLastStroke) {
    CDrawArea other(&top_, CreateSolidBrush(kWhite));
    MoveWindow(other.GetWindow(), 220, 20, 90, 90, true);

    // No stroke yet: the button went down elsewhere and the mouse came in. The
    // segment from the last point (none yet: the corner) is drawn, no point
    // is stored.
    QTest::mousePress(other.GetWindow(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    QTest::mouseMove(Surface(), {100, 75});
    EXPECT_EQ(canvas_->GetStrokeCount(), 0);
    EXPECT_GT(CountPixels(Screen(), kBlack, QRect(49, 36, 3, 3)), 0);  // on the way from (0, 0)
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, {100, 75});

    // With a stroke: it goes on from its last point.
    Drag(Surface(), {{20, 120}, {40, 120}});
    QTest::mousePress(other.GetWindow(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    QTest::mouseMove(Surface(), {60, 100});
    QTest::mouseMove(Surface(), {80, 100});
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, {80, 100});
    ASSERT_EQ(canvas_->GetStrokeCount(), 1);
    EXPECT_EQ(canvas_->GetStroke(0), (Stroke{{20, 120}, {40, 120}, {60, 100}, {80, 100}}));
    EXPECT_GT(CountPixels(Screen(), kBlack, QRect(49, 109, 3, 3)), 0);  // joined from (40, 120)
}

TEST_F(DrawAreaTest, AResizeRepaintsTheStrokesInsideTheNewFrame) {
    Drag(Surface(), {{10, 75}, {190, 75}});
    MoveWindow(Surface(), 10, 20, 120, 150, true);
    QApplication::processEvents();
    const QImage image = Screen();
    EXPECT_EQ(PixelAt(image, 60, 75), kBlack);
    EXPECT_EQ(PixelAt(image, 117, 75), kBlack);
    EXPECT_NE(PixelAt(image, 118, 75), kBlack);  // the new frame
    EXPECT_NE(PixelAt(image, 119, 75), kBlack);

    MoveWindow(Surface(), 10, 20, 200, 150, true);  // back: the whole stroke again
    QApplication::processEvents();
    EXPECT_EQ(PixelAt(Screen(), 150, 75), kBlack);
    EXPECT_EQ(PixelAt(Screen(), 190, 75), kBlack);
}

TEST(DrawAreaWithText, TextIsCentredWrappedAndDrawnOverTheStrokes) {
    QWidget top;
    top.resize(300, 200);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    CDrawAreaWithText canvas(&top, CreateSolidBrush(kWhite));
    MoveWindow(canvas.GetWindow(), 0, 0, 240, 160, true);
    Drag(canvas.GetWindow(), {{5, 20}, {235, 20}});
    canvas.SetStrokeColor(0, kRed);
    canvas.SetText(
        QStringLiteral("Welcome to Taldoru!\nSelect File-Open... from the menu to "
                       "start a lesson."));
    canvas.Repaint();
    QImage image = ScreenOf(canvas.GetWindow());
    guitest::SaveSnapshot(image.scaled(480, 320), QStringLiteral("canvas-text"));

    const QRect inner(2, 2, 236, 156);
    QRect ink;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            if (PixelAt(image, x, y) == kBlack) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), 15);
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.right(), 219);
    EXPECT_LE(std::abs((ink.left() + ink.right()) / 2 - 120), 3);  // centred
    EXPECT_GT(ink.height(), 30);  // wrapped: three lines of 12-pixel text
    // The text covers the stroke where they cross; the stroke is still there.
    EXPECT_GT(CountPixels(image, kRed, QRect(2, 18, 236, 5)), 100);

    canvas.SetText(std::nullopt);
    canvas.Repaint();
    image = ScreenOf(canvas.GetWindow());
    EXPECT_EQ(CountPixels(image, kBlack, inner), 0);
}

// The container 300 x 200 in a parent window, as the drill window has it.
class ClearableDrawAreaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        top_.resize(400, 300);
        parent_ = new QWidget(&top_);
        parent_->setGeometry(0, 0, 400, 300);
        top_.show();
        canvas_ = std::make_unique<CClearableDrawArea>(parent_, CreateSolidBrush(kWhite));
        MoveWindow(canvas_->GetWindow(), 20, 30, 300, 200, true);
        QApplication::processEvents();
    }

    QWidget* Surface() { return canvas_->GetSurface().GetWindow(); }

    QWidget top_;
    QWidget* parent_ = nullptr;
    std::unique_ptr<CClearableDrawArea> canvas_;
};

TEST_F(ClearableDrawAreaTest, SurfaceAndButtonsAreLaidOutFromTheDialogUnits) {
    ASSERT_NE(canvas_->GetClearButton(), nullptr);
    ASSERT_NE(canvas_->GetUndoButton(), nullptr);
    EXPECT_EQ(canvas_->GetWindow()->objectName(), QStringLiteral("ClearableDrawArea"));
    EXPECT_EQ(Surface()->objectName(), QStringLiteral("DrawAreaWithText"));
    EXPECT_EQ(Surface()->parentWidget(), canvas_->GetWindow());
    EXPECT_EQ(canvas_->GetClearButton()->text(), QStringLiteral("Clear"));
    EXPECT_EQ(canvas_->GetUndoButton()->text(), QStringLiteral("Undo"));

    // Base units 8 x 16: buttons 24 high; frames 3.
    struct Case {
        int width;
        int height;
        QRect surface;
        QRect clear;
        QRect undo;
    };
    const Case cases[] = {
        {300, 200, {0, 0, 300, 173}, {0, 176, 148, 24}, {151, 176, 149, 24}},
        {301, 100, {0, 0, 301, 73}, {0, 76, 149, 24}, {152, 76, 149, 24}},
        {300, 27, {0, 0, 300, 0}, {0, 3, 148, 24}, {151, 3, 149, 24}},
        // Too low for the button row: no surface, the buttons as low as it goes.
        {300, 20, {0, 0, 300, 0}, {0, 3, 148, 24}, {151, 3, 149, 24}},
    };
    for (const Case& c : cases) {
        MoveWindow(canvas_->GetWindow(), 20, 30, c.width, c.height, true);
        EXPECT_EQ(Surface()->geometry(), c.surface) << c.width << "x" << c.height;
        EXPECT_EQ(canvas_->GetSurface().GetBounds(),
                  (Rect{0, 0, c.surface.width(), c.surface.height()}));
        EXPECT_EQ(canvas_->GetClearButton()->geometry(), c.clear);
        EXPECT_EQ(canvas_->GetUndoButton()->geometry(), c.undo);
    }
}

TEST_F(ClearableDrawAreaTest, MouseEventsAreRelayedToItsListenersInOrder) {
    std::vector<Heard> log;
    CDrawAreaWithText& surface = canvas_->GetSurface();
    canvastest::CRecordingListener first("first", log, surface);
    canvastest::CRecordingListener second("second", log, surface);
    canvastest::CRecordingListener direct("direct", log, surface);
    canvas_->AddListener(&first);
    canvas_->AddListener(&second);
    canvas_->AddListener(&first);  // twice: called twice
    surface.AddListener(&direct);  // after the container, which listens from its creation

    Drag(Surface(), {{10, 10}, {20, 15}});
    const CNotifier* container = canvas_.get();
    const CNotifier* drawing = &surface;
    std::vector<Heard> expected;
    for (const auto& [kind, flags, x, y] : std::vector<std::tuple<char, unsigned, int, int>>{
             {'d', MK_LBUTTON, 10, 10}, {'m', MK_LBUTTON, 20, 15}, {'u', 0, 20, 15}}) {
        expected.push_back({"first", kind, container, flags, x, y, 1});
        expected.push_back({"second", kind, container, flags, x, y, 1});
        expected.push_back({"first", kind, container, flags, x, y, 1});
        expected.push_back({"direct", kind, drawing, flags, x, y, 1});
    }
    EXPECT_EQ(log, expected);

    log.clear();
    canvas_->RemoveListener(&first);   // its first entry only
    canvas_->RemoveListener(&direct);  // not one of the container's: nothing
    canvastest::Hover(Surface(), {30, 30});
    const std::vector<Heard> afterRemoval = {
        {"second", 'm', container, 0, 30, 30, 1},
        {"first", 'm', container, 0, 30, 30, 1},
        {"direct", 'm', drawing, 0, 30, 30, 1},
    };
    EXPECT_EQ(log, afterRemoval);
    surface.RemoveListener(&direct);
    canvas_->RemoveListener(&first);
    canvas_->RemoveListener(&second);
}

TEST_F(ClearableDrawAreaTest, ClearAndUndoButtonsWorkAndGiveTheFocusBack) {
    top_.activateWindow();
    ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return top_.isActiveWindow(); }));
    CDrawAreaWithText& surface = canvas_->GetSurface();
    for (int k = 0; k < 3; ++k) {
        Drag(Surface(), {{20 + 30 * k, 20}, {30 + 30 * k, 80}});
    }
    const auto click = [&](QPushButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    };

    click(canvas_->GetUndoButton());
    EXPECT_EQ(surface.GetStrokeCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), parent_);

    canvas_->GetUndoButton()->setFocus();
    click(canvas_->GetClearButton());
    EXPECT_EQ(surface.GetStrokeCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), parent_);
    click(canvas_->GetUndoButton());  // Undo after Clear
    EXPECT_EQ(surface.GetStrokeCount(), 0);

    // Any other command only moves the focus.
    Drag(Surface(), {{20, 20}, {30, 80}});
    canvas_->GetClearButton()->setFocus();
    SendMessage(canvas_->GetWindow(), WM_COMMAND, MAKEWPARAM(1234, BN_CLICKED), 0);
    EXPECT_EQ(surface.GetStrokeCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), parent_);

    // The screen shows the cleared surface.
    click(canvas_->GetClearButton());
    const QImage image = ScreenOf(Surface());
    EXPECT_EQ(CountPixels(image, kBlack, QRect(2, 2, 296, 169)), 0);
}

}  // namespace
