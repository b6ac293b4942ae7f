// The coloured push button: its command reaching the parent, its raised,
// pressed and disabled faces.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>
#include <vector>

#include "gui/guitestsupport.h"
#include "window/basewindow.h"
#include "window/custombutton.h"
#include "window/windowfunctions.h"

namespace {

using guitest::PixelAt;

// The caption colour of an enabled button; counting it separates caption pixels from face pixels
// inside the rings.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The Show button's face colour; the snapshot test's first entry repeats the same RGB value.
constexpr COLORREF kShowFace = RGB(85, 85, 204);

// Stands in as the buttons' parent and appends each (wParam, lParam) pair it receives in arrival
// order, so a test can check both how many commands came and what each one carried.
class CCommandRecorder : public CBaseWindow {
  public:
    void OnCommand(WPARAM wParam, LPARAM lParam) override { commands.push_back({wParam, lParam}); }
    std::vector<std::pair<WPARAM, LPARAM>> commands;
};

// The pixels of `color` inside the button, its two rings left out.
int CountInside(const QImage& image, COLORREF color) {
    // Starting at 2 and stopping at size − 2 skips the one-pixel outer and inner rings. For a 120
    // x 40 grab this scans 116 x 36 = 4176 pixels.
    int count = 0;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            count += PixelAt(image, x, y) == color ? 1 : 0;
        }
    }
    return count;
}

class CustomButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The parent is 600 wide, so the snapshot's four 120-wide buttons fit in one row: they
        // start at x = 10, 140, 270 and 400, and the last one ends at 520.
        top_.resize(600, 200);
        top_.show();
        parent_.Init(0, 0, 600, 200, &top_, QStringLiteral("ButtonParent"));
        parent_.SetFramed(false);
    }

    // Every button gets COLOR_GRAYTEXT as its disabled caption colour, which the disabled test
    // counts. Each button sits at y = 10 and is 40 high, so grabbing its window gives a width x 40
    // image.
    std::unique_ptr<CCustomButton> MakeButton(const QString& caption, unsigned id, COLORREF face,
                                              int x, int width = 120) {
        auto button = std::make_unique<CCustomButton>(
            caption, id, face, GetSysColor(COLOR_GRAYTEXT), parent_.GetWindow());
        MoveWindow(button->GetWindow(), x, 10, width, 40, true);
        return button;
    }

    QWidget top_;
    CCommandRecorder parent_;
};

TEST_F(CustomButtonTest, AClickReachesTheParentAsItsCommand) {
    const auto button = MakeButton(QStringLiteral("Show"), 1001, kShowFace, 10);
    QPushButton* inner = button->GetButton();
    ASSERT_NE(inner, nullptr);
    // The inner QPushButton fills the wrapper window from its origin, so grab coordinates and
    // inner-button coordinates are the same.
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 120, 40));

    // (60, 20) is the middle of the 120 x 40 button.
    const QPointF at(60, 20);
    QMouseEvent press(QEvent::MouseButtonPress, at, inner->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(inner, &press);
    // A press alone sends nothing. The command arrives only with the release, as QPushButton's
    // click does.
    EXPECT_TRUE(parent_.commands.empty());
    QMouseEvent release(QEvent::MouseButtonRelease, at, inner->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(inner, &release);

    ASSERT_EQ(parent_.commands.size(), 1u);
    // wParam carries the button id in its low word and BN_CLICKED in its high word. lParam is the
    // inner QPushButton's pointer, not the wrapper window's.
    EXPECT_EQ(LOWORD(parent_.commands[0].first), 1001u);
    EXPECT_EQ(HIWORD(parent_.commands[0].first), BN_CLICKED);
    EXPECT_EQ(parent_.commands[0].second, reinterpret_cast<LPARAM>(inner));

    // Both the wrapper and the inner button are disabled. QAbstractButton::click does nothing on a
    // disabled button, so the count stays at one.
    EnableWindow(button->GetWindow(), false);
    EnableWindow(inner, false);
    inner->click();
    EXPECT_EQ(parent_.commands.size(), 1u);
}

TEST_F(CustomButtonTest, ARaisedButtonCentresItsWhiteCaptionOnItsFace) {
    const auto button = MakeButton(QStringLiteral("Show"), 1001, kShowFace, 10);
    const QImage image = guitest::Grab(button->GetWindow());

    // The raised bevel has two rings. The outer ring is 3D light at the top left and dark shadow
    // at the bottom right. The inner ring is highlight and shadow. (119, 39) is the last pixel of
    // the 120 x 40 grab.
    EXPECT_EQ(PixelAt(image, 0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(PixelAt(image, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(image, 119, 39), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(PixelAt(image, 118, 38), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(image, 5, 5), kShowFace);

    // Ink is looked for only inside the rings, in the 116 x 36 area at (2, 2). Its centre must lie
    // within 2 pixels of the button's middle, (60, 20).
    const QRect ink = guitest::InkBounds(image, QRect(2, 2, 116, 36), kShowFace);
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.center().x(), 60, 2);
    EXPECT_NEAR(ink.center().y(), 20, 2);
    EXPECT_GT(CountInside(image, kWhite), 0);
    // Every one of the 116 x 36 interior pixels must be white or the face colour, so no third
    // shade appears inside the rings.
    EXPECT_EQ(CountInside(image, kWhite) + CountInside(image, kShowFace),
              (image.width() - 4) * (image.height() - 4));
}

TEST_F(CustomButtonTest, APressedButtonIsSunkenWithADashedOutlineAndItsCaptionMoved) {
    const auto button = MakeButton(QStringLiteral("Show"), 1001, kShowFace, 10);
    const QImage raised = guitest::Grab(button->GetWindow());
    button->GetButton()->setDown(true);
    const QImage pressed = guitest::Grab(button->GetWindow());
    guitest::SaveSnapshot(pressed, QStringLiteral("gui-button-pressed"));

    // Pressed, the ring colours swap to a sunken bevel. The outer ring turns shadow and dark
    // shadow at the top left and highlight and light at the bottom right.
    EXPECT_EQ(PixelAt(pressed, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(pressed, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(PixelAt(pressed, 119, 39), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(pressed, 118, 38), GetSysColor(COLOR_3DLIGHT));

    // The outline runs through (3, 3), (116, 3), (116, 36) and (3, 36), dashed.
    const COLORREF dash = GetSysColor(COLOR_BTNSHADOW);
    for (const auto& [what, runs] :
         {std::pair{"top", guitest::RunsInRow(pressed, 3, dash)},
          std::pair{"bottom", guitest::RunsInRow(pressed, 36, dash)},
          std::pair{"left", guitest::RunsInColumn(pressed, 3, dash)},
          std::pair{"right", guitest::RunsInColumn(pressed, 116, dash)}}) {
        // A solid line gives one run per edge, so more than three runs on each edge shows that the
        // outline is broken into dashes.
        EXPECT_GT(runs.size(), 3u) << what;
    }
    EXPECT_EQ(PixelAt(pressed, 3, 3), dash);
    EXPECT_EQ(guitest::RunsInRow(pressed, 3, dash).back().second, 117);
    // Column 1 belongs to the inner ring. Column 2 is face again, and so is column 117, so there
    // is a one-pixel gap of face between the rings and the dashed outline at 3 and 116.
    EXPECT_EQ(PixelAt(pressed, 1, 10), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(PixelAt(pressed, 2, 10), kShowFace);
    EXPECT_EQ(PixelAt(pressed, 117, 10), kShowFace);

    // The caption is centred in the rectangle less 3 pixels at the left and top:
    // 1.5 pixels further right and down (text may land on another sub-pixel
    // position, so its width may differ by one).
    const QRect area(4, 4, 112, 32);
    // The area spans x 4–115 and y 4–35, just inside the outline at rows 3 and 36 and columns 3
    // and 116, so the dashes are not taken for caption ink.
    const QRect raisedInk = guitest::InkBounds(raised, area, kShowFace);
    const QRect pressedInk = guitest::InkBounds(pressed, area, kShowFace);
    EXPECT_NEAR(pressedInk.width(), raisedInk.width(), 1);
    EXPECT_EQ(pressedInk.height(), raisedInk.height());
    // Centring in a rectangle 3 pixels smaller on the left and top moves the text by 1.5 pixels.
    // Rounding lands that on 1 or 2 pixels.
    EXPECT_GE(pressedInk.left() - raisedInk.left(), 1);
    EXPECT_LE(pressedInk.left() - raisedInk.left(), 2);
    EXPECT_GE(pressedInk.top() - raisedInk.top(), 1);
    EXPECT_LE(pressedInk.top() - raisedInk.top(), 2);
}

TEST_F(CustomButtonTest, ADisabledButtonShowsItsCaptionInTheDisabledColour) {
    // A red-faced button is used to show that disabling changes the caption colour but not the
    // face colour.
    const auto button = MakeButton(QStringLiteral("Wrong"), 1003, RGB(170, 0, 0), 10);
    EnableWindow(button->GetWindow(), false);
    EnableWindow(button->GetButton(), false);
    const QImage image = guitest::Grab(button->GetWindow());

    EXPECT_EQ(PixelAt(image, 0, 0), GetSysColor(COLOR_3DLIGHT));
    // The caption turns to the COLOR_GRAYTEXT passed in by MakeButton, and no white is left
    // anywhere inside the rings.
    EXPECT_GT(CountInside(image, GetSysColor(COLOR_GRAYTEXT)), 0);
    EXPECT_EQ(CountInside(image, kWhite), 0);
    EXPECT_EQ(PixelAt(image, 5, 5), RGB(170, 0, 0));
}

TEST_F(CustomButtonTest, ALongCaptionIsCut) {
    // A 60-character caption comes back as its first 49 characters.
    const auto button = MakeButton(QString(60, QLatin1Char('x')), 1009, kShowFace, 10);
    EXPECT_EQ(button->GetButton()->text(), QString(49, QLatin1Char('x')));
}

TEST_F(CustomButtonTest, SnapshotOfTheFourButtons) {
    struct Face {
        const char* caption;
        unsigned id;
        COLORREF face;
    };
    const std::vector<Face> faces = {{"Show", 1001, RGB(85, 85, 204)},
                                     {"Right", 1002, RGB(0, 170, 0)},
                                     {"Wrong", 1003, RGB(170, 0, 0)},
                                     {"Restart", 1009, RGB(170, 0, 170)}};
    std::vector<std::unique_ptr<CCustomButton>> buttons;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // The x position 10 + i·130 puts the buttons at 10, 140, 270 and 400, with 10-pixel gaps
        // between 120-wide buttons.
        buttons.push_back(MakeButton(QString::fromLatin1(faces[i].caption), faces[i].id,
                                     faces[i].face, 10 + static_cast<int>(i) * 130));
    }
    auto disabled = MakeButton(QStringLiteral("Right"), 1002, RGB(0, 170, 0), 10, 120);
    // MakeButton always places a button at y = 10, so the disabled and pressed buttons are moved
    // into a second row at y = 60.
    MoveWindow(disabled->GetWindow(), 10, 60, 120, 40, true);
    EnableWindow(disabled->GetWindow(), false);
    EnableWindow(disabled->GetButton(), false);
    auto pressed = MakeButton(QStringLiteral("Wrong"), 1003, RGB(170, 0, 0), 140, 120);
    MoveWindow(pressed->GetWindow(), 140, 60, 120, 40, true);
    pressed->GetButton()->setDown(true);

    // The 540 x 110 crop covers the first row, which ends at x = 520, and the second row, which
    // ends at y = 100.
    const QImage image = guitest::Grab(parent_.GetWindow()).copy(0, 0, 540, 110);
    guitest::SaveSnapshot(image, QStringLiteral("gui-buttons"));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Each probe lies 5 pixels inside its button, past both rings, where only the face colour
        // is drawn.
        EXPECT_EQ(PixelAt(image, 10 + static_cast<int>(i) * 130 + 5, 15), faces[i].face);
    }
}

}  // namespace
