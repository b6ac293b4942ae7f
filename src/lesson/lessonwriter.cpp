/*
 * Turns a card given as Unicode text into the bytes of a lesson of one type, and alongside builds
 * the ExpectedCard that the program's reader should give back for those bytes. Encode checks each
 * field and converts characters through iconv one code point at a time in DoubleByteCell. It
 * refuses anything that would end a field early or decode as something else. AppendCells then lays
 * the cells out, adding the JIS shift sequences. FirstMismatch reads a written file with the real
 * reader and compares it card by card with the ExpectedCards.
 */
#include "lesson/lessonwriter.h"

#include <cstdio>

#include "common/codepage.h"
#include "common/file.h"
#include "lesson/jpninputstream.h"
#include "lesson/lessonformat.h"
#include "lesson/lessontype.h"

namespace {

using lessonformat::kCloseBracket;
using lessonformat::kOpenBracket;
using lessonformat::kSeparator;

// The JIS shift sequences: into JIS X 0208 and back to ASCII.
constexpr char kJisToTwoByte[] = "\x1B$B";
constexpr char kJisToAscii[] = "\x1B(B";
// JIS cells are the EUC-JP bytes less 0x80.
constexpr std::uint8_t kJisOffset = 0x80;

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastPrintable = 0x7E;

// The encoding's name in a report.
std::string EncodingWord(LessonType type) {
    // SJIS lessons are decoded as EUC, so a report names EUC-JP as the encoding that could not
    // hold a character.
    return type == LessonType::kSjis ? "EUC-JP" : LessonTypeName(type);
}

bool IsPrintableAscii(char32_t ch) {
    return ch >= kFirstPrintable && ch <= kLastPrintable;
}

// Takes any list with GetCount() and operator[], so the expected vectors can be compared with a
// card's own cell lists. Lengths are checked first.
template <typename List>
bool SameCells(const std::vector<JpnChar>& expected, const List& cells) {
    if (expected.size() != cells.GetCount()) {
        return false;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!(expected[i] == cells[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A card the reader marked invalid never matches, even when its fields are equal.
bool ExpectedCard::Matches(const CCard& card) const {
    return card.valid != 0 && SameCells(characters, card.characters) &&
           SameCells(reading, card.reading) && meaning == card.meaning;
}

CLessonWriter::CLessonWriter(LessonType type)
    : type_(type), fromUtf32_(kUtf32, EncodingNameFor(type)) {}

// Unicode lessons are refused even with an open converter, since no cards are read from them to
// check against.
bool CLessonWriter::CanWrite() const {
    return type_ != LessonType::kUnicode && fromUtf32_.IsOpen();
}

Result<JpnChar> CLessonWriter::DoubleByteCell(char32_t ch) {
    const std::optional<std::string> bytes = EncodeChar(fromUtf32_, ch);
    if (!bytes) {
        return Status::Error(ErrorKind::kInvalid,
                             DescribeChar(ch) + ", which " + EncodingWord(type_) + " cannot hold");
    }
    // The second byte is read only when there is one. A one-byte result therefore reaches the size
    // check below instead of indexing past the end.
    const auto b1 = static_cast<std::uint8_t>((*bytes)[0]);
    const auto b2 = static_cast<std::uint8_t>(bytes->size() > 1 ? (*bytes)[1] : 0);
    // Lead bytes below 0xA1 are ASCII and the EUC-JP single shifts (half-width
    // katakana), which no decoder hands out as a double-byte character.
    const bool jis = type_ == LessonType::kJis;
    // Accepted results are exactly two bytes with a lead byte in 0xA1-0xFE. JIS also needs the
    // trail byte in that range, so that both bytes minus 0x80 fall in 0x21-0x7E; for example,
    // EUC-JP 0xB0 0xA1 gives the JIS cell 0x30 0x21.
    if (bytes->size() != 2 || b1 < 0xA1 || b1 == 0xFF || (jis && (b2 < 0xA1 || b2 == 0xFF))) {
        return Status::Error(
            ErrorKind::kInvalid,
            DescribeChar(ch) + ", which is not a double-byte character in " + EncodingWord(type_));
    }
    if (jis) {
        return JpnChar::Double(static_cast<std::uint8_t>(b1 - kJisOffset),
                               static_cast<std::uint8_t>(b2 - kJisOffset));
    }
    return JpnChar::Double(b1, b2);
}

void CLessonWriter::AppendCells(const std::vector<JpnChar>& cells, std::string& out) const {
    const bool jis = type_ == LessonType::kJis;
    // twoByte is the JIS shift state. An escape is written only when a cell's width differs from
    // the current state, so a run of double-byte cells costs one pair of escapes. Single-byte
    // cells write only their second byte.
    bool twoByte = false;
    for (const JpnChar& cell : cells) {
        if (jis && twoByte == cell.IsSingleByte()) {
            out += twoByte ? kJisToAscii : kJisToTwoByte;
            twoByte = !twoByte;
        }
        if (!cell.IsSingleByte()) {
            out += static_cast<char>(cell.first);
        }
        out += static_cast<char>(cell.second);
    }
    // Only JIS ever sets twoByte. Ending in ASCII keeps the ' ' or ']' written next readable as
    // ASCII.
    if (twoByte) {
        out += kJisToAscii;
    }
}

Result<EncodedCard> CLessonWriter::Encode(std::u32string_view characters,
                                          std::u32string_view reading, std::string_view meaning) {
    const auto fail = [](const std::string& why) {
        return Status::Error(ErrorKind::kInvalid, why);
    };
    EncodedCard card;
    ExpectedCard& expected = card.expected;

    for (char32_t ch : characters) {
        // ASCII is refused before any conversion, because the reader ends the characters at it.
        if (ch < 0x80) {
            return fail("the characters hold " + DescribeChar(ch) +
                        ", which is not a double-byte character and would end them");
        }
        const Result<JpnChar> cell = DoubleByteCell(ch);
        if (!cell) {
            return fail("the characters hold " + cell.Message());
        }
        expected.characters.push_back(*cell);
    }

    const JpnChar separator = ReadingSeparatorFor(type_);
    std::vector<JpnChar> readingCells;  // as written; the separator is a '/' in the file
    for (char32_t ch : reading) {
        if (ch == kCloseBracket) {
            return fail("a ']' in the reading would end it early");
        }
        // The file keeps '/' but the reader turns it into the type's separator cell. So only
        // expected.reading gets that cell, while readingCells holds what is written.
        if (ch == kSeparator) {
            readingCells.push_back(JpnChar::Single(kSeparator));
            expected.reading.push_back(separator);
        } else if (IsPrintableAscii(ch)) {
            readingCells.push_back(JpnChar::Single(static_cast<std::uint8_t>(ch)));
            expected.reading.push_back(readingCells.back());
        } else if (ch < 0x80) {
            return fail(DescribeChar(ch) + " in the reading would end the card early");
        } else if (const Result<JpnChar> cell = DoubleByteCell(ch)) {
            if (cell->first == kCloseBracket) {
                // Only the JIS codes of row 0x5D: the reader takes them for ']'.
                return fail("the reading holds " + DescribeChar(ch) +
                            ", whose first byte reads as ']' and would end it early");
            }
            readingCells.push_back(*cell);
            expected.reading.push_back(*cell);
        } else {
            return fail("the reading holds " + cell.Message());
        }
    }

    for (char ch : meaning) {
        const auto b = static_cast<std::uint8_t>(ch);
        // A byte of 0x80 or above is shown as a hex byte, since on its own it is not a character
        // DescribeChar could name.
        if (!IsPrintableAscii(b)) {
            char byte[24];
            std::snprintf(byte, sizeof byte, "the byte 0x%02X", b);
            return fail("the meaning holds " + (b < 0x80 ? DescribeChar(b) : std::string(byte)) +
                        ", which would not read back as itself");
        }
    }
    expected.meaning = MeaningAsRead(meaning);

    AppendCells(expected.characters, card.bytes);
    card.bytes += ' ';
    card.bytes += static_cast<char>(kOpenBracket);
    AppendCells(readingCells, card.bytes);
    card.bytes += static_cast<char>(kCloseBracket);
    // JIS lessons keep the reading and the meaning on one line, separated by two spaces. The other
    // types start the meaning on a new line.
    card.bytes += type_ == LessonType::kJis ? "  " : lessonformat::kLineEnd;
    card.bytes += meaning;
    card.bytes += lessonformat::kLineEnd;
    return card;
}

std::u16string MeaningAsRead(std::string_view ascii) {
    std::string shown;
    // pending holds back the join until another character follows, which drops a trailing '/'.
    // "a//b" gives "a", join, join, "b", that is "a; ; b", while "eat/" gives "eat".
    bool pending = false;
    for (char ch : ascii) {
        if (pending) {
            shown += lessonformat::kSenseJoin;
            pending = false;
        }
        if (static_cast<std::uint8_t>(ch) == kSeparator) {
            pending = true;
        } else {
            shown += ch;
        }
    }
    // Converted from CP-1252 to UTF-16 so it compares directly with the card's meaning.
    return Cp1252ToUtf16(shown);
}

std::string DescribeChar(char32_t ch) {
    switch (ch) {
        case ' ':
            return "a space";
        case '\t':
            return "a tab";
        case '\n':
        case '\r':
            return "a line break";
        default:
            break;
    }
    // DEL and the C0 controls are named only by their code point, not quoted.
    if (ch < kFirstPrintable || ch == 0x7F) {
        return "the control character " + CodePointText(ch);
    }
    std::string text = "'";  // appended: GCC 12 warns falsely on "literal" + string
    text += Utf32ToUtf8(std::u32string(1, ch));
    text += "' (";
    text += CodePointText(ch);
    text += ')';
    return text;
}

std::string CodePointText(char32_t ch) {
    char code[16];
    // %04X pads to four digits and widens as needed; 16 bytes hold "U+" plus up to eight digits.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
    return code;
}

Result<std::optional<std::size_t>> FirstMismatch(const std::string& path, LessonType type,
                                                 const std::vector<ExpectedCard>& cards) {
    CFile file = CFile::OpenRead(path);
    if (!file.IsOpen()) {
        return Status::Error(ErrorKind::kUnreadable, "cannot open " + path);
    }
    const std::int64_t size = file.Size();
    const std::unique_ptr<JpnInputStream> stream = MakeInputStream(file, type);
    std::size_t index = 0;
    std::optional<std::size_t> mismatch;
    const CardStop stop =
        ReadCardsUntilInvalid(*stream, ReadingSeparatorFor(type), [&](std::unique_ptr<CCard> card) {
            // Only the first differing index is kept, but reading goes on, so index ends as the
            // number of cards read. A card beyond the expected list counts as a mismatch at its
            // position.
            if (!mismatch && (index >= cards.size() || !cards[index].Matches(*card))) {
                mismatch = index;
            }
            ++index;
        });
    if (mismatch) {
        return mismatch;
    }
    // The file ran out before all expected cards appeared, so the first missing one is reported.
    if (index < cards.size()) {
        return std::optional<std::size_t>(index);
    }
    // Every card matched. If reading stopped before the end of the file, bytes that form no valid
    // card follow the last one, and the count of cards is returned: with three expected cards and
    // such trailing bytes the result is 3.
    return stop.cardStart >= size ? std::optional<std::size_t>()
                                  : std::optional<std::size_t>(index);
}
