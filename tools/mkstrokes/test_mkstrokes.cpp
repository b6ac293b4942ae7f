// Tests of the stroke data generator: geometry, source parsing, and data sets
// written and then read back through the program's own lookup and readers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/file.h"
#include "common/searchpath.h"
#include "sourcedata.h"
#include "strokedata.h"
#include "strokegeometry.h"
#include "strokes/datafile.h"
#include "strokes/feedbackrecord.h"
#include "strokes/grading.h"
#include "strokes/storablecelllist.h"
#include "strokes/storablestrokelist.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

FeedbackEntry Entry(int first, int second, int whole) {
    return FeedbackEntry{static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                         static_cast<std::uint8_t>(whole), 0};
}

}  // namespace

TEST(Resample, EvenSpacingKeepsBothEnds) {
    const Polyline line = Resample({{0, 0}, {3, 0}, {3, 4}}, 0.5);  // length 7
    ASSERT_EQ(line.size(), 15u);
    EXPECT_DOUBLE_EQ(line.front().x, 0);
    EXPECT_DOUBLE_EQ(line[6].x, 3);  // the corner, 3 units along
    EXPECT_DOUBLE_EQ(line[6].y, 0);
    EXPECT_DOUBLE_EQ(line.back().x, 3);
    EXPECT_DOUBLE_EQ(line.back().y, 4);
}

TEST(Resample, DegenerateLines) {
    EXPECT_TRUE(Resample({}, 1).empty());
    const Polyline dot = Resample({{5, 6}}, 1);
    ASSERT_EQ(dot.size(), 2u);
    EXPECT_DOUBLE_EQ(dot[1].x, 5);
    const Polyline repeated = Resample({{1, 1}, {1, 1}, {4, 5}}, 1);
    EXPECT_EQ(repeated.size(), 6u);
    EXPECT_DOUBLE_EQ(repeated.back().y, 5);
}

TEST(CellsAlong, HorizontalLineCrossesEveryColumnOnce) {
    const std::vector<CCell> cells = CellsAlong({{0, 500}, {1023, 500}}, 16);
    ASSERT_EQ(cells.size(), 16u);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(cells[x], (CCell{x, 7})) << x;
    }
}

TEST(CellsAlong, TurningBackRepeatsNoCellAndOutsidePointsClamp) {
    // Down the middle column, then back up past the top of the box.
    const std::vector<CCell> cells = CellsAlong({{500, 100}, {500, 400}, {500, -200}}, 16);
    std::vector<CCell> expected;
    for (int y = 1; y <= 6; ++y) {
        expected.push_back({7, y});
    }
    expected.push_back({7, 0});
    EXPECT_EQ(cells, expected);
}

TEST(FeedbackFor, StraightStrokes) {
    struct Case {
        Polyline design;  // y up, as in the source
        FeedbackEntry expected;
    };
    const Case cases[] = {
        {{{100, 400}, {900, 400}}, Entry(4, 4, 4)},              // horizontal, left to right
        {{{500, 800}, {500, 0}}, Entry(8, 8, 8)},                // vertical, downwards
        {{{800, 800}, {200, 100}}, Entry(10, 10, 10)},           // falling to the left
        {{{100, 100}, {100, 700}, {700, 700}}, Entry(0, 4, 2)},  // up, then right
        {{{500, 500}, {510, 500}}, Entry(5, 5, 5)},              // a dot: short codes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FeedbackFor(ToScreen(c.design)), c.expected);
    }
}

TEST(FeedbackFor, MiddleIsHalfwayAlongNotHalfwayThroughThePoints) {
    // Eight source points crowd the start of a horizontal run that turns into a
    // long vertical: the middle of the stroke lies on the vertical, where a
    // steadily drawn stroke has its middle point.
    Polyline design;
    for (int i = 0; i < 8; ++i) {
        design.push_back({100.0 + 20 * i, 800});
    }
    design.push_back({300, 800});
    design.push_back({300, 0});
    const FeedbackEntry entry = FeedbackFor(ToScreen(design));
    EXPECT_EQ(entry[0], 6);  // first point to the middle: down and right
    EXPECT_EQ(entry[1], 8);  // middle to last: down

    // A stroke drawn along the median with one point per pixel grades Correct.
    Stroke drawn;
    for (const PointF& p : Resample(ToScreen(design), kDesignSize / kDrawingHeight)) {
        drawn.push_back({static_cast<int>(p.x * kDrawingHeight / kDesignSize),
                         static_cast<int>(p.y * kDrawingHeight / kDesignSize)});
    }
    EXPECT_EQ(GradeStroke(drawn, entry), StrokeGrade::kCorrect);
}

TEST(SourceData, FileNames) {
    EXPECT_EQ(CharacterOfFileName("十.json"), U'十');
    EXPECT_EQ(CharacterOfFileName("a.json"), U'a');
    EXPECT_EQ(CharacterOfFileName("𠀋.json"), U'𠀋');
    EXPECT_FALSE(CharacterOfFileName("index.js"));
    EXPECT_FALSE(CharacterOfFileName("十一.json"));
    EXPECT_FALSE(CharacterOfFileName(".json"));
    EXPECT_FALSE(CharacterOfFileName("\xE5\x8D.json"));  // cut short
}

TEST(SourceData, ParseMediansAcceptsOnlyWellFormedStrokes) {
    const auto medians =
        ParseMedians(R"({"strokes": ["M 0 0 Z"], "medians": [[[1, 2], [3.5, 4]], [[5, 6]]]})");
    ASSERT_TRUE(medians);
    ASSERT_EQ(medians->size(), 2u);
    EXPECT_DOUBLE_EQ((*medians)[0][1].x, 3.5);
    EXPECT_EQ((*medians)[1].size(), 1u);

    const char* bad[] = {
        "",
        "{",
        "[]",
        R"({"strokes": []})",
        R"({"medians": {}})",
        R"({"medians": [[]]})",
        R"({"medians": [[[1]]]})",
        R"({"medians": [[[1, "2"]]]})",
        R"({"medians": [[[1, 2, 3]]]})",
    };
    for (const char* json : bad) {
        EXPECT_FALSE(ParseMedians(json)) << json;
    }
}

TEST(BuildCharacter, CompactCellsSkipCellsFilledBefore) {
    // A cross: the vertical passes through a cell the horizontal filled.
    const CharacterData data = BuildCharacter({{{0, 400}, {1023, 400}}, {{500, 899}, {500, 0}}});
    EXPECT_EQ(data.cells.GetCount(), 16u + 15u - 1);  // rows 0-14; (7, 7) filled before
    ASSERT_EQ(data.strokes.GetCount(), 2u);
    EXPECT_EQ(data.strokes[0].GetCount(), 24u);
    EXPECT_EQ(data.strokes[1].GetCount(), 22u);  // rows 0 to 21 of the 24 x 24 grid
    EXPECT_EQ(data.feedback, (std::vector<FeedbackEntry>{Entry(4, 4, 4), Entry(8, 8, 8)}));
}

TEST(WriteStrokeData, ReadBackThroughTheProgramsLookup) {
    TempDir source;
    source.Write("十.json", R"({"medians": [[[100, 400], [900, 400]], [[500, 800], [500, 0]]]})");
    source.Write("一.json", R"({"medians": [[[100, 400], [900, 400]]]})");
    source.Write("丁.json", R"({"medians": [[[100, 700], [900, 700]], [[500, 700], [500, 0]]]})");
    source.Write("a.json", R"({"medians": [[[0, 0], [9, 9]]]})");  // no Big5 code
    source.Write("broken.json", "not JSON");
    source.Write("index.js", "module.exports = {};");
    int unreadable = 0;
    const std::vector<SourceCharacter> characters = ReadSourceDirectory(source.path(), unreadable);
    EXPECT_EQ(characters.size(), 4u);
    EXPECT_EQ(unreadable, 0);  // broken.json is no character's name

    TempDir out;
    const auto written = WriteStrokeData(characters, out.path());
    ASSERT_TRUE(written) << written.Message();
    const StrokeDataSummary& summary = *written;
    EXPECT_EQ(summary.written, 3);
    EXPECT_EQ(summary.notBig5, 1);

    const SearchPath path{out.path()};
    // Index records ascend by key: 一 a440, 丁 a442, 十 a451.
    CFile index = CFile::OpenRead(out.path() + "/feedbkcht.ind");
    ASSERT_EQ(index.Size(), 36);
    std::uint8_t record[12];
    std::uint32_t previous = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(index.Read(record, 12), 12u);
        const strokeformat::IndexRecord r = strokeformat::DecodeIndexRecord(record);
        EXPECT_GT(r.key, previous);
        previous = r.key;
        EXPECT_EQ(strokeformat::LoadLe32(record + 8), 0u);
    }

    const std::optional<std::uint32_t> at = FindIndexRecord("feedbkcht.ind", 0xA451, path);
    ASSERT_TRUE(at);
    Result<CFile> openedFeedback = OpenDataFile("feedbkcht.dat", path);
    ASSERT_TRUE(openedFeedback);
    CFile& feedback = *openedFeedback;
    ASSERT_TRUE(feedback.Seek(*at));
    std::vector<FeedbackEntry> entries;
    ASSERT_TRUE(ReadFeedbackRecord(feedback, entries));
    EXPECT_EQ(entries, (std::vector<FeedbackEntry>{Entry(4, 4, 4), Entry(8, 8, 8)}));

    const std::optional<std::uint32_t> largeAt = FindIndexRecord("lgstrokescht.ind", "a440", path);
    ASSERT_TRUE(largeAt);
    Result<CFile> openedLarge = OpenDataFile("lgstrokescht.dat", path);
    ASSERT_TRUE(openedLarge);
    CFile& large = *openedLarge;
    ASSERT_TRUE(large.Seek(*largeAt));
    CStorableStrokeList strokes;
    ASSERT_TRUE(strokes.Read(large, false));
    ASSERT_EQ(strokes.GetCount(), 1u);
    EXPECT_EQ(strokes[0][0], (CCell{2, 11}));

    const std::optional<std::uint32_t> normalAt = FindIndexRecord("strokescht.ind", 0xA442, path);
    ASSERT_TRUE(normalAt);
    Result<CFile> openedNormal = OpenDataFile("strokescht.dat", path);
    ASSERT_TRUE(openedNormal);
    CFile& normal = *openedNormal;
    ASSERT_TRUE(normal.Seek(*normalAt));
    CStorableCellList cells;
    ASSERT_TRUE(cells.Read(normal, true));
    EXPECT_EQ(cells[0], (CCell{1, 3}));

    const StrokeCoverage coverage = MeasureStrokeCoverage(out.path(), 0xA440, 0xA451);
    EXPECT_EQ(coverage.strokeOrder, 3);
    EXPECT_EQ(coverage.feedback, 3);
    EXPECT_EQ(coverage.characters, 18);
}

// The package itself, when installed: the two characters the README shows.
TEST(WriteStrokeData, PackageGivesTheExpectedDirections) {
    const std::string package =
        std::string(testpaths::SourceDir()) + "/node_modules/hanzi-writer-data";
    if (!fs::exists(package + "/一.json")) {
        GTEST_SKIP() << "hanzi-writer-data is not installed";
    }
    std::vector<SourceCharacter> characters;
    for (const char* name : {"一.json", "十.json"}) {
        std::ifstream in(package + "/" + name, std::ios::binary);
        const std::string json((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto medians = ParseMedians(json);
        ASSERT_TRUE(medians) << medians.Message();
        characters.push_back({*CharacterOfFileName(name), *medians});
    }
    EXPECT_EQ(BuildCharacter(characters[0].medians).feedback,
              (std::vector<FeedbackEntry>{Entry(4, 4, 4)}));
    EXPECT_EQ(BuildCharacter(characters[1].medians).feedback,
              (std::vector<FeedbackEntry>{Entry(4, 4, 4), Entry(8, 8, 8)}));
}
