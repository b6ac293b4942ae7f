// taldoru-tool make, run as a program over a small dictionary made here:
// words in, cards with readings and meanings out, and every word that cannot
// go in named with its line.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/encodingconverter.h"
#include "lesson/dictionaryformat.h"
#include "lesson/dictionarywriter.h"
#include "support/toolrun.h"

namespace {

// The dictionary of these tests.
void WriteDictionary(const TempDir& dir) {
    // Each Add call is expected to succeed, so a row the writer refuses fails every test that
    // builds this dictionary, not just the case that uses that row.
    CDictionaryWriter w;
    // Each row holds four strings passed to Add in this order. Several rows share a headword (好
    // three times, 新, 周, 日 and 喝 twice each, and three rows with the simplified form 干). This lets
    // the cases test alternatives, surnames, variant senses and looking words up by simplified
    // form.
    const char* const entries[][4] = {
        {"學生", "学生", "xue2 sheng5", "student/schoolchild"},
        {"老師", "老师", "lao3 shi1", "teacher/CL:個|个[ge4],位[wei4]"},
        {"電腦", "电脑", "dian4 nao3", "computer"},
        {"好", "好", "Hao3", "surname Hao"},
        {"好", "好", "hao3", "good/appropriate; proper"},
        {"好", "好", "hao4", "to be fond of"},
        {"一點兒", "一点儿", "yi1 dian3 r5", "a little"},
        {"綠", "绿", "lu:4", "green"},
        {"乾", "干", "gan1", "dry"},
        {"幹", "干", "gan4", "to work"},
        {"干", "干", "gan1", "shield"},
        {"咖啡", "咖啡", "ka1 fei1", "coffee/caf\u00e9 \u03a9"},
        {"碁", "碁", "qi2", "variant of 棋[qi2]"},
        {"舊", "旧", "jiu4", "old/opposite: new 新"},
        {"新", "新", "Xin1", "abbr. for Xinjiang"},
        {"新", "新", "xin1", "new"},
        {"期", "期", "qi1", "a period of time/Taiwan pr. [qi2]"},
        {"垃圾", "垃圾", "la1 ji1", "trash/Taiwan pr. [le4se4]"},
        {"縱", "纵", "zong4", "vertical (Taiwan pr. [zong1])/used in 縱橫"},
        {"署", "署", "shu3", "office/(Taiwan pr. [shu4]) to sign"},
        {"周", "周", "Zhou1", "Zhou Dynasty"},
        {"周", "周", "zhou1", "week/circle"},
        {"日", "日", "Ri4", "abbr. for 日本[Ri4 ben3], Japan"},
        {"日", "日", "ri4", "sun/day"},
        {"臺北", "台北", "Tai2 bei3", "Taipei"},
        {"兩", "两", "liang3", "two/1⁄16 of a catty 斤[jin1]"},
        {"喝", "喝", "he1", "to drink/variant of 嗬[he1]"},
        {"喝", "喝", "he4", "to shout"},
    };
    for (const auto& e : entries) {
        EXPECT_TRUE(w.Add(e[0], e[1], e[2], e[3]));
    }
    // The dictionary goes into the temporary directory under the format's file name, which is
    // where "--data-dir DIR" makes the tool look.
    dir.Write(dictionaryformat::kFileName, w.Bytes());
}

// UTF-8 lesson text in the lesson's encoding.
std::string Encoded(const std::string& utf8, const char* encoding) {
    // The expected text is written in UTF-8 but the tool writes the lesson's own encoding, so the
    // expected text is converted before the two are compared.
    CEncodingConverter to("UTF-8", encoding);
    // A text that cannot be converted becomes a marker string instead of nothing, so the
    // comparison fails visibly rather than matching an empty file.
    return to.Convert(utf8).value_or("(not convertible)");
}

struct MakeCase {
    const char* name;
    std::vector<std::string> args;  // after "make --data-dir DIR"; OUTPUT is out.b5 or out.gb
    std::string input;              // standard input
    // The expected exit status. In these cases 0 means every word became a card, 1 means some word
    // was left out (with or without a file written), and 2 means the command line was refused.
    int status;
    std::optional<std::string> lesson;  // UTF-8, nullopt: no lesson written
    // Matched exactly unless status is 2 and this is empty; then stderr only has to contain the
    // usage text.
    std::string report;                 // standard error
};

// gtest finds this through argument-dependent lookup, so a failure message prints just the case
// name instead of a byte dump of the whole struct.
void PrintTo(const MakeCase& c, std::ostream* os) {
    *os << c.name;
}

const MakeCase kCases[] = {
    {"WordsGetReadingsAndMeanings",
     {"out.b5", "學生", "老師", "电脑", "--to-traditional"},
     "",
     0,
     "學生 [xue2 sheng5]\r\nstudent/schoolchild\r\n老師 [lao3 shi1]\r\nteacher/CL:ge4,wei4\r\n"
     "電腦 [dian4 nao3]\r\ncomputer\r\n",
     ""},
    {"SeveralEntriesAreAlternativesSurnamesGo",
     {"out.b5", "好"},
     "",
     0,
     "好 [hao3/hao4]\r\nhao3: good/appropriate/proper/hao4: to be fond of\r\n",
     ""},
    {"VariantSensesGoWhenAnEntryHasOthers",
     {"out.b5", "喝"},
     "",
     0,
     "喝 [he1/he4]\r\nhe1: to drink/he4: to shout\r\n",
     ""},
    {"OnlyAVariantStays", {"out.b5", "碁"}, "", 0, "碁 [qi2]\r\nvariant of qi2\r\n", ""},
    {"ReferencesBecomePinyin",
     {"out.b5", "舊", "兩"},
     "",
     0,
     "舊 [jiu4]\r\nold/opposite: new xin1\r\n兩 [liang3]\r\ntwo/1 over 16 of a catty jin1\r\n",
     ""},
    {"ZhuyinReadings",
     {"--reading", "zhuyin", "out.b5", "學生", "一點兒", "綠", "好"},
     "",
     0,
     "學生 [ㄒㄩㄝˊ ˙ㄕㄥ]\r\nstudent/schoolchild\r\n一點兒 [ㄧ ㄉㄧㄢˇ ㄦ]\r\na little\r\n"
     "綠 [ㄌㄩˋ]\r\ngreen\r\n好 [ㄏㄠˇ/ㄏㄠˋ]\r\nhao3: good/appropriate/proper/hao4: to be fond "
     "of\r\n",
     ""},
    {"BigFiveLessonsTakeTaiwanReadings",
     {"out.b5", "期", "垃圾", "縱", "署"},
     "",
     0,
     "期 [qi2]\r\na period of time/mainland pr. qi1\r\n"
     "垃圾 [le4 se4]\r\ntrash/mainland pr. la1 ji1\r\n"
     "縱 [zong1]\r\nvertical (mainland pr. zong4)\r\n"
     "署 [shu3]\r\noffice/(Taiwan pr. shu4) to sign\r\n",
     ""},
    {"MainlandReadingsOnRequest",
     {"--mainland-readings", "out.b5", "期"},
     "",
     0,
     "期 [qi1]\r\na period of time/Taiwan pr. qi2\r\n",
     ""},
    {"SimplifiedLessonsTakeMainlandReadings",
     {"out.gb", "期"},
     "",
     0,
     "期 [qi1]\r\na period of time/Taiwan pr. qi2\r\n",
     ""},
    {"ProperNounsGiveWayToCommonWords",
     {"out.b5", "周", "日"},
     "",
     0,
     "周 [zhou1]\r\nweek/circle\r\n日 [ri4]\r\nsun/day\r\n",
     ""},
    {"AProperNounAloneKeepsItsReading",
     {"out.b5", "臺北", "舊"},
     "",
     0,
     "臺北 [Tai2 bei3]\r\nTaipei\r\n舊 [jiu4]\r\nold/opposite: new xin1\r\n",
     ""},
    {"AProperNounAloneInZhuyin",
     {"--reading", "zhuyin", "out.b5", "臺北"},
     "",
     0,
     "臺北 [ㄊㄞˊ ㄅㄟˇ]\r\nTaipei\r\n",
     ""},
    {"ZhuyinTaiwanReadings",
     {"--reading", "zhuyin", "out.b5", "期", "周", "日"},
     "",
     0,
     "期 [ㄑㄧˊ]\r\na period of time/mainland pr. qi1\r\n周 [ㄓㄡ]\r\nweek/circle\r\n日 "
     "[ㄖˋ]\r\nsun/day\r\n",
     ""},
    {"MissingAndRepeatedWordsAreNamed",
     {"out.b5", "學生", "貓", "學生"},
     "",
     1,
     "學生 [xue2 sheng5]\r\nstudent/schoolchild\r\n",
     "arguments:2: left out: 貓: the dictionary has no entry for it\n"
     "arguments:3: left out: 學生: it is in the lesson already (line 1)\n"},
    {"WhatTheEncodingCannotHoldIsLeftOut",
     {"out.b5", "电脑"},
     "",
     1,
     std::nullopt,
     "arguments:1: left out: 电脑: the characters hold '电' (U+7535), which Big5 cannot hold\n"
     "taldoru-tool make: arguments: no card to write; out.b5 is not written\n"},
    {"SimplifiedLessonLooksUpSimplifiedHeadwords",
     {"--to-simplified", "out.gb", "學生", "干"},
     "",
     0,
     "学生 [xue2 sheng5]\r\nstudent/schoolchild\r\n干 [gan1/gan4]\r\ngan1: dry/shield/gan4: to "
     "work\r\n",
     ""},
    {"MeaningsKeepToAscii",
     {"out.b5", "咖啡"},
     "",
     0,
     "咖啡 [ka1 fei1]\r\ncoffee/cafe ?\r\n",
     "arguments:1: warning: 咖啡: the meaning shows '?' for \u03a9\n"},
    {"WordsFromStandardInputWithTheirLines",
     {"--from", "-", "out.b5"},
     "\xEF\xBB\xBF# numbers\n\n學生\r\n  電腦  \n貓\n",
     1,
     "學生 [xue2 sheng5]\r\nstudent/schoolchild\r\n電腦 [dian4 nao3]\r\ncomputer\r\n",
     "standard input:5: left out: 貓: the dictionary has no entry for it\n"},
    {"ZhuyinNeedsToneMarksTheEncodingHas",
     {"--reading", "zhuyin", "out.gb", "学生"},
     "",
     2,
     std::nullopt,
     "taldoru-tool make: out.gb: GB2312 has no ˊ ˋ ˙; Zhuyin readings need a .b5 lesson\n"},
    {"WordsAndFromTogether", {"--from", "-", "out.b5", "學生"}, "", 2, std::nullopt, ""},
    {"NoWords", {"out.b5"}, "", 2, std::nullopt, ""},
    {"NoSuchReading", {"--reading", "jyutping", "out.b5", "學生"}, "", 2, std::nullopt, ""},
    {"BothScripts",
     {"--to-traditional", "--to-simplified", "out.b5", "學生"},
     "",
     2,
     std::nullopt,
     ""},
    {"UnknownOption", {"--fast", "out.b5", "學生"}, "", 2, std::nullopt, ""},
    {"UnreadLessonType",
     {"out.uni", "學生"},
     "",
     2,
     std::nullopt,
     "taldoru-tool make: out.uni: lessons of type 3007 (Unicode, not read) are not read; name "
     "the lesson .b5, .gb, .euk, .jis or .kf\n"},
};

class Make : public ::testing::TestWithParam<MakeCase> {};

// Every case gets a fresh directory and dictionary, so no case sees another case's lesson file.
TEST_P(Make, Runs) {
    const MakeCase& c = GetParam();
    TempDir dir;
    WriteDictionary(dir);
    // The input file is written even when c.input is empty, so every run gets the same arguments.
    const std::string input = dir.Write("input", c.input);
    std::vector<std::string> args = {"make", "--data-dir", dir.path()};
    std::string output;
    for (const std::string& a : c.args) {
        // Any argument starting with "out." is taken as the lesson path: it is moved into the
        // temporary directory and remembered for the checks below. If several matched, the last
        // one would win.
        const bool isOutput = a.starts_with("out.");
        args.push_back(isOutput ? dir.File(a) : a);
        if (isOutput) {
            output = a;
        }
    }
    const ToolRun run = RunTool(args, input);
    // Streaming run.err shows the tool's own complaint when the status differs.
    EXPECT_EQ(run.status, c.status) << run.err;
    std::string err = run.err;
    // Temporary-directory prefixes are removed so the expected reports can name plain file names.
    // For example, "DIR/out.b5 is not written" becomes "out.b5 is not written". The search
    // restarts from the beginning after each erase, so every occurrence goes.
    for (std::size_t at; (at = err.find(dir.path() + "/")) != std::string::npos;) {
        err.erase(at, dir.path().size() + 1);
    }
    // For statuses 0 and 1, stderr must equal the report exactly, so an empty report means no
    // warnings at all.
    if (c.status != 2) {
        EXPECT_EQ(err, c.report);
    } else if (!c.report.empty()) {
        EXPECT_EQ(err, c.report);
    } else {
        EXPECT_NE(err.find("usage: taldoru-tool make"), std::string::npos) << err;
    }
    if (c.lesson) {
        // The encoding follows the lesson's suffix: .gb means GB2312, anything else Big5. Only .b5
        // and .gb cases expect a lesson.
        const char* encoding = output.ends_with(".gb") ? "GB2312" : "BIG5";
        EXPECT_EQ(ReadText(dir.File(output)), Encoded(*c.lesson, encoding));
    } else {
        // A case with no lesson also checks that no partial file was left behind, as in
        // WhatTheEncodingCannotHoldIsLeftOut.
        EXPECT_FALSE(std::filesystem::exists(dir.File(output)));
    }
}

// The generator turns each case's name into its test name, so the names must stay unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tool, Make, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Make, ReplacesALessonOnlyWithForce) {
    TempDir dir;
    WriteDictionary(dir);
    // An existing lesson with the content "old" stands in the way; the first run must refuse it
    // and leave it untouched.
    const std::string out = dir.Write("out.b5", "old");
    ToolRun run = RunTool({"make", "--data-dir", dir.path(), out, "學生"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("exists; give --force to replace it"), std::string::npos);
    EXPECT_EQ(ReadText(out), "old");
    // The same command with --force replaces the file and prints the card count and encoding on
    // standard output.
    run = RunTool({"make", "--force", "--data-dir", dir.path(), out, "學生"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, out + ": 1 card (Big5)\n");
    EXPECT_EQ(ReadText(out), Encoded("學生 [xue2 sheng5]\r\nstudent/schoolchild\r\n", "BIG5"));
}

TEST(Make, TheToolsHelpListsIt) {
    // Only the option summary line is checked, so the help can change elsewhere without breaking
    // this test.
    const ToolRun run = RunTool({"--help"});
    EXPECT_NE(run.out.find("  make [--force] [--reading pinyin|zhuyin] "
                           "[--to-traditional|--to-simplified] [--from FILE|-]"),
              std::string::npos)
        << run.out;
}

}  // namespace
