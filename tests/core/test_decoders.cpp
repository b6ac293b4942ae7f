// The decoder streams: byte classes of the four EUC-family decoders, the JIS
// modes and escape sequences, and the two-byte step back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file.h"
#include "lesson/jisinputstream.h"
#include "lesson/jpninputstream.h"
#include "lesson/lessontype.h"
#include "lessonfixture.h"

namespace {

// "41 a440 -": a single-byte character, a double-byte one, then no character.
std::string Token(const std::optional<DecodedChar>& c) {
    if (!c) {
        return "-";
    }
    char buffer[8];
    if (c->doubleByte) {
        std::snprintf(buffer, sizeof buffer, "%02x%02x", c->bytes[0], c->bytes[1]);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02x", c->bytes[0]);
    }
    return buffer;
}

// Decodes every byte of `bytes` and checks that one more call after the end
// gives no character.
std::string DecodeAll(LessonType type, const std::string& bytes) {
    TempDir dir;
    CFile file = CFile::OpenRead(dir.Write("input", bytes));
    std::unique_ptr<JpnInputStream> stream = MakeInputStream(file, type);
    std::string out;
    while (stream->Tell() < static_cast<std::int64_t>(bytes.size())) {
        const std::optional<DecodedChar> c = stream->ReadChar();
        if (c && c->doubleByte != stream->IsDoubleByte()) {
            return "flag mismatch";
        }
        out += (out.empty() ? "" : " ") + Token(c);
    }
    if (stream->ReadChar()) {
        return out + " (a character after the end)";
    }
    return out;
}

struct DecodeCase {
    LessonType type;
    std::string bytes;
    std::string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << "type " << LessonTypeCode(c.type) << " bytes";
    for (unsigned char b : c.bytes) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, " %02x", b);
        *os << buffer;
    }
}

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheSpecifiedCharacters) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeAll(c.type, c.bytes), c.expected);
}

constexpr LessonType kEuc = LessonType::kEuc;
constexpr LessonType kGb = LessonType::kGb;
constexpr LessonType kKr = LessonType::kEucKr;
constexpr LessonType kB5 = LessonType::kBig5;
constexpr LessonType kJis = LessonType::kJis;

// Byte classes at their edges, per decoder.
INSTANTIATE_TEST_SUITE_P(
    EucFamily, Decoding,
    testing::Values(
        // Single-byte range 0x0A-0x7E in all four; tab and the other controls are rejected.
        DecodeCase{kEuc, "\x0a\x0d\x20\x7e", "0a 0d 20 7e"}, DecodeCase{kGb, "\x0a\x7e", "0a 7e"},
        DecodeCase{kKr, "\x0a\x7e", "0a 7e"}, DecodeCase{kB5, "\x0a\x7e", "0a 7e"},
        DecodeCase{kEuc, std::string("\x09\x00\x08\x7f\x80\x9f", 6), "- - - - - -"},
        DecodeCase{kB5, std::string("\x09\x00\x7f\xa0\xff", 5), "- - - - -"},
        DecodeCase{kKr, "\x09\x7f\xa0\xff", "- - - -"},
        DecodeCase{kGb, "\x09\x7f\x8e\x8f\x9f", "- - - - -"},
        // EUC and GB: lead and trail 0xA0-0xFF.
        DecodeCase{kEuc, "\xa0\xa0\xff\xff\xb0\xa1", "a0a0 ffff b0a1"},
        DecodeCase{kGb, "\xa0\xa0\xff\xff\xb0\xa1", "a0a0 ffff b0a1"},
        // A lead byte before a non-trail byte comes out alone; that byte is lost.
        DecodeCase{kEuc, "\xb0\x41\x42", "b0 42"}, DecodeCase{kGb, "\xb0\x41\x42", "b0 42"},
        DecodeCase{kGb, "\xb0\x9f\x42", "b0 42"},
        // EUC-KR: lead and trail 0xA1-0xFE.
        DecodeCase{kKr, "\xa1\xa1\xfe\xfe", "a1a1 fefe"},
        DecodeCase{kKr, "\xa1\xa0\x41\xa1\xff\x41", "a1 41 a1 41"},
        // Big5: trail 0x40-0x7E and 0xA1-0xFE; a trail ']' belongs to the character.
        DecodeCase{kB5, "\xa4\x5d\xa4\x40\xa4\x7e\xa4\xa1\xfe\xfe", "a45d a440 a47e a4a1 fefe"},
        DecodeCase{kB5, "\xa4\x3f\x41\xa4\x7f\x41\xa4\xa0\x41\xa4\xff\x41",
                   "a4 41 a4 41 a4 41 a4 41"},
        // EUC 0x8E: half-width katakana are dropped, another byte passes through.
        DecodeCase{kEuc, "\x8e\xb1\x41", "- 41"}, DecodeCase{kEuc, "\x8e\x41", "41"},
        DecodeCase{kEuc, "\x8e\xa0", "-"},
        // EUC 0x8F: alone, the two bytes after it decode as usual.
        DecodeCase{kEuc, "\x8f\xb0\xa1", "8f b0a1"},
        // End of the file after a lead byte (or 0x8E): no character.
        DecodeCase{kEuc, "\xb0", "-"}, DecodeCase{kEuc, "\x8e", "-"},
        DecodeCase{kB5, "\x41\xa4", "41 -"},
        // Types 3001, 3006 and 3007 all use the EUC decoder.
        DecodeCase{LessonType::kSjis, "\x8f\xb0\xa1", "8f b0a1"},
        DecodeCase{LessonType::kUnicode, "\x8e\x41", "41"}));

const std::string kEsc = "\x1b";

INSTANTIATE_TEST_SUITE_P(
    Jis, Decoding,
    testing::Values(
        // Roman: printable ASCII; CR/LF/tab drop the rest of the line.
        DecodeCase{kJis, "abc", "61 62 63"},
        DecodeCase{kJis, kEsc + "$B0!" + kEsc + "(Babc\r\n", "3021 61 62 63 -"},
        DecodeCase{kJis, "a\r\nb\tc\nd", "61 62 64"},
        // Every designation into Two-byte mode.
        DecodeCase{kJis, kEsc + "$@0!" + kEsc + "(Jx", "3021 78"},
        DecodeCase{kJis, kEsc + "&@" + kEsc + "$B0!" + kEsc + "(Hx", "3021 78"},
        // Two-byte: a bad first byte (space) or second byte drops the rest of the line.
        DecodeCase{kJis, kEsc + "$B 0!\n0\"", "3022"},
        DecodeCase{kJis, kEsc + "$B0 1!\n0#", "3023"},
        // A bad second byte is not read as an escape.
        DecodeCase{kJis, kEsc + "$B0" + kEsc + "(Bab\n0$", "3024"},
        // Katakana (ESC ( I) and Shift-out bytes give no character.
        DecodeCase{kJis, kEsc + "(I1" + kEsc + "(Bx", "- 78"},
        DecodeCase{kJis, "\x0e\xa1\x0fx", "- 78"},
        // Shift-out: anything else, an escape included, drops the line.
        DecodeCase{kJis, "\x0e" + kEsc + "(B\n\x0fx", "78"},
        // JIS X 0212 (ESC $ ( D): dropped until shift-in.
        DecodeCase{kJis, kEsc + "$(D\xa1\xa2\x0fx", "- - 78"},
        // Unknown sequences drop the rest of their line, nothing of the next.
        DecodeCase{kJis, kEsc + "$Aab\ncd", "63 64"},
        DecodeCase{kJis, kEsc + "&@" + kEsc + "$Ax\ny", "79"},
        DecodeCase{kJis, kEsc + "(\nz", "7a"},
        // The end of the file inside a pair, an escape, or a dropped line.
        DecodeCase{kJis, kEsc + "$B0", "-"}, DecodeCase{kJis, kEsc + "$", "-"},
        DecodeCase{kJis, "a\r", "61 -"}, DecodeCase{kJis, "a", "61"}));

TEST(JisDecoder, StaysEndedAfterTheEndOfTheFile) {
    TempDir dir;
    CFile file = CFile::OpenRead(dir.Write("a.jis", "ab"));
    JISInputStream stream(file);
    ASSERT_TRUE(stream.ReadChar());
    ASSERT_TRUE(stream.ReadChar());
    EXPECT_FALSE(stream.ReadChar());
    EXPECT_EQ(stream.GetMode(), JISInputStream::Mode::kEnded);
    // Even when the position is moved back, an ended stream gives nothing.
    stream.StepBack(2);
    EXPECT_FALSE(stream.ReadChar());
}

TEST(JisDecoder, FlagFollowsTheDesignation) {
    TempDir dir;
    CFile file = CFile::OpenRead(dir.Write("a.jis", kEsc + "$B" + kEsc + "(Ba"));
    JISInputStream stream(file);
    EXPECT_EQ(Token(stream.ReadChar()), "61");
    EXPECT_EQ(stream.IsDoubleByte(), 0);
}

TEST(Decoders, NoCharacterLeavesTheFlagAlone) {
    TempDir dir;
    CFile file = CFile::OpenRead(dir.Write("a.b5", "\xa4\x40\x09"));
    std::unique_ptr<JpnInputStream> stream = MakeInputStream(file, kB5);
    ASSERT_TRUE(stream->ReadChar());
    EXPECT_FALSE(stream->ReadChar());
    EXPECT_EQ(stream->IsDoubleByte(), 1);
}

// After a double-byte character, stepping back 2 bytes reads it again, flag 1.
TEST(Decoders, StepBackRereadsTheLastDoubleByteCharacter) {
    const struct {
        LessonType type;
        std::string bytes;
        std::string pair;
    } cases[] = {
        {kEuc, "a\xb0\xa1z", "b0a1"},
        {kGb, "a\xd6\xd0z", "d6d0"},
        {kKr, "a\xb0\xa1z", "b0a1"},
        {kB5, "a\xa4\x5dz", "a45d"},
        {kJis, "a" + kEsc + "$B0!" + kEsc + "(Bz", "3021"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TempDir dir;
        CFile file = CFile::OpenRead(dir.Write("input", c.bytes));
        std::unique_ptr<JpnInputStream> stream = MakeInputStream(file, c.type);
        EXPECT_EQ(Token(stream->ReadChar()), "61");
        EXPECT_EQ(Token(stream->ReadChar()), c.pair);
        stream->StepBack(2);
        EXPECT_EQ(Token(stream->ReadChar()), c.pair);
        EXPECT_EQ(stream->IsDoubleByte(), 1);
        EXPECT_EQ(Token(stream->ReadChar()), "7a");
        EXPECT_EQ(stream->IsDoubleByte(), 0);
    }
}

}  // namespace
