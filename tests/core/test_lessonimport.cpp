// The parts of a lesson import: delimited text, HTML, pinyin tone marks, ASCII
// meanings, and the lesson writer checked against the lesson reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/asciiform.h"
#include "common/codepage.h"
#include "common/csvreader.h"
#include "common/htmltext.h"
#include "lesson/lessonimport.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwriter.h"
#include "lesson/pinyin.h"
#include "support/tempdir.h"

namespace {

// Dereferences the UTF-8 decoding result, so each test input must decode. It converts tone marks
// to numbered syllables in UTF-32, then encodes back to UTF-8 so the cases compare as plain
// strings.
std::string Pinyin(const std::string& reading) {
    return Utf32ToUtf8(ToneMarksToNumbers(*Utf8ToUtf32(reading)));
}

TEST(Pinyin, ToneMarksBecomeNumbers) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"zhōng guó", "zhong1 guo2"},
        {"Zhōngguó", "Zhong1guo2"},  // cut into syllables
        {"xièxie", "xie4xie5"},      // an unmarked syllable of a marked word is neutral
        {"wǒ de", "wo3 de"},         // an unmarked word stays as it is
        {"lǜ nǚ lüè", "lu:4 nu:3 lu:e4"},
        {"lü4", "lu:4"},
        {"Xī'ān", "Xi1'an1"},
        {"fāngàn", "fan1gan4"},  // no syllable after the first begins with a vowel
        {"yīdiǎnr", "yi1dian3r5"},
        {"ń ňg ǹ ḿ", "n2 ng3 n4 m2"},
        {"zho\u0304ng gu\u0301o lu\u0308\u0300", "zhong1 guo2 lu:4"},  // combining marks
        {"xíng/háng", "xing2/hang2"},
        {"zhong1 guo2", "zhong1 guo2"},
        {"mā1", "ma1"},     // the number is there already
        {"café", "cafe2"},  // no pinyin syllables: after the marked vowel
        {"bàngōngshì", "ban4gong1shi4"},
        {"やま", "やま"},
        {"annyeonghaseyo", "annyeonghaseyo"},
    };
    // The input is streamed after each check, so a failure names its row of the table.
    for (const auto& c : cases) {
        EXPECT_EQ(Pinyin(c.in), c.out) << c.in;
    }
}

TEST(Pinyin, NumberedSyllablesWrittenTogetherAreCut) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"xue2sheng1", "xue2 sheng1"},
        {"Zhong1guo2ren2", "Zhong1 guo2 ren2"},
        {"nu:3er2 lu:4se4", "nu:3 er2 lu:4 se4"},
        {"yi1dian3r5", "yi1 dian3 r5"},  // erhua after a syllable
        {"xing2/hang2hang2", "xing2/hang2 hang2"},
        {"xue2 sheng1", "xue2 sheng1"},  // already apart
        {"r5ma1", "r5ma1"},              // no erhua first
        {"xue2sheng", "xue2sheng"},      // the last piece has no tone
        {"xue2sheng6", "xue2sheng6"},    // no tone 6
        {"abc1def2", "abc1def2"},        // not syllables
        {"Xi1'an1", "Xi1'an1"},          // the apostrophe is no piece
        {"ma1", "ma1"},
        {"CD2", "CD2"},
    };
    // As the cases show, a word is split only when every piece is a pinyin syllable ending in tone
    // 1 to 5. One bad piece (no tone, tone 6, not a syllable) leaves the whole word unchanged,
    // while a slash still separates alternatives.
    for (const auto& c : cases) {
        EXPECT_EQ(Utf32ToUtf8(SplitNumberedPinyin(*Utf8ToUtf32(c.in))), c.out) << c.in;
    }
    // Import cuts what the tone marks became, too.
    EXPECT_EQ(Utf32ToUtf8(CleanReading(*Utf8ToUtf32("Zhōngguó"))), "Zhong1 guo2");
}

// Block elements such as div put a line break on both sides, so two adjacent divs give two breaks
// between them. Text that only looks like a tag or entity, such as an unclosed tag, an unknown
// name or &#0;, is kept literally.
TEST(HtmlText, TagsAndEntitiesGo) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<b>big</b> &amp; <i>small</i>", "big & small"},
        {"one<br>two<br />three", "one\ntwo\nthree"},
        {"<div>one</div><div>two</div>", "\none\n\ntwo\n"},
        {"a&nbsp;b &lt;x&gt; &#26085; &#x672C; &eacute;", "a b <x> 日 本 é"},
        {"a < b, <3, x<y", "a < b, <3, x<y"},  // no tag
        {"&unknown; &#xZZ; & &#0;", "&unknown; &#xZZ; & &#0;"},
        {"<!-- note -->a<style>p { }</style>b<script>x</script>c", "abc"},
        {"<span style=\"color: rgb(0, 0, 255);\">blue</span>", "blue"},
        {"unclosed <b", "unclosed <b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlToText(c.in), c.out) << c.in;
    }
}

// One record is reused for every call to Next and copied into the vector each time. Empty text
// therefore gives an empty vector, not one blank record.
std::vector<CsvRecord> ReadAllRecords(const std::string& text, char delimiter) {
    CCsvReader reader(text, delimiter);
    std::vector<CsvRecord> records;
    CsvRecord r;
    while (reader.Next(r)) {
        records.push_back(r);
    }
    return records;
}

TEST(CsvReader, QuotesLineBreaksAndLineNumbers) {
    const auto records =
        ReadAllRecords("a,\"b,c\",\"d\"\"e\"\r\n\"multi\nline\",x\"y\n\n\"last,\"\"", ',');
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].line, 1);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b,c", "d\"e"}));
    EXPECT_EQ(records[1].line, 2);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"multi\nline", "x\"y"}));
    EXPECT_EQ(records[2].line, 4);
    EXPECT_TRUE(records[2].IsBlank());
    EXPECT_EQ(records[3].line, 5);
    EXPECT_TRUE(records[3].unclosedQuote);
    EXPECT_EQ(records[3].fields, (std::vector<std::string>{"last,\""}));

    // With a tab delimiter the space is ordinary text, and the trailing tab yields an empty third
    // field.
    EXPECT_EQ(ReadAllRecords("a\tb c\t\n", '\t')[0].fields,
              (std::vector<std::string>{"a", "b c", ""}));
    EXPECT_TRUE(ReadAllRecords("", ',').empty());
}

// Each field is quoted only as needed, since plain comes back unchanged. The quoted fields are
// joined with tabs, and reading the line back must give the original list. That includes the
// embedded tab, the line break, the empty field and the field that starts with a quote.
TEST(CsvReader, QuotedFieldsReadBackAsThemselves) {
    const std::vector<std::string> fields = {"plain",      "a\tb", "say \"hi\"",
                                             "two\nlines", "",     "\"lead"};
    std::string line;
    for (const std::string& f : fields) {
        line += (line.empty() ? "" : "\t") + QuoteCsvField(f, '\t');
    }
    EXPECT_EQ(QuoteCsvField("plain", '\t'), "plain");
    const auto records = ReadAllRecords(line + "\n", '\t');
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields, fields);
}

// Three outcomes are shown: a readable ASCII form, possibly longer than one letter, an empty
// string for a mark that simply drops out, and no value at all for a character with no readable
// form.
TEST(AsciiForm, ReadableFormsOrNone) {
    EXPECT_EQ(AsciiFormOf(U'a'), "a");
    EXPECT_EQ(AsciiFormOf(0xE9), "e");    // é
    EXPECT_EQ(AsciiFormOf(0x1DC), "u");   // ǜ
    EXPECT_EQ(AsciiFormOf(0xDF), "ss");   // ß
    EXPECT_EQ(AsciiFormOf(0x2019), "'");  // ’
    EXPECT_EQ(AsciiFormOf(0x2014), "-");  // —
    EXPECT_EQ(AsciiFormOf(0xFF08), "(");  // full-width
    EXPECT_EQ(AsciiFormOf(0x0301), "");   // combining acute
    EXPECT_EQ(AsciiFormOf(0x4E2D), std::nullopt);
}

// Semicolons and line breaks become slashes, and blank lines and outer spaces vanish. Each
// non-ASCII replacement is recorded in order, by the character itself or by code point for
// whitespace. Characters with no ASCII form become '?'.
TEST(CleanMeaning, SensesAsciiAndChanges) {
    const struct {
        const char* in;
        const char* ascii;
        std::vector<std::string> changes;
    } cases[] = {
        {"  to eat; to drink  ", "to eat/to drink", {}},
        {"line one\n\n  line two\r\nthree", "line one/line two/three", {}},
        {"naïve café", "naive cafe", {"ï -> 'i'", "é -> 'e'"}},
        {"水 water", "? water", {"水 -> '?'"}},
        {"a\tb\u00A0c", "a b c", {"U+0009 -> ' '", "U+00A0 -> ' '"}},
    };
    for (const auto& c : cases) {
        const CleanMeaning m = CleanMeaningField(*Utf8ToUtf32(c.in));
        EXPECT_EQ(m.ascii, c.ascii) << c.in;
        EXPECT_EQ(m.changes, c.changes) << c.in;
    }
}

// Cards written by the writer come back from the program's reader exactly as
// the writer said, in every type it writes.
TEST(LessonWriter, CardsReadBackAsEncoded) {
    // The file extension picks the lesson type through GetLessonType. Readings use '/' between
    // alternatives.
    const struct {
        const char* name;
        const char* characters;
        const char* reading;
    } lessons[] = {
        {"a.b5", "中國", "zhong1 guo2/x"}, {"a.gb", "中国", "zhong1/guo2"},
        {"a.euk", "韓國", "한국/hanguk"},  {"a.kf", "山", "やま/さん"},
        {"a.jis", "山", "やま/さん"},      {"a.sjs", "山", "やま"},
    };
    // Meanings with slashes at the edges, doubled slashes and brackets. The expected cards at 659
    // and 660 show "a/b" read back as "a; b" and a trailing slash dropped.
    const char* meanings[] = {"one", "a/b", "/lead", "trail/", "x//y", "[brackets] and ]"};
    for (const auto& l : lessons) {
        TempDir dir;
        const LessonType type = GetLessonType(l.name);
        CLessonWriter writer(type);
        ASSERT_TRUE(writer.CanWrite()) << l.name;
        std::string bytes;
        std::vector<ExpectedCard> expected;
        for (const char* meaning : meanings) {
            // Each encoded card carries its bytes and the card the reader should return. The bytes
            // are concatenated in order to form the lesson file.
            const auto card =
                writer.Encode(*Utf8ToUtf32(l.characters), *Utf8ToUtf32(l.reading), meaning);
            ASSERT_TRUE(card) << l.name << " " << card.Message();
            bytes += card->bytes;
            expected.push_back(card->expected);
        }
        EXPECT_EQ(Utf16ToUtf8(expected[1].meaning), "a; b");
        EXPECT_EQ(Utf16ToUtf8(expected[3].meaning), "trail");
        const std::string path = dir.Write(l.name, bytes);
        // FirstMismatch reads the file with the program's reader and yields no index when every
        // card matches the expectation.
        EXPECT_EQ(*FirstMismatch(path, type, expected), std::nullopt) << l.name;

        // A card that reads back otherwise, and cards that are missing or extra.
        std::vector<ExpectedCard> changed = expected;
        changed[2].meaning = u"other";
        EXPECT_EQ(*FirstMismatch(path, type, changed), 2u) << l.name;
        changed = expected;
        changed.push_back(expected[0]);
        // With one extra expected card, the mismatch is at index 6, the first card the file lacks.
        EXPECT_EQ(*FirstMismatch(path, type, changed), 6u) << l.name;
        // Five expectations for six cards put the mismatch at index 5, the extra card in the file.
        changed.resize(5);
        EXPECT_EQ(*FirstMismatch(path, type, changed), 5u) << l.name;
    }
    EXPECT_FALSE(CLessonWriter(GetLessonType("a.uni")).CanWrite());
    EXPECT_EQ(FirstMismatch("/nonexistent/a.b5", LessonType::kBig5, {}).Kind(),
              ErrorKind::kUnreadable);
}

TEST(LessonWriter, NamesWhatCannotBeWritten) {
    CLessonWriter big5(LessonType::kBig5);
    const struct {
        const char* characters;
        const char* reading;
        const char* meaning;
        const char* problem;
    } cases[] = {
        {"中 國", "x", "m",
         "the characters hold a space, which is not a double-byte character "
         "and would end them"},
        {"这", "x", "m", "the characters hold '这' (U+8FD9), which Big5 cannot hold"},
        {"中", "a]b", "m", "a ']' in the reading would end it early"},
        {"中", "a\x01", "m",
         "the control character U+0001 in the reading would end the card early"},
        {"中", "\xC3\xA9", "m", "the reading holds 'é' (U+00E9), which Big5 cannot hold"},
        {"中", "x", "caf\xC3\xA9",
         "the meaning holds the byte 0xC3, which would not read back "
         "as itself"},
    };
    // Encode refuses each card, and its message names the specific problem.
    for (const auto& c : cases) {
        const auto card =
            big5.Encode(*Utf8ToUtf32(c.characters), *Utf8ToUtf32(c.reading), c.meaning);
        EXPECT_FALSE(card) << c.characters;
        EXPECT_EQ(card.Message(), c.problem);
    }
    // Half-width katakana have an EUC-JP code, but not a double-byte one.
    const auto katakana = CLessonWriter(LessonType::kEuc).Encode(U"\uFF71", U"a", "m");
    EXPECT_FALSE(katakana);
    EXPECT_EQ(katakana.Message(),
              "the characters hold 'ｱ' (U+FF71), which is not a double-byte character "
              "in EUC-JP");
}

// A card the reader would not give back is taken out after all: its warning
// gives way to the reason, in line order.
TEST(LessonImport, LeavesOutACardAfterAll) {
    CLessonWriter writer(LessonType::kBig5);
    ImportResult result = *ImportLesson("一\tyi1\tone\n這\tzhe4\tcafé\n字\tzi4\n山\tshan1\tx\n",
                                        writer, ImportOptions{});
    ASSERT_EQ(result.cards.size(), 3u);
    ASSERT_EQ(result.notes.size(), 2u);
    EXPECT_FALSE(result.notes[0].leftOut);  // line 2: the warning
    result.LeaveOut(1, "gone");
    EXPECT_EQ(result.cards.size(), 2u);
    EXPECT_EQ(result.leftOut, 2);
    ASSERT_EQ(result.notes.size(), 2u);
    EXPECT_EQ(result.notes[0].line, 2);
    EXPECT_TRUE(result.notes[0].leftOut);
    EXPECT_EQ(result.notes[0].text, "gone");
    EXPECT_EQ(result.notes[1].line, 3);
    EXPECT_EQ(result.LessonBytes(), "\xA4\x40 [yi1]\r\none\r\n\xA4\x73 [shan1]\r\nx\r\n");
}

}  // namespace
