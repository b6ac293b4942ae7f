// taldoru-tool cards and check, run as a program on small lessons.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <fstream>
#include <sstream>
#include <string>

#include "lessonfixture.h"
#include "support/testpaths.h"
#include "support/toolrun.h"

namespace {

// Lessons for these tests live in the test data tree under lesson/.
const std::string kData = std::string(testpaths::TestData()) + "/lesson/";

TEST(ToolCards, PrintsJsonForTheLessonEdgeCases) {
    // --json prints characters as the hex of their stored bytes and each reading unit as four hex
    // digits, one JSON object per card.
    const ToolRun r = RunToolLine("cards --json '" + kData + "edges.b5'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              // [] gives a space; '/' in reading and meaning.
              "{\"characters\":[\"a440\"],\"reading\":[\"0020\"],\"meaning\":\"empty brackets\"}\n"
              "{\"characters\":[\"a447\"],\"reading\":[\"0061\",\"003b\",\"0062\"],"
              "\"meaning\":\"x; y\"}\n"
              // Two characters after ']' on the same line, then a lone LF after ']'.
              "{\"characters\":[\"a454\"],\"reading\":[\"0073\",\"0061\",\"006e\",\"0031\"],"
              "\"meaning\":\"same line\"}\n"
              "{\"characters\":[\"a57c\"],\"reading\":[\"0073\",\"0069\",\"0034\"],"
              "\"meaning\":\"our\"}\n");
}

TEST(ToolCards, ReadsEveryEncoding) {
    // Several files in one run print their cards in argument order, one line per card, whatever
    // each file's encoding.
    const ToolRun r = RunToolLine("cards --json '" + kData + "edges.kf' '" + kData +
                                  "edges.jis' '" + kData + "edges.gb' '" + kData + "edges.euk'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "{\"characters\":[\"b0a1\"],\"reading\":[\"0061\",\"2128\",\"0062\"],"
              "\"meaning\":\"euc; jp\"}\n"
              "{\"characters\":[\"3021\"],\"reading\":[\"0061\",\"003b\",\"0062\"],"
              "\"meaning\":\"jis\"}\n"
              "{\"characters\":[\"d6d0\"],\"reading\":[\"007a\",\"0068\",\"006f\",\"006e\","
              "\"0067\",\"0031\"],\"meaning\":\"middle\"}\n"
              "{\"characters\":[\"c7d1\"],\"reading\":[\"0068\",\"0061\",\"006e\"],"
              "\"meaning\":\"Korea\"}\n");
}

TEST(ToolCards, PrintsTextDecodedToUtf8) {
    const ToolRun r = RunToolLine("cards '" + kData + "edges.b5' '" + kData + "edges.kf' '" +
                                  kData + "edges.jis'");
    EXPECT_EQ(r.status, 0);
    // Without --json the fields are decoded to UTF-8 text, one card per line with tabs between
    // characters, reading and meaning.
    EXPECT_EQ(r.out,
              "一\t \tempty brackets\n二\ta;b\tx; y\n三\tsan1\tsame line\n四\tsi4\tour\n"
              "亜\ta；b\teuc; jp\n亜\ta;b\tjis\n");
}

TEST(ToolCards, EscapesMeaningsAndStopsAtATab) {
    TempDir dir;
    // The first meaning holds quotes, a backslash and a single high byte. The second card has a
    // tab before '[', so only the first card is printed, and the run still succeeds.
    const std::string path =
        dir.Write("q.b5", "\xa4\x40 [a]\r\nsay \"hi\" \\ caf\xe9\r\n\xa4\x47 \t[b]\r\nlost\r\n");
    const ToolRun r = RunToolLine("cards --json '" + path + "'");
    EXPECT_EQ(r.status, 0);
    // JSON escapes the quotes and the backslash, and the high byte comes out as é.
    EXPECT_EQ(r.out,
              "{\"characters\":[\"a440\"],\"reading\":[\"0061\"],"
              "\"meaning\":\"say \\\"hi\\\" \\\\ café\"}\n");
}

TEST(ToolCards, MissingFilesFailButTheOthersArePrinted) {
    TempDir dir;
    // An empty lesson has no cards, prints nothing and is not an error.
    const std::string empty = dir.Write("empty.b5", "");
    ToolRun r = RunToolLine("cards '" + empty + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");

    // A missing file gives status 1, but the files after it are still printed.
    r = RunToolLine("cards --json '" + dir.path() + "/missing.b5' '" + kData + "edges.gb'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.b5"), std::string::npos);
    EXPECT_NE(r.out.find("\"d6d0\""), std::string::npos);

    // No file at all is a usage error.
    EXPECT_EQ(RunToolLine("cards").status, 2);
}

// One malformed lesson for check. The file name's extension picks the lesson type, and output is
// compared after the first line that names it.
struct CheckCase {
    const char* what;
    std::string name;
    std::string bytes;
    int status;
    std::string output;  // after the first line "<path>: type ..."
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.what;
}

class ToolCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(ToolCheck, TellsWhereAndWhyLoadingStopped) {
    const CheckCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write(c.name, c.bytes);
    const ToolRun r = RunToolLine("check '" + path + "'");
    EXPECT_EQ(r.status, c.status);
    // The first line holds the temporary path, so only the text after it is compared; the ASSERT
    // guarantees that line exists.
    const std::size_t eol = r.out.find('\n');
    ASSERT_NE(eol, std::string::npos);
    EXPECT_EQ(r.out.substr(eol + 1), c.output);
}

const std::string kOneCard = "\xa4\x40 [yi1]\r\none\r\n";

// Status 0 means the whole file was read or only white space followed. Any early stop gives 1 and
// shows the unread bytes escaped.
INSTANTIATE_TEST_SUITE_P(
    Lessons, ToolCheck,
    testing::Values(
        CheckCase{"a sound lesson", "a.b5", kOneCard, 0,
                  "  cards read: 1\n  stopped at the end of the file\n"},
        CheckCase{"a card cut off after its characters", "a.b5", kOneCard + "\xa4\x47 ", 1,
                  "  cards read: 1\n  stopped at byte 15 (line 3): card 2 is incomplete: no "
                  "reading: no '[' (or double-byte reading) came before the end of the file\n"
                  "  unread: \"\\xa4G \"\n"},
        CheckCase{"a reading never closed", "a.b5", kOneCard + "\xa4\x47 [er4\r\ntwo\r\n", 1,
                  "  cards read: 1\n  stopped at byte 15 (line 3): card 2 is incomplete: the "
                  "reading is not closed by ']', so it ran up to the end of the file and no "
                  "meaning followed\n  unread: \"\\xa4G [er4\\r\\ntwo\\r\\n\"\n"},
        CheckCase{"a tab before '['", "a.b5", kOneCard + "\xa4\x47 \t[er4]\r\ntwo\r\n", 1,
                  "  cards read: 1\n  stopped at byte 15 (line 3): card 2 is incomplete: no "
                  "reading: no '[' (or double-byte reading) came before byte 0x09 at offset 18 "
                  "(line 3), which the BIG5 decoder does not accept\n"
                  "  unread: \"\\xa4G \\t[er4]\\r\\ntwo\\r\\n\"\n"},
        CheckCase{"a character right after ']'", "a.b5", "\xa4\x40 [yi1]\xa4\x47 [er4]\r\n", 1,
                  "  cards read: 0\n  stopped at byte 0 (line 1): card 1 is incomplete: no "
                  "meaning: after ']' two characters are skipped (normally CR LF), then "
                  "single-byte text must follow; it ended at a double-byte character at byte 8 "
                  "(line 1)\n  unread: \"\\xa4@ [yi1]\\xa4G [er4]\\r\\n\"\n"},
        CheckCase{"an empty reading at the end", "a.b5", "\xa4\x40 [", 1,
                  "  cards read: 0\n  stopped at byte 0 (line 1): card 1 is incomplete: no "
                  "reading: nothing followed the '[' before the end of the file\n"
                  "  unread: \"\\xa4@ [\"\n"},
        CheckCase{"a rejected byte at the start", "a.gb", "\x80\xd6\xd0 [a]\r\nx\r\n", 1,
                  "  cards read: 0\n  stopped at byte 0 (line 1): card 1 is incomplete: no "
                  "characters: no double-byte character came before byte 0x80 at offset 0 "
                  "(line 1), which the GB2312 decoder does not accept\n"
                  "  unread: \"\\x80\\xd6\\xd0 [a]\\r\\nx\\r\\n\"\n"},
        CheckCase{"blank lines after the last card", "a.b5", kOneCard + "\r\n\t\r\n", 0,
                  "  cards read: 1\n  stopped at byte 18 (line 4); only white space follows\n"},
        CheckCase{"a Unicode lesson is not read", "a.uni", "text", 1,
                  "  cards read: 0 (lessons of this type are not read)\n  unread: \"text\"\n"}));

TEST(ToolCheck, NamesTypeAndEncodingAndFailsOnMissingFiles) {
    TempDir dir;
    const ToolRun r = RunToolLine("check '" + kData + "edges.jis' '" + dir.path() + "/missing.b5'");
    // A missing file makes check end with status 2, yet the report for the readable file is still
    // printed in full.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kData +
                         "edges.jis: type 3002 (JIS)\n  cards read: 1\n"
                         "  stopped at the end of the file\n");
    EXPECT_NE(r.err.find("missing.b5"), std::string::npos);
}

TEST(ToolCheck, PassesTheSampleLesson) {
    // The shipped beginner lesson must load to its end.
    const ToolRun r =
        RunToolLine(std::string("check '") + testpaths::SourceDir() + "/cards/beginner.b5'");
    EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
