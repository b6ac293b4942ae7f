/*
 * Checks how the search path of data directories is built and walked. BuildSearchPath takes an
 * optional install directory, the program's directory and the working directory, and yields, in
 * order, the install directory, ".", the working directory, the program directory joined with
 * "/../share/taldoru-cht", and "/usr/share/taldoru-cht". FindAlongSearchPath joins each entry with
 * a file name and stops at the first candidate its callback accepts, while OpenAlongSearchPath
 * opens the first file found. TempDir builds real folders and ChangeDir sets the current
 * directory, so "." and the lessons' folder are checked against files on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/lessonsfolder.h"
#include "common/environment.h"
#include "common/searchpath.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// Collects bytes until ReadByte returns a negative value, which the loop treats as the end of the
// file.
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
    // Only one trailing slash goes, so "/opt/t//" still ends in "/". An empty install directory
    // adds no entry at all.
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
        // The fixed tail always follows the install entry. "/usr/bin" is joined with
        // "/../share/taldoru-cht" as text and is not normalized.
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
    // canonical follows the /proc/self/exe link to the running test binary, so ExecutableDir must
    // give that file's folder with links resolved.
    const std::string exeDir = fs::canonical("/proc/self/exe").parent_path().string();
    EXPECT_EQ(ExecutableDir(), exeDir);
    EXPECT_EQ(BuildSearchPath(std::nullopt),
              (SearchPath{".", fs::current_path().string(), exeDir + "/../share/taldoru-cht",
                          "/usr/share/taldoru-cht"}));
}

TEST(SearchPath, TriesEveryEntryInOrderUntilOneTakesTheFile) {
    // The callback accepts only paths under "/usr/share" and records every candidate. This shows
    // that each earlier entry is tried first, in order, and that "." is joined as the text
    // "./strokescht.ind", not resolved.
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
    // The working directory given here is also the one entered below, so both "." and the explicit
    // work entry reach the working copy. Once it is removed, the lookup falls through to
    // prefix/bin/../share/taldoru-cht.
    const SearchPath path = BuildSearchPath(std::nullopt, prefix.path() + "/bin", work.path());
    ChangeDir in(work.path());
    CFile first = *OpenAlongSearchPath("b5.hbf", path);
    EXPECT_EQ(ReadAll(first), "work");
    fs::remove(work.path() + "/b5.hbf");
    CFile second = *OpenAlongSearchPath("b5.hbf", path);
    EXPECT_EQ(ReadAll(second), "program");
}

TEST(SearchPath, DotFollowsTheCurrentDirectoryAtEachLookup) {
    TempDir one;
    TempDir two;
    one.Write("help.html", "one");
    two.Write("help.html", "two");
    // A path holding only "." must resolve against whichever directory is current when each lookup
    // runs, not when the path was built.
    const SearchPath path = {"."};
    {
        ChangeDir in(one.path());
        CFile f = *OpenAlongSearchPath("help.html", path);
        EXPECT_EQ(ReadAll(f), "one");
    }
    {
        ChangeDir in(two.path());
        CFile f = *OpenAlongSearchPath("help.html", path);
        EXPECT_EQ(ReadAll(f), "two");
    }
}

// The lessons' folder: "cards" of the current directory before all others
// (InstallDir's too), then along the search path; a plain absolute path.
TEST(LessonsFolder, TheCurrentDirectoryFirstThenAlongTheSearchPath) {
    struct Case {
        // The three flags say where a "cards" directory exists in this case.
        bool inWork, inInstallDir, inShare;
        std::string expected;  // under which folder; "" for none
    };
    const Case cases[] = {
        {true, true, true, "work"},
        {false, true, true, "install"},
        {false, false, true, "share"},
        {false, false, false, ""},
    };
    for (const Case& c : cases) {
        // Fresh folders for each case keep one case's directories from leaking into the next.
        TempDir work;
        TempDir install;
        TempDir prefix;  // an installed prefix: bin/ and share/taldoru-cht/
        fs::create_directories(prefix.path() + "/bin");
        fs::create_directories(prefix.path() + "/share/taldoru-cht");
        // A file of that name is no folder of lessons.
        work.Write("cards", "");
        if (c.inWork) {
            // The plain file is removed first so that a directory of the same name can take its
            // place.
            fs::remove(work.File("cards"));
            fs::create_directory(work.File("cards"));
        }
        if (c.inInstallDir) {
            fs::create_directory(install.File("cards"));
        }
        if (c.inShare) {
            fs::create_directory(prefix.File("share/taldoru-cht/cards"));
        }
        // The install directory comes first in this path, yet the expected results rank the
        // working directory's folder above it.
        const SearchPath path = BuildSearchPath(install.path(), prefix.path() + "/bin", "/");
        ChangeDir in(work.path());
        const std::optional<std::string> found = FindLessonsFolder(kLessonsFolderName, path);
        // Maps each case's label to the absolute folder expected. "" stands for no result and is
        // compared through value_or("").
        const std::string expected = c.expected == "work"      ? work.File("cards")
                                     : c.expected == "install" ? install.File("cards")
                                     : c.expected == "share"
                                         ? prefix.File("share/taldoru-cht/cards")
                                         : "";
        EXPECT_EQ(found.value_or(""), expected) << c.expected;
    }
}

TEST(LessonsFolder, AnAbsoluteFolderIsTakenAsItIsAndNeverSearched) {
    TempDir dir;
    fs::create_directory(dir.File("mine"));
    const SearchPath path = {dir.path()};
    // An absolute folder comes back normalized: the trailing slash is stripped and "./../mine"
    // collapses to the folder itself. A folder that does not exist, or an empty name, gives no
    // value even though the search path holds an existing directory.
    EXPECT_EQ(FindLessonsFolder(dir.File("mine") + "/", path), dir.File("mine"));
    EXPECT_EQ(FindLessonsFolder(dir.File("mine/./../mine"), path), dir.File("mine"));
    EXPECT_FALSE(FindLessonsFolder("/nonexistent/mine", path).has_value());
    EXPECT_FALSE(FindLessonsFolder("", path).has_value());
}

TEST(SearchPath, SkipsPathsTooLongForTheSystem) {
    // The directory alone has PATH_MAX + 1 characters, so joining "/f" can only exceed PATH_MAX.
    // JoinDataPath then gives no value, and the search skips that entry without ever calling the
    // callback.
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

// Each environment carries its own path; the process's stays the default one
// until the program installs its own.
TEST(SearchPath, AnEnvironmentCarriesItsOwn) {
    TempDir dir;
    dir.Write("x.dat", "x");
    Environment environment;
    // Only this local environment gets the temporary directory. The process environment must still
    // equal the default path built with no install directory.
    environment.searchPath = SearchPath{dir.path()};
    EXPECT_TRUE(OpenAlongSearchPath("x.dat", environment.searchPath));
    EXPECT_EQ(ProcessEnvironment().searchPath, BuildSearchPath(std::nullopt));
}
