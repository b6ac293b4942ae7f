// Tests of the Taiwan stroke order: the stroke-type classifier, the reordering
// by a type sequence, the Taiwan sources' files, and the reordering measured
// on the Taiwan graphics of the repository.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/codepage.h"
#include "sourcedata.h"
#include "strokeassignment.h"
#include "stroketype.h"
#include "support/tempdir.h"
#include "support/testpaths.h"
#include "taiwandata.h"
#include "taiwanorder.h"
#include "taiwanreport.h"

namespace fs = std::filesystem;

namespace {

std::vector<StrokeType> Types(const char* digits) {
    return ParseStrokeTypes(digits).value();
}

// The heart radical as the mainland source writes it (design coordinates, y
// up): the left dot, the right dot, then the vertical.
const std::vector<Polyline> kHeart = {
    {{157, 510}, {153, 429}, {133, 333}},
    {{316, 537}, {329, 525}, {378, 502}, {407, 466}},
    {{245, 784}, {297, 729}, {283, 212}, {267, 62}, {267, -26}},
};

}  // namespace

TEST(StrokeTypes, ParseDigitRuns) {
    EXPECT_EQ(Types("4245"),
              (std::vector<StrokeType>{StrokeType::kDotOrRightFalling, StrokeType::kVertical,
                                       StrokeType::kDotOrRightFalling, StrokeType::kTurning}));
    for (const char* bad : {"", "0", "6", "12a", "1 2"}) {
        EXPECT_FALSE(ParseStrokeTypes(bad)) << bad;
    }
}

TEST(StrokeTypes, ClassifiesTheFiveKindsOfStroke) {
    struct Case {
        const char* what;
        Polyline median;  // design coordinates, y up
        StrokeType expected;
    };
    const Case cases[] = {
        {"horizontal, rising a little",
         {{150, 450}, {500, 470}, {850, 490}},
         StrokeType::kHorizontal},
        {"long rising stroke", {{150, 200}, {450, 420}}, StrokeType::kHorizontal},
        {"vertical", {{500, 800}, {505, 400}, {510, 50}}, StrokeType::kVertical},
        {"vertical leaning right (Kai)",
         {{300, 600}, {330, 450}, {360, 300}},
         StrokeType::kVertical},
        {"left-falling", {{600, 800}, {500, 550}, {200, 200}}, StrokeType::kLeftFalling},
        {"flat left-falling", {{460, 630}, {330, 580}, {200, 520}}, StrokeType::kLeftFalling},
        {"right-falling", {{300, 600}, {600, 350}, {900, 150}}, StrokeType::kDotOrRightFalling},
        {"dot", {{400, 600}, {440, 570}, {480, 520}}, StrokeType::kDotOrRightFalling},
        {"horizontal then down", {{100, 700}, {800, 700}, {800, 200}}, StrokeType::kTurning},
        {"vertical hook",
         {{480, 640}, {520, 600}, {520, 100}, {500, 55}, {360, 110}},
         StrokeType::kTurning},
        // The pen's entry bends, the stroke itself does not.
        {"left-falling with an entry",
         {{333, 805}, {373, 752}, {317, 646}, {56, 324}},
         StrokeType::kLeftFalling},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyStroke(c.median), c.expected) << c.what;
    }
}

TEST(StrokeTypes, AmbiguousStrokesFitTwoTypes) {
    // The heart radical's left dot is nearly vertical: it fits the dot and the
    // vertical alike, and the character's sequence decides.
    const auto costs = StrokeTypeCosts(kHeart[0]);
    EXPECT_LE(costs[1], 10);   // vertical
    EXPECT_LE(costs[3], 10);   // dot
    EXPECT_GT(costs[0], 100);  // horizontal
    EXPECT_GT(costs[4], 50);   // turning
}

TEST(MinCostAssignment, FindsTheCheapestPairing) {
    EXPECT_TRUE(MinCostAssignment({}).empty());
    EXPECT_EQ(MinCostAssignment({{7}}), (std::vector<int>{0}));
    // Greedy would give row 0 column 0 (cost 1) and pay 100 for the rest.
    EXPECT_EQ(MinCostAssignment({{1, 2, 100}, {2, 100, 100}, {100, 100, 3}}),
              (std::vector<int>{1, 0, 2}));
}

TEST(OrderByStrokeTypes, TakesTheTypesInTheSequencesOrder) {
    struct Case {
        const char* types;
        TaiwanOrderOutcome outcome;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"424", TaiwanOrderOutcome::kReordered, {0, 2, 1}},       // Taiwan: dot, vertical, dot
        {"442", TaiwanOrderOutcome::kAlreadyInOrder, {0, 1, 2}},  // mainland order
        {"4242", TaiwanOrderOutcome::kCountDiffers, {0, 1, 2}},
        {"115", TaiwanOrderOutcome::kTypesDiffer, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        const TaiwanOrder order = OrderByStrokeTypes(kHeart, Types(c.types));
        EXPECT_EQ(order.outcome, c.outcome) << c.types;
        EXPECT_EQ(order.order, c.order) << c.types;
    }
    EXPECT_EQ(Reordered(kHeart, {0, 2, 1})[1], kHeart[2]);
}

TEST(OrderByStrokeTypes, StrokesOfOneTypeKeepTheirRelativeOrder) {
    // Three horizontals and a vertical: a sequence "1121" moves the vertical
    // before the last horizontal and leaves the horizontals in their order.
    const std::vector<Polyline> strokes = {
        {{100, 800}, {900, 800}},
        {{100, 500}, {900, 500}},
        {{100, 200}, {900, 200}},
        {{500, 850}, {500, 150}},
    };
    const TaiwanOrder order = OrderByStrokeTypes(strokes, Types("1121"));
    EXPECT_EQ(order.outcome, TaiwanOrderOutcome::kReordered);
    EXPECT_EQ(order.order, (std::vector<int>{0, 1, 3, 2}));
}

TEST(MatchStrokes, PairsTheNearestMedians) {
    std::vector<Polyline> moved;  // the heart radical in Taiwan order, shifted a little
    for (const int i : {0, 2, 1}) {
        Polyline m = kHeart[static_cast<std::size_t>(i)];
        for (PointF& p : m) {
            p.x += 15;
            p.y -= 10;
        }
        moved.push_back(m);
    }
    EXPECT_EQ(MatchStrokes(kHeart, moved), (std::vector<int>{0, 2, 1}));
    EXPECT_TRUE(MatchStrokes(kHeart, {kHeart[0]}).empty());
}

TEST(TaiwanSources, ParseTheTwoFiles) {
    const auto graphics = ParseTaiwanGraphics(
        "# comment\n\xE5\xBF\x83\t[[[1,2],[3,4]],[[5,6]]]\r\n\n\xE4\xB8\x80\t[[[0,0],[9,0]]]\n");
    ASSERT_TRUE(graphics) << graphics.Message();
    ASSERT_EQ(graphics->size(), 2u);
    EXPECT_EQ(graphics->at(U'心').size(), 2u);
    EXPECT_DOUBLE_EQ(graphics->at(U'心')[0][1].y, 4);

    const auto types = ParseStrokeTypeTable("\xE4\xB8\x80\t1\n\xE5\xBF\x83\t4544\n");
    ASSERT_TRUE(types) << types.Message();
    EXPECT_EQ(types->at(U'心'), Types("4544"));

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"\xE4\xB8\x80 1\n", "line 1: no character and tab"},
        {"#\n\xE4\xB8\x80\xE4\xB8\x80\t1\n", "line 2: no character and tab"},
        {"\xE4\xB8\x80\t16\n", "line 1: not a run of stroke types 1-5"},
    };
    for (const Bad& b : bad) {
        const auto r = ParseStrokeTypeTable(b.text);
        ASSERT_FALSE(r) << b.text;
        EXPECT_EQ(r.Kind(), ErrorKind::kMalformed);
        EXPECT_EQ(r.Message(), b.message);
    }
    for (const char* text :
         {"\xE4\xB8\x80\t[]\n", "\xE4\xB8\x80\t[[[1]]]\n", "\xE4\xB8\x80\tx\n"}) {
        EXPECT_FALSE(ParseTaiwanGraphics(text)) << text;
    }
}

TEST(TaiwanSources, MissingFilesAreNamed) {
    TempDir dir;
    const auto sources = ReadTaiwanSources(dir.path());
    ASSERT_FALSE(sources);
    EXPECT_EQ(sources.Kind(), ErrorKind::kNotFound);
    EXPECT_NE(sources.Message().find(kTaiwanGraphicsFile), std::string::npos);
}

TEST(BuildTaiwanCharacters, GraphicsFirstThenTheMainlandStrokesReordered) {
    TaiwanSources sources;
    const Polyline line = {{100, 400}, {900, 400}};
    sources.graphics[U'一'] = {line};
    sources.types[U'忄'] = Types("424");
    sources.types[U'一'] = Types("1");
    const std::vector<SourceCharacter> mainland = {
        {U'一', {{{100, 500}, {900, 500}}}},
        {U'忄', kHeart},
        {U'丨', {{{500, 800}, {500, 100}}}},  // no types
    };
    const std::vector<TaiwanCharacter> set = BuildTaiwanCharacters(mainland, sources);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0].ch, U'一');
    EXPECT_EQ(set[0].origin, TaiwanOrigin::kGraphics);
    EXPECT_EQ(set[0].medians[0], line);
    EXPECT_EQ(set[1].ch, U'丨');
    EXPECT_EQ(set[1].origin, TaiwanOrigin::kNoTypes);
    EXPECT_EQ(set[2].origin, TaiwanOrigin::kReordered);
    EXPECT_EQ(set[2].medians[1], kHeart[2]);
    EXPECT_EQ(AsSource(set).size(), 3u);

    const HoldOut holdOut = MeasureHoldOut(mainland, sources);
    EXPECT_EQ(holdOut.graphics, 1);
    ASSERT_EQ(holdOut.cases.size(), 1u);
    EXPECT_TRUE(holdOut.cases[0].exact);
    EXPECT_TRUE(holdOut.cases[0].mainlandInTaiwanOrder);
}

// The repository's Taiwan sources against the mainland package, when it is
// installed: the characters the README names, and the hold-out figure.
TEST(TaiwanOrderOfThePackage, ReachesTheGraphicsOrder) {
    const std::string package =
        std::string(testpaths::SourceDir()) + "/node_modules/hanzi-writer-data";
    if (!fs::exists(package + "/一.json")) {
        GTEST_SKIP() << "hanzi-writer-data is not installed";
    }
    const auto sources =
        ReadTaiwanSources(std::string(testpaths::SourceDir()) + "/tools/mkstrokes/taiwan");
    ASSERT_TRUE(sources) << sources.Message();
    // Only the characters that the graphics hold, and those named below.
    std::vector<SourceCharacter> mainland;
    std::u32string wanted = U"恨悔埋狸";
    for (const auto& [ch, medians] : sources->graphics) {
        wanted += ch;
    }
    for (const char32_t ch : wanted) {
        const std::string name = Utf32ToUtf8(std::u32string(1, ch)) + ".json";
        std::ifstream in(package + "/" + name, std::ios::binary);
        if (!in) {
            continue;
        }
        const std::string json((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (auto medians = ParseMedians(json)) {
            mainland.push_back({ch, std::move(*medians)});
        }
    }
    std::sort(mainland.begin(), mainland.end(),
              [](const SourceCharacter& a, const SourceCharacter& b) { return a.ch < b.ch; });

    const HoldOutFigures f = Summarise(MeasureHoldOut(mainland, *sources));
    EXPECT_GT(f.same, 850);
    EXPECT_GE(f.exact * 100, f.same * 95) << f.exact << " of " << f.same;

    // The heart radical (忄: dot, vertical, dot) and 里 (its last vertical
    // after the horizontal above it) by the types alone.
    const struct {
        char32_t ch;
        std::vector<int> order;
    } reordered[] = {
        {U'恨', {0, 2, 1, 3, 4, 5, 6, 7, 8}},
        {U'悔', {0, 2, 1, 3, 4, 5, 6, 7, 9, 8}},
        {U'埋', {0, 1, 2, 3, 4, 5, 6, 8, 7, 9}},
        {U'狸', {0, 1, 2, 3, 4, 5, 6, 8, 7, 9}},
    };
    for (const auto& r : reordered) {
        const auto m = std::find_if(mainland.begin(), mainland.end(),
                                    [&r](const SourceCharacter& c) { return c.ch == r.ch; });
        ASSERT_NE(m, mainland.end());
        const TaiwanOrder order = OrderByStrokeTypes(m->medians, sources->types.at(r.ch));
        EXPECT_EQ(order.outcome, TaiwanOrderOutcome::kReordered);
        EXPECT_EQ(order.order, r.order) << Utf32ToUtf8(std::u32string(1, r.ch));
    }
}
