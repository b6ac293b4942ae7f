// taldoru-tool import and export, run as a program: flash-card text in, lesson
// bytes and the report out; the sample lessons through export and back.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/testpaths.h"
#include "support/toolrun.h"

namespace {

// One import run. The input text is written to in.txt, and the options go before the input and
// output paths.
struct ImportCase {
    const char* name;
    std::string input;
    std::vector<std::string> options;  // before INPUT OUTPUT
    std::string output;                // the lesson's file name
    // 0 when every row became a card, 1 when rows were left out or nothing was written, 2 when the
    // input or the arguments are refused outright.
    int status;
    std::optional<std::string> lesson;  // nullopt: no lesson is written
    std::string report;                 // all of standard error, paths left out
};

void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.name;
}

// Removes every occurrence of prefix, searching again from the start after each erase. It drops
// the temporary directory from paths so reports compare by file name alone.
std::string Strip(std::string text, const std::string& prefix) {
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix)) {
        text.erase(at, prefix.size());
    }
    return text;
}

// A .b5 lesson is written as the characters, the reading in square brackets, then the meaning,
// each line ending in CR LF. Tone marks become trailing digits: "zhōng" gives "zhong1", the
// unmarked second syllable of "xièxie" gets 5, and ü becomes "u:". Semicolons, HTML breaks and
// line breaks inside a field become '/'. Rows that cannot be written are named by their physical
// line with the reason, and the other rows still go in.
const ImportCase kImportCases[] = {
    {"TabSeparatedWithToneMarks",
     "中國\tzhōng guó\tChina\n一\tyī\tone\n",
     {},
     "out.b5",
     0,
     "\xA4\xA4\xB0\xEA [zhong1 guo2]\r\nChina\r\n\xA4\x40 [yi1]\r\none\r\n",
     ""},
    {"EveryToneMarkedVowelAndCapital",
     "一\tā á ǎ à ē é ě è ī í ǐ ì ō ó ǒ ò ū ú ǔ ù ǖ ǘ ǚ ǜ ü\tlower\n"
     "一\tĀ Á Ǎ À Ē É Ě È Ī Í Ǐ Ì Ō Ó Ǒ Ò Ū Ú Ǔ Ù Ǖ Ǘ Ǚ Ǜ Ü\tcapitals\n",
     {},
     "out.b5",
     0,
     "\xA4\x40 [a1 a2 a3 a4 e1 e2 e3 e4 i1 i2 i3 i4 o1 o2 o3 o4 u1 u2 u3 u4 u:1 u:2 u:3 u:4 "
     "u:]\r\nlower\r\n"
     "\xA4\x40 [A1 A2 A3 A4 E1 E2 E3 E4 I1 I2 I3 I4 O1 O2 O3 O4 U1 U2 U3 U4 U:1 U:2 U:3 U:4 "
     "U:]\r\ncapitals\r\n",
     ""},
    {"SyllablesOfAWordEachGetTheirTone",
     "中國\tZhōngguó\tChina\n綠\tlǜ\tgreen\n謝謝\txièxie\tthanks\n西安\tXī'ān\tXi'an\n",
     {},
     "out.b5",
     0,
     "\xA4\xA4\xB0\xEA [Zhong1 guo2]\r\nChina\r\n\xBA\xF1 [lu:4]\r\ngreen\r\n"
     "\xC1\xC2\xC1\xC2 [xie4 xie5]\r\nthanks\r\n\xA6\xE8\xA6\x77 [Xi1'an1]\r\nXi'an\r\n",
     ""},
    {"HtmlTagsAndEntitiesGo",
     "<div>中國</div>\t<span class=\"tone1\">zhōng</span> <span class=\"tone2\">guó</span>"
     "\t<b>China</b>&nbsp;<br>land &amp; people<br/>\n",
     {},
     "out.b5",
     0,
     "\xA4\xA4\xB0\xEA [zhong1 guo2]\r\nChina/land & people\r\n",
     ""},
    {"QuotedCsvFieldsWithCommasAndLineBreaks",
     "\"多行\",\"duō\nxíng\",\"line one\r\nline two, with a comma\"\n\"引\"\"號\",yin3,x\n"
     "川,chuān,\"say \"\"hi\"\"\"\n",
     {"--delimiter", "comma"},
     "out.b5",
     1,
     "\xA6\x68\xA6\xE6 [duo1/xing2]\r\nline one/line two, with a comma\r\n"
     "\xA4\x74 [chuan1]\r\nsay \"hi\"\r\n",
     "in.txt:4: left out: the characters hold '\"' (U+0022), which is not a double-byte "
     "character and would end them\n"},
    {"ACharacterOutsideBig5",
     "这\tzhe4\tthis\n字\tzi4\tcharacter\n",
     {},
     "out.b5",
     1,
     "\xA6\x72 [zi4]\r\ncharacter\r\n",
     "in.txt:1: left out: the characters hold '这' (U+8FD9), which Big5 cannot hold\n"},
    {"EmptyFields",
     "\tzi4\tcharacter\n字\t \tcharacter\n字\tzi4\t<br>\n字\tzi4\n字\tzi4\t/\n",
     {},
     "out.b5",
     1,
     std::nullopt,
     "in.txt:1: left out: the characters are empty\n"
     "in.txt:2: left out: the reading is empty\n"
     "in.txt:3: left out: the meaning is empty\n"
     "in.txt:4: left out: the row has no column 3 (meaning)\n"
     "in.txt:5: left out: the meaning is empty\n"
     "taldoru-tool import: in.txt: no card to write; out.b5 is not written\n"},
    {"ByteOrderMark",
     "\xEF\xBB\xBF一\tyi1\tone\n",
     {},
     "out.b5",
     0,
     "\xA4\x40 [yi1]\r\none\r\n",
     ""},
    {"FieldsThatWouldEndTheCardEarly",
     "字\tzi]4\tcharacter\n\"中\n國\"\tzhong1\tmiddle\n字\t\"zi\t4\"\tcharacter\n一\tyi1\tone\n",
     {},
     "out.b5",
     1,
     "\xA4\x40 [yi1]\r\none\r\n",
     "in.txt:1: left out: a ']' in the reading would end it early\n"
     "in.txt:2: left out: the characters hold a line break, which is not a double-byte "
     "character and would end them\n"
     "in.txt:4: left out: a tab in the reading would end the card early\n"},
    {"MeaningsKeepToReadableAscii",
     "字\tzi4\tcafé – “au lait”\t\n一\tyi1\tI; me\n",
     {},
     "out.b5",
     0,
     "\xA6\x72 [zi4]\r\ncafe - \"au lait\"\r\n\xA4\x40 [yi1]\r\nI/me\r\n",
     "in.txt:1: warning: the meaning reads back as \"cafe - \"au lait\"\" (é -> 'e', – -> '-', "
     "“ -> '\"', ” -> '\"')\n"},
    {"HeaderChosenColumnsAndSemicolons",
     "id;english;hanzi;pinyin\n7;mountain;山;shān\n",
     {"--delimiter", "semicolon", "--header", "--columns", "3,4,2"},
     "out.b5",
     0,
     "\xA4\x73 [shan1]\r\nmountain\r\n",
     ""},
    {"AppHeaderLinesAndBlankRows",
     "#separator:tab\n#html:true\n\n山\tshān\tmountain\n\n",
     {},
     "out.b5",
     0,
     "\xA4\x73 [shan1]\r\nmountain\r\n",
     ""},
    {"JisShiftsAroundEachRun",
     "山\tやま/さん\tmountain\n檗\tき檗\tcork tree\n",
     {},
     "out.jis",
     1,
     "\x1B$B;3\x1B(B [\x1B$B$d$^\x1B(B/\x1B$B$5$s\x1B(B]  mountain\r\n",
     "in.txt:2: left out: the reading holds '檗' (U+6A97), whose first byte reads as ']' and "
     "would end it early\n"},
    {"EucJpReadingAlternatives",
     "山\tやま/さん\tmountain\n",
     {},
     "out.kf",
     0,
     "\xBB\xB3 [\xA4\xE4\xA4\xDE/\xA4\xB5\xA4\xF3]\r\nmountain\r\n",
     ""},
    {"Gb2312", "中\tzhōng\tmiddle\n", {}, "out.gb", 0, "\xD6\xD0 [zhong1]\r\nmiddle\r\n", ""},
    {"ConvertedCharactersAreNamed",
     "干\tgan4\tto work\n中\tzhong1\tmiddle\n头发\ttou2 fa5\thair\n",
     {"--to-traditional"},
     "out.b5",
     0,
     "\xB7\x46 [gan4]\r\nto work\r\n\xA4\xA4 [zhong1]\r\nmiddle\r\n\xC0\x59\xBE\x76 [tou2 "
     "fa5]\r\nhair\r\n",
     "in.txt:1: warning: the characters were converted: 干 -> 幹\n"
     "in.txt:3: warning: the characters were converted: 头发 -> 頭髮\n"},
    {"ConvertedToSimplified",
     "乾\tgan1\tdry\n",
     {"--to-simplified"},
     "out.gb",
     0,
     "\xB8\xC9 [gan1]\r\ndry\r\n",
     "in.txt:1: warning: the characters were converted: 乾 -> 干\n"},
    {"EucKr",
     "韓國\t한국/hanguk\tKorea\n",
     {},
     "out.euk",
     0,
     "\xF9\xDB\xCF\xD0 [\xC7\xD1\xB1\xB9/hanguk]\r\nKorea\r\n",
     ""},
    {"NotUtf8AndAnUnclosedQuote",
     "\xA4\x40\tyi1\tone\n山\tshan1\t\"mountain\n川\tchuan1\triver\n",
     {},
     "out.b5",
     1,
     std::nullopt,
     "in.txt:1: left out: column 1 (characters) is not UTF-8 text\n"
     "in.txt:2: left out: a quoted field is not closed: it runs to the end of the text\n"
     "taldoru-tool import: in.txt: no card to write; out.b5 is not written\n"},
    {"Utf16IsRefused",
     "\xFF\xFE\x00\x4E",
     {},
     "out.b5",
     2,
     std::nullopt,
     "taldoru-tool import: in.txt: the text is UTF-16; save it as UTF-8\n"},
};

class ImportCaseTest : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportCaseTest, WritesTheLessonOrNamesTheRow) {
    const ImportCase& c = GetParam();
    TempDir dir;
    const std::string input = dir.Write("in.txt", c.input);
    // Builds "import [options] INPUT OUTPUT".
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(input);
    args.push_back(dir.File(c.output));
    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Once the directory is stripped, the report must match exactly, so an extra or missing
    // warning fails the case.
    EXPECT_EQ(Strip(r.err, dir.path() + "/"), c.report);
    if (c.lesson) {
        EXPECT_EQ(ReadText(dir.File(c.output)), *c.lesson);
        // The program reads every card of it and nothing is left over.
        const ToolRun check = RunTool({"check", dir.File(c.output)});
        EXPECT_EQ(check.status, 0) << check.out;
    } else {
        // When no card survives, no output file may exist at all.
        EXPECT_FALSE(std::filesystem::exists(dir.File(c.output)));
    }
    // Only the input and, if written, the lesson may remain; a leftover temporary file fails the
    // case.
    EXPECT_EQ(dir.Entries().size(), c.lesson ? 2u : 1u) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Import, ImportCaseTest, ::testing::ValuesIn(kImportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A learner's long export: every row is either a card of the lesson or named
// in the report with its line.
TEST(ToolImport, EveryRowOfALongExportIsACardOrNamed) {
    // Six cards cycle through the rows, and their readings carry tone marks, so every row goes
    // through tone conversion.
    const char* const characters[] = {"中國", "山", "水", "謝謝", "這", "老師"};
    const char* const readings[] = {"zhōngguó", "shān", "shuǐ", "xièxie", "zhè", "lǎoshī"};
    std::string input = "#separator:tab\n#html:true\n";
    std::vector<long> bad;
    constexpr int kRows = 1000;
    for (int i = 0; i < kRows; ++i) {
        const long line = i + 3;
        if (i % 97 == 5) {
            input += "这\tzhè\tthis (simplified)\n";  // not in Big5
            bad.push_back(line);
        } else if (i % 101 == 7) {
            input += "山\t\t<br>\n";  // no reading
            bad.push_back(line);
        } else {
            input += std::string(characters[i % 6]) + "\t" + readings[i % 6] + "\t<i>card</i> " +
                     std::to_string(i) + "\n";
        }
    }
    TempDir dir;
    const ToolRun r = RunTool({"import", dir.Write("in.tsv", input), dir.File("long.b5")});
    EXPECT_EQ(r.status, 1);
    std::vector<long> named;
    std::size_t at = 0;
    const std::string prefix = dir.File("in.tsv") + ":";
    // Each named row starts with the input path and a colon, and the number after it is parsed as
    // the line. Reports must therefore come in line order to equal bad.
    while ((at = r.err.find(prefix, at)) != std::string::npos) {
        at += prefix.size();
        named.push_back(std::stol(r.err.substr(at)));
    }
    EXPECT_EQ(named, bad);
    // The 1000 rows minus those left out give the card count in both the summary and check's
    // "cards read".
    const std::string cards = std::to_string(kRows - bad.size());
    EXPECT_EQ(Strip(r.out, dir.path() + "/"), "long.b5: " + cards + " cards (Big5); " +
                                                  std::to_string(bad.size()) + " rows left out\n");
    const ToolRun check = RunTool({"check", dir.File("long.b5")});
    EXPECT_EQ(check.status, 0);
    EXPECT_NE(check.out.find("cards read: " + cards + "\n"), std::string::npos) << check.out;
}

TEST(ToolImport, TellsWhatItWrote) {
    TempDir dir;
    const std::string input = dir.Write("in.tsv", "一\tyi1\tone\n这\tzhe4\tthis\n");
    const ToolRun r = RunTool({"import", input, dir.File("a.b5")});
    // One row left out still writes the other row, with status 1, and the summary uses the
    // singular "card".
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Strip(r.out, dir.path() + "/"), "a.b5: 1 card (Big5); 1 row left out\n");
}

TEST(ToolImport, ReplacesALessonOnlyWithForce) {
    TempDir dir;
    const std::string input = dir.Write("in.tsv", "一\tyi1\tone\n");
    const std::string lesson = dir.Write("a.b5", "old");
    // An existing output without --force is refused with status 2 and left untouched.
    ToolRun r = RunTool({"import", input, lesson});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("a.b5 exists; give --force to replace it"), std::string::npos);
    EXPECT_EQ(ReadText(lesson), "old");

    // With --force, but not one row goes in: the old lesson stays.
    const std::string bad = dir.Write("bad.tsv", "这\tzhe4\tthis\n");
    // Even with --force, an import that yields no card keeps the old lesson in place.
    r = RunTool({"import", "--force", bad, lesson});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadText(lesson), "old");

    r = RunTool({"import", "--force", input, lesson});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadText(lesson), "\xA4\x40 [yi1]\r\none\r\n");
    // No temporary file is left beside the lesson.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.b5", "bad.tsv", "in.tsv"}));
}

TEST(ToolImport, RefusesWrongArguments) {
    TempDir dir;
    const std::string input = dir.Write("in.tsv", "一\tyi1\tone\n");
    // Each is a usage error: a missing output, --columns with two columns or a zero column, an
    // unknown delimiter or option, an output type the program does not read, and an input that
    // does not exist.
    const std::vector<std::vector<std::string>> wrong = {
        {"import", input},
        {"import", "--columns", "1,2", input, dir.File("a.b5")},
        {"import", "--columns", "0,1,2", input, dir.File("a.b5")},
        {"import", "--delimiter", "pipe", input, dir.File("a.b5")},
        {"import", "--quiet", input, dir.File("a.b5")},
        {"import", input, dir.File("a.uni")},  // lessons the program does not read
        {"import", dir.File("missing.tsv"), dir.File("a.b5")},
    };
    for (const auto& args : wrong) {
        EXPECT_EQ(RunTool(args).status, 2) << args.back();
    }
    // None of these runs may create a file.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in.tsv"}));
}

TEST(ToolImport, ReadsStandardInput) {
    TempDir dir;
    const std::string input = dir.Write("in.tsv", "一\tyi1\tone\n");
    // The input name "-" makes import read its rows from standard input, supplied here through
    // RunTool.
    const ToolRun r = RunTool({"import", "-", dir.File("a.b5")}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadText(dir.File("a.b5")), "\xA4\x40 [yi1]\r\none\r\n");
}

// Every sample lesson, exported and imported again, comes back byte for byte.
TEST(ToolExport, SampleLessonsComeBackByteForByte) {
    // Samples live in the source tree's cards directory; anything that is not a regular file is
    // skipped.
    const std::filesystem::path cards = std::filesystem::path(testpaths::SourceDir()) / "cards";
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(cards)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++samples;
        const std::string lesson = entry.path().string();
        TempDir dir;
        const ToolRun exported = RunTool({"export", lesson});
        ASSERT_EQ(exported.status, 0) << lesson << exported.err;
        const std::string tsv = dir.Write("cards.tsv", exported.out);
        // The reimported lesson takes the sample's own file name, so its extension selects the
        // same lesson type.
        const std::string again = dir.File(entry.path().filename().string());
        const ToolRun imported = RunTool({"import", tsv, again});
        EXPECT_EQ(imported.status, 0) << lesson << imported.err;
        // The round trip must be silent: no row left out and no warning.
        EXPECT_EQ(imported.err, "") << lesson;
        EXPECT_EQ(ReadText(again), ReadText(lesson)) << lesson;
    }
    // Requiring six samples keeps a missing or emptied directory from passing.
    EXPECT_GE(samples, 6);
}

TEST(ToolExport, WritesTabSeparatedUtf8WithWeights) {
    TempDir dir;
    const std::string lesson =
        dir.Write("a.b5", "\xA4\x40 [yi1/i1]\r\none/first\r\n\xA6\x72 [zi4]\r\nsay \"hi\"\r\n");
    ToolRun r = RunTool({"export", lesson});
    EXPECT_EQ(r.status, 0);
    // Export prints tab-separated UTF-8. A '/' between meanings becomes "; ", and a meaning
    // holding quotes is wrapped in quotes with each inner quote doubled.
    EXPECT_EQ(r.out, "一\tyi1/i1\tone; first\n字\tzi4\t\"say \"\"hi\"\"\"\n");

    // Weights 6.0 and 12.5 from the progress file.
    std::string progress;
    // The progress bytes are built here as three floats, a 32-bit count and one float per card, in
    // this machine's byte order. The second header value is the weights' sum: 6.0 + 12.5 = 18.5.
    const float header[3] = {6.0f, 18.5f, 1.0f};
    const std::int32_t count = 2;
    const float weights[2] = {6.0f, 12.5f};
    progress.append(reinterpret_cast<const char*>(header), sizeof header);
    progress.append(reinterpret_cast<const char*>(&count), sizeof count);
    progress.append(reinterpret_cast<const char*>(weights), sizeof weights);
    dir.Write("a.b5.st", progress);
    // With --progress each row gains a fourth column holding the card's weight to two decimals.
    r = RunTool({"export", "--progress", lesson});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "一\tyi1/i1\tone; first\t6.00\n字\tzi4\t\"say \"\"hi\"\"\"\t12.50\n");
}

TEST(ToolExport, NamesLessonsItCannotExportWhole) {
    TempDir dir;
    // The second card has no reading: loading stops there, on line 3.
    const std::string lesson =
        dir.Write("a.b5", "\xA4\x40 [yi1]\r\none\r\n\xA6\x72 zi4\r\nno reading\r\n");
    // The first card is still exported before the stop, and the missing file is named as well;
    // either problem gives status 1.
    ToolRun r = RunTool({"export", lesson, dir.File("missing.b5")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "一\tyi1\tone\n");
    EXPECT_EQ(Strip(r.err, dir.path() + "/"),
              "taldoru-tool export: a.b5: loading stops at line 3; the cards after it are not "
              "read and not exported (taldoru-tool check tells why)\n"
              "taldoru-tool export: cannot open missing.b5\n");
    // Export with no lesson is a usage error.
    EXPECT_EQ(RunTool({"export"}).status, 2);
}

}  // namespace
