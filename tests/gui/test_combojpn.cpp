// The hanzi and reading rows: the fit test at the edge, a row of text measured
// as text, hiding and showing a row that does not fit, the button of an empty
// row, the viewer on the whole row, and the fonts handed to the three rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>

#include "common/encodingconverter.h"
#include "common/environment.h"
#include "display/comboeditdisplay.h"
#include "display/combojpndisplay.h"
#include "display/euctextdlg.h"
#include "display/eucwndscrollable.h"
#include "display/flaggedjpndisplay.h"
#include "display/fontchoice.h"
#include "fonts/hbftouchablefont.h"
#include "gui/fulltextgrab.h"
#include "gui/guitestsupport.h"
#include "lesson/card.h"
#include "lesson/lessontype.h"
#include "lesson/zhuyin.h"
#include "platform/devicecontext.h"
#include "platform/screendevicecontext.h"
#include "resources/artwork.h"
#include "strokes/strokeflags.h"
#include "strokes/strokeformat.h"
#include "window/buttoncontrol.h"
#include "window/windowfunctions.h"

namespace {

using guitest::CountPixels;

// Exercises CComboJpnDisplay, a row of double-byte cells in a frame with a "..." button, using a
// small HBF font written to a temporary directory. SetRow takes a JpnCharList with one flag byte
// per cell. The row measures the cells, or one-byte cells as a line of text, and compares width
// plus 4 with the row's width. If it fits, the inner CFlaggedJpnDisplay takes the full width; if
// not, the inner display shrinks by 26 and the button shows. A drag offset and the alignment feed
// the measurement. The button opens CEUCTextDlg on the row, and CFontChoice::ChooseFonts hands
// fonts to the three rows.
constexpr int kGlyph = 24;
constexpr int kRowHeight = 30;  // glyphs at natural size: 30 - 6 = 24

// Cycles through four double-byte codes, matching the 0xA4A1 start and the count of 4 given to
// WriteHbfFont in SetUp.
JpnCharList Glyphs(int count) {
    JpnCharList cells;
    for (int i = 0; i < count; ++i) {
        cells.Add(JpnChar::Double(0xA4, static_cast<std::uint8_t>(0xA1 + i % 4)));
    }
    return cells;
}

// One flag per cell, 3 by default, because SetRow takes the flags as an array parallel to the
// cells.
CByteArray FlagsFor(const JpnCharList& cells, std::uint8_t flag = 3) {
    CByteArray flags;
    for (std::size_t i = 0; i < cells.GetCount(); ++i) {
        flags.Add(flag);
    }
    return flags;
}

class ComboJpnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed directory or an unopened font fails the test in SetUp, before its body runs.
        ASSERT_TRUE(dir_.isValid());
        const QString path =
            guitest::WriteHbfFont(dir_.path(), QStringLiteral("solid"), kGlyph, kGlyph, 0xA4A1, 4,
                                  [](int, int, int) { return true; });
        font_ = std::make_unique<CHBFTouchableFont>(path);
        ASSERT_TRUE(font_->IsOpen());
        font_->SetRasterOperation(SRCAND);
        font_->SetBackgroundMode(TRANSPARENT);
        top_.resize(600, 100);
        top_.show();
        row_ = MakeRow(font_.get());
    }

    // Every row here is built the same way apart from its font. A null font gives a row with none,
    // which ChooseFonts later fills.
    std::unique_ptr<CComboJpnDisplay> MakeRow(CHBFTouchableFont* font) {
        return std::make_unique<CComboJpnDisplay>(
            font, QString(), &top_, QString(), QStringLiteral("strokescht.dat"),
            QStringLiteral("strokescht.ind"), CreateSolidBrush(RGB(255, 255, 255)), kAlignLeft, 3);
    }

    void Place(int width, int height = kRowHeight) {
        MoveWindow(row_->GetWindow(), 0, 0, width, height, true);
    }

    void SetRow(const JpnCharList& cells) { row_->SetRow(cells, FlagsFor(cells)); }

    // The inner display's window; its geometry shows whether the button took space.
    QWidget* Inner() const { return row_->InnerDisplay()->GetWindow(); }

    QTemporaryDir dir_;
    std::unique_ptr<CHBFTouchableFont> font_;
    QWidget top_;
    std::unique_ptr<CComboJpnDisplay> row_;
};

}  // namespace

TEST_F(ComboJpnTest, ARowWhoseWidthPlusFourIsTheClientWidthDoesNotFit) {
    EXPECT_EQ(row_->ButtonWidth(), 24);
    EXPECT_EQ(row_->ButtonGap(), 2);
    const JpnCharList cells = Glyphs(6);
    const int natural = font_->GetCharsWidth(cells);  // 6 x 24 + 5 x 3
    ASSERT_EQ(natural, 159);
    struct Case {
        int width;
        bool fits;
    };
    // Fitting needs natural + 4 to be strictly less than the width, so 163 does not fit and 164
    // does. At 163 the inner display is 163 - 26 = 137 wide.
    for (const Case& c : {Case{natural + 4, false}, Case{natural + 5, true}}) {
        Place(c.width);
        SetRow(cells);
        EXPECT_EQ(row_->Fits(), c.fits) << c.width;
        EXPECT_EQ(row_->Button()->isHidden(), c.fits) << c.width;
        EXPECT_EQ(Inner()->geometry(), QRect(0, 0, c.fits ? c.width : c.width - 26, kRowHeight))
            << c.width;
        EXPECT_EQ(row_->Button()->geometry(), QRect(c.width - 24, 0, 24, kRowHeight));
    }
}

TEST_F(ComboJpnTest, ARowOfTextIsMeasuredAsTheTextItIsDrawnAs) {
    // Pinyin: one-byte cells, drawn as one line of text.
    const JpnCharList reading = guitest::AsciiCells("xiao3 peng2 you5");
    CScreenDeviceContext screen;
    Rect text{0, 0, 1, 1};
    // One-byte cells are measured as drawn text, so text width plus 8 is the edge, as in the
    // meaning row.
    screen.DrawTextW(QStringLiteral("xiao3 peng2 you5"), text, DT_CALCRECT);
    Place(text.right + 8);
    SetRow(reading);
    EXPECT_FALSE(row_->Fits());
    Place(text.right + 9);
    EXPECT_TRUE(row_->Fits());
    // The font's glyph widths would give more than the width that fits, so fitting shows that the
    // text measure was used.
    EXPECT_LT(text.right + 9, font_->GetCharsWidth(reading));
}

TEST_F(ComboJpnTest, HidingARowThatDidNotFitHidesTheButton) {
    Place(120);
    SetRow(Glyphs(8));
    ASSERT_FALSE(row_->Fits());
    ASSERT_FALSE(row_->Button()->isHidden());

    // Hiding gives the inner display all 120 pixels and hides both it and the button; showing
    // again restores 120 - 26 = 94.
    row_->SetShowing(false);
    EXPECT_TRUE(row_->Button()->isHidden());
    EXPECT_EQ(Inner()->width(), 120);
    EXPECT_FALSE(row_->InnerDisplay()->IsShowing());

    row_->SetShowing(true);
    EXPECT_FALSE(row_->Button()->isHidden());
    EXPECT_EQ(Inner()->width(), 94);
    EXPECT_TRUE(row_->InnerDisplay()->IsShowing());
}

TEST_F(ComboJpnTest, ARowDraggedLeftFitsSooner) {
    const JpnCharList cells = Glyphs(6);  // 159 pixels
    Place(161);
    SetRow(cells);
    ASSERT_FALSE(row_->Fits());  // 159 + 4 is not less than 161
    // Drag the (left-aligned) row 20 pixels to the left.
    CFlaggedJpnDisplay& inner = *row_->InnerDisplay();
    // A press, a move at the same point, then a move 20 pixels left; the offset is the difference,
    // -20.
    inner.OnLButtonDown(MK_LBUTTON, 60, 10);
    inner.OnCursorMove(MK_LBUTTON, 60, 10);
    inner.OnCursorMove(MK_LBUTTON, 40, 10);
    ASSERT_EQ(inner.GetScrollOffset(), -20);
    // Placing the row again reruns the fit test with the offset counted.
    Place(162);
    EXPECT_TRUE(row_->Fits());  // 159 - 20 + 4 < 162
    EXPECT_TRUE(row_->Button()->isHidden());
}

// A centred row (the hanzi row beside the canvas) is drawn centred whatever
// the mouse does: a drag leaves it, and its fit test, as they were, and
// centring a row that was dragged as a left-aligned one puts it back.
TEST_F(ComboJpnTest, ACentredRowDoesNotMoveWhenDraggedAndKeepsItsButton) {
    const JpnCharList cells = Glyphs(6);  // 159 pixels
    CFlaggedJpnDisplay& inner = *row_->InnerDisplay();
    const auto drag = [&inner] {
        inner.OnLButtonDown(MK_LBUTTON, 60, 10);
        inner.OnCursorMove(MK_LBUTTON, 60, 10);
        inner.OnCursorMove(MK_LBUTTON, 40, 10);
        inner.OnLButtonUp(0, 40, 10);
    };
    inner.SetAlignment(kAlignCentre);
    Place(161);
    SetRow(cells);
    ASSERT_FALSE(row_->Fits());
    const QImage before = guitest::Grab(Inner());
    // The drag is ignored for a centred row: the offset stays 0 and, after the move back to 161,
    // the picture is unchanged.
    drag();
    EXPECT_EQ(inner.GetScrollOffset(), 0);
    Place(162);
    EXPECT_FALSE(row_->Fits());  // 159 + 4 is not less than 162
    EXPECT_FALSE(row_->Button()->isHidden());
    Place(161);
    EXPECT_EQ(guitest::Grab(Inner()), before);

    // Dragging while left-aligned sets -20. Switching back to centre resets it to 0, so at 162 the
    // button shows again.
    inner.SetAlignment(kAlignLeft);
    drag();
    ASSERT_EQ(inner.GetScrollOffset(), -20);
    inner.SetAlignment(kAlignCentre);
    EXPECT_EQ(inner.GetScrollOffset(), 0);
    Place(162);
    EXPECT_FALSE(row_->Button()->isHidden());
}

TEST_F(ComboJpnTest, WithoutAFontEveryRowFits) {
    row_ = MakeRow(nullptr);
    MoveWindow(row_->GetWindow(), 0, 0, 50, kRowHeight, true);
    // With no font nothing is measured, so even a 50-pixel row fits and keeps its whole width.
    EXPECT_TRUE(row_->Fits());
    EXPECT_TRUE(row_->Button()->isHidden());
    EXPECT_EQ(Inner()->width(), 50);
}

TEST_F(ComboJpnTest, TheButtonOfAnEmptyRowOpensNothing) {
    Place(120);
    SetRow(JpnCharList());
    bool opened = false;
    // A zero-interval timer fires repeatedly inside any modal loop the click might start. It
    // records the modal widget and closes it, so the test cannot hang on a dialog.
    QTimer guard;
    guard.setInterval(0);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    guard.start();
    // An empty row fits, so its button is hidden; the click is therefore sent as the WM_COMMAND
    // the row handles.
    SendMessage(row_->GetWindow(), WM_COMMAND, MAKEWPARAM(CComboJpnDisplay::kButtonId, BN_CLICKED),
                0);
    guard.stop();
    EXPECT_FALSE(opened);
    EXPECT_EQ(CEUCTextDlg::Current(), nullptr);
}

TEST_F(ComboJpnTest, TheButtonOpensTheViewerOnTheWholeRow) {
    Place(120);
    JpnCharList cells = Glyphs(8);
    // Its second byte lies in the ASCII range, which checks that the viewer keeps the pair as one
    // cell rather than splitting it.
    cells.Add(JpnChar::Double(0xA7, 0x41));  // a Big5 character with an ASCII second byte
    SetRow(cells);
    ASSERT_FALSE(row_->Button()->isHidden());
    std::size_t glyphWords = 0;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        CEUCTextDlg* viewer = CEUCTextDlg::Current();
        ASSERT_NE(viewer, nullptr);
        owner = viewer->Dialog()->parentWidget();
        // The blitter holds one word per cell: 8 glyphs plus this one make 9, and the last, at
        // index 8, maps back to the same pair.
        glyphWords = viewer->ScrollWindow()->TextWindow().Blitter().Words().GetCount();
        const auto& words = viewer->ScrollWindow()->TextWindow().Blitter().Words();
        EXPECT_EQ(viewer->ScrollWindow()->TextWindow().Blitter().WordGlyph(words[8]),
                  JpnChar::Double(0xA7, 0x41));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(viewer->Dialog(), &escape);
    });
    static_cast<CButtonControl*>(row_->Button())->click();
    EXPECT_EQ(glyphWords, 9u);
    EXPECT_EQ(owner, &top_);
}

TEST_F(ComboJpnTest, ChooseFontsHandsTheFontsToTheThreeRows) {
    // The Big5 type's file; it fills both roles as two fonts.
    guitest::WriteHbfFont(dir_.path(), QStringLiteral("dxib5p"), kGlyph, kGlyph, 0xA4A1, 4,
                          [](int, int, int) { return true; });
    // A fresh CFontChoice per height. A reading row 30 tall gets the small font, and one 31 tall
    // gets the large one.
    for (const int readingHeight : {30, 31}) {
        // Opens a font by name from the temporary directory, returning null when it does not open.
        CFontChoice choice([this](const QString& name) -> std::unique_ptr<CHBFTouchableFont> {
            auto font = std::make_unique<CHBFTouchableFont>(dir_.path() + "/" + name);
            return font->IsOpen() ? std::move(font) : nullptr;
        });
        auto hanzi = MakeRow(nullptr);
        auto reading = MakeRow(nullptr);
        CComboEditDisplay meaning(QBrush(), nullptr, &top_);
        MoveWindow(reading->GetWindow(), 0, 0, 300, readingHeight, true);
        ASSERT_TRUE(choice.ChooseFonts(LessonType::kBig5, nullptr,
                                       CardRows{hanzi.get(), reading.get(), &meaning}));
        EXPECT_EQ(hanzi->GetFont(), choice.LargeFont());
        EXPECT_EQ(hanzi->InnerDisplay()->GetFont(), choice.LargeFont());
        EXPECT_EQ(meaning.FullTextFont(), choice.SmallFont());
        CHBFTouchableFont* expected = readingHeight == 31 ? choice.LargeFont() : choice.SmallFont();
        EXPECT_EQ(reading->GetFont(), expected) << readingHeight;
        EXPECT_EQ(reading->InnerDisplay()->GetFont(), expected) << readingHeight;
        // The rows go before the fonts they borrow.
        hanzi.reset();
        reading.reset();
    }
}

// A long row of real characters (the picture in docs/images): centred and cut
// at both ends, with its "..." button, and the viewer showing all of it in
// two lines.
TEST(ComboJpnPicture, ALongHanziRowAndTheViewerOnIt) {
    std::unique_ptr<CHBFTouchableFont> font = LoadTouchableFont(QStringLiteral("dxib5p.hbf"));
    if (!font) {
        GTEST_SKIP() << "the generated fonts are not built";
    }
    GiveLargeGlyphs(*font, LessonType::kBig5, LargeCharacters::kKai);
    font->SetBackgroundMode(TRANSPARENT);
    // The characters are given as UTF-8 and converted to Big5 bytes, which are then paired into
    // cells; the i + 1 bound drops any trailing odd byte.
    CEncodingConverter toBig5("UTF-8", "BIG5");
    const std::optional<std::string> bytes = toBig5.Convert(
        "\xE5\xAD\xB8\xE8\x80\x8C\xE6\x99\x82\xE7\xBF\x92\xE4\xB9\x8B\xE4\xB8\x8D"
        "\xE4\xBA\xA6\xE8\xAA\xAA\xE4\xB9\x8E\xE6\x9C\x89\xE6\x9C\x8B\xE8\x87\xAA"
        "\xE9\x81\xA0\xE6\x96\xB9\xE4\xBE\x86");  // 學而時習之不亦說乎有朋自遠方來
    ASSERT_TRUE(bytes.has_value());
    CCard card;
    for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
        card.characters.Add(JpnChar::Double(static_cast<std::uint8_t>((*bytes)[i]),
                                            static_cast<std::uint8_t>((*bytes)[i + 1])));
    }
    // Sets the card's stroke flags from files on the search path; the row receives
    // card.characterFlags alongside the characters.
    MarkCardStrokeFlags(card, LessonType::kBig5, strokeformat::kLargeStrokeBaseName,
                        strokeformat::kStrokeBaseName, strokeformat::kFeedbackBaseName,
                        ProcessEnvironment().searchPath);

    QWidget top;
    top.resize(360, 70);
    top.show();
    const QBrush pattern = CreatePatternBrush(LoadBitmapResource(IDB_PATTERN));
    CComboJpnDisplay row(font.get(), QString(), &top, QString(), QStringLiteral("strokescht.dat"),
                         QStringLiteral("strokescht.ind"), pattern, kAlignCentre, 11);
    // The row is at (4, 5), 352 x 60; geometry below is translated by that offset into the grab.
    MoveWindow(row.GetWindow(), 4, 5, 352, 60, true);
    row.SetRow(card.characters, card.characterFlags);
    row.Repaint();
    ASSERT_FALSE(row.Button()->isHidden());
    const QImage picture = guitest::Grab(&top);
    guitest::SaveSnapshot(picture, QStringLiteral("hanzi-row"));
    // Glyphs run into both sides of the frame, in one line.
    const QRect inner = row.InnerDisplay()->GetWindow()->geometry().translated(4, 5);
    const QRect inside = inner.adjusted(3, 3, -3, -3);
    const COLORREF ink = RGB(0, 0, 0);
    // Ink within 3 pixels of both inner edges means the centred row is cut at each end.
    EXPECT_GT(CountPixels(picture, ink, QRect(inside.left(), inside.top(), 3, inside.height())), 0);
    EXPECT_GT(
        CountPixels(picture, ink, QRect(inside.right() - 2, inside.top(), 3, inside.height())), 0);
    EXPECT_EQ(guitest::InkLines(picture, inside, ink).size(), 1u);
    // Button geometry is in the row's coordinates, so subtracting the 4-pixel x offset places it
    // strictly right of the inner display.
    EXPECT_GT(row.Button()->geometry().left(), inner.right() - 4);

    const QImage viewer = guitest::GrabFullTextViewer(row.Button());
    ASSERT_FALSE(viewer.isNull());
    guitest::SaveSnapshot(viewer, QStringLiteral("fulltext-hanzi"));
    // All fifteen in two lines, the second shorter, inside the viewer.
    const auto lines = guitest::InkLines(viewer, viewer.rect(), ink);
    ASSERT_EQ(lines.size(), 2u);
    // A line's width is the span from its leftmost to its rightmost ink run across the line's
    // pixel rows.
    const auto width = [&viewer, &ink](std::pair<int, int> line) {
        int left = viewer.width();
        int right = -1;
        for (int y = line.first; y < line.second; ++y) {
            for (const auto& [from, to] : guitest::RunsInRow(viewer, y, ink)) {
                left = std::min(left, from);
                right = std::max(right, to);
            }
        }
        return right - left;
    };
    EXPECT_GT(width(lines[0]), width(lines[1]));
}

// A Zhuyin reading too long for its row, as `taldoru-tool make --reading
// zhuyin` writes it: Bopomofo glyphs of the Big5 font with the separator
// cells between alternatives, in the row and in the viewer.
TEST(ComboJpnSnapshot, ALongZhuyinReadingAndTheViewerOnIt) {
    std::unique_ptr<CHBFTouchableFont> font = LoadTouchableFont(QStringLiteral("dxib5p.hbf"));
    if (!font) {
        GTEST_SKIP() << "the generated fonts are not built";
    }
    GiveLargeGlyphs(*font, LessonType::kBig5, LargeCharacters::kKai);
    font->SetBackgroundMode(TRANSPARENT);
    CEncodingConverter fromUtf32(kUtf32, "BIG5");
    // Alternatives are separated by slashes, and every syllable must convert.
    const ZhuyinReading zhuyin = PinyinToZhuyin(U"zhao1/zhao2/zhe5/zhuo2/zhu4");
    ASSERT_TRUE(zhuyin.unconverted.empty());
    CCard card;
    for (char32_t ch : zhuyin.text) {
        // Every cell, separators included, gets flag 3, so the flags stay parallel to the reading.
        card.readingFlags.Add(3);
        if (ch == U'/') {
            // A slash is not encoded; the lesson type's separator cell goes between alternatives
            // instead.
            card.reading.Add(ReadingSeparatorFor(LessonType::kBig5));
            continue;
        }
        const std::optional<std::string> bytes = EncodeChar(fromUtf32, ch);
        // Each converted character must encode to exactly one two-byte Big5 pair.
        ASSERT_TRUE(bytes && bytes->size() == 2);
        card.reading.Add(JpnChar::Double(static_cast<std::uint8_t>((*bytes)[0]),
                                         static_cast<std::uint8_t>((*bytes)[1])));
    }

    QWidget top;
    top.resize(360, 44);
    top.show();
    const QBrush pattern = CreatePatternBrush(LoadBitmapResource(IDB_PATTERN));
    CComboJpnDisplay row(font.get(), QString(), &top, QString(), QStringLiteral("strokescht.dat"),
                         QStringLiteral("strokescht.ind"), pattern, kAlignLeft, 3);
    MoveWindow(row.GetWindow(), 4, 5, 352, 34, true);
    row.SetRow(card.reading, card.readingFlags);
    row.Repaint();
    ASSERT_FALSE(row.Button()->isHidden());
    guitest::SaveSnapshot(guitest::Grab(&top), QStringLiteral("zhuyin-row"));

    const QImage viewerImage = guitest::GrabFullTextViewer(row.Button());
    ASSERT_FALSE(viewerImage.isNull());
    guitest::SaveSnapshot(viewerImage, QStringLiteral("fulltext-zhuyin"));
    // Every glyph is in the viewer: ink on more than one line of 24 pixels.
    const QRect ink = guitest::InkBounds(viewerImage, viewerImage.rect().adjusted(4, 30, -30, -4),
                                         RGB(255, 255, 255));
    EXPECT_GT(ink.height(), 30);
}
