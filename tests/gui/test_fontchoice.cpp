// Choosing the fonts of a lesson type: loading only on a change of type, one
// missing font replaced by the other, the warning and the end of the program
// when both are missing, the reading row's font by its height, and the former
// fonts destroyed only after the new ones are handed out.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

#include "display/fontchoice.h"
#include "fonts/hbftouchablefont.h"
#include "gui/guitestsupport.h"
#include "lesson/lessontype.h"

namespace {

// A font that notes its destruction.
class CTrackedFont : public CHBFTouchableFont {
  public:
    CTrackedFont(const QString& path, std::vector<const CHBFTouchableFont*>* destroyed)
        : CHBFTouchableFont(path), destroyed_(destroyed) {}
    ~CTrackedFont() override {
        if (destroyed_ != nullptr) {
            destroyed_->push_back(this);
        }
    }
    // A font that failed to open is not tracked.
    void Untrack() { destroyed_ = nullptr; }

  private:
    std::vector<const CHBFTouchableFont*>* destroyed_;
};

struct HandedOut {
    CHBFTouchableFont* large = nullptr;
    CHBFTouchableFont* small = nullptr;
    std::size_t destroyedBefore = 0;  // fonts destroyed when the hand-out came
};

class FontChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Font files by name, with their glyph heights.
        for (const auto& [name, size] : std::map<QString, int>{{QStringLiteral("dxib5p"), 24},
                                                               {QStringLiteral("dxi24"), 24},
                                                               {QStringLiteral("jis16"), 16}}) {
            guitest::WriteHbfFont(dir_.path(), name, size, size, 0xB0A1, 1,
                                  [](int, int, int) { return true; });
        }
    }

    CFontChoice MakeChoice() {
        return CFontChoice(
            [this](const QString& fileName) -> std::unique_ptr<CHBFTouchableFont> {
                loads_.push_back(fileName);
                auto font =
                    std::make_unique<CTrackedFont>(dir_.path() + "/" + fileName, &destroyed_);
                if (!font->IsOpen()) {
                    font->Untrack();
                    return nullptr;
                }
                return font;
            },
            [this] { ++quits_; });
    }

    CFontChoice::HandOut Record() {
        return [this](CHBFTouchableFont* large, CHBFTouchableFont* small) {
            handedOut_.push_back({large, small, destroyed_.size()});
        };
    }

    QTemporaryDir dir_;
    std::vector<QString> loads_;
    std::vector<const CHBFTouchableFont*> destroyed_;
    std::vector<HandedOut> handedOut_;
    int quits_ = 0;
};

}  // namespace

// Every lesson type, the first one's of none and of an unknown type too, has
// a large and a small font from the font table.
TEST(FontFiles, EachLessonTypeHasItsPairOfFontFiles) {
    struct Case {
        LessonType type;
        const char* large;
        const char* small;
    };
    const Case cases[] = {
        {LessonType::kBig5, "dxib5p.hbf", "dxib5p.hbf"},
        {LessonType::kGb, "dxi24.hbf", "dxi24.hbf"},
        {LessonType::kEucKr, "uwksc-16.hbf", "uwksc-16.hbf"},
        {LessonType::kEuc, "kanji24.hbf", "jis16.hbf"},
        {LessonType::kJis, "kanji24.hbf", "jis16.hbf"},
        {LessonType::kSjis, "kanji24.hbf", "jis16.hbf"},
        {LessonType::kUnicode, "kanji24.hbf", "jis16.hbf"},
        {LessonType::kNone, "kanji24.hbf", "jis16.hbf"},
        {static_cast<LessonType>(2999), "kanji24.hbf", "jis16.hbf"},
    };
    for (const Case& c : cases) {
        const FontFiles files = FontFilesFor(c.type);
        EXPECT_EQ(files.large, QString::fromLatin1(c.large)) << LessonTypeCode(c.type);
        EXPECT_EQ(files.small, QString::fromLatin1(c.small)) << LessonTypeCode(c.type);
    }
}

TEST_F(FontChoiceTest, ANewTypeLoadsItsPairAndDestroysTheFormerAfterTheHandOut) {
    CFontChoice choice = MakeChoice();
    EXPECT_EQ(choice.FontType(), LessonType::kNone);
    EXPECT_EQ(choice.LargeFont(), nullptr);

    const LessonType types[] = {LessonType::kBig5, LessonType::kGb, LessonType::kBig5};
    const QString files[] = {QStringLiteral("dxib5p.hbf"), QStringLiteral("dxi24.hbf"),
                             QStringLiteral("dxib5p.hbf")};
    std::vector<const CHBFTouchableFont*> former;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(choice.ChooseFonts(types[i], nullptr, Record()));
        EXPECT_EQ(choice.FontType(), types[i]);
        // The same file fills both roles as two fonts.
        EXPECT_EQ(loads_, (std::vector<QString>{files[i], files[i]}));
        loads_.clear();
        ASSERT_EQ(handedOut_.size(), 1u);
        const HandedOut& out = handedOut_.back();
        EXPECT_EQ(out.large, choice.LargeFont());
        EXPECT_EQ(out.small, choice.SmallFont());
        EXPECT_NE(out.large, out.small);
        EXPECT_EQ(out.large->GetBackgroundMode(), TRANSPARENT);
        EXPECT_EQ(out.small->GetBackgroundMode(), TRANSPARENT);
        // The former pair was still there at the hand-out, and is gone now:
        // large first, then small.
        EXPECT_EQ(out.destroyedBefore, 0u);
        EXPECT_EQ(destroyed_, former);
        destroyed_.clear();
        handedOut_.clear();
        former = {out.large, out.small};
    }

    // The same type again: nothing is read, nothing handed out.
    EXPECT_TRUE(choice.ChooseFonts(LessonType::kBig5, nullptr, Record()));
    EXPECT_TRUE(loads_.empty());
    EXPECT_TRUE(handedOut_.empty());
    EXPECT_TRUE(destroyed_.empty());
}

TEST_F(FontChoiceTest, AFirstLessonOfAnyTypeLoadsAndOneMissingFontServesBothRoles) {
    // "kanji24.hbf" is missing, "jis16.hbf" is there.
    CFontChoice choice = MakeChoice();
    ASSERT_TRUE(choice.ChooseFonts(LessonType::kEuc, nullptr, Record()));
    EXPECT_EQ(loads_,
              (std::vector<QString>{QStringLiteral("kanji24.hbf"), QStringLiteral("jis16.hbf")}));
    ASSERT_EQ(handedOut_.size(), 1u);
    EXPECT_EQ(handedOut_[0].large, handedOut_[0].small);
    EXPECT_EQ(choice.LargeFont()->GlyphHeight(), 16);
    EXPECT_EQ(ReadingFontFor(100, choice.LargeFont(), choice.SmallFont()), choice.SmallFont());
    EXPECT_EQ(quits_, 0);

    // Replaced, the one font is destroyed once.
    const CHBFTouchableFont* only = choice.LargeFont();
    ASSERT_TRUE(choice.ChooseFonts(LessonType::kGb, nullptr, Record()));
    EXPECT_EQ(destroyed_, std::vector<const CHBFTouchableFont*>{only});
}

TEST_F(FontChoiceTest, BothMissingWarnsAndEndsTheProgram) {
    CFontChoice choice = MakeChoice();
    ASSERT_TRUE(choice.ChooseFonts(LessonType::kBig5, nullptr, Record()));
    CHBFTouchableFont* large = choice.LargeFont();
    handedOut_.clear();

    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        EXPECT_EQ(quits_, 0);  // only once the warning is closed
        box->button(QMessageBox::Ok)->click();
    });
    // No EUC-KR fonts in the directory.
    EXPECT_FALSE(choice.ChooseFonts(LessonType::kEucKr, nullptr, Record()));
    EXPECT_EQ(text, QStringLiteral("Unable to open font file."));
    EXPECT_EQ(caption, QStringLiteral("Error Message"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(quits_, 1);
    // Nothing was handed out: the rows keep fonts that still exist.
    EXPECT_TRUE(handedOut_.empty());
    EXPECT_TRUE(destroyed_.empty());
    EXPECT_EQ(choice.LargeFont(), large);
}

TEST_F(FontChoiceTest, TheReadingRowTakesTheLargeFontOnlyWhenItIsTallEnough) {
    CFontChoice choice = MakeChoice();
    ASSERT_TRUE(choice.ChooseFonts(LessonType::kBig5, nullptr, Record()));
    CHBFTouchableFont* large = choice.LargeFont();  // 24 pixels
    CHBFTouchableFont* small = choice.SmallFont();
    EXPECT_EQ(ReadingFontFor(30, large, small), small);
    EXPECT_EQ(ReadingFontFor(31, large, small), large);
}
