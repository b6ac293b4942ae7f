#pragma once
// CLessonWriter: cards as the bytes of a lesson file of one type, each checked
// field by field so that it reads back as itself through the program's reader.
//
// A card is written as its characters, " [", the reading, "]", CR LF (two
// spaces in JIS lessons), the meaning and CR LF. Characters must all be
// double-byte characters of the type's encoding. In a reading a '/' separates
// alternatives and reads back as the type's separator cell; ASCII stands for
// itself; other characters must be double-byte. Meanings are ASCII (0x20-0x7E)
// with '/' between senses, which read back joined by "; ".
// JIS lessons get the ESC $ B ... ESC ( B switches around each run of
// double-byte characters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/encodingconverter.h"
#include "common/status.h"
#include "lesson/card.h"
#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"

// A card as the reader must give it back.
struct ExpectedCard {
    std::vector<JpnChar> characters;
    std::vector<JpnChar> reading;
    std::u16string meaning;

    // Whether the card read from the lesson is this one.
    bool Matches(const CCard& card) const;
};

struct EncodedCard {
    std::string bytes;  // in the lesson file's encoding and layout
    ExpectedCard expected;
};

class CLessonWriter {
  public:
    explicit CLessonWriter(LessonType type);

    // False for types whose lessons are not read (".uc", ".uni") and when iconv
    // lacks the type's encoding.
    bool CanWrite() const;
    LessonType Type() const { return type_; }

    // The card's bytes and what it reads back as; a kInvalid error whose
    // message is the reason (in words, naming the field) when a field cannot
    // be written so.
    Result<EncodedCard> Encode(std::u32string_view characters, std::u32string_view reading,
                               std::string_view meaning);

  private:
    // The cell of a character that must be double-byte; a kInvalid error
    // saying why it cannot be one.
    Result<JpnChar> DoubleByteCell(char32_t ch);
    // Appends the cells as file bytes (JIS: with the shift sequences).
    void AppendCells(const std::vector<JpnChar>& cells, std::string& out) const;

    LessonType type_;
    CEncodingConverter fromUtf32_;
};

// What a meaning written as `ascii` reads back as: every '/' that something
// follows becomes "; ", a '/' at the very end is dropped.
std::u16string MeaningAsRead(std::string_view ascii);

// A character named for a report: 'X' (U+XXXX), or "a space", "a tab", ...
std::string DescribeChar(char32_t ch);
// "U+XXXX" (at least four hexadecimal digits).
std::string CodePointText(char32_t ch);

// Reads the lesson at `path` as the program does and compares it with the
// cards it must hold: the index of the first card that differs or is missing
// (the count of `cards` when more follows them), or none when it holds exactly
// these and nothing after them. A kUnreadable error "cannot open PATH" when it
// cannot be opened.
Result<std::optional<std::size_t>> FirstMismatch(const std::string& path, LessonType type,
                                                 const std::vector<ExpectedCard>& cards);
