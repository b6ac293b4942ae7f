// The dictionary file: written by CDictionaryWriter, read by CDictionary;
// lookups by either headword, and files that must be refused.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lesson/dictionary.h"
#include "lesson/dictionaryformat.h"
#include "lesson/dictionarywriter.h"
#include "support/tempdir.h"

namespace {

namespace df = dictionaryformat;

// Builds the six-entry dictionary that every test here reads; each Add is wrapped in EXPECT_TRUE,
// so a refused entry fails the calling test rather than quietly shrinking the file.
std::vector<std::uint8_t> SmallDictionary() {
    CDictionaryWriter w;
    // Out of order on purpose; 乾 and 幹 share the simplified 干, which is
    // also a traditional headword of its own.
    EXPECT_TRUE(w.Add("學生", "学生", "xue2 sheng5", "student/schoolchild"));
    EXPECT_TRUE(w.Add("幹", "干", "gan4", "tree trunk/to work"));
    EXPECT_TRUE(w.Add("好", "好", "hao3", "good"));
    EXPECT_TRUE(w.Add("乾", "干", "gan1", "dry"));
    EXPECT_TRUE(w.Add("好", "好", "hao4", "to be fond of"));
    EXPECT_TRUE(w.Add("干", "干", "gan1", "shield"));
    return w.Bytes();
}

// Flattens entries to "traditional:reading" strings so that both the order and the content of a
// lookup can be checked in one comparison.
std::vector<std::string> Readings(const std::vector<DictionaryEntry>& entries) {
    std::vector<std::string> r;
    for (const DictionaryEntry& e : entries) {
        r.emplace_back(std::string(e.traditional) + ":" + std::string(e.reading));
    }
    return r;
}

TEST(Dictionary, LooksUpByEitherHeadword) {
    const auto d = CDictionary::FromBytes(SmallDictionary());
    ASSERT_TRUE(d) << d.Message();
    // Both 好 entries count separately, so six Adds give six entries.
    EXPECT_EQ(d->EntryCount(), 6u);
    using V = std::vector<std::string>;
    // Same headword: in the order they were added.
    EXPECT_EQ(Readings(d->ByTraditional("好")), (V{"好:hao3", "好:hao4"}));
    EXPECT_EQ(Readings(d->ByTraditional("干")), (V{"干:gan1"}));
    // These are not in the order they were added: 幹 went in first, yet it comes last behind 乾 and
    // 干.
    EXPECT_EQ(Readings(d->BySimplified("干")), (V{"乾:gan1", "干:gan1", "幹:gan4"}));
    EXPECT_EQ(Readings(d->BySimplified("学生")), (V{"學生:xue2 sheng5"}));
    // A simplified headword is not found by the traditional lookup, even where the traditional
    // form differs only in script.
    EXPECT_TRUE(d->ByTraditional("学生").empty());
    // An empty key matches nothing rather than every entry.
    EXPECT_TRUE(d->ByTraditional("").empty());
    EXPECT_TRUE(d->BySimplified("不在").empty());
    const DictionaryEntry e = d->ByTraditional("學生").at(0);
    EXPECT_EQ(e.simplified, "学生");
    EXPECT_EQ(e.meaning, "student/schoolchild");
    EXPECT_EQ(d->ByTraditional("好").at(0).simplified, "好");  // stored once, given back whole
}

TEST(Dictionary, LoadsFromAFile) {
    TempDir dir;
    const Bytes bytes = SmallDictionary();
    const auto d = CDictionary::Load(dir.Write("cedict.dict", bytes));
    ASSERT_TRUE(d);
    // FileSize reports the whole file, header included, so it equals the byte count written.
    EXPECT_EQ(d->FileSize(), bytes.size());
    const auto none = CDictionary::Load(dir.File("none"));
    EXPECT_FALSE(none);
    // A missing file gives a failed result that still carries a message.
    EXPECT_EQ(none.Message(), "cannot be opened");
}

TEST(Dictionary, WriterRefusesWhatTheFileCannotHold) {
    CDictionaryWriter w;
    EXPECT_FALSE(w.Add("", "x", "a1", "m"));
    EXPECT_FALSE(w.Add("x", "x", "", "m"));
    // The limits sit exactly at 255 bytes for the traditional headword and 65535 for the meaning;
    // one byte more is refused.
    EXPECT_FALSE(w.Add(std::string(256, 'x'), "x", "a1", "m"));
    EXPECT_FALSE(w.Add("x", "x", "a1", std::string(65536, 'm')));
    EXPECT_TRUE(w.Add(std::string(255, 'x'), "x", "a1", std::string(65535, 'm')));
    // Refused Adds leave nothing behind, so only the last call is counted.
    EXPECT_EQ(w.EntryCount(), 1u);
    EXPECT_TRUE(CDictionary::FromBytes(w.Bytes()));
}

// Writes v least significant byte first over four existing bytes, so at+3 must already be inside
// b; for example, 2 becomes 02 00 00 00.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

TEST(Dictionary, RefusesDamagedFiles) {
    const Bytes good = SmallDictionary();
    const std::size_t count = 6;
    // After the header come two tables of count 4-byte values, traditional then simplified, so
    // with 6 entries the blob starts 48 bytes past the header.
    const std::size_t blobAt = df::kHeaderSize + 2 * 4 * count;
    const struct {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* problem;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "is no dictionary file"},
        {"magic", [](Bytes& b) { b[0] = 'X'; }, "is no dictionary file"},
        {"version", [](Bytes& b) { PutU32(b, df::kVersionAt, 2); },
         "is a dictionary of another version"},
        {"cut short", [](Bytes& b) { b.pop_back(); }, "has sizes that do not add up to its length"},
        {"count too large", [](Bytes& b) { PutU32(b, df::kEntryCountAt, 0xFFFFFFFF); },
         "has sizes that do not add up to its length"},
        {"offset past the end", [](Bytes& b) { PutU32(b, df::kHeaderSize, 0x7FFFFFFF); },
         "has an entry that runs past its end"},
        {"field past the end",
         [&](Bytes& b) {
             // Points the last traditional entry at the blob's final byte, so its start is in
             // range but its fields cannot fit.
             PutU32(b, df::kHeaderSize + 4 * (count - 1),
                    static_cast<std::uint32_t>(b.size() - blobAt - 1));
         },
         "has an entry that runs past its end"},
        {"traditional out of order",
         [&](Bytes& b) {
             // Swaps the first and last traditional offsets; each stays in range, and only the
             // order breaks.
             const std::uint32_t first = df::ReadU32(b.data() + df::kHeaderSize);
             PutU32(b, df::kHeaderSize, df::ReadU32(b.data() + df::kHeaderSize + 4 * (count - 1)));
             PutU32(b, df::kHeaderSize + 4 * (count - 1), first);
         },
         "has its traditional index out of order"},
        {"simplified past the last entry",
         [&](Bytes& b) { PutU32(b, df::kHeaderSize + 4 * count, count); },
         "has a simplified index entry past the last entry"},
        {"simplified names an entry twice",
         [&](Bytes& b) {
             // Copies the first simplified entry number over the second, naming one entry twice.
             const std::size_t at = df::kHeaderSize + 4 * count;
             PutU32(b, at + 4, df::ReadU32(b.data() + at));
         },
         "names an entry twice in its simplified index"},
        {"simplified out of order",
         [&](Bytes& b) {
             const std::size_t at = df::kHeaderSize + 4 * count;
             const std::uint32_t first = df::ReadU32(b.data() + at);
             PutU32(b, at, df::ReadU32(b.data() + at + 4 * (count - 1)));
             PutU32(b, at + 4 * (count - 1), first);
         },
         "has its simplified index out of order"},
    };
    // Each case damages its own fresh copy of the good bytes, so only one fault is present at a
    // time, and the exact message is checked.
    for (const auto& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        const auto d = CDictionary::FromBytes(bytes);
        EXPECT_FALSE(d) << c.name;
        EXPECT_EQ(d.Message(), c.problem) << c.name;
    }
}

}  // namespace
