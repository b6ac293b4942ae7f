#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/searchpath.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// Changes the current directory for the life of the object.
class ChangeDir {
  public:
    explicit ChangeDir(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~ChangeDir() { fs::current_path(old_); }

  private:
    fs::path old_;
};

std::string ReadAll(CFile& f) {
    std::string text;
    for (int c; (c = f.ReadByte()) >= 0;) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

}  // namespace

TEST(SearchPath, InstallDirLosesOneTrailingSlash) {
    struct Case {
        std::optional<std::string> installDir;
        std::vector<std::string> leading;  // entries before "."
    };
    const Case cases[] = {
        {std::nullopt, {}},
        {std::string("/opt/t"), {"/opt/t"}},
        {std::string("/opt/t/"), {"/opt/t"}},
        {std::string("/opt/t//"), {"/opt/t/"}},
        {std::string("/"), {"/"}},  // the root stays the root
        {std::string(""), {}},      // would name the root directory
    };
    for (const Case& c : cases) {
        const SearchPath p =
            BuildSearchPath(c.installDir, std::string("/usr/bin"), std::string("/w"));
        std::vector<std::string> expected = c.leading;
        expected.insert(expected.end(),
                        {".", "/w", "/usr/bin/../share/taldoru-cht", "/usr/share/taldoru-cht"});
        EXPECT_EQ(p, expected) << c.installDir.value_or("(none)");
    }
}

TEST(SearchPath, LeavesOutDirectoriesThatCannotBeTold) {
    // An empty directory would turn into a lookup in "/".
    EXPECT_EQ(BuildSearchPath(std::nullopt, std::string(""), std::string("")),
              (SearchPath{".", "/usr/share/taldoru-cht"}));
}

TEST(SearchPath, DefaultsToTheRunningProgramAndTheCurrentDirectory) {
    const std::string exeDir = fs::canonical("/proc/self/exe").parent_path().string();
    EXPECT_EQ(ExecutableDir(), exeDir);
    EXPECT_EQ(BuildSearchPath(std::nullopt),
              (SearchPath{".", fs::current_path().string(), exeDir + "/../share/taldoru-cht",
                          "/usr/share/taldoru-cht"}));
}

TEST(SearchPath, TriesEveryEntryInOrderUntilOneTakesTheFile) {
    const SearchPath path = {"/a", ".", "/c", "/d/share", "/usr/share/taldoru-cht"};
    std::vector<std::string> tried;
    const auto found = FindAlongSearchPath(
        "strokescht.ind",
        [&tried](const std::string& p) {
            tried.push_back(p);
            return p.rfind("/usr/share", 0) == 0;
        },
        path);
    EXPECT_EQ(found, std::optional<std::string>("/usr/share/taldoru-cht/strokescht.ind"));
    EXPECT_EQ(tried, (std::vector<std::string>{"/a/strokescht.ind", "./strokescht.ind",
                                               "/c/strokescht.ind", "/d/share/strokescht.ind",
                                               "/usr/share/taldoru-cht/strokescht.ind"}));
}

TEST(SearchPath, CurrentDirectoryCopyWinsOverTheProgramFolder) {
    TempDir work;
    TempDir prefix;  // an installed prefix: bin/ and share/taldoru-cht/
    fs::create_directories(prefix.path() + "/bin");
    fs::create_directories(prefix.path() + "/share/taldoru-cht");
    work.Write("b5.hbf", "work");
    prefix.Write("share/taldoru-cht/b5.hbf", "program");
    const SearchPath path = BuildSearchPath(std::nullopt, prefix.path() + "/bin", work.path());
    ChangeDir in(work.path());
    CFile first = OpenAlongSearchPath("b5.hbf", path);
    EXPECT_EQ(ReadAll(first), "work");
    fs::remove(work.path() + "/b5.hbf");
    CFile second = OpenAlongSearchPath("b5.hbf", path);
    EXPECT_EQ(ReadAll(second), "program");
}

TEST(SearchPath, DotFollowsTheCurrentDirectoryAtEachLookup) {
    TempDir one;
    TempDir two;
    one.Write("help.html", "one");
    two.Write("help.html", "two");
    const SearchPath path = {"."};
    {
        ChangeDir in(one.path());
        CFile f = OpenAlongSearchPath("help.html", path);
        EXPECT_EQ(ReadAll(f), "one");
    }
    {
        ChangeDir in(two.path());
        CFile f = OpenAlongSearchPath("help.html", path);
        EXPECT_EQ(ReadAll(f), "two");
    }
}

TEST(SearchPath, SkipsPathsTooLongForTheSystem) {
    const std::string longDir = "/" + std::string(PATH_MAX, 'x');
    EXPECT_FALSE(JoinDataPath(longDir, "f").has_value());
    EXPECT_EQ(JoinDataPath("/d", "f"), std::optional<std::string>("/d/f"));
    std::vector<std::string> tried;
    FindAlongSearchPath(
        "f",
        [&tried](const std::string& p) {
            tried.push_back(p);
            return false;
        },
        SearchPath{longDir, "/d"});
    EXPECT_EQ(tried, std::vector<std::string>{"/d/f"});
}

TEST(SearchPath, ProcessPathCanBeReplaced) {
    TempDir dir;
    dir.Write("x.dat", "x");
    const SearchPath before = GetSearchPath();
    SetSearchPath(SearchPath{dir.path()});
    CFile f = OpenAlongSearchPath("x.dat");
    EXPECT_TRUE(f.IsOpen());
    SetSearchPath(before);
    EXPECT_EQ(GetSearchPath(), before);
}
