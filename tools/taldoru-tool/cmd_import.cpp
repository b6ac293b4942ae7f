// taldoru-tool import: a lesson from the delimited UTF-8 text of a flash-card
// app or dictionary (see lesson/lessonimport.h for what happens to each field).
// Rows that cannot go in are named on standard error with their line and
// reason. The lesson is read back through the program's reader before it
// replaces anything. Exit status: 0 when every row went in, 1 when a row was
// left out (or none went in), 2 for wrong arguments or a file that cannot be
// read or written.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "common/atomicfile.h"
#include "common/chineseconverter.h"
#include "common/optionparser.h"
#include "lesson/lessonimport.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwriter.h"
#include "toolsupport.h"

namespace {

constexpr char kUsage[] =
    "usage: taldoru-tool import [--columns C,R,M] [--delimiter tab|comma|semicolon] [--header] "
    "[--to-traditional|--to-simplified] [--force] INPUT OUTPUT\n";
constexpr int kHighestColumn = 1000;

// Prints the problem, when there is one, then the usage, and returns 2 so callers can return its
// result directly.
int Usage(const char* problem = nullptr) {
    if (problem != nullptr) {
        std::fprintf(stderr, "taldoru-tool import: %s\n", problem);
    }
    std::fputs(kUsage, stderr);
    return 2;
}

// "C,R,M": three column numbers from 1.
bool ParseColumns(const std::string& text, ImportOptions& options) {
    // The three numbers go in order to the characters, reading and meaning columns.
    int* const targets[3] = {&options.charactersColumn, &options.readingColumn,
                             &options.meaningColumn};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',', start);
        // The first two numbers must be followed by a comma and the third must not: "1,2" fails at
        // the second number and "1,2,3,4" fails at the third.
        if ((i < 2) == (comma == std::string::npos)) {
            return false;
        }
        const std::string number = text.substr(start, comma - start);
        // At most four digits keeps std::stoi in range before the 1..1000 check; "0" passes here
        // and is refused there.
        if (number.empty() || number.size() > 4 ||
            number.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        *targets[i] = std::stoi(number);
        if (*targets[i] < 1 || *targets[i] > kHighestColumn) {
            return false;
        }
        // After the third number comma is npos and start wraps, but the loop has already ended.
        start = comma + 1;
    }
    return true;
}

// Only the exact lowercase names match; "Tab" is refused.
bool ParseDelimiter(const std::string& name, char& delimiter) {
    static const struct {
        const char* name;
        char delimiter;
    } kDelimiters[] = {{"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}};
    for (const auto& d : kDelimiters) {
        if (name == d.name) {
            delimiter = d.delimiter;
            return true;
        }
    }
    return false;
}

// Options, columns, delimiter and script are checked first, then exactly two positional words. The
// output is checked before the input is read, the converter opened, the rows imported, and the
// lesson written; the write decides the final status.
int RunImport(const std::vector<std::string>& arguments) {
    ImportOptions options;
    std::optional<std::string> columns;
    std::optional<std::string> delimiter;
    bool force = false;
    bool toTraditional = false;
    bool toSimplified = false;
    COptionParser parser;
    parser.Value("--columns", &columns, "--columns needs C,R,M")
        .Value("--delimiter", &delimiter, "--delimiter needs tab, comma or semicolon")
        .Flag("--header", &options.header)
        .Flag("--force", &force)
        .Flag(kToTraditionalOption, &toTraditional)
        .Flag(kToSimplifiedOption, &toSimplified);
    const Result<std::vector<std::string>> parsed = parser.Parse(arguments);
    if (!parsed) {
        return Usage(parsed.Message().c_str());
    }
    if (columns && !ParseColumns(*columns, options)) {
        return Usage("--columns takes three column numbers such as 1,2,3");
    }
    if (delimiter && !ParseDelimiter(*delimiter, options.delimiter)) {
        return Usage("--delimiter is tab, comma or semicolon");
    }
    // The result of the two conversion flags is either an error, passed to Usage, or the script to
    // convert to, empty when neither flag is given.
    const Result<std::optional<ChineseScript>> script = ScriptOption(toTraditional, toSimplified);
    if (!script) {
        return Usage(script.Message().c_str());
    }
    const std::vector<std::string>& args = *parsed;
    if (args.size() != 2) {
        return Usage();
    }
    const std::string& input = args[0];
    const std::string& output = args[1];

    // The output path's type decides how the writer encodes the lesson.
    const LessonType type = GetLessonType(output);
    CLessonWriter writer(type);
    // Both output checks come before the input is read, so no import work is done when OUTPUT
    // cannot or may not be written; --force is passed to the second check.
    if (!CanWriteLesson("import", output, writer)) {
        return 2;
    }
    if (!MayWriteOutput("import", output, force)) {
        return 2;
    }
    const Result<std::string> text = ReadInput(input);
    if (!text) {
        std::fprintf(stderr, "taldoru-tool import: %s\n", text.Message().c_str());
        return 2;
    }

    const Result<std::optional<CChineseConverter>> converter = OpenConverter(*script);
    if (!converter) {
        std::fprintf(stderr, "taldoru-tool import: %s\n", converter.Message().c_str());
        return 2;
    }
    // The pointer refers into converter, which lives to the end of the function and so outlasts
    // ImportLesson; it is null when no script was asked for.
    options.converter = converter->has_value() ? &**converter : nullptr;
    Result<ImportResult> result = ImportLesson(*text, writer, options);
    if (!result) {
        std::fprintf(stderr, "taldoru-tool import: %s: %s\n", input.c_str(),
                     result.Message().c_str());
        return 2;
    }
    // The exit status of 0 or 1 for rows left out comes from this call.
    return WriteLessonAndReport(LessonSource{"import", input, "row", "rows"}, output, type,
                                *result);
}

}  // namespace

TALDORU_TOOL_COMMAND(import, "import",
                     "[--columns C,R,M] [--delimiter tab|comma|semicolon] [--header] "
                     "[--to-traditional|--to-simplified] [--force] INPUT OUTPUT",
                     "make a lesson from the tab- or comma-separated UTF-8 text of a flash-card "
                     "app; the extension of OUTPUT picks the encoding; --to-traditional (Taiwan "
                     "forms and phrases) and --to-simplified convert the characters through OpenCC",
                     RunImport);
