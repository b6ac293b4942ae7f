// The stroke animation: the way chosen, its pauses with each cell appearing as
// it is filled, the popup's place and look, cells in place, the wait cursor,
// and a tap on a real character with the generated fonts and data.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/flaggedjpndisplay.h"
#include "display/fontchoice.h"
#include "gui/animationfixture.h"
#include "gui/guitestsupport.h"
#include "lesson/lesson.h"
#include "lesson/lessontype.h"
#include "strokes/animatestrokes.h"
#include "strokes/strokeflags.h"
#include "strokes/strokewin.h"
#include "window/basewindow.h"
#include "window/windowfunctions.h"

namespace {

using animationtest::CompactCells;
using animationtest::CRecordedTime;
using animationtest::EnvironmentWithPath;
using animationtest::GeneratedDataDir;
using animationtest::PaintPending;
using animationtest::Screen;
using animationtest::VisiblePopup;
using animationtest::WideStrokes;
using guitest::PixelAt;

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
const std::string kKey = "a440";

// How many cells of `size` pixels are filled with ink in `area`.
int FilledCells(const QImage& image, const Rect& area, int size) {
    int ink = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            ink += PixelAt(image, x, y) == kInk ? 1 : 0;
        }
    }
    return ink / (size * size);
}

// A display stand-in: a window that paints its inside grey, so clearing and
// filling show. Its waits and search path are `environment`'s.
class CTarget : public CBaseWindow {
  public:
    CTarget(const Environment& environment, QWidget* parent, int width, int height,
            bool framed = true) {
        UseEnvironment(environment);
        Init(0, 0, width, height, parent, QStringLiteral("AnimationTarget"));
        SetFramed(framed);
    }
    ~CTarget() override { DestroyWindow(GetWindow()); }
    CTarget(const CTarget&) = delete;
    CTarget& operator=(const CTarget&) = delete;

    void OnPaint(CDeviceContext& dc) override {
        const int inset = IsFramed() ? 2 : 0;
        dc.FillRect({inset, inset, GetBounds().Width() - inset, GetBounds().Height() - inset},
                    GetSysColorBrush(COLOR_BTNSHADOW));
        CBaseWindow::OnPaint(dc);
    }
};

class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        top_.resize(300, 200);
        top_.show();
        ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return top_.windowHandle()->isExposed(); }));
    }

    StrokeDisplay Display(CBaseWindow& window, int glyphSize, bool withLargeNames = true) {
        StrokeFileNames files{"strokes.dat", "strokes.ind", "", ""};
        if (withLargeNames) {
            files.largeStrokeData = "large.dat";
            files.largeStrokeIndex = "large.ind";
        }
        return {&window, glyphSize, glyphSize, files};
    }

    strokefixture::DataDir data_;
    Environment environment_ = EnvironmentWithPath({data_.path()});
    QWidget top_;
};

TEST_F(AnimationTest, EachWayPausesAsItsTimingSaysAndShowsEachCellAtOnce) {
    const Bytes normal = CompactCells({{0, 0}, {2, 0}, {4, 0}});
    const Bytes large = WideStrokes({{{0, 0}, {2, 0}}, {{4, 0}}});
    const Bytes noStrokes = WideStrokes({});
    struct Case {
        const char* what;
        const Bytes* largeData;  // null: none
        bool large;
        int glyphSize;
        std::uint32_t delay;
        bool popup;
        // Each wait with the cells on screen when it began.
        std::vector<std::pair<std::uint32_t, int>> waits;
    };
    const std::vector<Case> cases = {
        {"large strokes, only normal data: popup on the 16 x 16 grid at the delay",
         nullptr,
         true,
         24,
         60,
         true,
         {{60, 0}, {60, 1}, {60, 2}}},
        {"small glyphs' popup at the longest delay",
         nullptr,
         false,
         24,
         400,
         true,
         {{400, 0}, {400, 1}, {400, 2}}},
        {"popup with large data: half an odd delay",
         &large,
         true,
         24,
         61,
         true,
         {{450, 0}, {30, 0}, {30, 1}, {450, 2}, {30, 2}, {450, 3}}},
        {"large data in place: pauses after the cells",
         &large,
         false,
         24,
         61,
         false,
         {{450, 0}, {30, 1}, {30, 2}, {450, 2}, {30, 3}, {450, 3}}},
        {"normal data in place", nullptr, false, 16, 60, false, {{60, 0}, {60, 1}, {60, 2}}},
        {"a popup without strokes: the first pause only",
         &noStrokes,
         true,
         24,
         61,
         true,
         {{450, 0}}},
        {"no strokes in place: the first pause only", &noStrokes, false, 24, 61, false, {{450, 0}}},
    };
    // In place the 48-pixel rectangle makes cells of 2 x 2 on the large grid
    // (48 / 24) and of 3 x 3 on the font's 16-pixel grid.
    const Rect rect{10, 10, 58, 58};
    for (const Case& c : cases) {
        data_.WriteDataSet("strokes", {{0xA440, normal}});
        data_.WriteDataSet("large", c.largeData != nullptr
                                        ? std::map<std::uint32_t, Bytes>{{0xA440, *c.largeData}}
                                        : std::map<std::uint32_t, Bytes>{});
        CTarget target(environment_, &top_, 100, 100);
        target.Repaint();
        const StrokeDisplay display = Display(target, c.glyphSize);
        const int cellSize = c.largeData != nullptr ? 2 : 3;
        std::vector<std::pair<std::uint32_t, int>> seen;
        CRecordedTime time(environment_);
        time.during = [&](std::uint32_t ms) {
            PaintPending();
            int cells = -1;
            if (c.popup) {
                if (QWidget* popup = VisiblePopup()) {
                    cells = FilledCells(Screen(popup), {5, 5, 53, 53}, cellSize);
                }
            } else {
                cells = FilledCells(Screen(&top_), rect, cellSize);
            }
            seen.emplace_back(ms, cells);
        };
        AnimateStrokes(kKey, display, c.delay, c.large, rect);
        EXPECT_EQ(seen, c.waits) << c.what;
        EXPECT_EQ(VisiblePopup(), nullptr) << c.what;
    }
}

TEST_F(AnimationTest, ACharacterWithoutDataShowsNothing) {
    data_.WriteDataSet("strokes", {{0xA441, CompactCells({{1, 1}})}});
    CTarget target(environment_, &top_, 100, 100);
    for (const bool large : {true, false}) {
        for (const int glyph : {16, 24}) {
            CRecordedTime time(environment_);
            AnimateStrokes(kKey, Display(target, glyph), 60, large, {10, 10, 58, 58});
            EXPECT_TRUE(time.waits.empty());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
    }
}

TEST_F(AnimationTest, TheWaitCursorShowsWhileItPlays) {
    data_.WriteDataSet("strokes", {{0xA440, CompactCells({{1, 1}})}});
    CTarget target(environment_, &top_, 100, 100);
    std::optional<Qt::CursorShape> during;
    CRecordedTime time(environment_);
    time.during = [&](std::uint32_t) {
        if (const QCursor* cursor = QApplication::overrideCursor()) {
            during = cursor->shape();
        }
    };
    AnimateStrokes(kKey, Display(target, 24), 60, true, {10, 10, 58, 58});
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AnimationTest, ThePopupStandsCentredBelowTheTopOfItsOwner) {
    data_.WriteDataSet("strokes", {{0xA440, CompactCells({{0, 0}, {15, 15}})}});
    struct Case {
        const char* what;
        bool owned;
        Rect expected;
    };
    const std::vector<Case> cases = {
        {"owner 300 wide at (100, 50)", true, {221, 98, 279, 156}},
        {"no owner: the screen", false, {483, 48, 541, 106}},
    };
    for (const Case& c : cases) {
        QWidget owner;
        owner.show();
        MoveWindow(&owner, 100, 50, 300, 200, false);
        // The display sits deep in the owner; the owner is its top-level window.
        QWidget inner(&owner);
        inner.setGeometry(20, 30, 200, 100);
        CTarget target(environment_, c.owned ? &inner : nullptr, 100, 100);
        std::optional<Rect> place;
        QImage look;
        CRecordedTime time(environment_);
        time.during = [&](std::uint32_t) {
            PaintPending();
            if (QWidget* popup = VisiblePopup(); popup != nullptr && !place) {
                place = GetWindowRect(popup);
                look = Screen(popup);
            }
        };
        AnimateStrokes(kKey, Display(target, 24), 60, true, {10, 10, 58, 58});
        ASSERT_TRUE(place) << c.what;
        EXPECT_EQ(*place, c.expected) << c.what;
        // An outlined sunken frame; cells from (5, 5), 3 pixels each.
        EXPECT_EQ(PixelAt(look, 0, 0), kInk) << c.what;
        EXPECT_EQ(PixelAt(look, 57, 57), kInk) << c.what;
        EXPECT_EQ(PixelAt(look, 1, 1), GetSysColor(COLOR_3DDKSHADOW)) << c.what;
        EXPECT_EQ(PixelAt(look, 56, 56), GetSysColor(COLOR_3DLIGHT)) << c.what;
        EXPECT_EQ(PixelAt(look, 4, 4), kWhite) << c.what;
        // At the first pause no cell is filled yet.
        EXPECT_EQ(PixelAt(look, 5, 5), kWhite) << c.what;
    }
}

TEST_F(AnimationTest, CellsInPlaceFollowTheFontsGrid) {
    struct Case {
        int rectWidth;
        int column;
        std::pair<int, int> span;  // columns filled, right one outside
    };
    // 16-pixel glyphs: 36 / 16 = 2.25 pixels a cell, 32 / 16 = 2.
    const std::vector<Case> cases = {
        {36, 3, {6, 8}}, {32, 3, {6, 8}}, {36, 5, {11, 13}}, {32, 5, {10, 12}}};
    for (const Case& c : cases) {
        data_.WriteDataSet("strokes", {{0xA440, CompactCells({{c.column, 0}})}});
        CTarget target(environment_, &top_, 100, 100, false);
        target.Repaint();
        CRecordedTime time(environment_);
        AnimateStrokes(kKey, Display(target, 16), 60, false, {0, 0, c.rectWidth, c.rectWidth});
        const QImage screen = Screen(&top_);
        EXPECT_EQ(guitest::RunsInRow(screen, 0, kInk), (std::vector<std::pair<int, int>>{c.span}))
            << c.rectWidth << " " << c.column;
        EXPECT_EQ(guitest::RunsInColumn(screen, c.span.first, kInk),
                  (std::vector<std::pair<int, int>>{{0, 2}}));
        // The character's rectangle was cleared first; the rest is untouched.
        EXPECT_EQ(PixelAt(screen, c.rectWidth - 1, 20), kWhite);
        EXPECT_EQ(PixelAt(screen, c.rectWidth + 1, 20), GetSysColor(COLOR_BTNSHADOW));
    }
}

TEST_F(AnimationTest, NothingIsPaintedOutsideTheDisplaysInnerArea) {
    // A framed 40 x 40 display: the inner area is (2, 2, 38, 38). The
    // rectangle runs out of it at the top and the right.
    data_.WriteDataSet("strokes", {{0xA440, CompactCells({{7, 1}, {8, 1}, {3, 0}})}});
    CTarget target(environment_, &top_, 40, 40);
    target.Repaint();
    const QImage before = Screen(&top_);
    CRecordedTime time(environment_);
    AnimateStrokes(kKey, Display(target, 16), 60, false, {20, 0, 56, 36});
    const QImage after = Screen(&top_);
    // Cell (7, 1) spans (35, 2)-(37, 4); (8, 1) starts at 38 and (3, 0) in row
    // 0: both outside.
    EXPECT_EQ(guitest::RunsInRow(after, 2, kInk), (std::vector<std::pair<int, int>>{{35, 37}}));
    for (int y = 0; y < 40; ++y) {
        for (const int x : {38, 39}) {
            EXPECT_EQ(PixelAt(after, x, y), PixelAt(before, x, y)) << x << "," << y;
        }
    }
    for (int x = 20; x < 40; ++x) {
        for (const int y : {0, 1}) {
            EXPECT_EQ(PixelAt(after, x, y), PixelAt(before, x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(PixelAt(after, 25, 20), kWhite);  // cleared
    EXPECT_EQ(PixelAt(after, 15, 20), GetSysColor(COLOR_BTNSHADOW));
}

// The hanzi row of the main window over the generated font and data:
// centred, mark height 11, the main window's file names (no large data), each
// character flagged as having data, in an owner window at (100, 50); `ink` is
// where the first character's glyph is drawn (a row of one or two
// characters). Ready() when all of it is.
class CGeneratedHanziRow {
  public:
    CGeneratedHanziRow(const std::string& dir, const std::vector<JpnChar>& cells)
        : environment(EnvironmentWithPath({dir})),
          font(LoadTouchableFont(QStringLiteral("dxib5p.hbf"), environment.searchPath)) {
        if (font == nullptr) {
            return;
        }
        GiveLargeGlyphs(*font, LessonType::kBig5, LargeCharacters::kKai);
        owner.show();
        MoveWindow(&owner, 100, 50, 380, 240, false);
        if (!guitest::ProcessEventsUntil([&] { return owner.windowHandle()->isExposed(); })) {
            return;
        }
        hanzi = std::make_unique<CFlaggedJpnDisplay>(
            font.get(), 360, 90, &owner, QString(), QString(), QStringLiteral("strokescht.dat"),
            QStringLiteral("strokescht.ind"), nullptr, kAlignCentre, 11);
        hanzi->UseEnvironment(environment);
        MoveWindow(hanzi->GetWindow(), 10, 120, 360, 90, false);
        JpnCharList row;
        CByteArray flags;
        for (const JpnChar& cell : cells) {
            row.Add(cell);
            flags.Add(3);
        }
        hanzi->SetCharsAndFlags(row, flags);
        hanzi->Repaint();
        const int firstWidth = cells.size() > 1 ? 173 : 354;
        ink = guitest::InkBounds(guitest::Grab(hanzi->GetWindow()), QRect(3, 3, firstWidth, 84),
                                 kWhite);
    }
    bool Ready() const { return hanzi != nullptr && !ink.isNull(); }

    Environment environment;
    std::unique_ptr<CHBFTouchableFont> font;
    QWidget owner;
    std::unique_ptr<CFlaggedJpnDisplay> hanzi;
    QRect ink;
};

TEST(AnimationWithGeneratedData, ATapOnZhongPlaysItsFourStrokesInOrder) {
    const std::optional<std::string> dir = GeneratedDataDir();
    if (!dir) {
        GTEST_SKIP() << "no generated fonts and stroke data";
    }
    // 中國 in the hanzi row of the main window.
    CGeneratedHanziRow row(*dir, {JpnChar::Double(0xA4, 0xA4), JpnChar::Double(0xB0, 0xEA)});
    ASSERT_TRUE(row.Ready());
    Environment& environment = row.environment;
    QWidget& owner = row.owner;
    CFlaggedJpnDisplay& hanzi = *row.hanzi;
    const QRect zhong = row.ink;

    // Every cell that appears, in order, read off the popup at each pause.
    std::vector<std::pair<int, int>> appeared;
    QImage last;
    int frame = 0;
    CRecordedTime time(environment);
    time.during = [&](std::uint32_t) {
        PaintPending();
        QWidget* popup = VisiblePopup();
        ASSERT_NE(popup, nullptr);
        const QImage now = Screen(popup);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int px = 6 + 3 * x;
                const int py = 6 + 3 * y;
                if (PixelAt(now, px, py) == kInk &&
                    (last.isNull() || PixelAt(last, px, py) != kInk)) {
                    appeared.emplace_back(x, y);
                }
            }
        }
        last = now;
        if (++frame % 12 == 0) {
            // What the learner sees: the popup over the main window.
            QImage composite = Screen(&owner);
            QPainter painter(&composite);
            const Rect at = GetWindowRect(popup);
            const Rect origin = GetWindowRect(&owner);
            painter.drawImage(at.left - origin.left, at.top - origin.top, now);
            guitest::SaveSnapshot(composite, QStringLiteral("animation-popup-%1").arg(frame / 12));
        }
    };
    time.now = 5000;
    guitest::SendMouse(hanzi.GetWindow(), QEvent::MouseButtonPress, zhong.center(), Qt::LeftButton,
                       Qt::LeftButton);
    time.now = 6500;
    guitest::SendMouse(hanzi.GetWindow(), QEvent::MouseButtonRelease, zhong.center(),
                       Qt::LeftButton, Qt::NoButton);

    // Held 1500 ms: 100, doubled without large data; one pause per cell.
    const std::vector<std::uint32_t>& waits = time.waits;
    ASSERT_GT(waits.size(), 20u);
    EXPECT_EQ(waits, std::vector<std::uint32_t>(waits.size(), 200));
    // The last cell is drawn after the last pause, once nothing looks anymore.
    EXPECT_EQ(appeared.size(), waits.size() - 1);
    const auto when = [&](std::pair<int, int> cell) {
        return std::find(appeared.begin(), appeared.end(), cell) - appeared.begin();
    };
    // The left side of 口, its top, its bottom, then the long middle stroke.
    const auto left = when({3, 5});
    const auto top = when({10, 4});
    const auto bottom = when({6, 8});
    const auto middle = when({7, 12});
    EXPECT_LT(left, top);
    EXPECT_LT(top, bottom);
    EXPECT_LT(bottom, middle);
    EXPECT_LT(middle, static_cast<long>(appeared.size()));
    EXPECT_EQ(VisiblePopup(), nullptr);
}

// The heart radical of 快 (Big5 a7d6) as the popup plays it in each order,
// read off the popup when its second stroke is done: dot, then the vertical
// in Taiwan's order; dot, then the right dot in the mainland's. The two
// moments side by side, enlarged, are the picture.
TEST(AnimationWithGeneratedData, TheHeartRadicalOfKuaiPlaysInTheChosenOrder) {
    const std::optional<std::string> dir = GeneratedDataDir();
    if (!dir || !std::filesystem::exists(*dir + "/strokestw.ind")) {
        GTEST_SKIP() << "no generated fonts and stroke data";
    }
    CGeneratedHanziRow row(*dir, {JpnChar::Double(0xA7, 0xD6)});
    ASSERT_TRUE(row.Ready());
    Environment& environment = row.environment;
    CFlaggedJpnDisplay& hanzi = *row.hanzi;
    const QRect kuai = row.ink;

    // The popup at the pause where `done` (the last cell of the second
    // stroke) first shows.
    const auto popupWhenShown = [&](StrokeOrder order, std::pair<int, int> done) {
        hanzi.SetStrokeOrder(order);
        QImage at;
        CRecordedTime time(environment);
        time.during = [&](std::uint32_t) {
            PaintPending();
            QWidget* popup = VisiblePopup();
            ASSERT_NE(popup, nullptr);
            const QImage now = Screen(popup);
            if (at.isNull() && PixelAt(now, 6 + 3 * done.first, 6 + 3 * done.second) == kInk) {
                at = now;
            }
        };
        time.now = 5000;
        guitest::SendMouse(hanzi.GetWindow(), QEvent::MouseButtonPress, kuai.center(),
                           Qt::LeftButton, Qt::LeftButton);
        time.now = 6500;
        guitest::SendMouse(hanzi.GetWindow(), QEvent::MouseButtonRelease, kuai.center(),
                           Qt::LeftButton, Qt::NoButton);
        return at;
    };
    const auto inked = [](const QImage& popup, int x, int y) {
        return PixelAt(popup, 6 + 3 * x, 6 + 3 * y) == kInk;
    };
    // The vertical ends at (4, 14); the right dot ends at (6, 6) in the
    // mainland data and starts at (5, 5) in both.
    const QImage taiwan = popupWhenShown(StrokeOrder::kTaiwan, {4, 14});
    const QImage mainland = popupWhenShown(StrokeOrder::kMainland, {6, 6});
    ASSERT_FALSE(taiwan.isNull());
    ASSERT_FALSE(mainland.isNull());
    EXPECT_TRUE(inked(taiwan, 2, 7));  // the left dot
    EXPECT_FALSE(inked(taiwan, 5, 5));
    EXPECT_TRUE(inked(mainland, 2, 7));
    EXPECT_FALSE(inked(mainland, 4, 14));

    QImage both = guitest::BlankImage(taiwan.width() * 2 + 8, taiwan.height());
    QPainter painter(&both);
    painter.drawImage(0, 0, taiwan);
    painter.drawImage(taiwan.width() + 8, 0, mainland);
    painter.end();
    // Three times the size, cell edges kept, to be seen in the docs.
    guitest::SaveSnapshot(
        both.scaled(both.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation),
        QStringLiteral("animation-orders"));
}

}  // namespace
