// Real cards with the fonts and stroke data the build generated, in displays
// laid out like the main window's rows: what a learner sees of a card and its
// marks, and a character played in place. With TALDORU_SNAPSHOT_DIR set the
// pictures are saved to be looked at.

#include <gtest/gtest.h>

#include <QPainter>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "display/flaggedjpndisplay.h"
#include "display/fontchoice.h"
#include "gui/animationfixture.h"
#include "gui/guitestsupport.h"
#include "lesson/lesson.h"
#include "lesson/lessontype.h"
#include "strokes/strokeflags.h"
#include "support/testpaths.h"
#include "window/windowfunctions.h"

namespace {

using animationtest::CRecordedTime;
using animationtest::EnvironmentWithPath;
using animationtest::GeneratedDataDir;
using animationtest::Screen;
using guitest::PixelAt;

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kOrange = RGB(255, 102, 0);
constexpr COLORREF kInk = RGB(0, 0, 0);

// A card's two character rows as the main window shows them: the characters
// centred with room for marks, the reading left-aligned below; their waits,
// tick count and stroke data are `environment`'s.
class CCardRows {
  public:
    CCardRows(CHBFTouchableFont* font, LessonType lessonType, const Environment& environment)
        : hanzi_(font, 360, 100, &window_, QString(), QString(), QStringLiteral("strokescht.dat"),
                 QStringLiteral("strokescht.ind"), nullptr, kAlignCentre, 11),
          reading_(font, 360, 44, &window_, QString(), QString(), QStringLiteral("strokescht.dat"),
                   QStringLiteral("strokescht.ind"), nullptr, kAlignLeft, 3) {
        window_.setStyleSheet(QStringLiteral("background: #f0f0f0"));
        window_.show();
        MoveWindow(&window_, 100, 50, 380, 170, false);
        MoveWindow(hanzi_.GetWindow(), 10, 10, 360, 100, false);
        MoveWindow(reading_.GetWindow(), 10, 116, 360, 44, false);
        hanzi_.SetLessonType(lessonType);
        reading_.SetLessonType(lessonType);
        hanzi_.UseEnvironment(environment);
        reading_.UseEnvironment(environment);
    }
    ~CCardRows() {
        DestroyWindow(hanzi_.GetWindow());
        DestroyWindow(reading_.GetWindow());
    }
    CCardRows(const CCardRows&) = delete;
    CCardRows& operator=(const CCardRows&) = delete;

    void Show(const CCard& card) {
        hanzi_.SetCharsAndFlags(card.characters, card.characterFlags);
        reading_.SetCharsAndFlags(card.reading, card.readingFlags);
        hanzi_.Repaint();
        reading_.Repaint();
    }

    QWidget& Window() { return window_; }
    CFlaggedJpnDisplay& Hanzi() { return hanzi_; }
    CFlaggedJpnDisplay& Reading() { return reading_; }

  private:
    QWidget window_;
    CFlaggedJpnDisplay hanzi_;
    CFlaggedJpnDisplay reading_;
};

// The card whose characters are `codes`, with its flags marked from the data.
std::unique_ptr<CLesson> LessonWithCard(const std::string& file, LessonType lessonType,
                                        const std::vector<std::uint16_t>& codes, const CCard** card,
                                        const Environment& environment) {
    auto lesson = std::make_unique<CLesson>(std::string(testpaths::SourceDir()) + "/cards/" + file,
                                            environment);
    MarkStrokeFlags(*lesson, lessonType, "lgstrokescht", "strokescht", "feedbkcht");
    *card = nullptr;
    for (int i = 0; i < lesson->GetCardCount(); ++i) {
        const JpnCharList& chars = lesson->GetCard(i)->characters;
        std::vector<std::uint16_t> found;
        for (const JpnChar& c : chars) {
            found.push_back(c.Code());
        }
        if (found == codes) {
            *card = lesson->GetCard(i);
        }
    }
    return lesson;
}

// Whether `color` shows anywhere in `area` of `image`.
bool Shows(const QImage& image, const QRect& area, COLORREF color) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (PixelAt(image, x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

class RealCardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = GeneratedDataDir();
        if (!dir_) {
            GTEST_SKIP() << "no generated fonts and stroke data";
        }
        environment_ = EnvironmentWithPath({*dir_});
    }

    std::optional<std::string> dir_;
    Environment environment_;
};

TEST_F(RealCardTest, CardsShowTheirCharactersReadingsAndMissingData) {
    struct Case {
        const char* snapshot;
        const char* file;
        LessonType lessonType;
        const char* font;
        std::vector<std::uint16_t> characters;
        std::vector<bool> marked;  // per character: crosses under it
    };
    const std::vector<Case> cases = {
        // 中國 with all their data: no marks.
        {"rows-beginner-b5",
         "beginner.b5",
         LessonType::kBig5,
         "dxib5p.hbf",
         {0xA4A4, 0xB0EA},
         {false, false}},
        // 中国: 国 has no Big5 form, so neither kind of stroke data.
        {"rows-simplified-gb",
         "simplified.gb",
         LessonType::kGb,
         "dxi24.hbf",
         {0xD6D0, 0xB9FA},
         {false, true}},
    };
    for (const Case& c : cases) {
        const CCard* card = nullptr;
        const auto lesson = LessonWithCard(c.file, c.lessonType, c.characters, &card, environment_);
        ASSERT_NE(card, nullptr) << c.file;
        const auto font = LoadTouchableFont(QString::fromLatin1(c.font), environment_.searchPath);
        ASSERT_NE(font, nullptr) << c.font;
        GiveLargeGlyphs(*font, c.lessonType, LargeCharacters::kKai);
        CCardRows rows(font.get(), c.lessonType, environment_);
        rows.Show(*card);
        guitest::ProcessEventsUntil([&] { return rows.Window().windowHandle()->isExposed(); });
        QCoreApplication::processEvents();
        const QImage screen = Screen(&rows.Window());
        guitest::SaveSnapshot(screen, QString::fromLatin1(c.snapshot));

        // Each character's marks lie in its half of the row, under the glyphs.
        const QImage hanzi = guitest::Grab(rows.Hanzi().GetWindow());
        for (std::size_t i = 0; i < c.marked.size(); ++i) {
            const QRect half(i == 0 ? 3 : 180, 80, 177, 17);
            EXPECT_EQ(Shows(hanzi, half, kBlue), c.marked[i]) << c.file << " " << i;
            EXPECT_EQ(Shows(hanzi, half, kOrange), c.marked[i]) << c.file << " " << i;
            EXPECT_TRUE(Shows(hanzi, QRect(i == 0 ? 3 : 180, 3, 177, 75), kInk)) << c.file;
        }
        // The reading is drawn, without marks.
        const QImage reading = guitest::Grab(rows.Reading().GetWindow());
        EXPECT_TRUE(Shows(reading, QRect(3, 3, 354, 38), kInk)) << c.file;
        EXPECT_FALSE(Shows(reading, QRect(0, 0, 360, 44), kBlue)) << c.file;
        EXPECT_FALSE(Shows(reading, QRect(0, 0, 360, 44), kOrange)) << c.file;
    }
}

TEST_F(RealCardTest, AHanjaOfSixteenPixelsPlaysInPlace) {
    // A Korean lesson's 16-pixel font with large strokes off: the strokes of
    // 大 are filled over the character itself.
    const CCard* card = nullptr;
    const auto lesson =
        LessonWithCard("korean.euk", LessonType::kEucKr, {0xD3DE, 0xF9CA}, &card, environment_);
    ASSERT_NE(card, nullptr);
    const auto font = LoadTouchableFont(QStringLiteral("uwksc-16.hbf"), environment_.searchPath);
    ASSERT_NE(font, nullptr);
    GiveLargeGlyphs(*font, LessonType::kEucKr, LargeCharacters::kKai);
    ASSERT_EQ(font->GlyphHeight(), 16);
    CCardRows rows(font.get(), LessonType::kEucKr, environment_);
    rows.Hanzi().SetLargeStrokes(false);
    rows.Show(*card);
    guitest::ProcessEventsUntil([&] { return rows.Window().windowHandle()->isExposed(); });
    QCoreApplication::processEvents();
    const QImage before = guitest::Grab(rows.Hanzi().GetWindow());
    const QRect da = guitest::InkBounds(before, QRect(3, 3, 177, 75), RGB(255, 255, 255));
    ASSERT_FALSE(da.isNull());

    std::vector<QImage> frames;
    CRecordedTime time(environment_);
    time.during = [&](std::uint32_t) { frames.push_back(Screen(&rows.Window())); };
    time.now = 1000;
    guitest::SendMouse(rows.Hanzi().GetWindow(), QEvent::MouseButtonPress, da.center(),
                       Qt::LeftButton, Qt::LeftButton);
    time.now = 2500;
    guitest::SendMouse(rows.Hanzi().GetWindow(), QEvent::MouseButtonRelease, da.center(),
                       Qt::LeftButton, Qt::NoButton);

    // Held 1500 ms: 100, doubled for small glyphs without large strokes.
    ASSERT_GT(time.waits.size(), 20u);
    EXPECT_EQ(time.waits, std::vector<std::uint32_t>(time.waits.size(), 200));
    for (int i = 1; i <= 3; ++i) {
        guitest::SaveSnapshot(frames[frames.size() * static_cast<std::size_t>(i) / 4],
                              QStringLiteral("animation-in-place-%1").arg(i));
    }
    // When it is over the character stands drawn in cells inside its glyph
    // box: 16 x 16 at scale 5 in the centred row, (95, 6)-(175, 86) of the
    // display, which stands at (10, 10).
    const QImage after = Screen(&rows.Window());
    const QRect played = guitest::InkBounds(after, QRect(13, 13, 177, 85), RGB(255, 255, 255));
    ASSERT_FALSE(played.isNull());
    EXPECT_TRUE(QRect(105, 16, 80, 80).contains(played)) << played.x() << "," << played.y();
    EXPECT_TRUE(played.intersects(da.translated(10, 10)));
    EXPECT_EQ(animationtest::VisiblePopup(), nullptr);
}

TEST_F(RealCardTest, AZhuyinReadingIsDrawnWithoutMarksAndAClickPlaysNothing) {
    // 家 [ㄐㄧㄚ] of a lesson made with --reading zhuyin: the Bopomofo are
    // glyphs of the lesson's Big5 font. A reading row never has marks, and
    // the stroke data have no Bopomofo, so a click on one starts nothing.
    const CCard* card = nullptr;
    const auto lesson =
        LessonWithCard("family-people-zhuyin.b5", LessonType::kBig5, {0xAE61}, &card, environment_);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->reading.GetCount(), 3u);
    EXPECT_EQ(card->reading[0].Code(), 0xA3A1);  // ㄐ
    const auto font = LoadTouchableFont(QStringLiteral("dxib5p.hbf"), environment_.searchPath);
    ASSERT_NE(font, nullptr);
    GiveLargeGlyphs(*font, LessonType::kBig5, LargeCharacters::kKai);
    CCardRows rows(font.get(), LessonType::kBig5, environment_);
    rows.Show(*card);
    guitest::ProcessEventsUntil([&] { return rows.Window().windowHandle()->isExposed(); });
    QCoreApplication::processEvents();
    guitest::SaveSnapshot(Screen(&rows.Window()), QStringLiteral("rows-zhuyin-b5"));

    const QImage before = guitest::Grab(rows.Reading().GetWindow());
    // Three glyphs of 24 pixels at the left: ink in each slot of 27.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shows(before, QRect(4 + 27 * i, 3, 24, 38), kInk)) << i;
    }
    EXPECT_FALSE(Shows(before, QRect(0, 0, 360, 44), kBlue));
    EXPECT_FALSE(Shows(before, QRect(0, 0, 360, 44), kOrange));

    CRecordedTime time(environment_);
    const QPoint first(16, 22);
    guitest::SendMouse(rows.Reading().GetWindow(), QEvent::MouseButtonPress, first, Qt::LeftButton,
                       Qt::LeftButton);
    guitest::SendMouse(rows.Reading().GetWindow(), QEvent::MouseButtonRelease, first,
                       Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(time.waits.empty());
    EXPECT_EQ(animationtest::VisiblePopup(), nullptr);
    EXPECT_EQ(guitest::Grab(rows.Reading().GetWindow()), before);
}

}  // namespace
