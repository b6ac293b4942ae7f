/*
 * Imports delimited UTF-8 text as lesson cards and turns stored cards back into text fields.
 * ImportLesson walks the records of a CCsvReader, skipping blank records, leading comment lines
 * and an optional header. For each remaining record, ReadRow takes the three configured columns,
 * strips HTML, optionally converts the characters to the other script, cleans each field and has
 * the writer encode the card. A row that cannot become a card gives an error note and counts as
 * left out; a kept card whose meaning needed ASCII substitutes gives a warning note. Notes carry
 * the source line, which LeaveOut uses to drop a card later along with its warning.
 */
#include "lesson/lessonimport.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/asciiform.h"
#include "common/chineseconverter.h"
#include "common/codepage.h"
#include "common/csvreader.h"
#include "common/htmltext.h"
#include "lesson/lessonformat.h"
#include "lesson/lessontext.h"
#include "lesson/lessontype.h"
#include "lesson/pinyin.h"

namespace {

// The lesson separator as a code point: it joins the lines of a reading or meaning and the
// alternatives of a reading.
constexpr char32_t kJoin = lessonformat::kSeparator;
constexpr char kCommentMark = '#';

// The Unicode line and paragraph separators count as breaks, as well as CR and LF.
bool IsLineBreak(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

// No-break and ideographic spaces are trimmed like ASCII ones.
bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000;
}

// `s` without blanks (and, when asked, line breaks) at its ends.
std::u32string_view Trim(std::u32string_view s, bool lineBreaksToo = false) {
    const auto outer = [lineBreaksToo](char32_t c) {
        return IsBlank(c) || (lineBreaksToo && IsLineBreak(c));
    };
    while (!s.empty() && outer(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && outer(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The lines of a field, each trimmed, the empty ones dropped, joined by '/'.
std::u32string JoinLines(std::u32string_view field) {
    std::u32string joined;
    std::size_t start = 0;
    // Runs to i == size so the last line is closed too. Example: "a\r\n b " gives lines "a", ""
    // and "b", so the result is "a/b"; CR LF yields an empty line that is dropped.
    for (std::size_t i = 0; i <= field.size(); ++i) {
        if (i < field.size() && !IsLineBreak(field[i])) {
            continue;
        }
        const std::u32string_view line = Trim(field.substr(start, i - start));
        if (!line.empty()) {
            if (!joined.empty()) {
                joined += kJoin;
            }
            joined += line;
        }
        start = i + 1;
    }
    return joined;
}

// A character as a report shows it: itself when it is visible, else its code.
std::string Shown(char32_t ch) {
    // Not: controls, spaces, combining accents, zero-width and format characters.
    const bool visible = ch > 0x20 && ch != 0x7F && ch != 0xA0 && ch != 0xAD &&
                         !(ch >= 0x0300 && ch <= 0x036F) && !(ch >= 0x2000 && ch <= 0x200F) &&
                         !(ch >= 0x2028 && ch <= 0x202F) && !(ch >= 0x205F && ch <= 0x206F) &&
                         ch != 0x3000 && ch != 0xFEFF;
    return visible ? Utf32ToUtf8(std::u32string(1, ch)) : CodePointText(ch);
}

const char* FieldName(int field) {
    static const char* const kNames[] = {"characters", "reading", "meaning"};
    // field must be 0, 1 or 2, the order of ReadRow's columns.
    return kNames[field];
}

// What a row gives.
struct Row {
    EncodedCard card;
    std::vector<std::string> changes;
};

Status LeftOut(const std::string& why) {
    return Status::Error(ErrorKind::kInvalid, why);
}

// The row's card, or a kInvalid error saying why it is left out.
Result<Row> ReadRow(const CsvRecord& record, CLessonWriter& writer, const ImportOptions& options) {
    // Columns count from 1: column n is fields[n - 1], so a record of three fields takes columns 1
    // to 3.
    const int columns[3] = {options.charactersColumn, options.readingColumn, options.meaningColumn};
    std::u32string fields[3];
    for (int f = 0; f < 3; ++f) {
        const auto column = static_cast<std::size_t>(columns[f]);
        if (column > record.fields.size()) {
            char why[96];
            std::snprintf(why, sizeof why, "the row has no column %d (%s)", columns[f],
                          FieldName(f));
            return LeftOut(why);
        }
        // HTML markup is turned into text before decoding; text that is not valid UTF-8 leaves the
        // row out.
        std::optional<std::u32string> text = Utf8ToUtf32(HtmlToText(record.fields[column - 1]));
        if (!text) {
            char why[96];
            std::snprintf(why, sizeof why, "column %d (%s) is not UTF-8 text", columns[f],
                          FieldName(f));
            return LeftOut(why);
        }
        fields[f] = std::move(*text);
    }
    // Only the characters are converted, through UTF-8 both ways; a failed conversion or a failed
    // decoding leaves the row out.
    if (options.converter != nullptr) {
        std::optional<std::u32string> converted;
        if (const auto utf8 = options.converter->Convert(Utf32ToUtf8(fields[0]))) {
            converted = Utf8ToUtf32(*utf8);
        }
        if (!converted) {
            return LeftOut("the characters cannot be converted to the other script");
        }
        fields[0] = std::move(*converted);
    }
    const std::u32string characters = CleanCharacters(fields[0]);
    const std::u32string reading = CleanReading(fields[1]);
    CleanMeaning meaning = CleanMeaningField(fields[2]);
    // The checks follow the cleaning, so a field of blanks or empty lines counts as empty.
    if (characters.empty()) {
        return LeftOut("the characters are empty");
    }
    if (reading.empty()) {
        return LeftOut("the reading is empty");
    }
    // A meaning of only spaces and slashes, such as " / ", counts as empty too.
    if (meaning.ascii.find_first_not_of(" /") == std::string::npos) {
        return LeftOut("the meaning is empty");
    }
    Result<EncodedCard> card = writer.Encode(characters, reading, meaning.ascii);
    // The writer's own error passes on unchanged, and its message becomes the row's note.
    if (!card) {
        return card.GetStatus();
    }
    return Row{std::move(card).Value(), std::move(meaning.changes)};
}

}  // namespace

std::u32string CleanCharacters(std::u32string_view field) {
    // Line breaks at the ends go too (they come from <div> and the like); one
    // inside stays and is reported.
    return std::u32string(Trim(field, true));
}

std::u32string CleanReading(std::u32string_view field) {
    // Lines become '/'-separated alternatives before the pinyin steps: tone marks are turned into
    // numbers first, then the syllables are split.
    return SplitNumberedPinyin(ToneMarksToNumbers(JoinLines(field)));
}

CleanMeaning CleanMeaningField(std::u32string_view field) {
    CleanMeaning meaning;
    std::vector<char32_t> seen;
    for (char32_t ch : JoinLines(field)) {
        // Printable ASCII passes through without a change note.
        if (ch >= 0x20 && ch < 0x7F) {
            meaning.ascii += static_cast<char>(ch);
            continue;
        }
        // Tabs become spaces; other control characters have no form.
        const std::optional<std::string_view> form =
            ch == '\t'  ? std::optional<std::string_view>(" ")
            : ch < 0x80 ? std::optional<std::string_view>("")
                        : AsciiFormOf(ch);
        // A character with no ASCII form becomes '?'; control characters other than tab vanish but
        // are still reported.
        const std::string_view ascii = form.value_or("?");
        meaning.ascii += ascii;
        // Each distinct character is reported once, in order of first appearance, so three tabs
        // give one change entry.
        if (std::find(seen.begin(), seen.end(), ch) == seen.end()) {
            seen.push_back(ch);
            meaning.changes.push_back(Shown(ch) + " -> '" + std::string(ascii) + "'");
        }
    }
    // Replacements may have left white space at the ends.
    const std::size_t first = meaning.ascii.find_first_not_of(' ');
    const std::size_t last = meaning.ascii.find_last_not_of(' ');
    meaning.ascii =
        first == std::string::npos ? std::string() : meaning.ascii.substr(first, last - first + 1);
    // "; " reads back from a '/', the lesson's own way of writing it.
    const std::string join = lessonformat::kSenseJoin;
    // Example: "to go; to walk" becomes "to go/to walk". The search resumes one past the single
    // '/' that replaced the two bytes.
    for (std::size_t at = meaning.ascii.find(join); at != std::string::npos;
         at = meaning.ascii.find(join, at + 1)) {
        meaning.ascii.replace(at, join.size(), 1, static_cast<char>(kJoin));
    }
    return meaning;
}

std::string ImportResult::LessonBytes() const {
    std::string bytes;
    // The cards' encoded bytes, joined in order, form the lesson file.
    for (const ImportedCard& c : cards) {
        bytes += c.card.bytes;
    }
    return bytes;
}

std::vector<ExpectedCard> ImportResult::ExpectedCards() const {
    std::vector<ExpectedCard> expected;
    expected.reserve(cards.size());
    for (const ImportedCard& c : cards) {
        expected.push_back(c.card.expected);
    }
    return expected;
}

// index must lie within cards. Notes stay sorted by line: the left-out note replaces any note for
// that line and goes before the first note of a later line.
void ImportResult::LeaveOut(std::size_t index, const std::string& reason) {
    const long line = cards[index].line;
    cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(index));
    // Its warning, if any, goes with it.
    std::erase_if(notes, [line](const ImportNote& n) { return n.line == line; });
    const auto at = std::find_if(notes.begin(), notes.end(),
                                 [line](const ImportNote& n) { return n.line > line; });
    notes.insert(at, ImportNote{line, true, reason});
    ++leftOut;
}

Result<ImportResult> ImportLesson(std::string_view text, CLessonWriter& writer,
                                  const ImportOptions& options) {
    // A UTF-16 byte order mark of either byte order rejects the whole text before any parsing.
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        return Status::Error(ErrorKind::kUnsupported, "the text is UTF-16; save it as UTF-8");
    }
    ImportResult result;
    text = WithoutByteOrderMark(text);
    CCsvReader reader(text, options.delimiter);
    CsvRecord record;
    // Comment lines are skipped only before the first other non-blank record, and the header, when
    // asked for, is the first record after them. Example: "# list", then a header, then rows: both
    // the comment and the header are skipped.
    bool atHead = true;
    bool headerPending = options.header;
    while (reader.Next(record)) {
        if (record.IsBlank()) {
            continue;
        }
        if (atHead && !record.fields[0].empty() && record.fields[0][0] == kCommentMark) {
            continue;
        }
        atHead = false;
        if (headerPending) {
            headerPending = false;
            continue;
        }
        // Such a record has swallowed the rest of the text, so it is left out rather than read.
        if (record.unclosedQuote) {
            result.notes.push_back(ImportNote{
                record.line, true, "a quoted field is not closed: it runs to the end of the text"});
            ++result.leftOut;
            continue;
        }
        Result<Row> read = ReadRow(record, writer, options);
        if (!read) {
            result.notes.push_back(ImportNote{record.line, true, read.Message()});
            ++result.leftOut;
            continue;
        }
        Row& row = *read;
        if (!row.changes.empty()) {
            // The warning quotes the meaning as the writer expects it to read back, then lists the
            // substitutions.
            std::string note =
                "the meaning reads back as \"" + Utf16ToUtf8(row.card.expected.meaning) + "\" (";
            for (std::size_t i = 0; i < row.changes.size(); ++i) {
                note += (i > 0 ? ", " : "") + row.changes[i];
            }
            result.notes.push_back(ImportNote{record.line, false, note + ")"});
        }
        // Each card keeps the line of its record so LeaveOut can find its notes.
        result.cards.push_back(ImportedCard{record.line, std::move(row.card)});
    }
    return result;
}

CardFields CardToFields(const CCard& card, LessonType type) {
    CardFields fields;
    // The separator is the type's cell, so it is matched among the stored reading cells, not in
    // decoded text.
    fields.characters = CellsToUtf8(card.characters, type);
    // Runs of cells between separators, each decoded in one go.
    const JpnChar separator = ReadingSeparatorFor(type);
    JpnCharList run;
    // Runs to i == count so the last run is flushed. Example: cells A and B, a separator, then C
    // give "AB/C".
    for (std::size_t i = 0; i <= card.reading.GetCount(); ++i) {
        if (i < card.reading.GetCount() && !(card.reading[i] == separator)) {
            run.Add(card.reading[i]);
            continue;
        }
        fields.reading += CellsToUtf8(run, type);
        if (i < card.reading.GetCount()) {
            fields.reading += static_cast<char>(kJoin);
        }
        run.RemoveAll();
    }
    // The meaning is stored as UTF-16 text, so it needs only conversion, not decoding by type.
    fields.meaning = Utf16ToUtf8(card.meaning);
    return fields;
}
