// The strokes, grade and coverage commands of the built taldoru-tool, run on
// small data sets in a temporary directory.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/strokefixture.h"
#include "support/testpaths.h"
#include "support/toolrun.h"

using strokefixture::Bytes;
using strokefixture::DataDir;
using strokefixture::FeedbackBytes;

namespace {

class ToolStrokesTest : public ::testing::Test {
  protected:
    // The same data in both stroke orders, so that what a test checks does
    // not hang on the order its lesson type takes (OrderChoosesTheDataSets
    // tells them apart).
    void SetUp() override {
        for (const StrokeOrder order : {StrokeOrder::kMainland, StrokeOrder::kTaiwan}) {
            const strokeformat::DataSetNames names = strokeformat::DataSetNamesFor(order);
            dir_.WriteDataSet(names.stroke, {{0xA440, {2, 0x5A, 0x01}}, {0xA445, {0}}});
            dir_.WriteDataSet(names.largeStroke, {{0xA440, {2, 1, 3, 4, 2, 5, 6, 7, 8}}});
            dir_.WriteDataSet(names.feedback, {{0xA440, FeedbackBytes({{4, 4, 4}, {8, 8, 8}})},
                                               {0xA442, FeedbackBytes({{4, 8, 6}})},
                                               {0xA445, {3, 8, 8, 8, 0, 4}}});  // cut short
        }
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

TEST_F(ToolStrokesTest, OrderChoosesTheDataSets) {
    // The Taiwan set gives 一 (a440) one vertical stroke instead.
    dir_.WriteDataSet("strokestw", {{0xA440, {1, 0x77}}});
    dir_.WriteDataSet("lgstrokestw", {});
    dir_.WriteDataSet("feedbktw", {{0xA440, FeedbackBytes({{8, 8, 8}})}});
    const std::string taiwan = "strokes: 7,7\nlarge: none\nfeedback:\n  8 8 8\n";
    const std::string mainland =
        "strokes: 5,10 0,1\nlarge:\n  3,4\n  5,6 7,8\nfeedback:\n  4 4 4\n  8 8 8\n";
    const struct {
        std::vector<std::string> options;
        std::string out;
    } cases[] = {
        {{}, "a440\n" + taiwan},  // Big5 lessons: Taiwan order
        {{"--order", "mainland"}, "a440\n" + mainland},
        {{"--order=taiwan"}, "a440\n" + taiwan},
        {{"--type", "gb"}, "d2bb (Big5 a440)\n" + mainland},  // GB2312 lessons: mainland order
        {{"--type", "gb", "--order", "taiwan"}, "d2bb (Big5 a440)\n" + taiwan},
        {{"--type", "kf"}, "b0ec (Big5 a440)\n" + mainland},  // the Japanese types as before
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"strokes", "--data-dir", dir_.path()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const bool gb = c.out.starts_with("d2bb");
        const bool kf = c.out.starts_with("b0ec");
        args.push_back(gb ? "d2bb" : kf ? "b0ec" : "a440");
        const ToolRun r = RunTool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << args.back();
    }
    for (const char* bad : {"auto", "TAIWAN", "pinyin", ""}) {
        EXPECT_EQ(RunTool({"strokes", "--data-dir", dir_.path(), "--order", bad, "a440"}).status, 2)
            << bad;
    }
    // Each command names itself and the choices, for a wrong or a missing order.
    for (const char* command : {"strokes", "grade", "coverage"}) {
        for (const std::vector<std::string>& order :
             {std::vector<std::string>{"--order", "east"}, std::vector<std::string>{"--order"}}) {
            std::vector<std::string> args = {command, "--data-dir", dir_.path(), "a440"};
            args.insert(args.end(), order.begin(), order.end());
            const ToolRun r = RunTool(args);
            EXPECT_EQ(r.status, 2) << command;
            EXPECT_EQ(r.err, "taldoru-tool " + std::string(command) +
                                 ": --order needs taiwan or mainland\n")
                << command;
        }
    }

    // A vertical stroke is right in Taiwan's order and reversed in the
    // mainland one here; grade and coverage take the order alike.
    const char* down = "0,0 0,10 0,20";
    EXPECT_EQ(
        RunTool({"grade", "--data-dir", dir_.path(), "--chars", "a440", "--stroke", "0", down}).out,
        "Correct\n");
    EXPECT_EQ(RunTool({"grade", "--data-dir", dir_.path(), "--order", "mainland", "--chars", "a440",
                       "--stroke", "0", "0,20 0,10 0,0"})
                  .out,
              "Incorrect\n");
    const std::string lesson = "\xA4\x40\xA4\x42 [yi1]\r\none\r\n";
    const std::string path = dir_.Write("l.b5", Bytes(lesson.begin(), lesson.end()));
    EXPECT_EQ(RunTool({"coverage", "--data-dir", dir_.path(), path}).out,
              path +
                  ": 1 cards, 2 characters (2 distinct)\n"
                  "  a442 \xE4\xB8\x81  no stroke order, no feedback (1 use)\n"
                  "  totals: 1 of 2 without stroke order, 1 of 2 without feedback\n");
    EXPECT_EQ(RunTool({"coverage", "--data-dir", dir_.path(), "--order", "mainland", path}).out,
              path +
                  ": 1 cards, 2 characters (2 distinct)\n"
                  "  a442 \xE4\xB8\x81  no stroke order (1 use)\n"
                  "  totals: 1 of 2 without stroke order, 0 of 2 without feedback\n");
}

namespace {

// One stroke of the large data: its cells' extent and number.
struct StrokeShape {
    int cells = 0;
    int width = 0;   // columns it spans
    int height = 0;  // rows it spans
};

// The large strokes that `taldoru-tool strokes` prints for one code in the
// build's data.
std::vector<StrokeShape> LargeStrokes(const char* code, const char* order) {
    const ToolRun r =
        RunTool({"strokes", "--data-dir", testpaths::DataDir(), "--order", order, code});
    std::vector<StrokeShape> strokes;
    std::istringstream in(r.out);
    std::string line;
    bool large = false;
    while (std::getline(in, line)) {
        if (line.starts_with("large:") || line.starts_with("feedback:")) {
            large = line.starts_with("large:");
            continue;
        }
        if (!large || !line.starts_with("  ")) {
            continue;
        }
        std::istringstream cells(line);
        std::string cell;
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        StrokeShape s;
        while (cells >> cell) {
            const int x = std::stoi(cell.substr(0, cell.find(',')));
            const int y = std::stoi(cell.substr(cell.find(',') + 1));
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            ++s.cells;
        }
        s.width = maxX - minX + 1;
        s.height = maxY - minY + 1;
        strokes.push_back(s);
    }
    return strokes;
}

bool Vertical(const StrokeShape& s) {
    return s.height >= 5 && s.height >= 2 * s.width;
}
bool Horizontal(const StrokeShape& s) {
    return s.width >= 4 && s.width >= 2 * s.height;
}
bool Short(const StrokeShape& s) {
    return s.cells <= 9;
}
bool Long(const StrokeShape& s) {
    return s.cells >= 14;
}

}  // namespace

// The characters whose Taiwan order the mainland source gets wrong, in the
// build's data: each in Taiwan order under --order taiwan and as before under
// --order mainland.
TEST(TaiwanStrokeOrder, TheBuiltDataTeachBothOrders) {
    const std::string data = testpaths::DataDir();
    if (!std::filesystem::exists(data + "/strokestw.ind")) {
        GTEST_SKIP() << "no stroke data in this build";
    }
    using Check = bool (*)(const StrokeShape&);
    const struct {
        const char* what;
        const char* code;
        std::size_t count[2];  // strokes in Taiwan and mainland order
        std::size_t first;     // the two strokes whose order differs
        Check taiwan[2];       // what they are in Taiwan order
    } cases[] = {
        // The heart radical: dot, vertical, dot (mainland: dot, dot, vertical).
        {"快", "a7d6", {7, 7}, 1, {Vertical, Short}},
        {"恨", "abeb", {9, 9}, 1, {Vertical, Short}},
        {"悔", "aeac", {10, 10}, 1, {Vertical, Short}},
        // 必: 心 first, the long left-falling stroke last.
        {"必", "a5b2", {5, 5}, 3, {Short, Long}},
        // 里: the short horizontal under the box before the long vertical.
        {"埋", "ae49", {10, 10}, 7, {Horizontal, Vertical}},
        {"狸", "af57", {10, 10}, 7, {Horizontal, Vertical}},
        // 戈: the dot before the left-falling stroke.
        {"我", "a7da", {7, 7}, 5, {Short, Long}},
    };
    for (const auto& c : cases) {
        const std::vector<StrokeShape> taiwan = LargeStrokes(c.code, "taiwan");
        const std::vector<StrokeShape> mainland = LargeStrokes(c.code, "mainland");
        ASSERT_EQ(taiwan.size(), c.count[0]) << c.what;
        ASSERT_EQ(mainland.size(), c.count[1]) << c.what;
        EXPECT_TRUE(c.taiwan[0](taiwan[c.first]) && c.taiwan[1](taiwan[c.first + 1]))
            << c.what << " in Taiwan order";
        EXPECT_TRUE(c.taiwan[1](mainland[c.first]) && c.taiwan[0](mainland[c.first + 1]))
            << c.what << " in mainland order";
    }
    // 花: the grass radical has four strokes in Taiwan, a vertical first; three
    // in the mainland order, a horizontal first.
    const std::vector<StrokeShape> taiwan = LargeStrokes("aae1", "taiwan");
    const std::vector<StrokeShape> mainland = LargeStrokes("aae1", "mainland");
    ASSERT_EQ(taiwan.size(), 8u);
    ASSERT_EQ(mainland.size(), 7u);
    EXPECT_TRUE(Vertical(taiwan[0]));
    EXPECT_TRUE(Horizontal(mainland[0]));
    // Without --order a Big5 code takes the Taiwan order.
    EXPECT_EQ(RunTool({"strokes", "--data-dir", data, "a7d6"}).out,
              RunTool({"strokes", "--data-dir", data, "--order", "taiwan", "a7d6"}).out);
}

// A stroke drawn in Taiwan order is right (black) in the Taiwan order and
// unsure (blue) in the mainland one: the second stroke of 快 drawn straight
// down is the vertical in Taiwan's order and the right dot in the mainland's.
TEST(TaiwanStrokeOrder, AStrokeInTaiwanOrderIsGradedByTheChosenOrder) {
    const std::string data = testpaths::DataDir();
    if (!std::filesystem::exists(data + "/feedbktw.ind")) {
        GTEST_SKIP() << "no stroke data in this build";
    }
    std::string down;
    for (int y = 0; y <= 120; y += 4) {
        down += (down.empty() ? "" : " ") + std::to_string(40) + "," + std::to_string(y);
    }
    const auto grade = [&](const char* order) {
        return RunTool({"grade", "--data-dir", data, "--order", order, "--chars", "a7d6",
                        "--stroke", "1", down})
            .out;
    };
    EXPECT_EQ(grade("taiwan"), "Correct\n");
    EXPECT_EQ(grade("mainland"), "Unsure\n");
}
