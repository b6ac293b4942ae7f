// The full-text viewer: how its text is cut into words and placed in lines,
// where the viewer opens, how it closes (once), and scrolling by keys, scroll
// bar and wheel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/encodingconverter.h"
#include "display/euctextblitter.h"
#include "display/euctextdlg.h"
#include "display/eucwndscrollable.h"
#include "fonts/hbftouchablefont.h"
#include "gui/guitestsupport.h"
#include "lesson/lessontype.h"
#include "platform/metrics.h"
#include "platform/screendevicecontext.h"
#include "window/message.h"
#include "window/windowfunctions.h"

namespace {

constexpr int kGlyph = 24;

// What a word should be: text, or the two bytes of a glyph.
struct Word {
    WordKind kind;
    std::u16string text;
    std::uint8_t first = 0;
    std::uint8_t second = 0;

    static Word Text(std::u16string text) { return {WordKind::kText, std::move(text)}; }
    static Word Glyph(std::uint8_t first, std::uint8_t second) {
        return {WordKind::kGlyph, {}, first, second};
    }
};

std::vector<Word> WordsOf(const CEUCTextBlitter& blitter) {
    std::vector<Word> words;
    for (const TextWord& word : blitter.Words()) {
        if (word.kind == WordKind::kText) {
            words.push_back(Word::Text(blitter.WordText(word)));
        } else {
            const JpnChar glyph = blitter.WordGlyph(word);
            words.push_back(Word::Glyph(glyph.first, glyph.second));
        }
    }
    return words;
}

std::string Describe(const std::vector<Word>& words) {
    std::string out;
    for (const Word& w : words) {
        if (w.kind == WordKind::kText) {
            out += "[" + QString::fromStdU16String(w.text).toStdString() + "]";
        } else {
            out += QStringLiteral("<%1 %2>")
                       .arg(w.first, 2, 16, QLatin1Char('0'))
                       .arg(w.second, 2, 16, QLatin1Char('0'))
                       .toStdString();
        }
    }
    return out;
}

std::string Glyphs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "\xB0\xA1";
    }
    return text;
}

// A 24 x 24 font of solid glyphs for the EUC codes B0A1..B0A4.
class FontFixture {
  public:
    FontFixture() {
        const QString path =
            guitest::WriteHbfFont(dir_.path(), QStringLiteral("solid"), kGlyph, kGlyph, 0xB0A1, 4,
                                  [](int, int, int) { return true; });
        font_ = std::make_unique<CHBFTouchableFont>(path);
        font_->SetRasterOperation(SRCAND);
        font_->SetBackgroundMode(TRANSPARENT);
    }
    CHBFTouchableFont* Font() const { return font_.get(); }

  private:
    QTemporaryDir dir_;
    std::unique_ptr<CHBFTouchableFont> font_;
};

}  // namespace

TEST(FullTextWords, BytesBecomeTextAndGlyphWords) {
    struct Case {
        std::string bytes;
        std::vector<Word> words;
    };
    const auto T = Word::Text;
    const auto G = Word::Glyph;
    const Case cases[] = {
        {"abc def", {T(u"abc"), T(u" "), T(u"def")}},
        {"a/b[c]d", {T(u"a"), T(u"/"), T(u"b"), T(u"["), T(u"c"), T(u"]"), T(u"d")}},
        {"a\tb", {T(u"a"), T(u"\t"), T(u"b")}},
        {"\nabc", {}},
        // Only the first line is shown.
        {"ab\ncd", {T(u"ab")}},
        {"ab\rcd", {T(u"ab")}},
        {std::string("ab\0cd", 5), {T(u"ab")}},
        {"\xB0\xA1", {G(0xB0, 0xA1)}},
        {"\xB0\x41", {T(u"A")}},
        {"x\xB0\xA1\xB0\xA2y", {T(u"x"), G(0xB0, 0xA1), G(0xB0, 0xA2), T(u"y")}},
        {"\x8F\xB0\xA1", {G(0x31, 0x22)}},
        {"\x8F\x41", {T(u"A")}},
        {"\x8F\xB0\x41", {T(u"A")}},
        {"\x8E\xB1x", {T(u"x")}},
        {"\x8E\x8E\xB1x", {T(u"x")}},
        // Control bytes and bytes the encodings leave unused are skipped.
        {"a\x01\x7F\x85\x9F"
         "b",
         {T(u"a"), T(u"b")}},
    };
    for (const Case& c : cases) {
        CEUCTextBlitter blitter;
        blitter.SplitWords(c.bytes);
        EXPECT_EQ(Describe(WordsOf(blitter)), Describe(c.words))
            << QByteArray::fromStdString(c.bytes).toHex().toStdString();
    }
}

TEST(FullTextWords, ARowOfCellsShowsEveryTwoByteCellAsItsGlyph) {
    const auto T = Word::Text;
    const auto G = Word::Glyph;
    JpnCharList cells;
    // A Big5 character whose second byte is ASCII stays one glyph.
    for (const JpnChar cell :
         {JpnChar::Single('a'), JpnChar::Double(0xA7, 0x41), JpnChar::Single(' '),
          JpnChar::Double(0xA4, 0xA4), JpnChar::Single('b'), JpnChar::Single('c')}) {
        cells.Add(cell);
    }
    CEUCTextBlitter blitter;
    blitter.SplitCells(cells, LessonType::kBig5);
    EXPECT_EQ(Describe(WordsOf(blitter)),
              Describe({T(u"a"), G(0xA7, 0x41), T(u" "), G(0xA4, 0xA4), T(u"bc")}));

    // A line end among one-byte cells ends the text there.
    cells = JpnCharList();
    for (const JpnChar cell :
         {JpnChar::Double(0xA4, 0xA4), JpnChar::Single('\n'), JpnChar::Double(0xA4, 0xA5)}) {
        cells.Add(cell);
    }
    blitter.SplitCells(cells, LessonType::kBig5);
    EXPECT_EQ(Describe(WordsOf(blitter)), Describe({G(0xA4, 0xA4)}));
}

TEST(FullTextWords, TheWordBufferHolds2048Bytes) {
    // 1020 letters (2040 bytes), a space (2 more), then room for three glyphs.
    CEUCTextBlitter blitter;
    std::string text(1020, 'a');
    text.append(" ").append(Glyphs(10)).append("z");
    blitter.SplitWords(text);
    const std::vector<Word> words = WordsOf(blitter);
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[0].text.size(), 1020u);
    EXPECT_EQ(words[1].text, u" ");
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(words[i].kind, WordKind::kGlyph);
    }
    EXPECT_EQ(blitter.BufferUsed(), 2048u);

    // A run longer than the buffer is cut where the buffer is full.
    blitter.SplitWords(std::string(1500, 'b'));
    ASSERT_EQ(blitter.Words().GetCount(), 1u);
    EXPECT_EQ(WordsOf(blitter)[0].text, std::u16string(1024, u'b'));
}

TEST(FullTextWords, ALineFilledToItsLimitKeepsItsLastWord) {
    FontFixture font;
    CEUCTextBlitter blitter;
    blitter.SetFont(font.Font());
    CScreenDeviceContext screen;
    constexpr int kWords = 5;
    blitter.SplitWords(Glyphs(kWords));
    blitter.MeasureWords(screen);
    const int m = blitter.Margin();
    ASSERT_GT(m, 0);

    // The line ends at right - m - 1: x0 + 5 glyphs must not pass it.
    const int exact = 10 + m + kWords * kGlyph + m + 1;
    for (const int right : {exact, exact - 1}) {
        Rect rect{10, 20, right, 500};
        blitter.LayoutWords(rect);
        const TextWord& last = blitter.Words()[kWords - 1];
        if (right == exact) {
            EXPECT_EQ(last.x, 10 + m + (kWords - 1) * kGlyph);
            EXPECT_EQ(last.y, 20 + m);
            EXPECT_EQ(rect.bottom, 20 + m + kGlyph);
        } else {
            EXPECT_EQ(last.x, 10 + m);
            EXPECT_EQ(last.y, 20 + m + kGlyph + m);
            EXPECT_EQ(rect.bottom, 20 + m + kGlyph + m + kGlyph);
        }
    }

    // A first word wider than the line leaves an empty line of height m.
    Rect narrow{0, 0, 10, 500};
    blitter.LayoutWords(narrow);
    EXPECT_EQ(blitter.Words()[0].y, 2 * m);
    // No words: the text is m high.
    blitter.SplitWords("");
    Rect empty{0, 7, 100, 500};
    blitter.LayoutWords(empty);
    EXPECT_EQ(empty.bottom, 7 + m);
}

TEST(FullTextWindows, TheTextWindowKeepsAtMost2047Bytes) {
    QWidget top;
    top.resize(300, 200);
    CEUCWndScrollable scroll;
    scroll.Create(0, 0, 300, 200, &top, nullptr, nullptr, QStringLiteral("EUCWNDSCROLLABLE"));
    scroll.SetText(std::string(3000, 'x'), false);
    EXPECT_EQ(scroll.TextWindow().Text(), std::string(2047, 'x'));
    // Without a font nothing is laid out.
    EXPECT_TRUE(scroll.TextWindow().Blitter().Words().IsEmpty());
}

namespace {

// A viewer that records how often and how it was closed.
class CRecordingViewer : public CEUCTextDlg {
  public:
    bool Close(QDialog* dialog, int result) override {
        closes.push_back(result);
        return CEUCTextDlg::Close(dialog, result);
    }
    std::vector<int> closes;
};

void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner_.setGeometry(200, 100, 380, 550);
        owner_.show();
        owner_.activateWindow();
        guitest::ProcessEventsUntil([this] { return owner_.isActiveWindow(); });
    }

    // Runs `viewer` on `text` over the owner; `act` runs once the viewer is
    // shown and active, and must close it.
    int Run(CEUCTextDlg& viewer, const std::string& text,
            const std::function<void(QDialog*)>& act) {
        viewer.SetFont(font_.Font());
        viewer.SetBrush(&brush_);
        viewer.SetText(text);
        QTimer::singleShot(0, [&viewer, act] {
            QDialog* dialog = viewer.Dialog();
            ASSERT_NE(dialog, nullptr);
            guitest::ProcessEventsUntil([dialog] { return dialog->isActiveWindow(); });
            act(dialog);
        });
        return viewer.Run(&owner_);
    }

    FontFixture font_;
    QWidget owner_;
    QBrush brush_ = CreateSolidBrush(RGB(255, 255, 255));
};

}  // namespace

TEST_F(ViewerTest, OpensCentredOverItsOwnerWithinTheWorkArea) {
    // The work area is (0, 0) - (1024, 740); the viewer's client area is
    // 150 x 250 dialog units, 300 x 500 pixels, in a frame of w x h.
    struct Case {
        QRect owner;
        std::function<QPoint(int w, int h)> at;
    };
    const Case cases[] = {
        {{200, 100, 380, 550},
         [](int w, int h) { return QPoint(200 + (380 - w) / 2, 100 + (550 - h) / 2); }},
        // Half off the left edge, above the top: at the left, at the top.
        {{-190, 100, 380, 550}, [](int, int h) { return QPoint(0, 100 + (550 - h) / 2); }},
        {{200, -300, 380, 550}, [](int w, int) { return QPoint(200 + (380 - w) / 2, 0); }},
        // Half off the right edge, below the bottom: at the right, at the bottom.
        {{834, 100, 380, 550}, [](int w, int h) { return QPoint(1024 - w, 100 + (550 - h) / 2); }},
        {{200, 500, 380, 550}, [](int w, int h) { return QPoint(200 + (380 - w) / 2, 740 - h); }},
    };
    for (const Case& c : cases) {
        owner_.setGeometry(c.owner);
        CEUCTextDlg viewer;
        Rect placed;
        QSize client;
        QString title;
        const int result = Run(viewer, "text", [&](QDialog* dialog) {
            placed = GetWindowRect(dialog);
            client = dialog->size();
            title = dialog->windowTitle();
            PressKey(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_EQ(result, 2);
        EXPECT_EQ(client, QSize(300, 500));
        const QPoint at = c.at(placed.Width(), placed.Height());
        EXPECT_EQ(QPoint(placed.left, placed.top), at) << c.owner.x() << "," << c.owner.y();
        EXPECT_EQ(title, QStringLiteral("Taldoru Full-Text"));
    }
}

TEST_F(ViewerTest, AWorkAreaChangeCutsAndMovesItIntoTheNewArea) {
    const SystemMetrics saved = CurrentSystemMetrics();
    CEUCTextDlg viewer;
    Rect placed;
    QSize client;
    Rect scrollBounds;
    Run(viewer, "text", [&](QDialog* dialog) {
        SystemMetrics smaller = saved;
        smaller.workArea = QRect(0, 0, 400, 300);
        SetSystemMetrics(smaller);
        PostMessage(dialog, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
        guitest::ProcessEventsUntil([dialog] { return GetWindowRect(dialog).Height() == 300; });
        placed = GetWindowRect(dialog);
        client = dialog->size();
        scrollBounds = viewer.ScrollWindow()->GetBounds();
        PressKey(QApplication::focusWidget(), Qt::Key_Escape);
    });
    SetSystemMetrics(saved);
    // Cut to 300 high with its frame, and moved up and left into the area.
    const int width = placed.Width();
    EXPECT_EQ(placed, (Rect{400 - width, 0, 400, 300}));
    // The scroll window fills the client area.
    EXPECT_EQ(scrollBounds, (Rect{0, 0, client.width(), client.height()}));
    EXPECT_EQ(client.width(), 300);
}

TEST_F(ViewerTest, EnterAndEscCloseOnceAndTheFocusIsOnTheText) {
    struct Case {
        int key;
        int result;
    };
    for (const Case& c :
         {Case{Qt::Key_Return, 1}, Case{Qt::Key_Enter, 1}, Case{Qt::Key_Escape, 2}}) {
        CRecordingViewer viewer;
        QWidget* focused = nullptr;
        QWidget* scrollWindow = nullptr;
        const int result = Run(viewer, "text", [&](QDialog* dialog) {
            focused = QApplication::focusWidget();
            scrollWindow = viewer.ScrollWindow()->GetWindow();
            PressKey(focused, c.key);
            // Closing hands the activation back: that must close nothing more.
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(dialog, &deactivate);
        });
        EXPECT_EQ(result, c.result) << c.key;
        EXPECT_EQ(viewer.closes, std::vector<int>{c.result}) << c.key;
        EXPECT_EQ(focused, scrollWindow) << c.key;
    }
    // The close box is Cancel.
    CRecordingViewer viewer;
    EXPECT_EQ(Run(viewer, "text", [](QDialog* dialog) { dialog->close(); }), 2);
    EXPECT_EQ(viewer.closes, std::vector<int>{2});
}

TEST_F(ViewerTest, AnotherWindowBecomingActiveClosesItWithCancel) {
    CRecordingViewer viewer;
    const int result = Run(viewer, "text", [](QDialog* /*dialog*/) {
        // Another program's window takes the activation.
        QApplication::setActiveWindow(nullptr);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(viewer.closes, std::vector<int>{2});
    EXPECT_EQ(CEUCTextDlg::Current(), &viewer);
    EXPECT_EQ(viewer.Dialog(), nullptr);  // gone once Run returned
}

TEST_F(ViewerTest, TheMouseAndTheArrowKeysScrollTheText) {
    CEUCTextDlg viewer;
    Run(viewer, Glyphs(800), [&](QDialog* /*dialog*/) {
        CEUCWndScrollable& scroll = *viewer.ScrollWindow();
        QWidget* window = scroll.GetWindow();
        QWidget* text = scroll.TextWindow().GetWindow();
        auto* bar = static_cast<CHostWidget*>(window)->VerticalScrollBar();
        ASSERT_NE(bar, nullptr);
        const int line = scroll.TextWindow().Blitter().LineStep();
        const int textHeight = text->height();
        const int page = GetClientRect(window).bottom;
        ASSERT_GT(textHeight, 2 * page);
        // The text is laid out beside the bar, not under it.
        EXPECT_EQ(text->width(), 300 - GetSystemMetrics(SM_CXVSCROLL));
        EXPECT_EQ(text->y(), 0);

        // A wheel turn: a line.
        QWheelEvent wheel(QPointF(50, 50), window->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // (Qt hands a turn over the text window on to the scroll window.)
        QApplication::sendEvent(window, &wheel);
        EXPECT_EQ(text->y(), -line);

        // A click on the lower arrow: another line.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        const QPoint arrow =
            bar->style()
                ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
                .center();
        QMouseEvent press(QEvent::MouseButtonPress, arrow, bar->mapToGlobal(arrow), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, arrow, bar->mapToGlobal(arrow),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
        EXPECT_EQ(text->y(), -2 * line);
        EXPECT_EQ(GetScrollPos(window, SB_VERT), 2 * line);

        // Down: a page; again: as far as the text goes; Up: a page back.
        PressKey(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(text->y(), -(2 * line + page));
        PressKey(QApplication::focusWidget(), Qt::Key_Down);
        PressKey(QApplication::focusWidget(), Qt::Key_Down);
        const int highest = textHeight - page + 1;
        EXPECT_EQ(text->y(), -highest);
        PressKey(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(text->y(), -(highest - page));

        // Dragging the thumb moves the text with it.
        SendMessage(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 37), 0);
        EXPECT_EQ(text->y(), -37);
        scroll.ScrollToTop();
        EXPECT_EQ(text->y(), 0);
        EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);
        PressKey(QApplication::focusWidget(), Qt::Key_Escape);
    });
}

TEST_F(ViewerTest, GlyphWordsAreDrawnWithTheFontAndTextWordsAsText) {
    CEUCTextDlg viewer;
    QImage image;
    Rect glyph;
    Rect text;
    Run(viewer, "abc \xB0\xA1", [&](QDialog* /*dialog*/) {
        CEUCWndScrollable& scroll = *viewer.ScrollWindow();
        const CEUCTextBlitter& blitter = scroll.TextWindow().Blitter();
        ASSERT_EQ(blitter.Words().GetCount(), 3u);
        const TextWord& t = blitter.Words()[0];
        const TextWord& g = blitter.Words()[2];
        text = {t.x, t.y, t.x + t.width, t.y + t.height};
        glyph = {g.x, g.y, g.x + g.width, g.y + g.height};
        image = guitest::Grab(scroll.TextWindow().GetWindow());
        PressKey(QApplication::focusWidget(), Qt::Key_Escape);
    });
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    constexpr COLORREF kBlack = RGB(0, 0, 0);
    EXPECT_EQ(glyph.Width(), kGlyph);
    // The solid glyph fills its square; the text has ink in its box only.
    EXPECT_EQ(guitest::InkBounds(image, ToQRect(glyph), kWhite), ToQRect(glyph));
    EXPECT_EQ(guitest::PixelAt(image, glyph.left + 5, glyph.top + 5), kBlack);
    const QRect ink = guitest::InkBounds(image, ToQRect(text), kWhite);
    EXPECT_FALSE(ink.isNull());
    EXPECT_TRUE(ToQRect(text).contains(ink));
    EXPECT_EQ(guitest::PixelAt(image, glyph.right + 5, glyph.top + 5), kWhite);
}

TEST_F(ViewerTest, ALongZhuyinReadingBreaksOnlyBetweenSyllables) {
    // Syllables written together, with their tone marks, a neutral-tone dot
    // and an erhua ending: ㄓㄨㄥ ㄍㄨㄛˊ ㄖㄣˊ ˙ㄇㄣ ㄒㄩㄝˊ ㄕㄥ ㄏㄨㄚˋㄦ, over and
    // over, as Big5 cells.
    const std::u32string syllables[] = {U"ㄓㄨㄥ",  U"ㄍㄨㄛˊ", U"ㄖㄣˊ",    U"˙ㄇㄣ",
                                        U"ㄒㄩㄝˊ", U"ㄕㄥ",    U"ㄏㄨㄚˋㄦ"};
    CEncodingConverter toBig5(kUtf32, EncodingNameFor(LessonType::kBig5));
    JpnCharList cells;
    std::vector<bool> starts;  // of a syllable, by cell
    for (int round = 0; round < 12; ++round) {
        for (const std::u32string& syllable : syllables) {
            for (std::size_t i = 0; i < syllable.size(); ++i) {
                const std::optional<std::string> big5 = EncodeChar(toBig5, syllable[i]);
                ASSERT_TRUE(big5 && big5->size() == 2);
                cells.Add(JpnChar::Double(static_cast<std::uint8_t>((*big5)[0]),
                                          static_cast<std::uint8_t>((*big5)[1])));
                starts.push_back(i == 0);
            }
        }
    }
    const auto isToneMark = [](JpnChar c) { return c.first == 0xA3 && c.second >= 0xBC; };

    CEUCTextDlg viewer;
    viewer.SetFont(font_.Font());
    viewer.SetBrush(&brush_);
    viewer.SetRow(cells, LessonType::kBig5);
    QTimer::singleShot(0, [&] {
        QDialog* dialog = viewer.Dialog();
        ASSERT_NE(dialog, nullptr);
        const CEUCTextBlitter& blitter = viewer.ScrollWindow()->TextWindow().Blitter();
        const CPtrArray<TextWord>& words = blitter.Words();
        ASSERT_EQ(words.GetCount(), cells.GetCount());
        // Glyphs that fit a line: m + n * 24 <= width - m - 1.
        const int width = viewer.ScrollWindow()->TextWindow().GetWindow()->width();
        const int perLine = (width - 2 * blitter.Margin() - 1) / kGlyph;
        constexpr int kLongestSyllable = 5;
        int lines = 1;
        int onLine = 1;
        for (std::size_t i = 1; i < words.GetCount(); ++i) {
            if (words[i].y == words[i - 1].y) {
                ++onLine;
                continue;
            }
            ++lines;
            // Lines still fill up: short only by what the next syllable needs.
            EXPECT_GT(onLine, perLine - kLongestSyllable) << "line " << lines - 1;
            onLine = 1;
            EXPECT_FALSE(isToneMark(blitter.WordGlyph(words[i]))) << "line " << lines;
            EXPECT_TRUE(starts[i]) << "line " << lines << " starts inside a syllable";
            EXPECT_EQ(words[i].x, words[0].x);
        }
        EXPECT_GE(lines, 10);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
    });
    viewer.Run(&owner_);
}
