// mkstrokes: writes the program's stroke and feedback data sets from the
// stroke medians of the hanzi-writer-data package, keyed by Big5 code, and
// measures their coverage.
//
//   mkstrokes --source DIR --out DIR
//     reads DIR/<character>.json and writes strokescht, lgstrokescht and
//     feedbkcht (.ind and .dat) for every character that Big5 encodes.
//   mkstrokes --measure DIR
//     looks every Big5 level-1 character (0xA440-0xC67E) up in the indexes
//     of DIR, as the program does, and prints the coverage.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/optionparser.h"
#include "sourcedata.h"
#include "strokedata.h"

namespace {

const char kUsage[] =
    "usage: mkstrokes --source DIR --out DIR\n"
    "       mkstrokes --measure DIR\n";

int Generate(const std::string& sourceDir, const std::string& outDir) {
    int unreadable = 0;
    const std::vector<SourceCharacter> source = ReadSourceDirectory(sourceDir, unreadable);
    if (source.empty()) {
        std::fprintf(stderr, "mkstrokes: no character files in '%s'\n", sourceDir.c_str());
        return 1;
    }
    const Result<StrokeDataSummary> written = WriteStrokeData(source, outDir);
    if (!written) {
        std::fprintf(stderr, "mkstrokes: %s\n", written.Message().c_str());
        return 1;
    }
    const StrokeDataSummary& summary = *written;
    std::printf(
        "mkstrokes: %d characters written (of %zu source files: %d not in Big5, %d sharing a "
        "Big5 code, %d with too many strokes, %d unreadable)\n",
        summary.written, source.size() + unreadable, summary.notBig5, summary.sharedCode,
        summary.tooLong, unreadable);
    return 0;
}

int Measure(const std::string& dataDir) {
    const StrokeCoverage c = MeasureStrokeCoverage(dataDir, 0xA440, 0xC67E);
    auto percent = [&](int n) { return c.characters ? 100.0 * n / c.characters : 0.0; };
    std::printf(
        "Big5 level 1 (0xA440-0xC67E): %d characters; stroke order data for %d (%.1f %%), "
        "feedback data for %d (%.1f %%)\n",
        c.characters, c.strokeOrder, percent(c.strokeOrder), c.feedback, percent(c.feedback));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> source;
    std::optional<std::string> out;
    std::optional<std::string> measure;
    COptionParser options;
    options.Value("--source", &source).Value("--out", &out).Value("--measure", &measure);
    const Result<std::vector<std::string>> rest = options.Parse(argc, argv);
    if (rest && rest->empty() && measure && !source && !out) {
        return Measure(*measure);
    }
    if (rest && rest->empty() && source && out && !measure) {
        return Generate(*source, *out);
    }
    std::fputs(kUsage, stderr);
    return 2;
}
