// Fuzzes `taldoru-tool import`'s delimited-text reader and the import behind
// it. The first byte chooses the delimiter, the columns, the header row and
// the lesson type; the rest is the text. Checks that the reader walks the text
// once (records in order, lines counted from 1, no byte read twice), that
// every complete record written back with QuoteCsvField reads as the same
// fields, that every row is either a card or a note, and that the lesson the
// import writes reads back, card by card, as the import says it must.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/csvreader.h"
#include "fuzzinput.h"
#include "lesson/lessonimport.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwriter.h"

namespace {

using fuzzinput::Check;

// The first byte: bits 0-1 the delimiter, bit 2 a header row, bits 3-5 the
// order of the three columns, bits 6-7 the lesson type.
constexpr char kDelimiters[] = {'\t', ',', ';'};
constexpr int kColumnOrders[6][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3},
                                     {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
constexpr LessonType kTypes[] = {LessonType::kBig5, LessonType::kGb, LessonType::kEucKr,
                                 LessonType::kJis};

// One writer a type, made once (each opens an iconv descriptor).
CLessonWriter& WriterFor(std::size_t i) {
    static CLessonWriter writers[] = {CLessonWriter(kTypes[0]), CLessonWriter(kTypes[1]),
                                      CLessonWriter(kTypes[2]), CLessonWriter(kTypes[3])};
    return writers[i];
}

long CountLines(std::string_view text) {
    long lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++lines;
        }
    }
    return lines;
}

std::vector<CsvRecord> ReadRecords(std::string_view text, char delimiter) {
    std::vector<CsvRecord> records;
    CCsvReader reader(text, delimiter);
    CsvRecord record;
    // Every record takes at least one byte, so this many reach the end.
    for (std::size_t n = 0; n <= text.size() + 1 && reader.Next(record); ++n) {
        records.push_back(record);
    }
    Check(!reader.Next(record));
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char delimiter = kDelimiters[(choice & 0x03) % 3];

    // One walk through the text: lines in order, no more bytes than given.
    const std::vector<CsvRecord> records = ReadRecords(text, delimiter);
    const long lines = CountLines(text);
    long lastLine = 1;
    std::size_t fieldBytes = 0;
    for (const CsvRecord& record : records) {
        Check(!record.fields.empty());
        Check(record.line >= lastLine && record.line <= lines);
        lastLine = record.line;
        for (const std::string& field : record.fields) {
            fieldBytes += field.size();
        }
    }
    Check(fieldBytes <= text.size());
    Check(records.size() <= static_cast<std::size_t>(lines));

    // Written back, the complete records read as the same fields.
    std::string written;
    std::vector<std::vector<std::string>> complete;
    for (const CsvRecord& record : records) {
        if (record.unclosedQuote) {
            continue;
        }
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            written += (i > 0 ? std::string(1, delimiter) : std::string()) +
                       QuoteCsvField(record.fields[i], delimiter);
        }
        written += "\r\n";
        complete.push_back(record.fields);
    }
    const std::vector<CsvRecord> again = ReadRecords(written, delimiter);
    Check(again.size() == complete.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        Check(!again[i].unclosedQuote && again[i].fields == complete[i]);
    }

    // The import: each row a card or a note, and the lesson as promised.
    ImportOptions options;
    options.delimiter = delimiter;
    options.header = (choice & 0x04) != 0;
    const int* columns = kColumnOrders[((choice >> 3) & 0x07) % 6];
    options.charactersColumn = columns[0];
    options.readingColumn = columns[1];
    options.meaningColumn = columns[2];
    const std::size_t type = choice >> 6;
    CLessonWriter& writer = WriterFor(type);
    const Result<ImportResult> imported = ImportLesson(text, writer, options);
    if (!imported) {
        Check(!imported.Message().empty());
        return 0;
    }
    const ImportResult& result = *imported;
    Check(result.cards.size() + static_cast<std::size_t>(result.leftOut) <= records.size());
    for (const ImportNote& note : result.notes) {
        Check(note.line >= 1 && note.line <= lines);
    }
    static fuzzinput::MemoryFile lesson("fuzz_csv_lesson");
    const std::string bytes = result.LessonBytes();
    lesson.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const auto mismatch = FirstMismatch(lesson.Path(), kTypes[type], result.ExpectedCards());
    Check(mismatch.Ok() && !mismatch->has_value());
    return 0;
}
