// taldoru-tool make: a lesson from a list of words, each card's reading and
// meaning taken from the dictionary (see lesson/lessonmaker.h). Words the
// dictionary lacks, words already in the lesson and words the lesson's
// encoding cannot hold are named on standard error with their line and left
// out. The lesson is read back through the program's reader before it
// replaces anything. Exit status: 0 when every word went in, 1 when a word was
// left out (or none went in), 2 for wrong arguments, a missing dictionary or a
// file that cannot be read or written.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "common/chineseconverter.h"
#include "common/codepage.h"
#include "common/encodingconverter.h"
#include "common/optionparser.h"
#include "lesson/lessonmaker.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwriter.h"
#include "lesson/zhuyin.h"
#include "toolsupport.h"

namespace {

constexpr char kUsage[] =
    "usage: taldoru-tool make [--force] [--reading pinyin|zhuyin] "
    "[--to-traditional|--to-simplified] [--data-dir DIR] OUTPUT WORD...\n"
    "       taldoru-tool make [options] --from FILE|- OUTPUT\n";
constexpr char kCommentMark = '#';

int Usage(const char* problem = nullptr) {
    if (problem != nullptr) {
        std::fprintf(stderr, "taldoru-tool make: %s\n", problem);
    }
    std::fputs(kUsage, stderr);
    return 2;
}

// The Zhuyin letters and tone marks that `type`'s encoding lacks ("" when it
// holds them all).
std::string MissingZhuyin(LessonType type) {
    CEncodingConverter fromUtf32(kUtf32, EncodingNameFor(type));
    std::string missing;
    const auto check = [&](char32_t ch) {
        if (!EncodeChar(fromUtf32, ch)) {
            // Appended piece by piece: GCC 12 warns falsely on "literal" + string.
            if (!missing.empty()) {
                missing += ' ';
            }
            missing += Utf32ToUtf8(std::u32string(1, ch));
        }
    };
    for (char32_t ch = U'ㄅ'; ch <= U'ㄩ'; ++ch) {
        check(ch);
    }
    for (std::size_t tone = 1; tone < std::size(kZhuyinToneMarks); ++tone) {
        check(kZhuyinToneMarks[tone]);
    }
    return missing;
}

int RunMake(const std::vector<std::string>& arguments) {
    std::vector<std::string> dataArgs = arguments;
    Environment environment;
    if (!TakeDataDirOption(dataArgs, environment)) {
        return Usage();
    }
    MakeOptions options;
    std::optional<std::string> reading;
    std::optional<std::string> from;
    bool force = false;
    bool toTraditional = false;
    bool toSimplified = false;
    COptionParser parser;
    parser.Value("--reading", &reading, "--reading needs pinyin or zhuyin")
        .Value("--from", &from, "--from needs a file, or - for standard input")
        .Flag("--force", &force)
        .Flag(kToTraditionalOption, &toTraditional)
        .Flag(kToSimplifiedOption, &toSimplified);
    const Result<std::vector<std::string>> parsed = parser.Parse(dataArgs);
    if (!parsed) {
        return Usage(parsed.Message().c_str());
    }
    if (reading && *reading != "pinyin" && *reading != "zhuyin") {
        return Usage("--reading is pinyin or zhuyin");
    }
    if (reading) {
        options.reading = *reading == "zhuyin" ? ReadingForm::kZhuyin : ReadingForm::kPinyin;
    }
    const Result<std::optional<ChineseScript>> script = ScriptOption(toTraditional, toSimplified);
    if (!script) {
        return Usage(script.Message().c_str());
    }
    const std::vector<std::string>& args = *parsed;
    if (args.empty()) {
        return Usage("no OUTPUT");
    }
    const std::string output = args[0];
    const std::vector<std::string> words(args.begin() + 1, args.end());
    if (from && !words.empty()) {
        return Usage("give the words as arguments or --from, not both");
    }
    if (!from && words.empty()) {
        return Usage("no words: give them as arguments or --from FILE");
    }

    const LessonType type = GetLessonType(output);
    CLessonWriter writer(type);
    if (!CanWriteLesson("make", output, writer)) {
        return 2;
    }
    if (options.reading == ReadingForm::kZhuyin) {
        if (const std::string lacks = MissingZhuyin(type); !lacks.empty()) {
            std::fprintf(stderr,
                         "taldoru-tool make: %s: %s has no %s; Zhuyin readings need a .b5 "
                         "lesson\n",
                         output.c_str(), LessonTypeName(type), lacks.c_str());
            return 2;
        }
    }
    if (!MayWriteOutput("make", output, force)) {
        return 2;
    }
    std::string text;
    if (from) {
        Result<std::string> read = ReadInput(*from);
        if (!read) {
            std::fprintf(stderr, "taldoru-tool make: %s\n", read.Message().c_str());
            return 2;
        }
        text = std::move(read).Value();
    }
    const Result<CDictionary> dictionary = LoadDictionary(environment.searchPath);
    if (!dictionary) {
        std::fprintf(stderr, "taldoru-tool make: the dictionary: %s\n",
                     dictionary.Message().c_str());
        return 2;
    }
    const Result<std::optional<CChineseConverter>> converter = OpenConverter(*script);
    if (!converter) {
        std::fprintf(stderr, "taldoru-tool make: %s\n", converter.Message().c_str());
        return 2;
    }
    options.converter = converter->has_value() ? &**converter : nullptr;

    CLessonMaker maker(*dictionary, writer, options);
    if (from) {
        std::string_view rest = WithoutByteOrderMark(text);
        for (long line = 1; !rest.empty(); ++line) {
            const std::size_t end = rest.find('\n');
            const std::string_view word = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            const std::size_t first = word.find_first_not_of(" \t");
            if (first == std::string_view::npos || word[first] != kCommentMark) {
                maker.Add(word, line);
            }
        }
    } else {
        for (std::size_t i = 0; i < words.size(); ++i) {
            maker.Add(words[i], static_cast<long>(i + 1));
        }
    }
    // Words given as arguments are numbered as lines of "arguments".
    const std::string source = !from ? "arguments" : *from == "-" ? "standard input" : *from;
    return WriteLessonAndReport(LessonSource{"make", source, "word", "words"}, output, type,
                                maker.Result());
}

}  // namespace

TALDORU_TOOL_COMMAND(make, "make",
                     "[--force] [--reading pinyin|zhuyin] [--to-traditional|--to-simplified] "
                     "[--from FILE|-] [--data-dir DIR] OUTPUT [WORD...]",
                     "make a lesson from words (arguments, or one a line from FILE or standard "
                     "input), each card's reading and meaning from the CC-CEDICT dictionary; "
                     "--reading zhuyin writes Bopomofo (Big5 lessons), --to-traditional (Taiwan "
                     "forms and phrases) and --to-simplified convert the words through OpenCC",
                     RunMake);
