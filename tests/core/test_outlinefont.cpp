// Outline fonts: families found through fontconfig (never a substitute),
// glyphs rendered into boxes of any size and placed by the face's typical
// ink box, the families of each lesson type and style, and the bounded cache
// the rendered glyphs are kept in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "common/fonttable.h"
#include "common/lrucache.h"
#include "fonts/outlinefamilies.h"
#include "fonts/outlinefont.h"
#include "fonts/outlinefontfinder.h"
#include "lesson/lessontype.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

namespace {

// The ink box of a coverage: pixels of at least half coverage.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

InkBox InkOf(const GlyphCoverage& glyph) {
    InkBox box{glyph.width, glyph.height, -1, -1};
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (glyph.pixels[static_cast<std::size_t>(y) * glyph.width + x] >= 128) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

std::unique_ptr<COutlineFont> OpenFamily(const std::string& family) {
    Result<OutlineFontFile> file = FindOutlineFont(family);
    if (!file) {
        ADD_FAILURE() << file.Message();
        return nullptr;
    }
    Result<std::unique_ptr<COutlineFont>> font = COutlineFont::Open(*file);
    if (!font) {
        ADD_FAILURE() << font.Message();
        return nullptr;
    }
    return std::move(*font);
}

std::string WriteConfig(const std::filesystem::path& dir, const std::string& fontDir) {
    const std::filesystem::path file = dir / "fonts.conf";
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << fontDir
                        << "</dir>\n  <cachedir>" << (dir / "cache").string()
                        << "</cachedir>\n</fontconfig>\n";
    return file.string();
}

// Every family the program draws large characters from is installed on the
// machines it is built on (scripts/apt-packages.txt) and found by its name.
TEST(OutlineFontFinder, FindsEveryFamilyTheLessonTypesUse) {
    for (const LessonType type :
         {LessonType::kBig5, LessonType::kGb, LessonType::kEucKr, LessonType::kEuc}) {
        for (const LargeCharacters style : {LargeCharacters::kKai, LargeCharacters::kMing}) {
            for (const std::string& family : OutlineFamiliesFor(type, style)) {
                Result<OutlineFontFile> file = FindOutlineFont(family);
                ASSERT_TRUE(file) << family << ": " << file.Message();
                EXPECT_TRUE(std::filesystem::exists(file->path)) << file->path;
                EXPECT_EQ(file->family, family);
                EXPECT_TRUE(COutlineFont::Open(*file)) << family;
            }
        }
    }
    // A collection's face is the one of the family asked for.
    Result<OutlineFontFile> tw = FindOutlineFont("AR PL UKai TW");
    Result<OutlineFontFile> cn = FindOutlineFont("AR PL UKai CN");
    ASSERT_TRUE(tw && cn);
    EXPECT_EQ(tw->path, cn->path);
    EXPECT_NE(tw->index, cn->index);
}

TEST(OutlineFontFinder, NeverSubstitutesAnotherFamily) {
    for (const char* family : {"No Such Family Anywhere", "AR PL UKai", "TW-Kai-Nothing", ""}) {
        const Result<OutlineFontFile> file = FindOutlineFont(family);
        ASSERT_FALSE(file) << family << " found as " << file->path;
        EXPECT_EQ(file.Kind(), ErrorKind::kNotFound);
    }
}

// A configuration of its own: the families of the folders it names, and no
// others; one that cannot be read is an error, not an empty result.
TEST(OutlineFontFinder, SearchesTheFoldersOfItsConfiguration) {
    TempDir temp;
    const std::filesystem::path empty = std::filesystem::path(temp.path()) / "empty";
    std::filesystem::create_directories(empty);
    const std::string nothing = WriteConfig(temp.path(), empty.string());
    const Result<OutlineFontFile> none = FindOutlineFont("AR PL UKai TW", nothing);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.Kind(), ErrorKind::kNotFound);

    const Result<OutlineFontFile> system = FindOutlineFont("AR PL UKai TW");
    ASSERT_TRUE(system);
    const std::filesystem::path arphicOnly = std::filesystem::path(temp.path()) / "arphic";
    std::filesystem::create_directories(arphicOnly);
    const std::string arphic =
        WriteConfig(arphicOnly, std::filesystem::path(system->path).parent_path().string());
    EXPECT_TRUE(FindOutlineFont("AR PL UKai TW", arphic));
    EXPECT_FALSE(FindOutlineFont("TW-Kai", arphic));

    const Result<OutlineFontFile> unreadable = FindOutlineFont(
        "AR PL UKai TW", (std::filesystem::path(temp.path()) / "absent.conf").string());
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.Kind(), ErrorKind::kUnreadable);
}

TEST(OutlineFont, AFileThatIsNoFontDoesNotOpen) {
    TempDir temp;
    const std::string path = (std::filesystem::path(temp.path()) / "not.ttf").string();
    std::ofstream(path) << "not a font";
    const Result<std::unique_ptr<COutlineFont>> font = COutlineFont::Open({path, 0, "Nothing"});
    ASSERT_FALSE(font);
    EXPECT_EQ(font.Kind(), ErrorKind::kUnreadable);
}

// A typical character fills kTypicalInk of the box, centred, at every size;
// the coverage is grey at the edges (antialiased), and the box is the one
// asked for.
TEST(OutlineFont, RendersATypicalCharacterCentredAtEverySize) {
    for (const char* family :
         {"TW-Kai", "AR PL UMing TW", "IPAMincho", "Baekmuk Gulim", "Baekmuk Batang"}) {
        std::unique_ptr<COutlineFont> font = OpenFamily(family);
        ASSERT_NE(font, nullptr);
        for (const int size : {24, 37, 48, 96, 240}) {
            SCOPED_TRACE(testing::Message() << family << " at " << size);
            const std::optional<GlyphCoverage> glyph = font->Render(U'國', size, size);
            ASSERT_TRUE(glyph);
            ASSERT_EQ(glyph->width, size);
            ASSERT_EQ(glyph->height, size);
            ASSERT_EQ(glyph->pixels.size(), static_cast<std::size_t>(size * size));
            const InkBox ink = InkOf(*glyph);
            const int side = std::max(ink.Width(), ink.Height());
            EXPECT_NEAR(side, COutlineFont::kTypicalInk * size, 0.08 * size + 2);
            EXPECT_NEAR((ink.left + ink.right) / 2.0, (size - 1) / 2.0, 0.06 * size + 1.5);
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (size - 1) / 2.0, 0.06 * size + 1.5);
            const auto grey = std::count_if(glyph->pixels.begin(), glyph->pixels.end(),
                                            [](std::uint8_t a) { return a > 0 && a < 255; });
            EXPECT_GT(grey, size / 2);
        }
    }
}

TEST(OutlineFont, RendersNothingForWhatItCannotDraw) {
    std::unique_ptr<COutlineFont> font = OpenFamily("Baekmuk Gulim");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->HasGlyph(U'\u3105'));  // Bopomofo: not in a Korean font
    EXPECT_FALSE(font->Render(U'\u3105', 48, 48));
    EXPECT_TRUE(font->HasGlyph(U'한'));
    EXPECT_FALSE(font->Render(U'한', 0, 48));
    EXPECT_FALSE(font->Render(U'한', 48, -1));
    EXPECT_FALSE(font->Render(U'한', COutlineFont::kMaxSide + 1, 48));
    EXPECT_TRUE(font->Render(U'한', 48, 30));  // not square: fitted to the shorter side
}

TEST(OutlineFamilies, KaiIsHandwritingAndMingPrintForChineseOnly) {
    using enum LargeCharacters;
    EXPECT_EQ(OutlineFamiliesFor(LessonType::kBig5, kKai),
              (std::vector<std::string>{"TW-Kai", "AR PL UKai TW"}));
    EXPECT_EQ(OutlineFamiliesFor(LessonType::kBig5, kMing),
              (std::vector<std::string>{"AR PL UMing TW"}));
    EXPECT_EQ(OutlineFamiliesFor(LessonType::kGb, kKai),
              (std::vector<std::string>{"AR PL UKai CN"}));
    EXPECT_EQ(OutlineFamiliesFor(LessonType::kGb, kMing),
              (std::vector<std::string>{"AR PL UMing CN"}));
    for (const LessonType type :
         {LessonType::kEuc, LessonType::kJis, LessonType::kSjis, LessonType::kUnicode}) {
        EXPECT_EQ(OutlineFamiliesFor(type, kKai), (std::vector<std::string>{"IPAMincho"}));
        EXPECT_EQ(OutlineFamiliesFor(type, kMing), OutlineFamiliesFor(type, kKai));
    }
    EXPECT_EQ(OutlineFamiliesFor(LessonType::kEucKr, kKai),
              (std::vector<std::string>{"Baekmuk Gulim"}));
    EXPECT_EQ(OutlineFamiliesFor(LessonType::kEucKr, kMing),
              (std::vector<std::string>{"Baekmuk Batang"}));
}

// Every family a font draws from is an outline font of the table, whose
// Debian package the set-up installs (and the package depends on or
// suggests), and every outline font of the table is drawn from.
TEST(OutlineFamilies, EachIsAnOutlineFontOfTheTableThatTheSetUpInstalls) {
    std::ifstream list(std::string(testpaths::SourceDir()) + "/scripts/apt-packages.txt");
    std::set<std::string> installed;
    for (std::string line; std::getline(list, line);) {
        installed.insert(line);
    }
    std::set<std::string> used;
    for (const LessonType type :
         {LessonType::kBig5, LessonType::kGb, LessonType::kEucKr, LessonType::kEuc}) {
        for (const LargeCharacters style : {LargeCharacters::kKai, LargeCharacters::kMing}) {
            for (const std::string& family : OutlineFamiliesFor(type, style)) {
                used.insert(family);
            }
        }
    }
    std::set<std::string> listed;
    for (const fonttable::Outline& outline : fonttable::kOutlines) {
        const std::string family(outline.family);
        listed.insert(family);
        EXPECT_TRUE(used.count(family)) << family << " is drawn from by no font";
        EXPECT_TRUE(installed.count(std::string(outline.package))) << outline.package;
        EXPECT_TRUE(outline.relation == "depends" || outline.relation == "suggests") << family;
    }
    EXPECT_EQ(used, listed);
}

TEST(LruCache, DropsTheLeastRecentlyUsedBeyondItsBudget) {
    CLruCache<int, std::string> cache(10);
    cache.Put(1, "one", 4);
    cache.Put(2, "two", 4);
    ASSERT_NE(cache.Find(1), nullptr);  // 1 is now the most recent
    cache.Put(3, "three", 4);           // 12 > 10: 2 goes
    EXPECT_EQ(cache.Find(2), nullptr);
    ASSERT_NE(cache.Find(1), nullptr);
    EXPECT_EQ(*cache.Find(3), "three");
    EXPECT_EQ(cache.TotalCost(), 8u);
    cache.Put(1, "uno", 2);  // replaces, at its new cost
    EXPECT_EQ(*cache.Find(1), "uno");
    EXPECT_EQ(cache.TotalCost(), 6u);
    cache.Put(4, "huge", 50);  // alone over the budget: kept, alone
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(*cache.Find(4), "huge");
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.TotalCost(), 0u);
}

}  // namespace
