/*
 * Splits delimited text into records of fields, reading one record per Next() call from a position
 * kept between calls. Quoted fields may hold delimiters, doubled quotes and line breaks. Each
 * record carries the line it starts on, and line counting treats CRLF as one break. QuoteCsvField
 * does the reverse for writing.
 */
#include "common/csvreader.h"

namespace {

constexpr char kQuote = '"';

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

// Only spaces and tabs count as blank; a record with no fields is blank too.
bool CsvRecord::IsBlank() const {
    for (const std::string& field : fields) {
        if (field.find_first_not_of(" \t") != std::string::npos) {
            return false;
        }
    }
    return true;
}

CCsvReader::CCsvReader(std::string_view text, char delimiter)
    : text_(text), delimiter_(delimiter) {}

// CRLF counts as one line; a lone CR or LF also counts as one.
bool CCsvReader::SkipLineEnd() {
    if (pos_ >= text_.size() || !IsLineEnd(text_[pos_])) {
        return false;
    }
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
        ++pos_;
    }
    ++pos_;
    ++line_;
    return true;
}

bool CCsvReader::Next(CsvRecord& record) {
    record = CsvRecord{};
    // A final line break leaves the position at the end, so no empty record follows it.
    if (pos_ >= text_.size()) {
        return false;
    }
    record.line = line_;
    std::string field;
    for (;;) {
        // A quote opens a quoted field only as its first character; text after the closing quote
        // is appended, so "ab"c gives abc.
        if (pos_ < text_.size() && text_[pos_] == kQuote) {
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) {
                    // The rest of the text becomes the field, and the caller can see the flag.
                    record.unclosedQuote = true;
                    break;
                }
                const char c = text_[pos_];
                if (c == kQuote) {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == kQuote) {
                        field += kQuote;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                // An LF, or a CR without an LF after it, counts as a line, so a CRLF inside quotes
                // counts once.
                if (c == '\n' ||
                    (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) {
                    ++line_;
                }
                field += c;
                ++pos_;
            }
        }
        // Unquoted text, or whatever follows a closing quote, up to the delimiter.
        while (pos_ < text_.size() && text_[pos_] != delimiter_ && !IsLineEnd(text_[pos_])) {
            field += text_[pos_++];
        }
        record.fields.push_back(std::move(field));
        field.clear();
        // A delimiter at the very end still yields a last, empty field: "a," gives two fields.
        if (pos_ < text_.size() && text_[pos_] == delimiter_) {
            ++pos_;
            continue;
        }
        SkipLineEnd();
        return true;
    }
}

// Quotes only when the field holds the delimiter, a quote or a line break, and doubles inner
// quotes: a"b becomes "a""b".
std::string QuoteCsvField(std::string_view field, char delimiter) {
    if (field.find_first_of(std::string{delimiter, kQuote, '\r', '\n'}) == std::string_view::npos) {
        return std::string(field);
    }
    std::string out(1, kQuote);
    for (char c : field) {
        if (c == kQuote) {
            out += kQuote;
        }
        out += c;
    }
    out += kQuote;
    return out;
}
