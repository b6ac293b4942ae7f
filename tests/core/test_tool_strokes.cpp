// The strokes, grade and coverage commands of the built taldoru-tool, run on
// small data sets in a temporary directory.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/strokefixture.h"
#include "support/toolrun.h"

using strokefixture::Bytes;
using strokefixture::DataDir;
using strokefixture::FeedbackBytes;

namespace {

class ToolStrokesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.WriteDataSet("strokescht", {{0xA440, {2, 0x5A, 0x01}}, {0xA445, {0}}});
        dir_.WriteDataSet("lgstrokescht", {{0xA440, {2, 1, 3, 4, 2, 5, 6, 7, 8}}});
        dir_.WriteDataSet("feedbkcht", {{0xA440, FeedbackBytes({{4, 4, 4}, {8, 8, 8}})},
                                        {0xA442, FeedbackBytes({{4, 8, 6}})},
                                        {0xA445, {3, 8, 8, 8, 0, 4}}});  // cut short
    }
    DataDir dir_;
};

}  // namespace

TEST_F(ToolStrokesTest, StrokesPrintsEachDataSetOrNone) {
    const ToolRun r = RunTool({"strokes", "--data-dir", dir_.path(), "a440", "A445", "ffff"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "a440\n"
              "strokes: 5,10 0,1\n"
              "large:\n"
              "  3,4\n"
              "  5,6 7,8\n"
              "feedback:\n"
              "  4 4 4\n"
              "  8 8 8\n"
              "\n"
              "a445\n"
              "strokes:\n"
              "large: none\n"
              "feedback: (record cut short)\n"
              "  8 8 8\n"
              "\n"
              "ffff\n"
              "strokes: none\n"
              "large: none\n"
              "feedback: none\n");
    EXPECT_EQ(RunTool({"strokes", "--data-dir", dir_.path(), "a44g"}).status, 2);
    EXPECT_EQ(RunTool({"strokes", "--data-dir", dir_.path(), "12345"}).status, 2);
}

TEST_F(ToolStrokesTest, GradeGradesLikeTheCanvas) {
    struct Case {
        const char* chars;
        const char* k;
        const char* points;
        const char* grade;
    };
    const Case cases[] = {
        {"a440", "0", "0,0 10,0 20,0 30,0", "Correct"},
        {"a440", "0", "30,0 20,0 10,0 0,0", "Reversed"},
        {"a440", "0", "0,0 10,10 20,20", "Unsure"},
        {"a440,a442", "1", "0,0 0,10 0,20", "Correct"},
        {"a440,a442", "2", "0,0 20,0 20,20", "Correct"},  // entry 0 of a442
        {"a440,a442", "3", "0,0 20,0 20,20", "Incorrect"},
        {"b000,a440", "0", "30,0 0,0", "Correct"},  // no feedback data
        {"a440", "0", "5,5", "Correct"},            // a click: code 5 is accepted for right
    };
    for (const Case& c : cases) {
        const ToolRun r = RunTool(
            {"grade", "--data-dir", dir_.path(), "--chars", c.chars, "--stroke", c.k, c.points});
        EXPECT_EQ(r.status, 0) << c.chars << " " << c.k;
        EXPECT_EQ(r.out, std::string(c.grade) + "\n") << c.chars << " " << c.k << " " << c.points;
    }
    EXPECT_EQ(RunTool({"grade", "--data-dir", dir_.path(), "--chars", "a440", "0,0"}).status, 2);
    EXPECT_EQ(
        RunTool({"grade", "--data-dir", dir_.path(), "--chars", "a440", "--stroke", "0", "0;0"})
            .status,
        2);
}

TEST_F(ToolStrokesTest, CoverageListsCharactersLackingData) {
    const std::string lesson =
        "\xA4\x40\xA4\x45 [yi1]\r\none\r\n\xA4\x43\xA4\x40 [er4]\r\ntwo\r\n\xA4\x42 [s]\r\nx\r\n";
    const std::string path = dir_.Write("l.b5", Bytes(lesson.begin(), lesson.end()));
    const ToolRun r = RunTool({"coverage", "--data-dir", dir_.path(), path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, path +
                         ": 3 cards, 5 characters (4 distinct)\n"
                         "  a442 \xE4\xB8\x81  no stroke order (1 use)\n"
                         "  a443 \xE4\xB8\x83  no stroke order, no feedback (1 use)\n"
                         "  totals: 2 of 4 without stroke order, 1 of 4 without feedback\n");
    EXPECT_EQ(RunTool({"coverage", dir_.path() + "/absent.b5"}).status, 1);
}

TEST_F(ToolStrokesTest, CodesOfOtherLessonTypesAreLookedUpByTheirBig5Form) {
    // GB2312 d2bb is 一 (Big5 a440); c3c7 is 们, which Big5 lacks. Big5 a440
    // itself keeps the plain heading.
    const ToolRun gb =
        RunTool({"strokes", "--data-dir", dir_.path(), "--type", "gb", "d2bb", "c3c7"});
    EXPECT_EQ(gb.status, 0);
    EXPECT_EQ(gb.out,
              "d2bb (Big5 a440)\n"
              "strokes: 5,10 0,1\n"
              "large:\n"
              "  3,4\n"
              "  5,6 7,8\n"
              "feedback:\n"
              "  4 4 4\n"
              "  8 8 8\n"
              "\n"
              "c3c7 (no Big5 form)\n"
              "strokes: none\n"
              "large: none\n"
              "feedback: none\n");
    // Every way of naming a type, and 中 in each encoding (not in these data).
    const char* const types[][2] = {{"b5", "a4a4"},  {".GB", "d6d0"}, {"3004", "d6d0"},
                                    {"euk", "f1e9"}, {"kf", "c3e6"},  {"sjs", "c3e6"},
                                    {"jis", "4366"}};
    for (const auto& [type, code] : types) {
        const ToolRun r = RunTool({"strokes", "--data-dir", dir_.path(), "--type", type, code});
        EXPECT_EQ(r.status, 0) << type;
        const std::string heading =
            std::string(code) + (std::string(type) == "b5" ? "\n" : " (Big5 a4a4)\n");
        EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), heading) << type;
    }
    for (const char* bad : {"big5", "uni", "3007", "x", "", "a.gb"}) {
        EXPECT_EQ(RunTool({"strokes", "--type", bad, "a440"}).status, 2) << bad;
    }
    EXPECT_EQ(RunTool({"strokes", "a440", "--type"}).status, 2);

    // grade takes the card's characters in the same way.
    const ToolRun graded = RunTool({"grade", "--data-dir", dir_.path(), "--type", "gb", "--chars",
                                    "d2bb", "--stroke", "0", "30,0 20,0 10,0 0,0"});
    EXPECT_EQ(graded.out, "Reversed\n");
    EXPECT_EQ(RunTool({"grade", "--data-dir", dir_.path(), "--chars", "d2bb", "--stroke", "0",
                       "30,0 20,0 10,0 0,0"})
                  .out,
              "Correct\n");  // as Big5, d2bb has no feedback data
    EXPECT_EQ(RunTool({"grade", "--type", "gbk", "--chars", "d2bb", "--stroke", "0", "0,0"}).status,
              2);
}

TEST_F(ToolStrokesTest, CoverageOfAGbLessonLooksUpTheBig5Forms) {
    // 一们 and 丁 (GB b6a1, Big5 a442: feedback only).
    const std::string lesson = "\xD2\xBB\xC3\xC7 [yi1]\r\none\r\n\xB6\xA1 [ding1]\r\nx\r\n";
    const std::string path = dir_.Write("l.gb", Bytes(lesson.begin(), lesson.end()));
    const ToolRun r = RunTool({"coverage", "--data-dir", dir_.path(), path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, path +
                         ": 2 cards, 3 characters (3 distinct)\n"
                         "  b6a1 \xE4\xB8\x81  no stroke order (1 use)\n"
                         "  c3c7 \xE4\xBB\xAC  no stroke order, no feedback, no Big5 form (1 use)\n"
                         "  totals: 2 of 3 without stroke order, 1 of 3 without feedback\n");
}
