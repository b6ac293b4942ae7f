/*
 * Tests the shared utilities: a runtime-style random generator and the Environment that seeds it
 * and tells the time, a growable array, a buffered file reader, code-page and encoding converters,
 * search-path building and lookup, an option parser, and the Status and Result error types. Test
 * files are written through TempDir objects, whose Write and File calls return paths inside their
 * directory. The generator's state is global, so each test calls srand or SeedFromClock before
 * checking draws. The test that changes TZ puts the old value back afterwards.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/codepage.h"
#include "common/encodingconverter.h"
#include "common/environment.h"
#include "common/file.h"
#include "common/optionparser.h"
#include "common/ptrarray.h"
#include "common/random.h"
#include "common/searchpath.h"
#include "common/status.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

TEST(Random, MatchesTheRuntimeLcg) {
    // The classic runtime-library sequence for seed 1.
    taldoru::srand(1);
    // Any change to the generator's arithmetic alters these first eight draws for seed 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int e : expected) {
        EXPECT_EQ(taldoru::rand(), e);
    }
    // State wraps modulo 2^32 and results stay in 0..32767.
    taldoru::srand(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        const int r = taldoru::rand();
        // ASSERT stops the loop at the first out-of-range draw instead of reporting up to 1000
        // failures.
        ASSERT_GE(r, 0);
        ASSERT_LE(r, taldoru::kRandMax);
    }
}

TEST(Random, SeedsFromTheUtcClockOrAFixedSeed) {
    using namespace std::chrono;
    Environment environment;
    // A fixed UTC instant, 22:07:30.250, makes Seed() predictable.
    environment.clock = [] {
        return sys_days{year{2026} / 12 / 14} + hours{22} + minutes{7} + seconds{30} +
               milliseconds{250};
    };
    // 7 * 2000 + 30 * 1000 + 250 = 44250, from the minute, second and millisecond; the hour 22
    // appears nowhere in the expected value.
    EXPECT_EQ(environment.Seed(), 7u * 2000 + 30 * 1000 + 250);
    environment.fixedSeed = 12345u;
    EXPECT_EQ(environment.Seed(), 12345u);
    environment.fixedSeed = std::nullopt;
    // With fixedSeed cleared, the generator must be in the state srand(44250) gives, which the
    // first draw confirms.
    taldoru::SeedFromClock(environment);
    const int first = taldoru::rand();
    taldoru::srand(7u * 2000 + 30 * 1000 + 250);
    EXPECT_EQ(first, taldoru::rand());
}

// The local time is the moment with the offset the environment gives for that
// moment, so a day can turn at the learner's own hours, summer time included.
TEST(Environment, TellsTheLocalTimeByTheOffsetOfTheMoment) {
    using namespace std::chrono;
    const sys_days changeDay = year{2026} / 3 / 29;  // the clocks go forward at 01:00 UTC
    Environment environment;
    // The offset is +1 hour before 01:00 UTC on the change day and +2 hours from that instant on.
    environment.utcOffset = [changeDay](system_clock::time_point at) {
        return at >= changeDay + hours{1} ? hours{2} : hours{1};
    };
    // 00:30 UTC reads 01:30 local; 01:30 UTC, past the change, reads 03:30, so the local hour from
    // 02:00 is skipped; 22:00 UTC the day before reads 23:00.
    const struct {
        sys_seconds utc;
        seconds offset;
        sys_seconds local;  // the wall-clock time read as if it were UTC
    } cases[] = {
        {changeDay + minutes{30}, hours{1}, changeDay + hours{1} + minutes{30}},
        {changeDay + hours{1} + minutes{30}, hours{2}, changeDay + hours{3} + minutes{30}},
        {changeDay - hours{2}, hours{1}, changeDay - hours{1}},
    };
    for (const auto& c : cases) {
        // The lambda captures the current case by reference, which holds because LocalNow runs
        // within the same iteration.
        environment.clock = [&c] { return system_clock::time_point(c.utc); };
        const LocalTime now = environment.LocalNow();
        EXPECT_EQ(now.utc, c.utc);
        EXPECT_EQ(now.utcOffset, c.offset);
        EXPECT_EQ(now.Local().time_since_epoch(), c.local.time_since_epoch());
    }
}

// A default-made environment is the program's own: the search path of a
// start without InstallDir, the system's time zone, clocks that run, a wait
// that returns.
TEST(Environment, DefaultsAreTheSystemsOwn) {
    using namespace std::chrono;
    // Being const, the environment must allow Now, GetTickCount, Sleep and LocalNow on a const
    // object.
    const Environment environment;
    EXPECT_EQ(environment.searchPath, BuildSearchPath(std::nullopt));
    EXPECT_FALSE(environment.fixedSeed);
    const system_clock::time_point before = system_clock::now();
    EXPECT_LE(before, environment.Now());
    const std::uint32_t ticks = environment.GetTickCount();
    environment.Sleep(1);
    // Unsigned subtraction gives the right elapsed count even if the tick counter wraps between
    // the reads; the 60000 bound only shows that Sleep(1) returned.
    EXPECT_LE(environment.GetTickCount() - ticks, 60000u);

    // setenv may invalidate the pointer getenv gave, so the old value is copied into a std::string
    // first.
    const char* savedZone = std::getenv("TZ");
    const std::optional<std::string> saved =
        savedZone != nullptr ? std::optional<std::string>(savedZone) : std::nullopt;
    // POSIX TZ strings count hours west of UTC, so "<-03>3" is UTC-3 and "<+0930>-9:30" is
    // UTC+9:30.
    const std::pair<const char*, seconds> zones[] = {
        {"UTC0", seconds{0}}, {"<+0930>-9:30", hours{9} + minutes{30}}, {"<-03>3", -hours{3}}};
    for (const auto& [zone, offset] : zones) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        EXPECT_EQ(environment.LocalNow().utcOffset, offset) << zone;
    }
    // TZ is restored, or unset if it was unset, so later tests in the process see the system's
    // zone.
    if (saved) {
        ::setenv("TZ", saved->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST(PtrArray, GrowsByItsStepAndRemovesInOrder) {
    // A new array has room for 64; the 65th Add raises the capacity to 128.
    CPtrArray<int> a;
    EXPECT_EQ(a.GetCapacity(), 64u);
    for (int i = 0; i < 65; ++i) {
        a.Add(i);
    }
    EXPECT_EQ(a.GetCapacity(), 128u);
    // RemoveAt shifts later elements down, so index 1 then holds 2 and the count drops to 64.
    a.RemoveAt(1);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a.GetCount(), 64u);
    a.RemoveAt(1000);  // out of range: unchanged
    EXPECT_EQ(a.GetCount(), 64u);

    // SetSize(100, 3) reserves exactly 100 and fills new bytes with 3, as the last one shows.
    CByteArray bytes;
    bytes.SetSize(100, 3);
    EXPECT_EQ(bytes.GetCapacity(), 100u);
    EXPECT_EQ(bytes[99], 3);
}

TEST(File, ReadsBytesSeeksAndStepsBack) {
    TempDir dir;
    std::string content;
    // Byte i holds i % 251, so every byte read can be checked against its offset.
    for (int i = 0; i < 10000; ++i) {
        content += static_cast<char>(i % 251);
    }
    CFile f = CFile::OpenRead(dir.Write("data", content));
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(f.Size(), 10000);
    // Walk across the buffer boundary, stepping back 2 after each pair.
    ASSERT_TRUE(f.Seek(4094));
    // The three reads take offsets 4094, 4095 and 4096; StepBack(2) returns to 4095, so the next
    // two reads give b and c again.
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
    // Only 10 bytes remain after 9990, so Read returns 10 of the 16 asked for and the next
    // ReadByte gives -1.
    EXPECT_EQ(f.Read(buf, sizeof buf), 10u);
    EXPECT_EQ(buf[0], 9990 % 251);
    EXPECT_EQ(f.ReadByte(), -1);
    // A negative seek fails, and OpenRead yields a closed file for a missing path, a directory or
    // an empty name.
    EXPECT_FALSE(f.Seek(-1));
    EXPECT_FALSE(CFile::OpenRead(dir.path() + "/missing").IsOpen());
    EXPECT_FALSE(CFile::OpenRead(dir.path()).IsOpen());  // a directory
    EXPECT_FALSE(CFile::OpenRead("").IsOpen());
}

TEST(File, ReadsAWholeFileOrSaysWhyNot) {
    TempDir dir;
    const std::string content(200000, 'x');  // more than one read
    EXPECT_EQ(*ReadWholeFile(dir.Write("big", content)), content);
    EXPECT_EQ(*ReadWholeFile(dir.Write("empty", "")), "");
    const struct {
        std::string path;
        ErrorKind kind;
    } failures[] = {
        {dir.File("missing"), ErrorKind::kNotFound},
        {dir.File("missing/below"), ErrorKind::kNotFound},
        {dir.path(), ErrorKind::kUnreadable},  // a directory
    };
    for (const auto& f : failures) {
        const Result<std::string> read = ReadWholeFile(f.path);
        EXPECT_EQ(read.Kind(), f.kind) << f.path;
        // The message is "cannot open " plus the path for every kind, so only Kind() tells a
        // missing file from a directory.
        EXPECT_EQ(read.Message(), "cannot open " + f.path);
    }
}

TEST(Codepage, DropsOnlyALeadingByteOrderMark) {
    // Only the mark at the start goes; a later one stays, and a two-byte prefix of it is kept
    // whole.
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFtext\xEF\xBB\xBF"), "text\xEF\xBB\xBF");
    EXPECT_EQ(WithoutByteOrderMark("text"), "text");
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(WithoutByteOrderMark(""), "");
}

TEST(Codepage, ConvertsWindows1252BothWays) {
    // 0x81, which Windows-1252 leaves undefined, still round-trips as U+0081, while a character
    // outside the code page becomes "?".
    const std::string bytes = "a\x80\x81\x9F\xE9";
    const std::u16string text = Cp1252ToUtf16(bytes);
    EXPECT_EQ(text, (std::u16string{u'a', 0x20AC, 0x0081, 0x0178, 0x00E9}));
    EXPECT_EQ(Utf16ToCp1252(text), bytes);
    EXPECT_EQ(Utf16ToCp1252(u"\u4E00"), "?");
    EXPECT_EQ(Utf16ToUtf8(text), "a\u20AC\u0081\u0178\u00E9");
    // A character beyond U+FFFF becomes a surrogate pair; a truncated three-byte sequence gives
    // one U+FFFD per byte present.
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8\x80\xF0\x9F\x98\x80"),
              (std::u16string{0x4E00, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8"), (std::u16string{0xFFFD, 0xFFFD}));  // truncated
}

TEST(EncodingConverter, ConvertsWholeTextsOrReportsWhereTheyStop) {
    struct Case {
        const char* from;
        const char* to;
        std::string in;
        std::optional<std::string> out;  // nullopt: the conversion fails...
        std::size_t stoppedAt = 0;       // ...at this offset of `in`
    };
    // Failures stop at the first byte that cannot be taken: the unrepresentable character after
    // "ab" at 2, a lone lead byte at 3 or 1, the invalid 0xFF at 2.
    const Case cases[] = {
        {"UTF-8", "BIG5", "中國a",
         "\xA4\xA4\xB0\xEA"
         "a"},
        {"BIG5", "UTF-8",
         "\xA4\xA4\xB0\xEA"
         "a",
         "中國a"},
        {"UTF-8", "BIG5", "", ""},
        // The text ends back in the initial shift state.
        {"UTF-8", "ISO-2022-JP", "a亜", "a\x1B$B0!\x1B(B"},
        {"UTF-8", "BIG5", "ab这c", std::nullopt, 2},          // no such character
        {"BIG5", "UTF-8", "a\xA4\x40\xA4", std::nullopt, 3},  // cut short
        {"UTF-8", "BIG5", "a\xE4\xB8", std::nullopt, 1},      // cut short
        {"UTF-8", "BIG5", "ab\xFF", std::nullopt, 2},         // invalid source
    };
    for (const Case& c : cases) {
        CEncodingConverter converter(c.from, c.to);
        ASSERT_TRUE(converter.IsOpen()) << c.from << " " << c.to;
        EXPECT_EQ(converter.Convert(c.in), c.out) << c.in;
        // Append adds to what out holds and leaves it as it was on failure; stoppedAt starts at 99
        // so the check proves Append wrote it.
        std::string out = "kept";
        std::size_t stoppedAt = 99;
        EXPECT_EQ(converter.Append(c.in, out, &stoppedAt), c.out.has_value()) << c.in;
        EXPECT_EQ(out, "kept" + c.out.value_or("")) << c.in;
        if (!c.out) {
            EXPECT_EQ(stoppedAt, c.stoppedAt) << c.in;
        }
    }
}

TEST(EncodingConverter, IsReusableAcrossConversionsAndLongTexts) {
    CEncodingConverter jis("UTF-8", "ISO-2022-JP");
    EXPECT_EQ(jis.Convert("亜"), "\x1B$B0!\x1B(B");
    EXPECT_EQ(jis.Convert("\xFF"), std::nullopt);
    EXPECT_EQ(jis.Convert("b"), "b");  // neither the last text's mode nor its failure stays

    std::string utf8;
    std::string big5;
    for (int i = 0; i < 1000; ++i) {
        utf8 += "中";
        big5 += "\xA4\xA4";
    }
    CEncodingConverter toBig5("UTF-8", "BIG5");
    EXPECT_EQ(toBig5.Convert(utf8), big5);
    CEncodingConverter toUtf8("BIG5", "UTF-8");
    EXPECT_EQ(toUtf8.Convert(big5), utf8);
}

TEST(EncodingConverter, AnUnknownOrMovedFromConverterConvertsNothing) {
    // An encoding name the converter does not know leaves it closed; Append then fails at offset 0
    // without touching out.
    CEncodingConverter unknown("NO-SUCH-ENCODING", "UTF-8");
    EXPECT_FALSE(unknown.IsOpen());
    std::string out;
    std::size_t stoppedAt = 99;
    EXPECT_FALSE(unknown.Append("a", out, &stoppedAt));
    EXPECT_EQ(stoppedAt, 0u);
    EXPECT_EQ(out, "");

    CEncodingConverter first("BIG5", kUtf32);
    // A moved-from converter is closed and converts nothing, while the target keeps working; move
    // assignment hands it back again.
    CEncodingConverter second = std::move(first);
    EXPECT_FALSE(first.IsOpen());  // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_EQ(first.Convert("a"), std::nullopt);
    EXPECT_EQ(DecodeChar(second, "\xA4\x51"), U'十');
    first = std::move(second);
    EXPECT_EQ(DecodeChar(first, "\xA4\x51"), U'十');
}

TEST(SearchPath, OrdersItsEntries) {
    // The first argument loses its trailing slash; order is that directory, ".", the third
    // argument, a share directory under the second argument's parent, then a fixed system share
    // directory.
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
    // FindAlongSearchPath takes the existence test as a callback and returns the path in the first
    // listed directory where it passes: b while only b has the file, a once a has it too.
    EXPECT_EQ(FindAlongSearchPath(
                  "font.hbf", [](const std::string& p) { return fs::exists(p); }, path),
              b.path() + "/font.hbf");
    a.Write("font.hbf", "from a");
    Result<CFile> opened = OpenAlongSearchPath("font.hbf", path);
    ASSERT_TRUE(opened);
    CFile& f = *opened;
    EXPECT_EQ(f.ReadByte(), 'f');
    EXPECT_EQ(f.Size(), 6);
    EXPECT_EQ(FindAlongSearchPath(
                  "font.hbf", [](const std::string& p) { return fs::exists(p); }, path),
              a.path() + "/font.hbf");
    // An empty name and an absent file both give a failed Result.
    EXPECT_FALSE(OpenAlongSearchPath("", path));
    EXPECT_FALSE(OpenAlongSearchPath("absent", path));
}

// Every tool's options: declared one a line, parsed wherever they stand.
TEST(OptionParser, TakesFlagsAndValuesWhereverTheyStand) {
    struct Case {
        std::vector<std::string> args;
        std::string rest;  // the other arguments, joined by '|'; or the error
        bool json;
        std::optional<std::string> mode;
    };
    // Both "--name value" and "--name=value" work, the last occurrence wins, the next argument is
    // the value even if it looks like an option, a value may be empty, a lone "-" is an ordinary
    // argument, and a flag written with "=value" is unknown.
    const Case cases[] = {
        {{"a", "--json", "b"}, "a|b", true, std::nullopt},
        {{"--mode", "review", "a"}, "a", false, "review"},
        {{"--mode=quiz25", "--mode", "normal"}, "", false, "normal"},  // the last one counts
        {{"--mode", "--json"}, "", false, "--json"},  // a value is the next argument
        {{"--mode="}, "", false, ""},
        {{"-", "--json"}, "-", true, std::nullopt},  // a lone '-' is standard input
        {{"a", "--mode"}, "error: --mode needs normal or review", false, std::nullopt},
        {{"--order"}, "error: --order needs a value", false, std::nullopt},
        {{"a", "--frob", "b"}, "error: unknown option --frob", false, std::nullopt},
        {{"-x"}, "error: unknown option -x", false, std::nullopt},
        {{"--json=yes"}, "error: unknown option --json=yes", false, std::nullopt},
    };
    for (const Case& c : cases) {
        bool json = false;
        std::optional<std::string> mode;
        std::optional<std::string> order;
        COptionParser options;
        // Flag and Value return the parser so declarations chain; Value's third argument replaces
        // "needs a value" when the value is missing.
        options.Flag("--json", &json)
            .Value("--mode", &mode, "--mode needs normal or review")
            .Value("--order", &order);
        // This overload takes every string as an argument, while the argc/argv one skips argv[0].
        const Result<std::vector<std::string>> rest = options.Parse(c.args);
        std::string got;
        if (rest) {
            for (const std::string& a : *rest) {
                got += (got.empty() ? "" : "|") + a;
            }
        } else {
            EXPECT_EQ(rest.Kind(), ErrorKind::kInvalid);
            got = "error: " + rest.Message();
        }
        EXPECT_EQ(got, c.rest) << c.args.front();
        if (rest) {
            EXPECT_EQ(json, c.json) << c.args.front();
            EXPECT_EQ(mode, c.mode) << c.args.front();
        }
    }
}

TEST(OptionParser, KeepsUnknownOptionsEndsAtDoubleDashAndTakesEachOnce) {
    bool flag = false;
    COptionParser keep;
    // KeepUnknown turns unrecognised options, "-5,3" and "--other" here, into ordinary arguments
    // instead of errors.
    keep.Flag("--flag", &flag).KeepUnknown();
    EXPECT_EQ(*keep.Parse({"-5,3", "--other", "--flag"}),
              (std::vector<std::string>{"-5,3", "--other"}));
    EXPECT_TRUE(flag);

    std::optional<std::string> size;
    COptionParser program;
    // Once rejects a second --size in either form; LongOptionsOnly lets "-x.b5" through as an
    // argument; EndOfOptions makes everything after "--" an argument and drops the "--" itself.
    program.Value("--size", &size).Once().LongOptionsOnly().EndOfOptions();
    const char* const argv[] = {"taldoru", "-x.b5", "--size", "1x1", "--", "--size"};
    EXPECT_EQ(*program.Parse(6, argv), (std::vector<std::string>{"-x.b5", "--size"}));
    EXPECT_EQ(size, "1x1");
    const auto twice = program.Parse({"--size", "1x1", "--size=2x2"});
    EXPECT_FALSE(twice);
    EXPECT_EQ(twice.Message(), "--size given twice");
    EXPECT_EQ(program.Parse({"--wide"}).Message(), "unknown option --wide");
}

TEST(Status, CarriesSuccessOrAKindAndAMessage) {
    const Status ok;
    EXPECT_TRUE(ok.Ok());
    EXPECT_TRUE(ok.Message().empty());
    // A default Status is ok with an empty message, and prefixing it leaves it ok.
    EXPECT_TRUE(ok.WithPrefix("x: ").Ok());

    const Status missing = Status::Error(ErrorKind::kNotFound, "lesson.b5: no such file");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Kind(), ErrorKind::kNotFound);
    EXPECT_EQ(missing.WithPrefix("cannot open ").Message(), "cannot open lesson.b5: no such file");
    EXPECT_EQ(ErrorKindName(missing.Kind()), "not found");

    Result<std::string> value(std::string("data"));
    ASSERT_TRUE(value.Ok());
    EXPECT_EQ(*value, "data");
    EXPECT_TRUE(value.GetStatus().Ok());

    // A Result made from an error Status holds no value, so ValueOr gives the fallback.
    Result<std::string> failed = Status::Error(ErrorKind::kMalformed, "bad header");
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Kind(), ErrorKind::kMalformed);
    EXPECT_EQ(failed.Message(), "bad header");
    EXPECT_EQ(failed.ValueOr("fallback"), "fallback");

    // An ok status is never taken for a value that is not there.
    Result<int> confused{Status()};
    EXPECT_FALSE(confused.Ok());
    EXPECT_EQ(confused.Kind(), ErrorKind::kInternal);
}
