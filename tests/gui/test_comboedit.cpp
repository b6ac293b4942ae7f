// The meaning row: the "..." button's size, the fit test at the edge, hiding
// and showing a row that does not fit, the pattern behind the text, and the
// button opening the viewer on the whole meaning.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "common/codepage.h"
#include "display/comboeditdisplay.h"
#include "display/euctextdlg.h"
#include "display/fontchoice.h"
#include "fonts/hbftouchablefont.h"
#include "gui/fulltextgrab.h"
#include "gui/guitestsupport.h"
#include "lesson/lessontype.h"
#include "platform/devicecontext.h"
#include "platform/metrics.h"
#include "platform/screendevicecontext.h"
#include "resources/artwork.h"
#include "window/buttoncontrol.h"
#include "window/editcontrol.h"
#include "window/windowfunctions.h"

namespace {

using guitest::CountPixels;

// Exercises CComboEditDisplay, the row that shows a card's meaning in an edit control with a "..."
// button beside it. Each test sizes the row with MoveWindow and feeds it through SetMeaningText,
// then UpdateMeaning. The row measures the text and decides whether it fits. If it fits, the edit
// gets the whole width and the button stays hidden; if not, the edit loses the button's 24 pixels
// plus a 2-pixel gap. SetShowing blanks and restores the edit and button while keeping the
// measured meaning. The picture test needs the generated fonts and skips without them.
constexpr COLORREF kPaleCyan = RGB(205, 255, 255);
constexpr int kRowHeight = 30;

// DT_CALCRECT grows the rectangle from the origin, so its right edge is the text's width in
// pixels, the same measure the row's fit rule is checked against.
int TextWidth(const QString& text) {
    CScreenDeviceContext screen;
    Rect rect{0, 0, 1, 1};
    screen.DrawTextW(text, rect, DT_CALCRECT);
    return rect.right;
}

class ComboEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        top_.resize(600, 100);
        top_.show();
        // A new row for every test, with a solid pale-cyan brush and no font, as a child of a
        // shown 600x100 window.
        row_ = std::make_unique<CComboEditDisplay>(CreateSolidBrush(kPaleCyan), nullptr, &top_);
    }

    // Always at the origin and kRowHeight tall, so only the width varies between cases.
    void Place(int width) { MoveWindow(row_->GetWindow(), 0, 0, width, kRowHeight, true); }

    // UpdateMeaning follows the stored text, so the fit result and layout checked afterwards
    // reflect the new meaning.
    void ShowMeaning(const QString& meaning) {
        row_->SetMeaningText(meaning);
        row_->UpdateMeaning();
    }

    QWidget top_;
    std::unique_ptr<CComboEditDisplay> row_;
};

}  // namespace

TEST_F(ComboEditTest, TheButtonIsThreeBaseUnitsWideAndAThirdOfOneAway) {
    // 24 wide with a 2-pixel gap, so a row that does not fit loses 26 pixels of edit width.
    EXPECT_EQ(row_->ButtonWidth(), 24);
    EXPECT_EQ(row_->ButtonGap(), 2);
    ASSERT_NE(row_->Button(), nullptr);
    EXPECT_EQ(static_cast<CButtonControl*>(row_->Button())->ControlId(), 1040u);
    EXPECT_EQ(static_cast<CButtonControl*>(row_->Button())->text(), QStringLiteral("..."));
    EXPECT_EQ(row_->EditControl()->ControlId(), 1000u);
    // With no meaning given yet, the button starts hidden.
    EXPECT_TRUE(row_->Button()->isHidden());
}

TEST_F(ComboEditTest, AMeaningAsWideAsTheRowLessEightDoesNotFit) {
    const QString meaning = QStringLiteral("to study; to learn; to imitate");
    // The edge of the fit rule: text width plus 8 must be strictly less than the row width. A row
    // exactly that wide fails, and one pixel wider passes.
    const int needed = TextWidth(meaning) + 8;
    struct Case {
        int width;
        bool fits;
    };
    for (const Case& c : {Case{needed, false}, Case{needed + 1, true}}) {
        Place(c.width);
        ShowMeaning(meaning);
        EXPECT_EQ(row_->Fits(), c.fits) << c.width;
        EXPECT_EQ(row_->Button()->isHidden(), c.fits) << c.width;
        EXPECT_EQ(row_->EditControl()->geometry(),
                  QRect(0, 0, c.fits ? c.width : c.width - 26, kRowHeight))
            << c.width;
        // The button keeps its place flush with the right edge in both cases; only its visibility
        // changes.
        EXPECT_EQ(row_->Button()->geometry(), QRect(c.width - 24, 0, 24, kRowHeight));
        // The edit holds the full meaning whether or not it fits.
        EXPECT_EQ(row_->EditControl()->Text(), meaning);
    }
}

TEST_F(ComboEditTest, HidingARowThatDidNotFitHidesTheButton) {
    Place(120);
    ShowMeaning(QStringLiteral("a meaning far too long for a row of this width"));
    ASSERT_FALSE(row_->Fits());
    ASSERT_FALSE(row_->Button()->isHidden());

    // Hiding blanks the edit, hides the button and gives the edit all 120 pixels.
    row_->SetShowing(false);
    EXPECT_TRUE(row_->Button()->isHidden());
    EXPECT_EQ(row_->EditControl()->width(), 120);
    EXPECT_EQ(row_->EditControl()->Text(), QString());

    // Showing again restores the button, the stored meaning and the 120 - 26 = 94 pixel edit.
    row_->SetShowing(true);
    EXPECT_FALSE(row_->Button()->isHidden());
    EXPECT_EQ(row_->EditControl()->width(), 94);
    EXPECT_EQ(row_->EditControl()->Text(), row_->MeaningText());
}

TEST_F(ComboEditTest, AMeaningGivenWhileHiddenIsMeasuredForWhenItShows) {
    Place(120);
    ShowMeaning(QStringLiteral("short"));
    row_->SetShowing(false);
    // A meaning given while hidden is not put into the edit, but its fit result is what
    // SetShowing(true) applies.
    ShowMeaning(QStringLiteral("a meaning far too long for a row of this width"));
    EXPECT_EQ(row_->EditControl()->Text(), QString());
    row_->SetShowing(true);
    EXPECT_FALSE(row_->Button()->isHidden());
    EXPECT_EQ(row_->EditControl()->width(), 94);

    // The reverse case: a short meaning given while hidden brings back the full-width edit with no
    // button.
    row_->SetShowing(false);
    ShowMeaning(QStringLiteral("short"));
    row_->SetShowing(true);
    EXPECT_TRUE(row_->Button()->isHidden());
    EXPECT_EQ(row_->EditControl()->width(), 120);
}

TEST_F(ComboEditTest, ALongMeaningShowsFromItsStart) {
    Place(120);
    ShowMeaning(QStringLiteral("Start of a meaning far too long for a row of this width"));
    // The long meaning is grabbed first, then a short one that begins with the same words.
    const QImage image = guitest::Grab(row_->EditControl());
    // The same pixels as a meaning of only its first words.
    ShowMeaning(QStringLiteral("Start of"));
    const QImage start = guitest::Grab(row_->EditControl());
    // The images are compared only over the first words' area, inset 2 pixels from the edit's
    // corner.
    const QRect firstWords(2, 2, 40, 26);
    // Ink must be present there; otherwise two blank regions would compare equal and prove
    // nothing.
    ASSERT_FALSE(guitest::InkBounds(start, firstWords, kPaleCyan).isNull());
    EXPECT_EQ(image.copy(firstWords), start.copy(firstWords));
}

TEST_F(ComboEditTest, TheEditShowsTheRowsBrushBehindItsText) {
    Place(300);
    ShowMeaning(QStringLiteral("one"));
    const QImage image = guitest::Grab(row_->EditControl());
    // At x 250 of a 300-pixel edit the short "one" has ended, so this pixel is the row's brush
    // showing behind the text.
    EXPECT_EQ(guitest::PixelAt(image, 250, 20), kPaleCyan);
    EXPECT_FALSE(guitest::InkBounds(image, QRect(2, 2, 100, 20), kPaleCyan).isNull());
}

TEST_F(ComboEditTest, TheButtonOpensTheViewerOnTheWholeMeaning) {
    Place(200);
    // Longer than the row, with a character outside ASCII.
    const QString meaning =
        QStringLiteral("a meaning just a little too wide for its row, caf\u00e9 included");
    ShowMeaning(meaning);
    ASSERT_FALSE(row_->Button()->isHidden());
    std::string shown;
    QWidget* owner = nullptr;
    // The button opens a modal viewer that runs its own event loop, so this zero-delay timer,
    // queued before the click, runs inside that loop. It records the viewer's text and owner, then
    // closes the viewer with Escape so that click() returns.
    QTimer::singleShot(0, [&] {
        CEUCTextDlg* viewer = CEUCTextDlg::Current();
        ASSERT_NE(viewer, nullptr);
        shown = viewer->Text();
        owner = viewer->Dialog()->parentWidget();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(viewer->Dialog(), &escape);
    });
    static_cast<CButtonControl*>(row_->Button())->click();
    // The viewer holds code page 1252 bytes, and the é makes the conversion differ from plain
    // ASCII.
    EXPECT_EQ(shown, Utf16ToCp1252(meaning.toStdU16String()));
    EXPECT_EQ(owner, &top_);  // the row's parent window
    // Once the viewer is closed, no current instance remains.
    EXPECT_EQ(CEUCTextDlg::Current(), nullptr);
}

TEST_F(ComboEditTest, TheMeaningIsCutAfter1023Characters) {
    // 1500 characters go in and 1023 remain.
    row_->SetMeaningText(QString(1500, QLatin1Char('m')));
    EXPECT_EQ(row_->MeaningText().size(), 1023);
}

// A long meaning (the picture in docs/images) in its row with the "..."
// button, shown from its start, and in the viewer wrapped into lines that
// stay inside it.
TEST(ComboEditPicture, ALongMeaningInItsRowAndInTheViewer) {
    std::unique_ptr<CHBFTouchableFont> font = LoadTouchableFont(QStringLiteral("dxib5p.hbf"));
    // A null font means the font file could not be loaded, and the picture test is skipped.
    if (!font) {
        GTEST_SKIP() << "the generated fonts are not built";
    }
    GiveLargeGlyphs(*font, LessonType::kBig5, LargeCharacters::kKai);
    font->SetBackgroundMode(TRANSPARENT);
    QWidget top;
    top.resize(360, 40);
    top.show();
    CComboEditDisplay row(CreatePatternBrush(LoadBitmapResource(IDB_PATTERN)), font.get(), &top);
    MoveWindow(row.GetWindow(), 4, 5, 352, 30, true);
    row.SetMeaningText(QStringLiteral(
        "to study; to learn; to imitate; to acquire a skill through practice / learning; "
        "knowledge; scholarship / school; college; academy (in the names of institutions) / "
        "a branch of study; -ology; -ics (as in the names of the sciences: biology, physics, "
        "mathematics) / [literary] to copy the manner of someone; to follow the example set "
        "by a teacher or a master / to imitate the sound of something (a bird, an instrument)"));
    row.UpdateMeaning();
    ASSERT_FALSE(row.Button()->isHidden());
    const QImage picture = guitest::Grab(&top);
    guitest::SaveSnapshot(picture, QStringLiteral("meaning-row"));
    // One line of text from the left of the edit up to the button.
    const COLORREF ink = RGB(0, 0, 0);
    // Edit geometry is relative to the row, which sits at (4, 5) in top. The translation maps it
    // into the grab, and the 2-pixel inset keeps the edit's border out of the text area.
    const QRect edit = row.EditControl()->geometry().translated(4, 5);
    const QRect text = edit.adjusted(2, 2, -2, -2);
    EXPECT_EQ(guitest::InkLines(picture, text, ink).size(), 1u);
    // Ink in the first 8 and the last 20 pixel columns shows that the one line starts at the left
    // and runs on to the edit's right end.
    EXPECT_GT(CountPixels(picture, ink, QRect(text.left(), text.top(), 8, text.height())), 0);
    EXPECT_GT(CountPixels(picture, ink, QRect(text.right() - 20, text.top(), 20, text.height())),
              0);

    const QImage viewer = guitest::GrabFullTextViewer(row.Button());
    ASSERT_FALSE(viewer.isNull());
    guitest::SaveSnapshot(viewer, QStringLiteral("fulltext-meaning"));
    // Many lines, all of them left of the scroll bar.
    EXPECT_GE(guitest::InkLines(viewer, viewer.rect(), ink).size(), 6u);
    // No ink may fall in a strip of the scroll bar's width plus 2 at the right edge, so the
    // wrapped lines stop before the scroll bar.
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(CountPixels(viewer, ink,
                          QRect(viewer.width() - scrollBar - 2, 0, scrollBar + 2, viewer.height())),
              0);
}
