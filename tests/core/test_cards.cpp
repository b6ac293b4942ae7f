// The card syntax and the lesson types: what ReadCard and the lesson make of
// small lesson files.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/encodingconverter.h"
#include "lesson/lesson.h"
#include "lesson/lessontext.h"
#include "lesson/lessontype.h"
#include "lessonfixture.h"
#include "support/testpaths.h"

namespace {

// Big5: 一 a440, 二 a447, and a character whose trail byte is ']' (a45d).
const std::string kOne = "\xa4\x40";
const std::string kTwo = "\xa4\x47";
const std::string kTrailBracket = "\xa4\x5d";
// The escape byte of the ISO-2022-JP shift sequences in the JIS cases: ESC $ B switches to
// two-byte JIS X 0208, ESC ( B back to ASCII.
const std::string kEsc = "\x1b";

// Every card of the lesson, one "characters|reading|meaning" a line.
std::string LessonText(const std::string& name, const std::string& bytes) {
    // Writes the bytes under `name`, whose extension picks the lesson type and so the decoder,
    // then loads the whole file into a fresh lesson.
    TempDir dir;
    CLesson lesson(dir.Write(name, bytes));
    std::string out;
    for (int i = 0; i < lesson.GetCardCount(); ++i) {
        // The newline goes before every card but the first, so an empty lesson gives an empty
        // string and a single card no trailing newline.
        out += (i ? "\n" : "") + CardText(*lesson.GetCard(i));
    }
    return out;
}

// One lesson file and the card text it must load to; `what` describes the case.
struct CardCase {
    const char* what;
    std::string name;
    std::string bytes;
    std::string expected;
};

// Googletest finds this overload by argument-dependent lookup when printing a parameter, so a
// failing case shows its description instead of raw bytes.
void PrintTo(const CardCase& c, std::ostream* os) {
    *os << c.what;
}

class CardSyntax : public testing::TestWithParam<CardCase> {};

TEST_P(CardSyntax, ReadsTheCardsUpToTheFirstIncompleteOne) {
    // Loading stops at the first card that cannot be completed, so expected holds only the cards
    // before it and may be empty.
    EXPECT_EQ(LessonText(GetParam().name, GetParam().bytes), GetParam().expected);
}

// Each expected line is characters|reading|meaning with cells as four hex digits: a Big5 character
// as its two bytes, ASCII as its code, so [yi1] gives 0079 0069 0031. In a Big5 reading '/'
// becomes the cell 003b; in a meaning each '/' becomes the separator '; ' except a trailing one,
// so a/b//c/ gives a; b; ; c. A meaning byte outside ASCII shows as '?' only because CardText
// narrows it.
INSTANTIATE_TEST_SUITE_P(
    Big5, CardSyntax,
    testing::Values(
        CardCase{"two cards", "l.b5", kOne + " [yi1]\r\none\r\n" + kTwo + " [er4]\r\ntwo\r\n",
                 "a440|0079 0069 0031|one\na447|0065 0072 0034|two"},
        CardCase{"empty file", "l.b5", "", ""},
        CardCase{"ASCII only", "l.b5", "just [text]\r\nhere\r\n", ""},
        CardCase{"text before the first card is skipped", "l.b5",
                 "title line\r\n" + kOne + " [yi1]\r\none\r\n", "a440|0079 0069 0031|one"},
        CardCase{"empty brackets give one space", "l.b5", kOne + " []\r\none\r\n", "a440|0020|one"},
        CardCase{"'/' in the reading is ';' in Big5", "l.b5", kOne + " [a/b]\r\none\r\n",
                 "a440|0061 003b 0062|one"},
        CardCase{"'/' in the meaning", "l.b5", kOne + " [a]\r\na/b//c/\r\n", "a440|0061|a; b; ; c"},
        CardCase{"a meaning of one '/' is present and empty", "l.b5", kOne + " [a]\r\n/\r\n",
                 "a440|0061|"},
        CardCase{"a meaning that starts with '/'", "l.b5", kOne + " [a]\r\n/x\r\n",
                 "a440|0061|; x"},
        CardCase{"a reading never closed takes in the rest; the card is dropped", "l.b5",
                 kOne + " [yi1]\r\none\r\n" + kTwo + " [er4\r\ntwo\r\n", "a440|0079 0069 0031|one"},
        CardCase{"a single LF after ']' costs the meaning its first letter", "l.b5",
                 kOne + " [yi1]\none\r\n", "a440|0079 0069 0031|ne"},
        CardCase{"two spaces after ']' put the meaning on the same line", "l.b5",
                 kOne + " [yi1]  one\r\n" + kTwo + " [er4]  two",
                 "a440|0079 0069 0031|one\n"
                 "a447|0065 0072 0034|two"},
        CardCase{"a double-byte character right after ']' ends loading", "l.b5",
                 kOne + " [yi1]" + kTwo + " [er4]\r\ntwo\r\n", ""},
        CardCase{"a '[' right after the characters is eaten as their terminator", "l.b5",
                 kOne + "[yi1]\r\none\r\n" + kTwo + " [er4]\r\ntwo\r\n",
                 "a440|a447 0020 005b 0065 0072 0034|two"},
        CardCase{"a double-byte reading needs no brackets", "l.b5",
                 kOne + " " + kTwo + "]\r\none\r\n", "a440|a447|one"},
        CardCase{"a trail byte ']' is part of its character", "l.b5",
                 kTrailBracket + kOne + " [" + kTrailBracket + "]\r\nx\r\n", "a45d a440|a45d|x"},
        CardCase{"a tab after the characters ends them harmlessly", "l.b5",
                 kOne + "\t[yi1]\r\none\r\n", "a440|0079 0069 0031|one"},
        CardCase{"a tab before '[' makes the card incomplete", "l.b5", kOne + " \t[yi1]\r\none\r\n",
                 ""},
        CardCase{"a tab in the reading cuts it; the two characters after it are skipped", "l.b5",
                 kOne + " [yi\t1]\r\none\r\n", "a440|0079 0069|one"},
        CardCase{"a tab in a meaning cuts it; the next card is still read", "l.b5",
                 kOne + " [yi1]\r\non\te\r\n" + kTwo + " [er4]\r\ntwo\r\n",
                 "a440|0079 0069 0031|on\na447|0065 0072 0034|two"},
        CardCase{"two tabs between cards end loading", "l.b5",
                 kOne + " [yi1]\r\none\r\n\t\t" + kTwo + " [er4]\r\ntwo\r\n",
                 "a440|0079 0069 0031|one"},
        CardCase{"a tab at the start of the file ends loading", "l.b5",
                 "\t" + kOne + " [yi1]\r\none\r\n", ""},
        CardCase{"meanings go through Windows-1252", "l.b5", kOne + " [a]\r\ncaf\xe9\r\n",
                 "a440|0061|caf?"}));

// EUC-JP readings get the cell 2128, the full-width semicolon, for '/', while the .sjs type gets
// ';'. JIS cells are the 7-bit codes between the shift sequences, so 0! gives 3021; as CR and LF
// yield no cell there, the meaning starts two characters later, which the cases pad with spaces or
// xx.
INSTANTIATE_TEST_SUITE_P(
    Encodings, CardSyntax,
    testing::Values(
        CardCase{"EUC-JP: '/' in the reading is the full-width semicolon", "l.kf",
                 "\xb0\xa1 [a/b]\r\nx\r\n", "b0a1|0061 2128 0062|x"},
        CardCase{"EUC-JP from any unknown extension", "lesson.txt", "\xb0\xa1 [a]\r\nx\r\n",
                 "b0a1|0061|x"},
        CardCase{"Shift-JIS type decodes as EUC with ';'", "l.sjs", "\xb0\xa1 [a/b]\r\nx\r\n",
                 "b0a1|0061 003b 0062|x"},
        CardCase{"GB2312", "l.gb", "\xd6\xd0 [zhong1/x]\r\nmiddle\r\n",
                 "d6d0|007a 0068 006f 006e 0067 0031 003b 0078|middle"},
        CardCase{"EUC-KR", "l.euk", "\xc7\xd1 [han]\r\nKorea\r\n", "c7d1|0068 0061 006e|Korea"},
        CardCase{"Unicode types are not read", "l.uni", "\xb0\xa1 [a]\r\nx\r\n", ""},
        // JIS: CR LF yield nothing, so the two characters after ']' are the
        // meaning's first two letters.
        CardCase{"JIS", "l.jis",
                 kEsc + "$B0!" + kEsc + "(B [a/b]\r\n  one\r\n" + kEsc + "$B0\"" + kEsc +
                     "(B [c]\r\nxxtwo\r\n",
                 "3021|0061 003b 0062|one\n3022|0063|two"},
        // The bracket tests look at the first byte whatever the width.
        CardCase{"JIS: a two-byte character with first byte '[' opens the reading", "l.jis",
                 kEsc + "$B0!" + kEsc + "(B " + kEsc + "$B[!" + kEsc + "(Ba]  x\r\n",
                 "3021|0061|x"},
        CardCase{"JIS: a two-byte ']' closes the reading, and no meaning can follow", "l.jis",
                 kEsc + "$B0!" + kEsc + "(B [" + kEsc + "$B]!" + kEsc + "(B  x\r\n", ""}));

TEST(LessonType, ComesFromTheLastDotOfThePath) {
    const struct {
        const char* path;
        int type;
    } cases[] = {
        {"lesson.kf", 3001},     {"lesson.KF", 3001},  {"lesson.Kf", 3001},
        {"lesson.kg", 3001},     {"lesson.euc", 3001}, {"lesson", 3001},
        {"lesson.jis", 3002},    {"lesson.B5", 3003},  {"lesson.b5", 3003},
        {"lesson.gb", 3004},     {"lesson.euk", 3005}, {"lesson.sjs", 3006},
        {"lesson.uc", 3007},     {"lesson.UNI", 3007}, {"dir.b5/lesson", 3001},
        {"lesson.b5.bak", 3001}, {"lesson.b55", 3001}, {"/x/y.gb", 3004},
    };
    // Only the text after the last dot counts, in any letter case: .kf, .kg, .euc, no dot, an
    // unknown ending such as .b55 or .bak, and dir.b5/lesson, whose last dot leaves b5/lesson, all
    // give 3001.
    for (const auto& c : cases) {
        EXPECT_EQ(LessonTypeCode(GetLessonType(c.path)), c.type) << c.path;
    }
}

TEST(LessonType, NamesTheEncodingOfEachType) {
    const struct {
        LessonType type;
        const char* encoding;
        const char* name;
    } cases[] = {
        {LessonType::kEuc, "EUC-JP", "EUC-JP"},
        {LessonType::kJis, "EUC-JP", "JIS"},
        {LessonType::kBig5, "BIG5", "Big5"},
        {LessonType::kGb, "GB2312", "GB2312"},
        {LessonType::kEucKr, "EUC-KR", "EUC-KR"},
        {LessonType::kSjis, "EUC-JP", "EUC-JP, from the .sjs extension"},
        {LessonType::kUnicode, "EUC-JP", "Unicode, not read"},
        {LessonType::kNone, "EUC-JP", "EUC-JP"},  // unknown types read as EUC
    };
    // JIS, the .sjs type, Unicode and kNone all decode with the EUC-JP converter; only their
    // display names tell them apart.
    for (const auto& c : cases) {
        EXPECT_STREQ(EncodingNameFor(c.type), c.encoding) << LessonTypeCode(c.type);
        EXPECT_STREQ(LessonTypeName(c.type), c.name) << LessonTypeCode(c.type);
    }
}

// A path that cannot be opened leaves the lesson empty, and NextCard then has no card to give.
TEST(LessonFile, MissingFileGivesAnEmptyLesson) {
    CLesson lesson("/nonexistent/dir/lesson.b5");
    EXPECT_EQ(lesson.GetCardCount(), 0);
    EXPECT_EQ(lesson.NextCard(0), nullptr);
}

TEST(LessonFile, LoadFileAppendsAndLoadFileAnyTypeIgnoresTheUnicodeTest) {
    TempDir dir;
    const std::string b5 = dir.Write("a.b5", kOne + " [yi1]\r\none\r\n");
    // The .uni file holds EUC-JP bytes with a '/' in the reading, so the separator cell shows
    // which decoder read it.
    const std::string uni = dir.Write("b.uni", "\xb0\xa1 [a/b]\r\nx\r\n");
    CLesson lesson(b5);
    // Loading the same file again appends a second copy of its card, after which the selection
    // holds both cards and no answer is counted.
    lesson.MarkRight(lesson.NextCard(0));
    lesson.LoadFile(b5);
    EXPECT_EQ(lesson.GetCardCount(), 2);
    EXPECT_EQ(lesson.GetSelectionSize(), 2);
    EXPECT_EQ(lesson.GetAnsweredCount(), 0);
    lesson.LoadFile(uni);  // type 3007: not read
    EXPECT_EQ(lesson.GetCardCount(), 2);
    lesson.LoadFileAnyType(uni);  // read with the EUC decoder, ';' separator
    ASSERT_EQ(lesson.GetCardCount(), 3);
    EXPECT_EQ(CardText(*lesson.GetCard(2)), "b0a1|0061 003b 0062|x");
    EXPECT_EQ(lesson.GetSelectionSize(), 2);  // untouched
}

TEST(LessonFile, FlagsHaveOneBytePerCell) {
    TempDir dir;
    // Two Big5 characters and the seven-cell reading yi1 er4, space included, give one flag byte
    // per cell: 0 for each character cell, 3 for each reading cell.
    CLesson lesson(dir.Write("a.b5", kOne + kTwo + " [yi1 er4]\r\none two\r\n"));
    ASSERT_EQ(lesson.GetCardCount(), 1);
    const CCard& card = *lesson.GetCard(0);
    EXPECT_EQ(card.valid, 1);
    EXPECT_EQ(card.characterFlags.Items(), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(card.readingFlags.Items(), std::vector<std::uint8_t>(7, 3));
}

TEST(ReadCardReport, NamesTheFirstIncompleteField) {
    const struct {
        std::string bytes;
        CardField field;
        bool readingClosed;
    } cases[] = {
        {"", CardField::kCharacters, false},
        {kOne + " \t[a]\r\nx", CardField::kReading, false},
        {kOne + " [a\r\nx", CardField::kMeaning, false},
        {kOne + " [a]" + kTwo, CardField::kMeaning, true},
        {kOne + " [a]\r\nx", CardField::kNone, true},
    };
    // The cases stop at successive fields: nothing at all, a tab between the characters and '[', a
    // reading with no ']', a double-byte character where the meaning should start, and a complete
    // card; readingClosed is true only once ']' was read.
    for (const auto& c : cases) {
        TempDir dir;
        CFile file = CFile::OpenRead(dir.Write("a.b5", c.bytes));
        // The stream decodes the file as Big5 whatever its name, with the single-byte ';' that the
        // Big5 cases show replacing '/' in readings.
        std::unique_ptr<JpnInputStream> stream = MakeInputStream(file, LessonType::kBig5);
        CardReadReport report;
        // ReadCard returns a card even when it is incomplete; the report names the field where it
        // stopped, and valid is 1 only for a complete card.
        std::unique_ptr<CCard> card = ReadCard(*stream, JpnChar::Single(';'), &report);
        EXPECT_EQ(report.incomplete, c.field) << c.bytes;
        EXPECT_EQ(report.readingClosed, c.readingClosed) << c.bytes;
        EXPECT_EQ(card->valid, c.field == CardField::kNone ? 1 : 0);
    }
}

TEST(LessonText, DecodesCellsByTheLessonEncoding) {
    JpnCharList big5;
    big5.Add(JpnChar::Double(0xa4, 0x40));
    big5.Add(JpnChar::Double(0xa4, 0x5d));  // a trail byte ']'
    big5.Add(JpnChar::Single('a'));
    big5.Add(JpnChar::Single(0xb0));  // a lead byte that lost its trail byte
    // Undecodable cells become U+FFFD rather than being dropped, so the text keeps one character
    // per cell.
    EXPECT_EQ(CellsToUtf8(big5, LessonType::kBig5), "一也a\uFFFD");

    JpnCharList jis;
    jis.Add(JpnChar::Double(0x30, 0x21));  // 亜 in JIS X 0208
    jis.Add(JpnChar::Double(0x21, 0x28));  // the EUC reading separator ；
    EXPECT_EQ(CellsToUtf8(jis, LessonType::kJis), "亜；");
    // An EUC lesson accepts the same 7-bit cells as a JIS lesson and gives the same text.
    EXPECT_EQ(CellsToUtf8(jis, LessonType::kEuc), "亜；");

    JpnCharList gb;
    gb.Add(JpnChar::Double(0xd6, 0xd0));
    gb.Add(JpnChar::Double(0xa1, 0x40));  // not GB2312
    EXPECT_EQ(CellsToUtf8(gb, LessonType::kGb), "中\uFFFD");

    JpnCharList kr;
    kr.Add(JpnChar::Double(0xc7, 0xd1));
    EXPECT_EQ(CellsToUtf8(kr, LessonType::kEucKr), "한");
}

TEST(LessonText, DecodesOneCellToItsCodePoint) {
    struct Case {
        LessonType type;
        JpnChar cell;
        std::optional<char32_t> expected;
    };
    const Case cases[] = {
        {LessonType::kBig5, JpnChar::Double(0xa4, 0x40), U'一'},
        {LessonType::kBig5, JpnChar::Double(0xb0, 0xea), U'國'},
        {LessonType::kGb, JpnChar::Double(0xd6, 0xd0), U'中'},
        {LessonType::kGb, JpnChar::Double(0xa1, 0x40), std::nullopt},  // not GB2312
        {LessonType::kEucKr, JpnChar::Double(0xc7, 0xd1), U'한'},
        {LessonType::kJis, JpnChar::Double(0x30, 0x21), U'亜'},  // 7-bit JIS
        {LessonType::kEuc, JpnChar::Double(0xb0, 0xa1), U'亜'},
        {LessonType::kBig5, JpnChar::Single('a'), std::nullopt},
    };
    for (const Case& c : cases) {
        // The converter comes from MakeCodePointConverter for the type and is passed to each call;
        // a single-byte cell or a code the character set lacks yields nullopt, not U+FFFD.
        CEncodingConverter converter = MakeCodePointConverter(c.type);
        EXPECT_EQ(CellToCodePoint(c.cell, c.type, converter), c.expected)
            << c.type << " " << std::hex << c.cell.Code();
    }
}

TEST(SampleLesson, BeginnerBig5LessonReadsToTheEnd) {
    // Reads the beginner lesson from the source tree, so parsing that stopped early would leave
    // fewer than 30 cards; its first card is 一 with reading yi1.
    CLesson lesson(std::string(testpaths::SourceDir()) + "/cards/beginner.b5");
    EXPECT_GE(lesson.GetCardCount(), 30);
    const CCard& first = *lesson.GetCard(0);
    EXPECT_EQ(CellsToUtf8(first.characters, LessonType::kBig5), "一");
    EXPECT_EQ(CardText(first), "a440|0079 0069 0031|one");
}

}  // namespace
