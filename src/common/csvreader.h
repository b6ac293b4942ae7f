#pragma once
// CCsvReader: records of delimited text (comma, semicolon or tab separated), with
// the quoting of RFC 4180: a field that begins with '"' runs to the next lone
// '"', may hold delimiters and line breaks, and writes a '"' as '""'. A quote
// inside an unquoted field is an ordinary character. Records end at CR LF, LF
// or CR outside quotes. The reader borrows the text; it must outlive the reader.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
    long line = 0;  // the line (from 1) on which the record begins
    std::vector<std::string> fields;
    bool unclosedQuote = false;  // a quoted field ran to the end of the text

    // An empty line, or one with nothing but white space in every field.
    bool IsBlank() const;
};

class CCsvReader {
  public:
    CCsvReader(std::string_view text, char delimiter);

    // The next record; false at the end of the text.
    bool Next(CsvRecord& record);

  private:
    // Moves past a line end at pos_ (CR LF, LF or CR); false when none is there.
    bool SkipLineEnd();

    std::string_view text_;
    char delimiter_;
    std::size_t pos_ = 0;
    long line_ = 1;
};

// The field as delimited text: quoted when it holds the delimiter, a quote or a
// line break, else as it stands.
std::string QuoteCsvField(std::string_view field, char delimiter);
