// The copy commands' texts: characters and readings decoded from the lesson's
// own encoding, meanings as they are shown; the clipboard holds real text.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "app/clipboardtext.h"
#include "lesson/card.h"
#include "lesson/lesson.h"
#include "lesson/lessontype.h"
#include "support/tempdir.h"

namespace {

// Checks the texts the three copy commands produce, and that SetClipboardText puts them on the
// system clipboard. For each lesson case, raw bytes are written to a temporary file and loaded as
// a one-card CLesson. The card and the type GetLessonType derives from the path then go to
// HanziClipboardText and ReadingClipboardText. The meaning command instead takes the string the
// display shows. Each command returns an optional that is empty without a card, and setting an
// empty optional leaves the clipboard as it was.
struct LessonCase {
    const char* name;
    const char* file;
    std::string bytes;
    const char* hanzi;    // UTF-8
    const char* reading;  // UTF-8
};

}  // namespace

TEST(ClipboardText, CharactersAndReadingsAreDecodedFromTheLessonsEncoding) {
    const LessonCase cases[] = {
        // Big5: 中文 [zhong1/wen2]
        {"big5", "lesson.b5", "\xA4\xA4\xA4\xE5 [zhong1/wen2]\r\nChinese\r\n", "中文",
         "zhong1;wen2"},
        // EUC-JP: 日本 [にほん/にっぽん]
        {"euc-jp", "lesson.kf",
         "\xC6\xFC\xCB\xDC "
         "[\xA4\xCB\xA4\xDB\xA4\xF3/\xA4\xCB\xA4\xC3\xA4\xDD\xA4\xF3]\r\nJapan\r\n",
         "日本", "にほん；にっぽん"},
    };
    for (const LessonCase& c : cases) {
        TempDir dir;
        const std::string path = dir.Write(c.file, c.bytes);
        CLesson lesson(path);
        // The lesson must parse to exactly one card, because GetCard(0) is used next.
        ASSERT_EQ(lesson.GetCardCount(), 1) << c.name;
        const CCard* card = lesson.GetCard(0);
        // The type comes from the path alone, and the two cases' files differ only in extension,
        // so the extension is what selects the decoding.
        const LessonType type = GetLessonType(path);

        const auto hanzi = HanziClipboardText(card, type);
        const auto reading = ReadingClipboardText(card, type);
        ASSERT_TRUE(hanzi && reading) << c.name;
        EXPECT_EQ(*hanzi, QString::fromUtf8(c.hanzi)) << c.name;
        // The slash between alternative readings comes out as a semicolon: ASCII in the Big5 case
        // and full-width in the EUC-JP case, as the expected strings show.
        EXPECT_EQ(*reading, QString::fromUtf8(c.reading)) << c.name;

        SetClipboardText(hanzi);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.hanzi)) << c.name;
        SetClipboardText(reading);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.reading)) << c.name;
    }
}

TEST(ClipboardText, MeaningIsTheTextTheDisplayHolds) {
    CCard card;
    // The card's stored meaning differs from the shown text, so the equality below shows that the
    // copy takes the displayed string rather than card.meaning.
    card.meaning = std::u16string(u"one");
    const QString shown = QStringLiteral("café; naïve — 一");
    const auto text = MeaningClipboardText(&card, shown);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, shown);
    SetClipboardText(text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
}

TEST(ClipboardText, NothingWithoutACard) {
    // Seeded first so the last check can tell that an empty optional left the clipboard untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_FALSE(HanziClipboardText(nullptr, LessonType::kBig5));
    EXPECT_FALSE(ReadingClipboardText(nullptr, LessonType::kBig5));
    EXPECT_FALSE(MeaningClipboardText(nullptr, QStringLiteral("shown")));
    SetClipboardText(MeaningClipboardText(nullptr, QStringLiteral("shown")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}
