// The character displays: what a row looks like (fitted, clipped to the
// frame, marks), what a tap plays (hold time, taps against drags, hit boxes,
// the lesson type's key) and dragging a long row.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "display/flaggedjpndisplay.h"
#include "gui/animationfixture.h"
#include "gui/guitestsupport.h"
#include "lesson/lessontype.h"
#include "window/windowfunctions.h"

namespace {

using animationtest::CompactCells;
using animationtest::CRecordedTime;
using animationtest::EnvironmentWithPath;
using guitest::PixelAt;
using guitest::RunsInColumn;
using guitest::RunsInRow;

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kOrange = RGB(255, 102, 0);
constexpr std::uint16_t kFirstCode = 0xA440;  // Big5: the keys of the cells
constexpr int kGlyphCount = 10;

// The first `count` glyphs of the test fonts.
JpnCharList Row(int count) {
    JpnCharList cells;
    for (int i = 0; i < count; ++i) {
        cells.Add(JpnChar::Double(0xA4, static_cast<std::uint8_t>(0x40 + i)));
    }
    return cells;
}

CByteArray Flags(std::initializer_list<std::uint8_t> bytes) {
    CByteArray flags;
    for (const std::uint8_t b : bytes) {
        flags.Add(b);
    }
    return flags;
}

// Destroys the display's window, then the display, as an owner does.
struct DestroyDisplay {
    void operator()(CFlaggedJpnDisplay* display) const {
        DestroyWindow(display->GetWindow());
        delete display;
    }
};
using DisplayPtr = std::unique_ptr<CFlaggedJpnDisplay, DestroyDisplay>;

struct Box {
    int left, top, right, bottom;  // right and bottom outside
};

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fontDir_.isValid());
        for (const int size : {16, 24}) {
            auto font = std::make_unique<CHBFTouchableFont>(guitest::WriteHbfFont(
                fontDir_.path(), QStringLiteral("solid%1").arg(size), size, size, kFirstCode,
                kGlyphCount, [](int, int, int) { return true; }));
            ASSERT_TRUE(font->IsOpen());
            font->SetRasterOperation(SRCAND);
            fonts_.push_back(std::move(font));
        }
        // Character i plays i + 1 cells, so the number of waits tells which
        // character a tap played.
        std::map<std::uint32_t, Bytes> records;
        for (int i = 0; i < kGlyphCount; ++i) {
            std::vector<animationtest::Cell> cells;
            for (int c = 0; c <= i; ++c) {
                cells.emplace_back(c, 0);
            }
            records[kFirstCode + i] = CompactCells(cells);
        }
        data_.WriteDataSet("strokes", records);
        top_.resize(420, 200);
        top_.show();
        ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return top_.windowHandle()->isExposed(); }));
    }

    CHBFTouchableFont* Font(int size) { return fonts_[size == 16 ? 0 : 1].get(); }

    // A flagged display as the main window makes them (empty large names),
    // showing `cells` with their flags all 3.
    DisplayPtr MakeDisplay(int glyphSize, int width, int height, int alignment, int markHeight,
                           const JpnCharList& cells, const QString& largeName = {}) {
        const QString large = largeName.isEmpty() ? QString() : largeName + QStringLiteral(".dat");
        const QString largeIndex =
            largeName.isEmpty() ? QString() : largeName + QStringLiteral(".ind");
        DisplayPtr display(new CFlaggedJpnDisplay(
            Font(glyphSize), width, height, &top_, large, largeIndex, QStringLiteral("strokes.dat"),
            QStringLiteral("strokes.ind"), nullptr, alignment, markHeight));
        CByteArray flags;
        for (std::size_t i = 0; i < cells.GetCount(); ++i) {
            flags.Add(3);
        }
        display->UseEnvironment(environment_);
        display->SetCharsAndFlags(cells, flags);
        display->Repaint();
        return display;
    }

    // The glyph boxes as drawn (solid glyphs: runs of ink across the row).
    static std::vector<Box> DrawnBoxes(CJpnDisplay& display) {
        const QImage image = guitest::Grab(display.GetWindow());
        std::vector<Box> boxes;
        const int x = [&] {
            for (int y = 0; y < image.height(); ++y) {
                const auto runs = RunsInRow(image, y, kInk);
                if (!runs.empty()) {
                    return runs.front().first;
                }
            }
            return -1;
        }();
        if (x < 0) {
            return boxes;
        }
        const auto rows = RunsInColumn(image, x, kInk);
        const int top = rows.front().first;
        const int bottom = rows.front().second;
        for (const auto& [left, right] : RunsInRow(image, top, kInk)) {
            boxes.push_back({left, top, right, bottom});
        }
        return boxes;
    }

    // Press at `at`, move by `moves` (the button held), release where the
    // moves ended, `held` milliseconds after the press. Returns the waits of
    // what it played.
    std::vector<std::uint32_t> Tap(CJpnDisplay& display, QPoint at, std::uint32_t held = 1500,
                                   const std::vector<int>& moves = {},
                                   std::uint32_t pressedAt = 1000) {
        CRecordedTime time(environment_);
        QWidget* window = display.GetWindow();
        time.now = pressedAt;
        guitest::SendMouse(window, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        QPoint now = at;
        if (!moves.empty()) {
            guitest::SendMouse(window, QEvent::MouseMove, now, Qt::NoButton, Qt::LeftButton);
        }
        for (const int dx : moves) {
            now.rx() += dx;
            guitest::SendMouse(window, QEvent::MouseMove, now, Qt::NoButton, Qt::LeftButton);
        }
        time.now = pressedAt + held;
        guitest::SendMouse(window, QEvent::MouseButtonRelease, now, Qt::LeftButton, Qt::NoButton);
        return time.waits;
    }

    static QPoint Centre(const Box& box) {
        return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }

    // Drags with the left button from x = from to x = to along row y.
    static void Drag(CJpnDisplay& display, int y, int from, int to) {
        QWidget* window = display.GetWindow();
        guitest::SendMouse(window, QEvent::MouseButtonPress, {from, y}, Qt::LeftButton,
                           Qt::LeftButton);
        const int step = from < to ? 1 : -1;
        for (int x = from; x != to + step; x += step) {
            guitest::SendMouse(window, QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::LeftButton);
        }
        guitest::SendMouse(window, QEvent::MouseButtonRelease, {to, y}, Qt::LeftButton,
                           Qt::NoButton);
    }

    QTemporaryDir fontDir_;
    strokefixture::DataDir data_;
    Environment environment_ = EnvironmentWithPath({data_.path()});
    std::vector<std::unique_ptr<CHBFTouchableFont>> fonts_;
    QWidget top_;
};

TEST_F(DisplayTest, TheHoldTimeSetsThePaceWithinItsLimits) {
    struct Case {
        const char* what;
        int glyphSize;
        const char* largeName;  // "" as the main window gives
        bool largeStrokes;
        std::uint32_t held;
        std::uint32_t delay;  // the pause before the one cell
        std::uint32_t pressedAt = 1000;
    };
    const std::vector<Case> cases = {
        {"large names, large strokes: 200 ms is 450", 24, "big", true, 200, 30},
        {"large names, large strokes: 1500 ms", 24, "big", true, 1500, 100},
        {"large names, large strokes: 5000 ms is 3000", 24, "big", true, 5000, 200},
        {"no large names: doubled", 24, "", true, 200, 60},
        {"no large names: 1500 ms doubled", 24, "", true, 1500, 200},
        {"no large names: 5000 ms doubled", 24, "", true, 5000, 400},
        {"small glyphs without large strokes: doubled", 16, "big", false, 1500, 200},
        {"24-pixel glyphs without large strokes", 24, "big", false, 1500, 100},
        {"held across the tick count's wrap", 24, "", true, 1500, 200, 0xFFFFFE00u},
    };
    for (const Case& c : cases) {
        auto display = MakeDisplay(c.glyphSize, 200, 60, kAlignLeft, 3, Row(1),
                                   QString::fromLatin1(c.largeName));
        display->SetLargeStrokes(c.largeStrokes);
        const std::vector<Box> boxes = DrawnBoxes(*display);
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(Tap(*display, Centre(boxes[0]), c.held, {}, c.pressedAt),
                  std::vector<std::uint32_t>{c.delay})
            << c.what;
    }
}

TEST_F(DisplayTest, MovingMoreThanThreePixelsMakesADragNotATap) {
    struct Case {
        std::vector<int> moves;
        bool plays;
    };
    const std::vector<Case> cases = {
        {{}, true},   {{3}, true},     {{1, 1, 1}, true},
        {{4}, false}, {{2, 2}, false}, {{2, -2}, false},  // movement counts both ways
    };
    auto display = MakeDisplay(16, 400, 60, kAlignLeft, 3, Row(1));
    const QPoint centre = Centre(DrawnBoxes(*display).at(0));
    for (const Case& c : cases) {
        EXPECT_EQ(!Tap(*display, centre, 1500, c.moves).empty(), c.plays) << c.moves.size();
        // The next tap plays whatever came before.
        EXPECT_FALSE(Tap(*display, centre).empty());
    }
}

TEST_F(DisplayTest, HitBoxesAreTheGlyphBoxesOfTheRowAboveTheMarks) {
    struct Case {
        int markHeight;
        std::vector<Box> boxes;  // drawn, and hit edges included
    };
    // 4 glyphs of 16 in 400 x 60: natural row 70 wide; 54 (mark height 3) or
    // 46 (11) pixels for the glyphs give scales 3 and 2.
    const std::vector<Case> cases = {
        {3, {{4, 6, 52, 54}, {56, 6, 104, 54}, {109, 6, 157, 54}, {161, 6, 209, 54}}},
        {11, {{4, 10, 36, 42}, {39, 10, 71, 42}, {74, 10, 106, 42}, {109, 10, 141, 42}}},
    };
    for (const Case& c : cases) {
        auto display = MakeDisplay(16, 400, 60, kAlignLeft, c.markHeight, Row(4));
        const std::vector<Box> boxes = DrawnBoxes(*display);
        ASSERT_EQ(boxes.size(), c.boxes.size()) << c.markHeight;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = boxes[i];
            const std::string what = std::to_string(c.markHeight) + ", cell " + std::to_string(i);
            EXPECT_EQ(std::vector<int>({box.left, box.top, box.right, box.bottom}),
                      std::vector<int>(
                          {c.boxes[i].left, c.boxes[i].top, c.boxes[i].right, c.boxes[i].bottom}))
                << what;
            const int x = (box.left + box.right) / 2;
            const auto played = [&](int y) { return Tap(*display, {x, y}).size(); };
            EXPECT_EQ(played(box.top), i + 1) << what;
            EXPECT_EQ(played(box.bottom), i + 1) << what;  // the edge below the ink
            EXPECT_EQ(played(box.top - 1), 0u) << what;
            EXPECT_EQ(played(box.bottom + 1), 0u) << what;
            EXPECT_EQ(Tap(*display, {box.left, (box.top + box.bottom) / 2}).size(), i + 1) << what;
        }
        // Between the glyphs nothing plays.
        EXPECT_TRUE(Tap(*display, {boxes[0].right + 2, boxes[0].top + 5}).empty());
    }
}

TEST_F(DisplayTest, ACharacterPlaysInPlaceOverItsGlyph) {
    // 16-pixel glyphs, large strokes off: normal data over the character. The
    // glyph (scale 2 above marks of 11) is cleared whole, then its one cell
    // (0, 0) filled.
    auto display = MakeDisplay(16, 200, 60, kAlignLeft, 11, Row(1), QStringLiteral("big"));
    display->SetLargeStrokes(false);
    const Box box = DrawnBoxes(*display).at(0);
    EXPECT_EQ(std::vector<int>({box.left, box.top, box.right, box.bottom}),
              std::vector<int>({4, 10, 36, 42}));
    EXPECT_EQ(Tap(*display, Centre(box)), std::vector<std::uint32_t>{200});
    const QImage screen = animationtest::Screen(&top_).copy(0, 0, 200, 60);
    for (int y = 0; y < 60; ++y) {
        const auto expected = y == 10 || y == 11 ? std::vector<std::pair<int, int>>{{4, 6}}
                                                 : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(RunsInRow(screen, y, kInk), expected) << y;
    }
}

TEST_F(DisplayTest, ARowLongerThanTheWindowDragsWithinItsLimits) {
    // Ten glyphs of 16: 178 pixels, 100 more than the 78 inside the frame of
    // an 84-pixel window.
    auto display = MakeDisplay(16, 84, 40, kAlignLeft, 3, Row(10));
    EXPECT_EQ(display->GetMinScrollOffset(), -100);
    const int firstLeft = DrawnBoxes(*display).at(0).left;
    EXPECT_EQ(firstLeft, 4);

    Drag(*display, 20, 80, 40);
    EXPECT_EQ(display->GetScrollOffset(), -40);
    Drag(*display, 20, 80, 20);
    EXPECT_EQ(display->GetScrollOffset(), -100);
    Drag(*display, 20, 10, 20);
    EXPECT_EQ(display->GetScrollOffset(), -90);
    // The row is drawn where it was dragged to.
    const std::vector<Box> dragged = DrawnBoxes(*display);
    ASSERT_FALSE(dragged.empty());
    EXPECT_EQ(dragged.back().right, 81);  // the inside of the frame ends there
    EXPECT_EQ(dragged.front().left, 3);

    // A drag never goes right of the start.
    Drag(*display, 20, 5, 80);
    EXPECT_EQ(display->GetScrollOffset(), -15);
    Drag(*display, 20, 5, 80);
    EXPECT_EQ(display->GetScrollOffset(), 0);
    Drag(*display, 20, 80, 20);
    EXPECT_EQ(display->GetScrollOffset(), -60);

    // Shrinking keeps the offset; growing raises it to the new limit.
    MoveWindow(display->GetWindow(), 0, 0, 64, 40, true);
    EXPECT_EQ(display->GetMinScrollOffset(), -120);
    EXPECT_EQ(display->GetScrollOffset(), -60);
    MoveWindow(display->GetWindow(), 0, 0, 154, 40, true);
    EXPECT_EQ(display->GetMinScrollOffset(), -30);
    EXPECT_EQ(display->GetScrollOffset(), -30);

    // The next card starts at the left again.
    display->SetCharsAndFlags(Row(10), Flags({3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(display->GetScrollOffset(), 0);

    // A row that fits does not move.
    auto fits = MakeDisplay(16, 300, 40, kAlignLeft, 3, Row(3));
    EXPECT_EQ(fits->GetMinScrollOffset(), 0);
    Drag(*fits, 20, 200, 100);
    EXPECT_EQ(fits->GetScrollOffset(), 0);
}

TEST_F(DisplayTest, ATapOnADraggedCentredRowPlaysTheCharacterUnderTheMouse) {
    // A centred row does not move when dragged, so neither do its hit boxes.
    auto display = MakeDisplay(16, 84, 40, kAlignCentre, 3, Row(10));
    const std::vector<Box> before = DrawnBoxes(*display);
    Drag(*display, 20, 70, 30);
    EXPECT_EQ(display->GetScrollOffset(), 0);
    const std::vector<Box> after = DrawnBoxes(*display);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.front().left, before.front().left);
    // The fourth glyph is the first whole one: (84 - 178) / 2 + 53 = 6.
    EXPECT_EQ(after.at(1).left, 6);
    EXPECT_EQ(Tap(*display, Centre(after.at(1))).size(), 4u);
}

TEST_F(DisplayTest, ATapOnADraggedLeftAlignedRowPlaysTheCharacterUnderTheMouse) {
    // Ten glyphs of 16 in 84 pixels: the row moves with the drag, and so do
    // its hit boxes. Character i plays i + 1 cells.
    auto display = MakeDisplay(16, 84, 40, kAlignLeft, 3, Row(10));
    const std::vector<Box> before = DrawnBoxes(*display);
    ASSERT_GE(before.size(), 4u);
    const int shift = before[2].left - before[0].left;
    Drag(*display, 20, 80, 80 - shift);
    ASSERT_EQ(display->GetScrollOffset(), -shift);
    const std::vector<Box> after = DrawnBoxes(*display);
    ASSERT_GE(after.size(), 2u);
    // Where the first glyph was, the third one is now.
    EXPECT_EQ(after[0].left, before[0].left);
    EXPECT_EQ(Tap(*display, Centre(after[0])).size(), 3u);
    EXPECT_EQ(Tap(*display, Centre(after[1])).size(), 4u);

    // Dragged to its end, the last character is the last box.
    Drag(*display, 20, 80, 0);
    ASSERT_EQ(display->GetScrollOffset(), display->GetMinScrollOffset());
    EXPECT_EQ(Tap(*display, Centre(DrawnBoxes(*display).back())).size(), 10u);
}

TEST_F(DisplayTest, MarksShowUnderCharactersWithoutStrokeOrFeedbackData) {
    auto display = MakeDisplay(24, 400, 60, kAlignLeft, 11, Row(4));
    display->SetCharsAndFlags(Row(4), Flags({0, 1, 2, 3}));
    display->Repaint();
    const QImage image = guitest::Grab(display->GetWindow());
    guitest::SaveSnapshot(image, QStringLiteral("display-marks"));
    const std::vector<Box> boxes = DrawnBoxes(*display);
    ASSERT_EQ(boxes.size(), 4u);
    struct Expected {
        bool blueLeft;
        bool orangeRight;
    };
    const std::vector<Expected> expected = {
        {true, true}, {false, true}, {true, false}, {false, false}};
    const auto has = [&](int left, int right, int top, int bottom, COLORREF color) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (PixelAt(image, x, y) == color) {
                    return true;
                }
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        const int middle = (box.left + box.right) / 2;
        const int below = box.bottom + 11;
        EXPECT_EQ(has(box.left, middle, box.bottom, below, kBlue), expected[i].blueLeft) << i;
        EXPECT_EQ(has(middle, box.right, box.bottom, below, kOrange), expected[i].orangeRight) << i;
        EXPECT_FALSE(has(middle, box.right, box.bottom, below, kBlue)) << i;
        EXPECT_FALSE(has(box.left, middle, box.bottom, below, kOrange)) << i;
    }
}

TEST_F(DisplayTest, GlyphsStayInsideTheFrame) {
    // A centred row wider than the window overflows both sides of the frame.
    auto display = MakeDisplay(24, 100, 60, kAlignCentre, 3, Row(8));
    const QImage image = guitest::Grab(display->GetWindow());
    const int y = 30;
    for (const int x : {0, 1, 2, 97, 98, 99}) {
        EXPECT_NE(PixelAt(image, x, y), kInk) << x;
    }
    EXPECT_EQ(PixelAt(image, 3, y), kInk);
    EXPECT_EQ(PixelAt(image, 96, y), kInk);
    EXPECT_EQ(PixelAt(image, 0, y), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(DisplayTest, AHiddenRowOrNoFontDrawsAndPlaysNothing) {
    auto display = MakeDisplay(16, 200, 60, kAlignLeft, 3, Row(2));
    const QPoint centre = Centre(DrawnBoxes(*display).at(0));

    display->SetShowing(false);
    display->Repaint();
    EXPECT_TRUE(DrawnBoxes(*display).empty());
    EXPECT_TRUE(Tap(*display, centre).empty());

    display->SetShowing(true);
    display->SetFont(nullptr);
    display->Repaint();
    EXPECT_TRUE(DrawnBoxes(*display).empty());
    EXPECT_TRUE(Tap(*display, centre).empty());

    display->SetFont(Font(16));
    display->SetCharsAndFlags(JpnCharList(), CByteArray());
    EXPECT_TRUE(Tap(*display, centre).empty());
}

TEST_F(DisplayTest, ACharacterFindsItsStrokesThroughItsLessonType) {
    // 中 as a GB lesson writes it (d6d0) plays the data of its Big5 form
    // (a4a4); 国 (b9fa) has no Big5 form and plays nothing.
    // (The test font lacks both glyphs: they show as empty boxes.)
    data_.WriteDataSet("strokes", {{0xA4A4, CompactCells({{1, 1}, {2, 2}})}});
    JpnCharList row;
    row.Add(JpnChar::Double(0xD6, 0xD0));
    row.Add(JpnChar::Double(0xB9, 0xFA));
    auto display = MakeDisplay(16, 200, 60, kAlignLeft, 3, row);
    display->SetLessonType(LessonType::kGb);
    display->Repaint();
    const std::vector<Box> boxes = DrawnBoxes(*display);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Tap(*display, Centre(boxes[0])).size(), 2u);
    EXPECT_TRUE(Tap(*display, Centre(boxes[1])).empty());

    // Read as Big5, the same bytes are another character, without data here.
    display->SetLessonType(LessonType::kBig5);
    EXPECT_TRUE(Tap(*display, Centre(boxes[0])).empty());
}

}  // namespace
