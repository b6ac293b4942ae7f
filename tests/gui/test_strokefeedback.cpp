// Feedback while drawing, with the stroke data the build generates: the live
// pen chosen at the press, the colour of the grade at the release, on the
// screen. A stand-in listener does what the drill window does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/environment.h"
#include "common/searchpath.h"
#include "gui/canvastestsupport.h"
#include "gui/guitestsupport.h"
#include "lesson/card.h"
#include "lesson/lessontype.h"
#include "platform/devicecontext.h"
#include "resources/artwork.h"
#include "strokes/clearabledrawarea.h"
#include "strokes/strokefeedback.h"
#include "strokes/strokeformat.h"
#include "window/windowfunctions.h"

namespace {

using canvastest::Line;
using canvastest::ScreenOf;
using guitest::PixelAt;

// Expected colours as the cases below pair them: black for a stroke graded correct or not graded,
// blue for unsure, red for reversed or incorrect, and orange for the live pen while a stroke that
// will be graded is drawn.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kOrange = RGB(255, 102, 0);

// What the drill window does as the canvas's listener; it also notes the live
// pen of every move with the button held.
class CDrillStandIn : public IMouseListener {
  public:
    explicit CDrillStandIn(CClearableDrawArea& canvas) : canvas_(canvas) {}

    // The pen for the whole stroke is chosen at the press, before any point is drawn, from the
    // card, the lesson type and the feedback switch.
    void MouseDown(CNotifier&, unsigned, int, int) override {
        ChooseStrokePen(canvas_.GetSurface(), card, lessonType, feedback);
    }
    // Each release appends exactly one entry, a grade or nullopt when the stroke is not graded, so
    // a test can count strokes by entries.
    void MouseUp(CNotifier&, unsigned, int, int) override {
        grades.push_back(GradeLastStroke(canvas_.GetSurface(), card, lessonType, feedback));
    }
    // Only moves with the left button held belong to a stroke, so DrawStroke's n points give n - 1
    // entries, each the pen then in use.
    void MouseMove(CNotifier&, unsigned flags, int, int) override {
        if (flags & MK_LBUTTON) {
            livePens.push_back(FromQColor(canvas_.GetSurface().GetCurrentPen().color()));
        }
    }

    const CCard* card = nullptr;
    LessonType lessonType = LessonType::kBig5;
    bool feedback = true;
    // Tests clear these between strokes or read them cumulatively.
    std::vector<std::optional<StrokeGrade>> grades;
    std::vector<COLORREF> livePens;

  private:
    CClearableDrawArea& canvas_;
};

// The caller owns the returned card, which is marked valid and has one flag per character in the
// same order as the codes.
std::unique_ptr<CCard> MakeCard(std::initializer_list<std::uint16_t> codes,
                                std::initializer_list<std::uint8_t> flags) {
    auto card = std::make_unique<CCard>();
    for (std::uint16_t code : codes) {
        // The lead byte is the code's high byte and the trail byte its low byte, which the cast to
        // uint8_t keeps.
        card->characters.Add(
            JpnChar::Double(static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)));
    }
    for (std::uint8_t flag : flags) {
        card->characterFlags.Add(flag);
    }
    card->valid = 1;
    return card;
}

// Strokes on the surface (300 x 273): left to right, right to left, down, and
// a turn (right, then down), each of 20 points.
std::vector<QPoint> Right(int y) {
    // Each helper passes a start, a step and a count of 20 to Line; Right and Left run opposite
    // ways along the same row y.
    return Line({40, y}, {10, 0}, 20);
}
std::vector<QPoint> Left(int y) {
    return Line({230, y}, {-10, 0}, 20);
}
std::vector<QPoint> Down(int x) {
    return Line({x, 40}, {0, 10}, 20);
}
std::vector<QPoint> Slant() {
    return Line({40, 40}, {8, 8}, 20);
}
std::vector<QPoint> Turn() {
    // Ten points along a row, then ten down a column, joined into one 20-point stroke, so the
    // grader sees a single stroke with a corner.
    std::vector<QPoint> points = Line({60, 50}, {15, 0}, 10);
    const std::vector<QPoint> down = Line({195, 60}, {0, 15}, 10);
    points.insert(points.end(), down.begin(), down.end());
    return points;
}

// A character flagged with both means it has stroke data and feedback data.
constexpr int kFlagsBoth = kFlagStrokeData | kFlagFeedbackData;

class StrokeFeedbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without the generated index file the whole suite is skipped rather than failed.
        const std::string data = ExecutableDir() + "/../share/taldoru-cht";
        if (!std::filesystem::exists(
                data + "/" + strokeformat::IndexFileName(strokeformat::kFeedbackBaseName))) {
            GTEST_SKIP() << "no generated feedback data in " << data;
        }
        // Only this folder is on the search path, so the canvas can find only the generated data.
        environment_.searchPath = {data};
        top_.resize(320, 320);
        top_.show();
        // On the drill's background, as the drill window makes it.
        canvas_ = std::make_unique<CClearableDrawArea>(
            &top_, CreatePatternBrush(LoadBitmapResource(IDB_PATTERN)));
        canvas_->UseEnvironment(environment_);  // the feedback data are found along its path
        // The canvas sits inside top_ at 10,10 with a size of 300 x 300.
        MoveWindow(canvas_->GetWindow(), 10, 10, 300, 300, true);
        standIn_ = std::make_unique<CDrillStandIn>(*canvas_);
        canvas_->AddListener(standIn_.get());
        QApplication::processEvents();
    }

    void TearDown() override {
        // This is guarded because a skipped SetUp never creates the canvas.
        if (canvas_ != nullptr) {
            canvas_->RemoveListener(standIn_.get());
        }
    }

    QWidget* Surface() { return canvas_->GetSurface().GetWindow(); }

    // Draws one stroke; returns what the screen showed just before the release.
    QImage DrawStroke(const std::vector<QPoint>& points) {
        // One press at the first point, then one move for each later point, all with the button
        // down.
        QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            QTest::mouseMove(Surface(), points[i]);
        }
        // The screen is captured before the release, so it shows the live pen and not the graded
        // colour.
        QImage live = ScreenOf(Surface());
        QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, points.back());
        // This lets any repaint queued by the release happen before callers read the screen.
        QApplication::processEvents();
        return live;
    }

    Environment environment_;
    QWidget top_;
    std::unique_ptr<CClearableDrawArea> canvas_;
    std::unique_ptr<CDrillStandIn> standIn_;
};

// A point in the middle of a drawn stroke.
QPoint Middle(const std::vector<QPoint>& points) {
    // For 20 points this is index 10, a point inside the stroke and away from both ends.
    return points[points.size() / 2];
}

// Counts exact matches over every pixel; it is used to prove no orange is left after grading.
int CountPixels(const QImage& image, COLORREF color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += PixelAt(image, x, y) == color ? 1 : 0;
        }
    }
    return count;
}

TEST_F(StrokeFeedbackTest, EachStrokeIsDrawnInItsLivePenAndTurnsTheColourOfItsGrade) {
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint16_t>> card;  // none: no lesson
        std::vector<std::uint8_t> flags;
        LessonType lessonType;
        bool feedback;
        std::vector<std::vector<QPoint>> strokes;
        COLORREF live;                     // pen of the last stroke while drawn
        COLORREF color;                    // colour of the last stroke afterwards
        std::optional<StrokeGrade> grade;  // of the last stroke
    };
    // Only the last stroke of each case is checked; in the eight-stroke case the first seven just
    // bring the count up to the eighth.
    const Case cases[] = {
        {"一 left to right",
         std::vector<std::uint16_t>{0xA440},
         {kFlagsBoth},
         LessonType::kBig5,
         true,
         {Right(100)},
         kOrange,
         kBlack,
         StrokeGrade::kCorrect},
        {"一 right to left",
         std::vector<std::uint16_t>{0xA440},
         {kFlagsBoth},
         LessonType::kBig5,
         true,
         {Left(100)},
         kOrange,
         kRed,
         StrokeGrade::kReversed},
        {"一 slanting down",
         std::vector<std::uint16_t>{0xA440},
         {kFlagsBoth},
         LessonType::kBig5,
         true,
         {Slant()},
         kOrange,
         kBlue,
         StrokeGrade::kUnsure},
        {"GB 一 by its Big5 form",
         std::vector<std::uint16_t>{0xD2BB},
         {kFlagsBoth},
         LessonType::kGb,
         true,
         {Left(100)},
         kOrange,
         kRed,
         StrokeGrade::kReversed},
        {"三中: the eighth of 3 + 4 strokes",
         std::vector<std::uint16_t>{0xA454, 0xA4A4},
         {kFlagsBoth, kFlagsBoth},
         LessonType::kBig5,
         true,
         {Right(60), Right(120), Right(200), Down(60), Turn(), Right(150), Down(130), Right(230)},
         kOrange,
         kRed,
         StrokeGrade::kIncorrect},
        {"feedback off",
         std::vector<std::uint16_t>{0xA440},
         {kFlagsBoth},
         LessonType::kBig5,
         false,
         {Left(100)},
         kBlack,
         kBlack,
         std::nullopt},
        {"a first character without feedback data",
         std::vector<std::uint16_t>{0xA1A1, 0xA440},
         {0, kFlagsBoth},
         LessonType::kBig5,
         true,
         {Left(100)},
         kBlack,
         kBlack,
         StrokeGrade::kCorrect},
        {"no lesson",
         std::nullopt,
         {},
         LessonType::kBig5,
         true,
         {Left(100)},
         kOrange,
         kBlack,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CCard> card;
        // A case without codes leaves card null, which is the drill with no lesson.
        if (c.card) {
            card = MakeCard({}, {});
            for (std::uint16_t code : *c.card) {
                card->characters.Add(JpnChar::Double(static_cast<std::uint8_t>(code >> 8),
                                                     static_cast<std::uint8_t>(code)));
            }
            for (std::uint8_t flag : c.flags) {
                card->characterFlags.Add(flag);
            }
        }
        standIn_->card = card.get();
        standIn_->lessonType = c.lessonType;
        standIn_->feedback = c.feedback;
        // Clearing strokes from the previous case keeps the last stroke's index at strokes.size()
        // - 1.
        canvas_->GetSurface().ClearStrokes();
        QApplication::processEvents();

        QImage live;
        for (const std::vector<QPoint>& stroke : c.strokes) {
            // These are cleared before every stroke, so after the loop both vectors hold only the
            // last stroke's entries.
            standIn_->grades.clear();
            standIn_->livePens.clear();
            live = DrawStroke(stroke);
        }
        const std::vector<QPoint>& last = c.strokes.back();
        // A 20-point stroke gives 19 held moves, each expected to show the case's live pen.
        EXPECT_EQ(standIn_->livePens, std::vector<COLORREF>(last.size() - 1, c.live));
        EXPECT_EQ(PixelAt(live, Middle(last).x(), Middle(last).y()), c.live);
        ASSERT_EQ(standIn_->grades.size(), 1u);
        EXPECT_EQ(standIn_->grades[0], c.grade);

        // k is the last stroke's index: 0 for single-stroke cases and 7 for the eight-stroke case.
        const int k = static_cast<int>(c.strokes.size()) - 1;
        ASSERT_EQ(canvas_->GetSurface().GetStrokeCount(), k + 1);
        EXPECT_EQ(canvas_->GetSurface().GetStrokeColor(k), c.color);
        // A graded stroke is recoloured at once; one not graded keeps the live
        // pen's colour on the screen until the next repaint.
        QImage after = ScreenOf(Surface());
        // Of the ungraded cases, feedback off is black throughout, while no lesson draws orange
        // and needs the repaint before its stored black shows.
        if (!c.grade) {
            EXPECT_EQ(PixelAt(after, Middle(last).x(), Middle(last).y()), c.live);
            canvas_->Repaint();
            after = ScreenOf(Surface());
        }
        EXPECT_EQ(PixelAt(after, Middle(last).x(), Middle(last).y()), c.color);
        // No orange may remain anywhere once a stroke is graded or repainted.
        EXPECT_EQ(CountPixels(after, kOrange), 0);
    }
}

TEST_F(StrokeFeedbackTest, UndoneStrokesTakeTheirGradesWithThem) {
    auto card = MakeCard({0xA454}, {kFlagsBoth});  // 三: three strokes to the right
    standIn_->card = card.get();
    DrawStroke(Right(60));
    DrawStroke(Left(120));  // red
    EXPECT_EQ(canvas_->GetSurface().GetStrokeColor(1), kRed);
    // Undo removes the second stroke together with its grade, so the stroke redrawn at index 1 is
    // graded afresh.
    QTest::mouseClick(canvas_->GetUndoButton(), Qt::LeftButton);
    DrawStroke(Right(120));  // the second stroke again, now right
    ASSERT_EQ(canvas_->GetSurface().GetStrokeCount(), 2);
    EXPECT_EQ(canvas_->GetSurface().GetStrokeColor(1), kBlack);
    DrawStroke(Right(200));
    DrawStroke(Right(230));  // a fourth stroke for a character of three
    // livePens is never cleared in this test, so back() is the pen of the fourth stroke's last
    // held move; a stroke beyond the character still gets the live pen, and is graded red.
    EXPECT_EQ(standIn_->livePens.back(), kOrange);
    EXPECT_EQ(canvas_->GetSurface().GetStrokeColor(3), kRed);
}

// Pictures for the README: 中 on the drill's background, written with its
// bottom stroke slanting (unsure) and its middle stroke upwards (reversed),
// and the same while the middle stroke is being drawn.
TEST_F(StrokeFeedbackTest, Snapshots) {
    auto card = MakeCard({0xA4A4}, {kFlagsBoth});  // 中
    standIn_->card = card.get();
    // Gives steps + 1 points from a to b inclusive, with Qt rounding each divided coordinate;
    // from({85,75},{90,150},10) gives 11 points ending exactly at b.
    const auto from = [](QPoint a, QPoint b, int steps) {
        std::vector<QPoint> points;
        for (int i = 0; i <= steps; ++i) {
            points.push_back(a + (b - a) * i / steps);
        }
        return points;
    };
    // 17 points along the top plus 16 down the right side make one stroke of 33 points.
    std::vector<QPoint> turn = from({85, 75}, {215, 75}, 16);
    const std::vector<QPoint> side = from({215, 82}, {210, 205}, 15);
    turn.insert(turn.end(), side.begin(), side.end());
    const std::vector<std::vector<QPoint>> strokes = {
        from({85, 75}, {90, 150}, 10),    // left side: down
        turn,                             // top and right side
        from({90, 150}, {210, 205}, 15),  // bottom, slanting
        from({150, 245}, {150, 35}, 26),  // middle, upwards
    };
    // These are the expected colours in drawing order: the two correct strokes black, the slanting
    // bottom blue and the upward middle red.
    const std::vector<COLORREF> colors = {kBlack, kBlack, kBlue, kRed};
    // Every stroke but the last is drawn and graded in full.
    for (std::size_t i = 0; i + 1 < strokes.size(); ++i) {
        DrawStroke(strokes[i]);
    }
    const std::vector<QPoint>& last = strokes.back();
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, last.front());
    // The last stroke has 27 points, so shown is 18 and the moves stop at point 17, near y = 108,
    // with the button still down.
    const std::size_t shown = last.size() * 2 / 3;
    for (std::size_t i = 1; i < shown; ++i) {
        QTest::mouseMove(Surface(), last[i]);
    }
    // The snapshot is of the whole canvas window, not just the drawing surface.
    const QImage drawing = ScreenOf(canvas_->GetWindow());
    guitest::SaveSnapshot(drawing, QStringLiteral("canvas-drawing"));
    // (150, 200) lies between points 5 and 6 of the upward stroke, already drawn in the live pen.
    EXPECT_EQ(PixelAt(ScreenOf(Surface()), 150, 200), kOrange);
    // The remaining points finish the stroke, then the release grades it.
    for (std::size_t i = shown; i < last.size(); ++i) {
        QTest::mouseMove(Surface(), last[i]);
    }
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, last.back());
    QApplication::processEvents();
    guitest::SaveSnapshot(ScreenOf(canvas_->GetWindow()), QStringLiteral("canvas-graded"));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(canvas_->GetSurface().GetStrokeColor(k), colors[static_cast<std::size_t>(k)])
            << k;
    }
}

}  // namespace
