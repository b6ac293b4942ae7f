/*
 * Checks the binary stroke data: four-hex-digit character keys, looking a key up in an index file
 * along a search path, reading and writing cell and stroke lists in a compact form (one byte per
 * cell) and a wide form (two bytes per cell), feedback records, and the per-character flags a card
 * gets from three index files. Records are read from a file positioned two bytes in, so the tests
 * can also check where reading stops. DataDir from the stroke fixture writes the index and data
 * files a test needs into its directory. The search path built from those directories decides
 * which file a lookup opens. The flag tests compare the lesson-wide marking with separate
 * FindIndexRecord calls for each character.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/environment.h"
#include "common/file.h"
#include "common/searchpath.h"
#include "core/strokefixture.h"
#include "lesson/card.h"
#include "lesson/lesson.h"
#include "lesson/lessontype.h"
#include "strokes/datafile.h"
#include "strokes/feedbackrecord.h"
#include "strokes/storablecelllist.h"
#include "strokes/storablestrokelist.h"
#include "strokes/strokeflags.h"
#include "strokes/strokeformat.h"

using strokefixture::Bytes;
using strokefixture::DataDir;
using strokefixture::FeedbackBytes;

namespace {

// Copies a list's cells into a vector, so whole lists can be compared with EXPECT_EQ and printed
// when a check fails.
std::vector<CCell> Cells(const CCellList& list) {
    return {list.begin(), list.end()};
}

// Opens `bytes` as a file placed after two filler bytes, positioned at the record.
CFile OpenRecord(const DataDir& dir, const Bytes& bytes) {
    // The filler puts the record at offset 2, so a Tell of 2 + n after a read means exactly n
    // record bytes were consumed.
    Bytes content{0x77, 0x77};
    content.insert(content.end(), bytes.begin(), bytes.end());
    CFile f = CFile::OpenRead(dir.Write("record.dat", content));
    f.Seek(2);
    return f;
}

}  // namespace

// A key is the two bytes of a double-byte character, high byte first: 0xA4, 0x40 gives 0xA440 and
// "a440". Parsing also accepts upper case, but it rejects empty text, non-hex digits, a trailing
// space, a 0x prefix, too many digits and a sign.
TEST(CharKey, FormatsFourLowercaseDigitsAndParsesBack) {
    EXPECT_EQ(FormatCharKey(0xA4, 0x40), "a440");
    EXPECT_EQ(FormatCharKey(0x0B, 0x01), "0b01");
    EXPECT_EQ(FormatCharKey(0xFF, 0xFF), "ffff");
    EXPECT_EQ(CharKey(JpnChar::Double(0xA4, 0x40)), 0xA440u);
    EXPECT_EQ(ParseCharKey("a440"), 0xA440u);
    EXPECT_EQ(ParseCharKey("0B01"), 0x0B01u);
    for (const char* bad : {"", "g123", "a44 ", "0x12", "123456789", "-1"}) {
        EXPECT_EQ(ParseCharKey(bad), std::nullopt) << bad;
    }
}

TEST(IndexLookup, FindsExactlyTheKeysOfTheIndex) {
    DataDir dir;
    // WriteDataSet returns each key's record offset in the .dat file, and FindIndexRecord must
    // give back that same offset.
    const auto offsets = dir.WriteDataSet(
        "set", {{0x0B01, {1}}, {0xA440, {2, 3}}, {0xA441, {4}}, {0xC9A1, {5}}, {0xF9D5, {6}}});
    const SearchPath path{dir.path()};
    struct Case {
        std::uint32_t key;
        bool found;
    };
    // Every stored key is found, the first and last included. The misses lie just below, between
    // and above the stored keys, and 0x1000B01 shares its low 16 bits with 0x0B01.
    const Case cases[] = {
        {0x0B01, true},  {0xF9D5, true},     {0xA441, true},  {0xC9A1, true},
        {0x0000, false}, {0x0B00, false},    {0xA442, false}, {0xF9D6, false},
        {0xFFFF, false}, {0x1000B01, false},  // the whole 32 bits are compared
    };
    for (const Case& c : cases) {
        const auto got = FindIndexRecord("set.ind", c.key, path);
        ASSERT_EQ(got.has_value(), c.found) << std::hex << c.key;
        if (c.found) {
            EXPECT_EQ(*got, offsets.at(c.key));
        }
    }
    // The string overload parses the key first, so text that is not a key, such as "zz", finds
    // nothing.
    EXPECT_EQ(FindIndexRecord("set.ind", std::string_view("a440"), path), offsets.at(0xA440));
    EXPECT_EQ(FindIndexRecord("set.ind", std::string_view("zz"), path), std::nullopt);
}

TEST(IndexLookup, IgnoresTrailingBytesOfAPartialRecord) {
    // Whole records 0x1234 and 0x1236; the trailing bytes spell most of a record
    // for 0x1237 (and, as a single byte, the low byte of 0x1235).
    DataDir dir;
    const SearchPath path{dir.path()};
    // An index record is 12 bytes long, as the 11-byte file below shows, and stores the key's low
    // byte first (0x37, 0x12 for 0x1237). A tail shorter than a whole record is ignored, so
    // neither 0x1237 nor 0x1235 is found.
    dir.WriteDataSet("five", {{0x1234, {1}}, {0x1236, {2}}}, {0x37, 0x12, 0, 0, 9});
    dir.WriteDataSet("one", {{0x1234, {1}}}, {0x35});
    EXPECT_TRUE(FindIndexRecord("five.ind", 0x1236, path));
    EXPECT_FALSE(FindIndexRecord("five.ind", 0x1237, path));
    EXPECT_TRUE(FindIndexRecord("one.ind", 0x1234, path));
    EXPECT_FALSE(FindIndexRecord("one.ind", 0x1235, path));
}

TEST(IndexLookup, EmptyShortMissingOrUnnamedIndexFindsNothing) {
    DataDir dir;
    const SearchPath path{dir.path()};
    dir.Write("empty.ind", Bytes{});
    dir.Write("short.ind", Bytes(11, 0));  // a key 0 record lacking one byte
    EXPECT_FALSE(FindIndexRecord("empty.ind", 0, path));
    EXPECT_FALSE(FindIndexRecord("short.ind", 0, path));
    EXPECT_FALSE(FindIndexRecord("absent.ind", 0, path));
    // An empty file name opens nothing, whether it names the index or the data file.
    EXPECT_FALSE(FindIndexRecord("", 0, path));
    EXPECT_FALSE(OpenDataFile("", path));
}

TEST(IndexLookup, TheEarlierDirectoryOfTheSearchPathWins) {
    DataDir first, second;
    first.WriteDataSet("set", {{0xA440, {1}}});
    second.WriteDataSet("set", {{0xA440, {1, 2, 3}}, {0xA441, {4}}});
    second.WriteDataSet("only", {{0xB000, {5, 6}}});
    const SearchPath path{first.path(), second.path()};
    EXPECT_EQ(FindIndexRecord("set.ind", 0xA440, path), 1u);
    // The first directory's index decides: its set lacks a441 even though the
    // second one has it.
    EXPECT_FALSE(FindIndexRecord("set.ind", 0xA441, path));
    EXPECT_EQ(FindIndexRecord("only.ind", 0xB000, path), 1u);

    // The data file also comes from the first directory: its size of 2 fits the one-byte set
    // written there, not the larger set in the second directory.
    Result<CFile> data = OpenDataFile("set.dat", path);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Size(), 2);
}

TEST(CellListRead, CompactAndWideCells) {
    DataDir dir;
    CStorableCellList compact;
    // Count 3, then one byte per compact cell with x in the high nibble: 0x5A is (5, 10) and 0xFF
    // is (15, 15). The 0x99 after the record stays unread.
    CFile f = OpenRecord(dir, {3, 0x5A, 0x00, 0xFF, 0x99});
    EXPECT_TRUE(compact.Read(f, true));
    EXPECT_EQ(Cells(compact), (std::vector<CCell>{{5, 10}, {0, 0}, {15, 15}}));
    EXPECT_EQ(f.Tell(), 2 + 4);  // stops at the end of its record

    CStorableCellList wide;
    // A wide cell takes two bytes, x then y, so a coordinate up to 255 fits.
    f = OpenRecord(dir, {2, 23, 0, 255, 7, 0x99});
    EXPECT_TRUE(wide.Read(f, false));
    EXPECT_EQ(Cells(wide), (std::vector<CCell>{{23, 0}, {255, 7}}));
    EXPECT_EQ(f.Tell(), 2 + 5);

    CStorableCellList none;
    // A count of 0 succeeds with no cells.
    f = OpenRecord(dir, {0, 0x11});
    EXPECT_TRUE(none.Read(f, true));
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST(CellListRead, GrowsExactlyToALongRecord) {
    DataDir dir;
    // Count 200, followed by the bytes 0 to 199 read as compact cells.
    Bytes bytes{200};
    for (int i = 0; i < 200; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i));
    }
    CStorableCellList list;
    CFile f = OpenRecord(dir, bytes);
    ASSERT_TRUE(list.Read(f, true));
    EXPECT_EQ(list.GetCount(), 200u);
    // The capacity equals the count, so the list grows to the record's size and no further.
    EXPECT_EQ(list.GetCapacity(), 200u);
    EXPECT_EQ(list[199], (CCell{12, 7}));  // 199 = 0xC7
}

TEST(StrokeListRead, WideStrokesInOrderAndAnEmptyRecord) {
    DataDir dir;
    CStorableStrokeList list;
    // Stroke count 2, then each stroke as a cell list of its own: one cell (3, 4), then two cells
    // (5, 6) and (7, 8). That is nine bytes consumed.
    CFile f = OpenRecord(dir, {2, 1, 3, 4, 2, 5, 6, 7, 8, 0x99});
    ASSERT_TRUE(list.Read(f, false));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(Cells(list[0]), (std::vector<CCell>{{3, 4}}));
    EXPECT_EQ(Cells(list[1]), (std::vector<CCell>{{5, 6}, {7, 8}}));
    EXPECT_EQ(f.Tell(), 2 + 9);

    // The compact flag reaches every stroke.
    f = OpenRecord(dir, {1, 2, 0x5A, 0x17});
    // Reading into the same list replaces its two strokes, and the compact bytes 0x5A and 0x17
    // decode to (5, 10) and (1, 7).
    ASSERT_TRUE(list.Read(f, true));
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Cells(list[0]), (std::vector<CCell>{{5, 10}, {1, 7}}));

    CStorableStrokeList empty;
    // A count of 0 ends the record, and the bytes after it are not taken as strokes.
    f = OpenRecord(dir, {0, 1, 1, 1});
    EXPECT_TRUE(empty.Read(f, false));
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(StrokeListRead, WalksWithTheCursor) {
    DataDir dir;
    CStorableStrokeList list;
    // Two strokes: (1, 1) and (2, 2), then (3, 3).
    CFile f = OpenRecord(dir, {2, 2, 1, 1, 2, 2, 1, 3, 3});
    ASSERT_TRUE(list.Read(f, false));
    std::vector<std::vector<CCell>> walked;
    // Reset puts the cursor before the first item. Next returns a pointer for each item and
    // nullptr after the last one, leaving the cursor at the count, and it keeps returning nullptr
    // when called again.
    list.Reset();
    while (CCellList* stroke = list.Next()) {
        walked.emplace_back();
        stroke->Reset();
        while (const CCell* c = stroke->Next()) {
            walked.back().push_back(*c);
        }
    }
    EXPECT_EQ(walked, (std::vector<std::vector<CCell>>{{{1, 1}, {2, 2}}, {{3, 3}}}));
    EXPECT_EQ(list.GetCursor(), 2u);
    EXPECT_EQ(list.Next(), nullptr);
}

// A record cut short by the end of the file keeps what was read completely and
// reports it; nothing is read past the end.
TEST(TruncatedRecords, KeepWhatWasReadCompletely) {
    DataDir dir;
    struct Case {
        const char* what;
        Bytes bytes;
        bool compact;
        std::vector<CCell> cells;
    };
    // A cell list keeps each complete cell before the end of the file. With 3 compact cells
    // announced and two bytes present, two cells survive; a wide cell needs both of its bytes.
    const Case cellCases[] = {
        {"no count byte", {}, true, {}},
        {"compact, 2 of 3 cells", {3, 0x12, 0x34}, true, {{1, 2}, {3, 4}}},
        {"wide, half a cell", {2, 1, 2, 3}, false, {{1, 2}}},
        {"wide, no cells", {5}, false, {}},
    };
    for (const Case& c : cellCases) {
        CStorableCellList list;
        CFile f = OpenRecord(dir, c.bytes);
        EXPECT_FALSE(list.Read(f, c.compact)) << c.what;
        EXPECT_EQ(Cells(list), c.cells) << c.what;
    }

    struct StrokeCase {
        const char* what;
        Bytes bytes;
        std::vector<std::vector<CCell>> strokes;
    };
    // A stroke list keeps only whole strokes: a stroke whose cells run past the end is dropped
    // entirely, even when some of its cells were complete.
    const StrokeCase strokeCases[] = {
        {"no count byte", {}, {}},
        {"second stroke cut", {2, 1, 5, 6, 2, 7, 8, 9}, {{{5, 6}}}},
        {"second stroke missing", {3, 1, 5, 6}, {{{5, 6}}}},
        {"first stroke cut", {1, 3, 1, 1, 2}, {}},
    };
    for (const StrokeCase& c : strokeCases) {
        CStorableStrokeList list;
        CFile f = OpenRecord(dir, c.bytes);
        EXPECT_FALSE(list.Read(f, false)) << c.what;
        std::vector<std::vector<CCell>> got;
        for (const CCellList& s : list) {
            got.push_back(Cells(s));
        }
        EXPECT_EQ(got, c.strokes) << c.what;
    }

    std::vector<FeedbackEntry> entries;
    // Feedback entries take four bytes each after a count byte. Count 3 with six bytes yields one
    // entry, and the next read replaces the list instead of appending to it.
    CFile f = OpenRecord(dir, {3, 4, 4, 4, 0, 8, 8});
    EXPECT_FALSE(ReadFeedbackRecord(f, entries));
    EXPECT_EQ(entries, (std::vector<FeedbackEntry>{{4, 4, 4, 0}}));
    f = OpenRecord(dir, FeedbackBytes({{4, 8, 6}, {0, 0, 0}}));
    EXPECT_TRUE(ReadFeedbackRecord(f, entries));
    EXPECT_EQ(entries, (std::vector<FeedbackEntry>{{4, 8, 6, 0}, {0, 0, 0, 0}}));
}

TEST(ListWrite, RoundTripsBothFormsAndRefusesWhatTheFormatCannotHold) {
    DataDir dir;
    CStorableStrokeList strokes;
    CCellList a, b;
    a.Add({0, 0});
    a.Add({15, 15});
    b.Add({5, 10});
    strokes.Add(a);
    strokes.Add(b);
    // Each form writes the same two strokes and reads them back, ending exactly at the end of the
    // file, so Write adds nothing after the record.
    for (bool compact : {true, false}) {
        const std::string p = dir.path() + "/rt.dat";
        {
            // The inner scope ends the writer before the file is opened again for reading.
            CFile out = CFile::CreateWrite(p);
            ASSERT_NE(strokes.Write(out, compact), 0);
        }
        CFile in = CFile::OpenRead(p);
        CStorableStrokeList back;
        ASSERT_TRUE(back.Read(in, compact));
        ASSERT_EQ(back.GetCount(), 2u);
        EXPECT_EQ(Cells(back[0]), Cells(a));
        EXPECT_EQ(Cells(back[1]), Cells(b));
        EXPECT_EQ(in.Tell(), in.Size());
    }
    {
        CStorableCellList one;
        one.Add({5, 10});
        std::vector<std::uint8_t> bytes;
        // Encode fills a byte buffer instead of a file: count 1, then (5, 10) as 0x5A.
        ASSERT_TRUE(one.Encode(true, bytes));
        EXPECT_EQ(bytes, (Bytes{1, 0x5A}));
    }

    struct Bad {
        const char* what;
        CCell cell;
        int copies;
        bool compact;
    };
    // Compact coordinates must lie in 0..15 and wide ones in 0..255, and the count must fit in one
    // byte, so 256 cells fail. A refused list returns 0 and leaves the file empty.
    const Bad bads[] = {
        {"compact x 16", {16, 0}, 1, true},
        {"compact y -1", {0, -1}, 1, true},
        {"wide x 256", {256, 0}, 1, false},
        {"256 cells", {1, 1}, 256, false},
    };
    for (const Bad& bad : bads) {
        CStorableCellList list;
        for (int i = 0; i < bad.copies; ++i) {
            list.Add(bad.cell);
        }
        const std::string p = dir.path() + "/bad.dat";
        CFile out = CFile::CreateWrite(p);
        EXPECT_EQ(list.Write(out, bad.compact), 0) << bad.what;
        EXPECT_EQ(out.Size(), 0) << bad.what;  // nothing half-written
    }
    // 255 is the largest count: one count byte plus two bytes for each wide cell makes 511 bytes.
    CStorableCellList ok255;
    for (int i = 0; i < 255; ++i) {
        ok255.Add({1, 1});
    }
    CFile out = CFile::CreateWrite(dir.path() + "/255.dat");
    EXPECT_NE(ok255.Write(out, false), 0);
    EXPECT_EQ(out.Size(), 1 + 2 * 255);
}

TEST(MarkStrokeFlags, SetsBitZeroForEitherStrokeIndexAndBitOneForFeedback) {
    DataDir dir;
    // Bit 0 comes from either stroke index and bit 1 from the feedback index. So a440 and a441
    // give 1, a442 gives 2, a443 (in all three) gives 3, and a444 (in none) gives 0.
    dir.WriteDataSet("lgstrokescht", {{0xA440, {0}}, {0xA443, {0}}});
    dir.WriteDataSet("strokescht", {{0xA441, {0}}, {0xA443, {0}}});
    dir.WriteDataSet("feedbkcht", {{0xA442, {0}}, {0xA443, {0}}});
    CCard card;
    for (std::uint8_t second : {0x40, 0x41, 0x42, 0x43, 0x44}) {
        card.characters.Add(JpnChar::Double(0xA4, second));
        card.characterFlags.Add(0xFF);  // recomputed, not merged
    }
    MarkCardStrokeFlags(card, LessonType::kBig5, "lgstrokescht", "strokescht", "feedbkcht",
                        {dir.path()});
    EXPECT_EQ(card.characterFlags.Items(), (std::vector<std::uint8_t>{1, 1, 2, 3, 0}));

    // A missing index leaves its bit clear everywhere; flags grow to the cells.
    CCard fresh;
    fresh.characters.Add(JpnChar::Double(0xA4, 0x43));
    // With the feedback index absent, a443 keeps only bit 0.
    MarkCardStrokeFlags(fresh, LessonType::kBig5, "lgstrokescht", "strokescht", "nothere",
                        {dir.path()});
    EXPECT_EQ(fresh.characterFlags.Items(), (std::vector<std::uint8_t>{1}));
}

TEST(MarkStrokeFlags, FlagsEveryCardOfALoadedLesson) {
    DataDir dir;
    dir.WriteDataSet("lgstrokescht", {{0xA440, {0}}});
    dir.WriteDataSet("strokescht", {{0xA441, {0}}});
    dir.WriteDataSet("feedbkcht", {{0xA440, {0}}, {0xA442, {0}}});
    // Two Big5 cards of two characters each: the characters and the bracketed reading on one line,
    // the meaning on the next, with CRLF endings.
    const std::string lesson = "\xA4\x40\xA4\x41 [yi1]\r\none\r\n\xA4\x42\xA4\x43 [er4]\r\ntwo\r\n";
    const std::string path = dir.Write("two.b5", Bytes(lesson.begin(), lesson.end()));
    Environment environment;
    environment.searchPath = {dir.path()};
    CLesson l(path, environment);
    ASSERT_EQ(l.GetCardCount(), 2);
    MarkStrokeFlags(l, LessonType::kBig5, "lgstrokescht", "strokescht", "feedbkcht");
    // a440 is in the large stroke and feedback indexes (3), a441 only in strokes (1), a442 only in
    // feedback (2), and a443 in none (0).
    EXPECT_EQ(l.GetCard(0)->characterFlags.Items(), (std::vector<std::uint8_t>{3, 1}));
    EXPECT_EQ(l.GetCard(1)->characterFlags.Items(), (std::vector<std::uint8_t>{2, 0}));
}

// The lesson-wide marking reads each index file once; its flags are those
// that looking each character up in the files gives: the first directory of
// the search path that has a file rules, an index with trailing bytes or out
// of order is searched the same way.
TEST(MarkStrokeFlags, MarksAsTheLookupOfEachCharacterDoes) {
    DataDir first;
    DataDir second;
    // The trailing bytes 1, 2, 3 leave a partial record at the end of the first directory's
    // feedback index.
    first.WriteDataSet("feedbkcht", {{0xA441, {0}}, {0xA447, {0}}}, {1, 2, 3});
    second.WriteDataSet("feedbkcht", {{0xA440, {0}}, {0xA442, {0}}});
    second.WriteDataSet("lgstrokescht", {{0xA443, {0}}, {0xA444, {0}}, {0xA449, {0}}});
    // Records out of order: the binary search misses some, both ways alike.
    Bytes unsorted;
    // The keys are out of order, each with offset 1, and only an index file is written for this
    // set.
    for (std::uint32_t key : {0xA446u, 0xA440u, 0xA445u, 0xA441u}) {
        std::uint8_t rec[strokeformat::kIndexRecordSize];
        strokeformat::EncodeIndexRecord({key, 1}, rec);
        unsorted.insert(unsorted.end(), rec, rec + sizeof rec);
    }
    second.Write("strokescht.ind", unsorted);
    std::string text;
    // Card i holds 0xA440 + i and 0xA44B - i, so the twelve cards cover a440 to a44b twice, once
    // in each order, each card with reading r and meaning m.
    for (int i = 0; i < 12; ++i) {
        text += std::string("\xA4") + static_cast<char>(0x40 + i) + "\xA4" +
                static_cast<char>(0x4B - i) + " [r]\r\nm\r\n";
    }
    const std::string path = first.Write("cards.b5", Bytes(text.begin(), text.end()));
    const SearchPath both = {first.path(), second.path()};
    Environment environment;
    environment.searchPath = both;
    CLesson lesson(path, environment);
    ASSERT_EQ(lesson.GetCardCount(), 12);
    MarkStrokeFlags(lesson, LessonType::kBig5, "lgstrokescht", "strokescht", "feedbkcht");
    // The expected flags come from separate lookups for each character along the same path, so the
    // two ways must agree, even where the unsorted index makes the search miss.
    for (int i = 0; i < lesson.GetCardCount(); ++i) {
        const CCard& card = *lesson.GetCard(i);
        for (std::size_t c = 0; c < card.characters.GetCount(); ++c) {
            const std::uint32_t key = CharKey(card.characters[c]);
            const bool stroke = FindIndexRecord("lgstrokescht.ind", key, both).has_value() ||
                                FindIndexRecord("strokescht.ind", key, both).has_value();
            const bool feedback = FindIndexRecord("feedbkcht.ind", key, both).has_value();
            EXPECT_EQ(card.characterFlags[c], (stroke ? 1 : 0) | (feedback ? 2 : 0))
                << FormatCharKey(key);
        }
    }
    // The first directory's feedback index rules: A440 is only in the second's.
    EXPECT_EQ(lesson.GetCard(0)->characterFlags[0] & 2, 0);
    EXPECT_EQ(lesson.GetCard(1)->characterFlags[0] & 2, 2);
}
