/*
 * Reads the option values that several taldoru-tool commands share, and does the work they have in
 * common: finding data along the search path, reading input, and writing and reporting a lesson. A
 * lesson goes out through WriteCheckedLesson. It writes the bytes of an ImportResult to the
 * temporary file of an atomic write, reads them back with FirstMismatch, and leaves out each card
 * that does not come back before writing again. WriteLessonAndReport commits that file, prints the
 * notes in line order and turns the outcome into an exit status. TakeDataDirOption and NowOption
 * change the shared Environment that LoadDictionary and the study recorder then use.
 */
#include "toolsupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/drill.h"
#include "common/asciicase.h"
#include "common/optionparser.h"
#include "common/searchpath.h"
#include "lesson/dictionaryformat.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwriter.h"
#include "strokes/datafile.h"
#include "study/studyday.h"

bool TakeDataDirOption(std::vector<std::string>& args, Environment& environment) {
    std::optional<std::string> dir;
    COptionParser options;
    // KeepUnknown leaves every other option in place, so the command's own parser still sees it.
    options.Value("--data-dir", &dir, "--data-dir needs a directory").KeepUnknown();
    Result<std::vector<std::string>> rest = options.Parse(args);
    if (!rest) {
        std::fprintf(stderr, "taldoru-tool: %s\n", rest.Message().c_str());
        return false;
    }
    // args keeps only what the parser did not take; without --data-dir, dir stays nullopt for
    // BuildSearchPath.
    args = std::move(rest).Value();
    environment.searchPath = BuildSearchPath(dir);
    return true;
}

std::optional<std::uint16_t> ParseCodeArgument(const std::string& text) {
    std::string_view digits = text;
    // The prefix goes only when something follows it, so "0xa440" becomes "a440" while "0x" alone
    // is passed on unchanged.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
    }
    // Text longer than four characters is refused before ParseCharKey sees it, which keeps the
    // cast below to 16 bits.
    const auto key = digits.size() <= 4 ? ParseCharKey(digits) : std::nullopt;
    if (!key) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*key);
}

namespace {

// The type of a --type value; nullopt when it names no type with an encoding.
std::optional<LessonType> ParseLessonType(const std::string& text) {
    // Exactly four decimal digits, such as "3001", are a type code; std::stoi cannot fail on them.
    // A code for kNone or kUnicode is refused even when LessonTypeOfCode knows it.
    if (text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos) {
        const std::optional<LessonType> type = LessonTypeOfCode(std::stoi(text));
        if (type && *type != LessonType::kNone && *type != LessonType::kUnicode) {
            return type;
        }
        return std::nullopt;
    }
    // A missing leading dot is added and case folded, so "B5" and ".b5" both become ".b5".
    const std::string ext = AsciiLower(text.empty() || text[0] != '.' ? "." + text : text);
    // A second dot, as in "x.b5", names no extension and is refused.
    if (ext.find('.', 1) != std::string::npos) {
        return std::nullopt;
    }
    // Every unknown extension reads as EUC; here only the named ones count.
    if (ext == ".kf" || ext == ".kg" || ext == ".euc") {
        return LessonType::kEuc;
    }
    // GetLessonType answers kEuc for any extension it does not know, so kEuc here means unknown.
    // Unicode lessons are refused as well.
    const LessonType type = GetLessonType(ext);
    if (type == LessonType::kEuc || type == LessonType::kUnicode) {
        return std::nullopt;
    }
    return type;
}

}  // namespace

Result<LessonType> LessonTypeOption(const std::optional<std::string>& text) {
    if (!text) {
        return LessonType::kBig5;
    }
    if (const std::optional<LessonType> type = ParseLessonType(*text)) {
        return *type;
    }
    return Status::Error(ErrorKind::kInvalid, kLessonTypeProblem);
}

Result<StrokeOrderSetting> StrokeOrderOption(const std::optional<std::string>& text) {
    if (!text) {
        return StrokeOrderSetting::kByLessonType;
    }
    const std::optional<StrokeOrderSetting> parsed = ParseStrokeOrderSetting(*text);
    // kByLessonType is what an absent option means, so it is not accepted when given as a value.
    if (!parsed || *parsed == StrokeOrderSetting::kByLessonType) {
        return Status::Error(ErrorKind::kInvalid, kStrokeOrderProblem);
    }
    return *parsed;
}

long LineOf(std::string_view bytes, std::int64_t offset) {
    const auto end = bytes.begin() + std::min<std::int64_t>(offset, std::ssize(bytes));
    return 1 + static_cast<long>(std::count(bytes.begin(), end, '\n'));
}

bool OnlyWhiteSpace(std::string_view bytes, std::int64_t from) {
    return std::all_of(
        bytes.begin() + std::min<std::int64_t>(from, std::ssize(bytes)), bytes.end(), [](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
        });
}

Result<std::string> ReadInput(const std::string& path) {
    const Status unreadable = Status::Error(ErrorKind::kUnreadable, "cannot read " + path);
    if (path == "-") {
        std::string text;
        // Standard input is read in 64 KiB chunks until fread returns 0. ferror then tells a read
        // error from end of input, and text read before an error is dropped.
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
            text.append(buffer, got);
        }
        if (std::ferror(stdin)) {
            return unreadable;
        }
        return text;
    }
    // Every failure of ReadWholeFile becomes the same kUnreadable "cannot read PATH" error.
    Result<std::string> text = ReadWholeFile(path);
    if (!text) {
        return unreadable;
    }
    return text;
}

Result<std::unique_ptr<CAtomicFile>> WriteCheckedLesson(const std::string& path, LessonType type,
                                                        ImportResult& result) {
    const Status unwritable = Status::Error(ErrorKind::kUnwritable, "cannot write " + path);
    // Each pass writes a fresh atomic file. The loop ends when every card reads back or on an
    // error, and each other pass leaves one card out.
    for (;;) {
        auto out = std::make_unique<CAtomicFile>(path);
        const std::string bytes = result.LessonBytes();
        if (!out->IsOpen() || !out->Write(bytes.data(), bytes.size())) {
            return unwritable;
        }
        // An empty outer optional means the file could not be read back. An empty inner one means
        // every card matched; otherwise it holds the index of the first card that differs.
        const auto mismatch = FirstMismatch(out->TempPath(), type, result.ExpectedCards());
        if (mismatch && !mismatch->has_value()) {
            return out;
        }
        // The rejected temporary file is dropped before rewriting, so it is never committed.
        out->Abandon();
        if (!mismatch || **mismatch >= result.cards.size()) {
            return unwritable;  // unreadable, or more came back than was written
        }
        // With a mismatch at index 3, card 3 is left out and the remaining cards are written
        // again.
        result.LeaveOut(**mismatch, "it would not read back as itself from the lesson");
    }
}

Result<std::optional<ChineseScript>> ScriptOption(bool toTraditional, bool toSimplified) {
    if (toTraditional && toSimplified) {
        return Status::Error(ErrorKind::kInvalid, std::string("give ") + kToTraditionalOption +
                                                      " or " + kToSimplifiedOption + ", not both");
    }
    if (!toTraditional && !toSimplified) {
        // Neither flag gives success with no script, meaning no conversion.
        return std::optional<ChineseScript>();
    }
    return std::optional<ChineseScript>(toTraditional ? ChineseScript::kTraditional
                                                      : ChineseScript::kSimplified);
}

Result<CDictionary> LoadDictionary(const SearchPath& searchPath) {
    std::optional<CDictionary> dictionary;
    std::optional<Status> firstProblem;
    // The callback returns true to stop at the first dictionary that loads.
    FindAlongSearchPath(
        dictionaryformat::kFileName,
        [&](const std::string& path) {
            Result<CDictionary> loaded = CDictionary::Load(path);
            if (loaded) {
                dictionary = std::move(loaded).Value();
                return true;
            }
            // A missing file in one directory is not a problem, so it cannot hide a later
            // directory's real error; only the first other error is kept, prefixed with its path.
            if (!firstProblem && loaded.Kind() != ErrorKind::kNotFound) {
                firstProblem = loaded.GetStatus().WithPrefix(path + " ");
            }
            return false;
        },
        searchPath);
    if (dictionary) {
        return std::move(*dictionary);
    }
    // A loaded dictionary comes first, then the first real problem, and last the generic not-found
    // error.
    if (firstProblem) {
        return *firstProblem;
    }
    return Status::Error(ErrorKind::kNotFound,
                         std::string("no ") + dictionaryformat::kFileName +
                             " along the data search path (build the data, or give --data-dir)");
}

Result<std::optional<CChineseConverter>> OpenConverter(const std::optional<ChineseScript>& script) {
    if (!script) {
        // No script gives success with no converter; nothing is opened.
        return std::optional<CChineseConverter>();
    }
    Result<CChineseConverter> converter = CChineseConverter::Open(*script);
    if (!converter) {
        return converter.GetStatus();
    }
    return std::optional<CChineseConverter>(std::move(converter).Value());
}

int WriteLessonAndReport(const LessonSource& source, const std::string& output, LessonType type,
                         ImportResult& result) {
    bool wrote = false;
    if (!result.cards.empty()) {
        const Result<std::unique_ptr<CAtomicFile>> file = WriteCheckedLesson(output, type, result);
        // cards is checked again because the check may have left out every card. Such a file is
        // never committed.
        wrote = file && !result.cards.empty() && (*file)->Commit();
    }
    // These notes come after the write, so they are warnings only (leftOut false).
    for (const ImportedCard& card : result.cards) {
        if (card.card.expected.meaning.size() > kMaxMeaningLength) {
            result.notes.push_back(
                ImportNote{card.line, false,
                           "the meaning is " + std::to_string(card.card.expected.meaning.size()) +
                               " characters long; the drill window shows its first " +
                               std::to_string(kMaxMeaningLength)});
        }
    }
    // stable_sort keeps notes on the same line in the order they were added.
    std::stable_sort(result.notes.begin(), result.notes.end(),
                     [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
    for (const ImportNote& note : result.notes) {
        std::fprintf(stderr, "%s:%ld: %s: %s\n", source.name.c_str(), note.line,
                     note.leftOut ? "left out" : "warning", note.text.c_str());
    }
    // An empty lesson is reported before a failed write, so it exits 1 rather than 2.
    if (result.cards.empty()) {
        std::fprintf(stderr, "taldoru-tool %s: %s: no card to write; %s is not written\n",
                     source.command, source.name.c_str(), output.c_str());
        return 1;
    }
    if (!wrote) {
        std::fprintf(stderr, "taldoru-tool %s: cannot write %s\n", source.command, output.c_str());
        return 2;
    }
    const std::size_t cards = result.cards.size();
    std::printf("%s: %zu %s (%s)", output.c_str(), cards, cards == 1 ? "card" : "cards",
                LessonTypeName(type));
    if (result.leftOut > 0) {
        std::printf("; %d %s left out", result.leftOut,
                    result.leftOut == 1 ? source.item : source.items);
    }
    std::printf("\n");
    // A lesson that was written still exits 1 when anything was left out.
    return result.leftOut > 0 ? 1 : 0;
}

bool CanWriteLesson(const char* command, const std::string& output, const CLessonWriter& writer) {
    if (writer.CanWrite()) {
        return true;
    }
    std::fprintf(stderr,
                 "taldoru-tool %s: %s: lessons of type %d (%s) are not read; name the lesson "
                 ".b5, .gb, .euk, .jis or .kf\n",
                 command, output.c_str(), LessonTypeCode(writer.Type()),
                 LessonTypeName(writer.Type()));
    return false;
}

bool MayWriteOutput(const char* command, const std::string& output, bool force) {
    std::error_code error;
    // symlink_status counts a dangling link as existing. When the status cannot be read, the error
    // code gives an unknown status, exists is false and writing goes ahead.
    if (!force && std::filesystem::exists(std::filesystem::symlink_status(output, error))) {
        std::fprintf(stderr, "taldoru-tool %s: %s exists; give --force to replace it\n", command,
                     output.c_str());
        return false;
    }
    return true;
}

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up go through unchanged, so UTF-8 sequences stay whole.
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

Status NowOption(const std::optional<std::string>& text, Environment& environment) {
    if (!text) {
        // An empty Status is success, and the clock is left as it was.
        return {};
    }
    const Result<std::int64_t> parsed = ParseLocalTime(*text, environment);
    if (!parsed) {
        return Status::Error(ErrorKind::kInvalid,
                             std::string(kNowOption) + ": " + parsed.Message());
    }
    const std::chrono::system_clock::time_point fixed = TimePointOfMs(*parsed);
    // From here on, every read of the environment's clock gives this same instant.
    environment.clock = [fixed] { return fixed; };
    return {};
}

std::unique_ptr<CStudyRecorder> MakeStudyRecorder(const Environment& environment) {
    return std::make_unique<CStudyRecorder>(environment);
}

void PrintStudyMessages(CStudyRecorder& recorder, const char* command) {
    // Each message gets its own stderr line with the command name.
    for (const std::string& message : recorder.TakeMessages()) {
        std::fprintf(stderr, "taldoru-tool %s: %s\n", command, message.c_str());
    }
}
