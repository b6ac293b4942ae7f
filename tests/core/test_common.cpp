#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/searchpath.h"
#include "common/clock.h"
#include "common/codepage.h"
#include "common/file.h"
#include "common/ptrarray.h"
#include "common/random.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

TEST(Random, MatchesTheRuntimeLcg) {
    // The classic runtime-library sequence for seed 1.
    taldoru::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int e : expected) {
        EXPECT_EQ(taldoru::rand(), e);
    }
    // State wraps modulo 2^32 and results stay in 0..32767.
    taldoru::srand(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        const int r = taldoru::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, taldoru::kRandMax);
    }
}

TEST(Random, SeedsFromTheUtcClockOrAFixedSeed) {
    SetUtcClock([] { return UtcTime{7, 30, 250}; });
    EXPECT_EQ(taldoru::TimeSeed(), 7u * 2000 + 30 * 1000 + 250);
    taldoru::SetFixedSeed(12345u);
    EXPECT_EQ(taldoru::TimeSeed(), 12345u);
    taldoru::SetFixedSeed(std::nullopt);
    taldoru::SeedFromClock();
    const int first = taldoru::rand();
    taldoru::srand(7u * 2000 + 30 * 1000 + 250);
    EXPECT_EQ(first, taldoru::rand());
    SetUtcClock(nullptr);
}

TEST(PtrArray, GrowsByItsStepAndRemovesInOrder) {
    CPtrArray<int> a;
    EXPECT_EQ(a.GetCapacity(), 64u);
    for (int i = 0; i < 65; ++i) {
        a.Add(i);
    }
    EXPECT_EQ(a.GetCapacity(), 128u);
    a.RemoveAt(1);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a.GetCount(), 64u);
    a.RemoveAt(1000);  // out of range: unchanged
    EXPECT_EQ(a.GetCount(), 64u);

    CByteArray bytes;
    bytes.SetSize(100, 3);
    EXPECT_EQ(bytes.GetCapacity(), 100u);
    EXPECT_EQ(bytes[99], 3);
}

TEST(File, ReadsBytesSeeksAndStepsBack) {
    TempDir dir;
    std::string content;
    for (int i = 0; i < 10000; ++i) {
        content += static_cast<char>(i % 251);
    }
    CFile f = CFile::OpenRead(dir.Write("data", content));
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(f.Size(), 10000);
    // Walk across the buffer boundary, stepping back 2 after each pair.
    ASSERT_TRUE(f.Seek(4094));
    const int a = f.ReadByte();
    const int b = f.ReadByte();
    const int c = f.ReadByte();
    ASSERT_TRUE(f.StepBack(2));
    EXPECT_EQ(f.ReadByte(), b);
    EXPECT_EQ(f.ReadByte(), c);
    EXPECT_EQ(a, 4094 % 251);
    // Block reads at absolute positions, and the end of the file.
    unsigned char buf[16];
    ASSERT_TRUE(f.Seek(9990));
    EXPECT_EQ(f.Read(buf, sizeof buf), 10u);
    EXPECT_EQ(buf[0], 9990 % 251);
    EXPECT_EQ(f.ReadByte(), -1);
    EXPECT_FALSE(f.Seek(-1));
    EXPECT_FALSE(CFile::OpenRead(dir.path() + "/missing").IsOpen());
    EXPECT_FALSE(CFile::OpenRead(dir.path()).IsOpen());  // a directory
    EXPECT_FALSE(CFile::OpenRead("").IsOpen());
}

TEST(Codepage, ConvertsWindows1252BothWays) {
    const std::string bytes = "a\x80\x81\x9F\xE9";
    const std::u16string text = Cp1252ToUtf16(bytes);
    EXPECT_EQ(text, (std::u16string{u'a', 0x20AC, 0x0081, 0x0178, 0x00E9}));
    EXPECT_EQ(Utf16ToCp1252(text), bytes);
    EXPECT_EQ(Utf16ToCp1252(u"\u4E00"), "?");
    EXPECT_EQ(Utf16ToUtf8(text), "a\u20AC\u0081\u0178\u00E9");
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8\x80\xF0\x9F\x98\x80"),
              (std::u16string{0x4E00, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8"), (std::u16string{0xFFFD, 0xFFFD}));  // truncated
}

TEST(SearchPath, OrdersItsEntries) {
    const SearchPath p = BuildSearchPath(std::string("/opt/taldoru/"), std::string("/usr/bin"),
                                         std::string("/home/me"));
    const SearchPath expected = {"/opt/taldoru", ".", "/home/me", "/usr/bin/../share/taldoru-cht",
                                 "/usr/share/taldoru-cht"};
    EXPECT_EQ(p, expected);
    // Without InstallDir the list starts with ".".
    EXPECT_EQ(BuildSearchPath(std::nullopt, std::string("/x"), std::string("/y")).front(), ".");
}

TEST(SearchPath, FirstDirectoryWithTheFileWins) {
    TempDir a;
    TempDir b;
    b.Write("font.hbf", "from b");
    const SearchPath path = {a.path(), b.path()};
    EXPECT_EQ(FindAlongSearchPath(
                  "font.hbf", [](const std::string& p) { return fs::exists(p); }, path),
              b.path() + "/font.hbf");
    a.Write("font.hbf", "from a");
    CFile f = OpenAlongSearchPath("font.hbf", path);
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(f.ReadByte(), 'f');
    EXPECT_EQ(f.Size(), 6);
    EXPECT_EQ(FindAlongSearchPath(
                  "font.hbf", [](const std::string& p) { return fs::exists(p); }, path),
              a.path() + "/font.hbf");
    EXPECT_FALSE(OpenAlongSearchPath("", path).IsOpen());
    EXPECT_FALSE(OpenAlongSearchPath("absent", path).IsOpen());
}
