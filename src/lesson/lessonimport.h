#pragma once
// Lessons from the delimited UTF-8 text that flash-card apps and dictionaries
// export: one row a card, the characters, reading and meaning in chosen columns.
//
// Every field loses its HTML (tags, entities) and its outer white space; lines
// of a field are joined with '/' (alternatives of a reading, senses of a
// meaning). Readings get tone numbers for pinyin tone marks. A meaning keeps to
// ASCII: other characters become their readable ASCII form ('?' when there is
// none) and the row is noted with a warning. Numbered pinyin written without
// spaces is cut into its syllables ("xue2sheng1" -> "xue2 sheng1"). A row that cannot be written so
// that it reads back as itself (a character the encoding lacks, an empty field,
// a ']' in the reading, ...) is left out and noted with the reason.

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwriter.h"

class CChineseConverter;

struct ImportOptions {
    // Columns of the three fields, from 1.
    int charactersColumn = 1;
    int readingColumn = 2;
    int meaningColumn = 3;
    char delimiter = '\t';
    bool header = false;  // the first row names the columns and is no card
    // When set, the characters are turned into its script first (borrowed).
    const CChineseConverter* converter = nullptr;
};

struct ImportNote {
    long line = 0;         // where the row begins in the input, from 1
    bool leftOut = false;  // the row is not in the lesson; otherwise a warning
    std::string text;
};

struct ImportedCard {
    long line = 0;
    EncodedCard card;
};

struct ImportResult {
    std::vector<ImportedCard> cards;
    std::vector<ImportNote> notes;  // in input order
    int leftOut = 0;

    // The lesson file: the cards one after another.
    std::string LessonBytes() const;
    std::vector<ExpectedCard> ExpectedCards() const;
    // Takes card `index` out of the lesson after all, noting why.
    void LeaveOut(std::size_t index, const std::string& reason);
};

// Reads the rows of `text` (UTF-8, a byte-order mark allowed, RFC 4180 quoting)
// into cards of the writer's type. Blank rows are skipped, and so are the
// "#key:value" lines that some apps put at the head of their exports. A
// kUnsupported error when the text cannot be read at all (UTF-16).
Result<ImportResult> ImportLesson(std::string_view text, CLessonWriter& writer,
                                  const ImportOptions& options);

// The fields as they go into the lesson (UTF-8 in; see above).
std::u32string CleanCharacters(std::u32string_view field);
std::u32string CleanReading(std::u32string_view field);

struct CleanMeaning {
    std::string ascii;                 // '/' between senses
    std::vector<std::string> changes;  // "é -> 'e'", one per character replaced
};
CleanMeaning CleanMeaningField(std::u32string_view field);

// A card as the three UTF-8 fields that import turns back into the same card:
// the characters and reading decoded from the lesson's encoding, the reading's
// separator cells as '/', the meaning as the program shows it.
struct CardFields {
    std::string characters;
    std::string reading;
    std::string meaning;
};
CardFields CardToFields(const CCard& card, LessonType type);
