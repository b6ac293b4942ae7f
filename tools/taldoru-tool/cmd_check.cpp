// taldoru-tool check: the lesson author's linter. Reads each lesson exactly as
// the program does and tells how many cards were read and where and why loading
// stopped. Exit status: 0 when only white space was left unread, 1 when content
// was lost, 2 when a file cannot be opened.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "common/file.h"
#include "lesson/card.h"
#include "lesson/jpninputstream.h"
#include "lesson/lessontype.h"
#include "toolsupport.h"

namespace {

// Limits the unread content that Escaped shows; any longer tail is cut and marked with "...".
constexpr std::size_t kShownBytes = 48;

// Shows bytes from offset `from` as one double-quoted string. CR, LF and tab become backslash
// escapes, a quote or backslash gets a backslash, printable ASCII is kept, and any other byte
// becomes \xNN. For example, the bytes a, CR, 0xB0 give "a\r\xb0". The offset must lie within
// bytes: callers pass 0, or a card start already found to be before the end.
std::string Escaped(std::string_view bytes, std::int64_t from) {
    std::string out = "\"";
    const std::size_t start = static_cast<std::size_t>(from);
    const std::size_t stop = std::min(bytes.size(), start + kShownBytes);
    for (std::size_t i = start; i < stop; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        }
    }
    out += '"';
    // The ellipsis appears only when bytes past the cap were left out.
    if (stop < bytes.size()) {
        out += "...";
    }
    return out;
}

// Where the incomplete field stopped reading, in words.
std::string WhereFieldStopped(std::string_view bytes, const CardReadReport& r, LessonType type) {
    // A field end at or past the file size means the stream ran out of input, so there is no byte
    // to blame.
    const std::int64_t end = r.fieldEnd;
    if (end >= std::ssize(bytes)) {
        return "the end of the file";
    }
    char buffer[160];
    // A character was read, so fieldEnd lies just after a double-byte character, which starts two
    // bytes earlier. For example, fieldEnd 10 reports byte 8.
    if (!r.noCharacter) {
        std::snprintf(buffer, sizeof buffer, "a double-byte character at byte %lld (line %ld)",
                      static_cast<long long>(end - 2), LineOf(bytes, end - 2));
    } else if (type == LessonType::kJis || end < 1) {
        std::snprintf(buffer, sizeof buffer,
                      "byte %lld (line %ld), where the JIS decoder gives no character "
                      "(katakana, JIS X 0212 or the end of its data)",
                      static_cast<long long>(end), LineOf(bytes, end));
    } else {
        std::snprintf(buffer, sizeof buffer,
                      "byte 0x%02x at offset %lld (line %ld), which the %s decoder does not "
                      "accept",
                      static_cast<unsigned char>(bytes[static_cast<std::size_t>(end - 1)]),
                      static_cast<long long>(end - 1), LineOf(bytes, end - 1),
                      EncodingNameFor(type));
    }
    return buffer;
}

// Builds the reason from the field the card lacked. The reading case depends on whether a '[' was
// opened, and the meaning case on whether ']' closed the reading. WhereFieldStopped supplies the
// position. A report of kNone falls through to "no card".
std::string Why(std::string_view bytes, const CardReadReport& r, LessonType type) {
    const std::string where = WhereFieldStopped(bytes, r, type);
    switch (r.incomplete) {
        case CardField::kCharacters:
            return "no characters: no double-byte character came before " + where;
        case CardField::kReading:
            if (r.readingOpened) {
                return "no reading: nothing followed the '[' before " + where;
            }
            return "no reading: no '[' (or double-byte reading) came before " + where;
        case CardField::kMeaning:
            if (!r.readingClosed) {
                return "the reading is not closed by ']', so it ran up to " + where +
                       " and no meaning followed";
            }
            return "no meaning: after ']' two characters are skipped (normally CR LF), then "
                   "single-byte text must follow; it ended at " +
                   where;
        case CardField::kNone:
            break;
    }
    return "no card";
}

// Opens the lesson twice: as a CFile that the decoder streams from, and as a whole string for
// offsets, line numbers and the unread tail. Returns 2 if either open fails, 0 if the cards reach
// the end or only white space follows, and 1 if content is left unread.
int CheckOne(const std::string& path) {
    CFile file = CFile::OpenRead(path);
    const Result<std::string> read = ReadWholeFile(path);
    if (!file.IsOpen() || !read) {
        std::fprintf(stderr, "taldoru-tool check: cannot open %s\n", path.c_str());
        return 2;
    }
    const std::string& bytes = *read;
    const LessonType type = GetLessonType(path);
    std::printf("%s: type %d (%s)\n", path.c_str(), LessonTypeCode(type), LessonTypeName(type));
    // No cards are read from Unicode lessons, so the whole file counts as unread unless it is
    // blank.
    if (type == LessonType::kUnicode) {
        std::printf("  cards read: 0 (lessons of this type are not read)\n");
        const bool blank = OnlyWhiteSpace(bytes, 0);
        if (!blank) {
            std::printf("  unread: %s\n", Escaped(bytes, 0).c_str());
        }
        return blank ? 0 : 1;
    }
    int cards = 0;
    const std::unique_ptr<JpnInputStream> stream = MakeInputStream(file, type);
    // Cards are only counted: the callback takes ownership of each card and drops it. The reading
    // separator depends on the lesson type.
    const CardStop stop = ReadCardsUntilInvalid(*stream, ReadingSeparatorFor(type),
                                                [&cards](std::unique_ptr<CCard>) { ++cards; });
    std::printf("  cards read: %d\n", cards);
    // cardStart is where the card that failed began. At or past the end, every card was complete.
    if (stop.cardStart >= std::ssize(bytes)) {
        std::printf("  stopped at the end of the file\n");
        return 0;
    }
    if (OnlyWhiteSpace(bytes, stop.cardStart)) {
        std::printf("  stopped at byte %lld (line %ld); only white space follows\n",
                    static_cast<long long>(stop.cardStart), LineOf(bytes, stop.cardStart));
        return 0;
    }
    // The failing card is numbered cards + 1 because it follows the ones counted.
    std::printf("  stopped at byte %lld (line %ld): card %d is incomplete: %s\n",
                static_cast<long long>(stop.cardStart), LineOf(bytes, stop.cardStart), cards + 1,
                Why(bytes, stop.report, type).c_str());
    std::printf("  unread: %s\n", Escaped(bytes, stop.cardStart).c_str());
    return 1;
}

// Every lesson is checked even after a failure. The exit status is the worst single result: files
// giving 0, 2 and 1 exit with 2.
int RunCheck(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: taldoru-tool check LESSON...\n");
        return 2;
    }
    int status = 0;
    for (const std::string& path : args) {
        status = std::max(status, CheckOne(path));
    }
    return status;
}

}  // namespace

TALDORU_TOOL_COMMAND(check, "check", "LESSON...",
                     "tell how many cards a lesson gives and where and why loading stops",
                     RunCheck);
