// mkstrokes: writes the program's stroke and feedback data sets from the
// stroke medians of the hanzi-writer-data package, keyed by Big5 code, and
// measures their coverage.
//
//   mkstrokes --source DIR --out DIR [--taiwan DIR]
//     reads DIR/<character>.json and writes strokescht, lgstrokescht and
//     feedbkcht (.ind and .dat) for every character that Big5 encodes; with
//     --taiwan (tools/mkstrokes/taiwan) also strokestw, lgstrokestw and
//     feedbktw, the same characters in Taiwan (Ministry of Education) order.
//   mkstrokes --source DIR --taiwan DIR --report FILE
//     writes what the Taiwan set is made of for Big5 level 1, and how the
//     reordering fares on the characters of the Taiwan graphics, to FILE
//     (Markdown; docs/taiwan-stroke-order.md).
//   mkstrokes --measure DIR
//     looks every Big5 level-1 character (0xA440-0xC67E) up in the indexes
//     of DIR, as the program does, and prints the coverage of both orders.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/optionparser.h"
#include "sourcedata.h"
#include "strokedata.h"
#include "taiwandata.h"
#include "taiwanreport.h"

namespace {

const char kUsage[] =
    "usage: mkstrokes --source DIR --out DIR [--taiwan DIR]\n"
    "       mkstrokes --source DIR --taiwan DIR --report FILE\n"
    "       mkstrokes --measure DIR\n";

std::optional<std::vector<SourceCharacter>> ReadSource(const std::string& sourceDir,
                                                       int& unreadable) {
    std::vector<SourceCharacter> source = ReadSourceDirectory(sourceDir, unreadable);
    if (source.empty()) {
        std::fprintf(stderr, "mkstrokes: no character files in '%s'\n", sourceDir.c_str());
        return std::nullopt;
    }
    return source;
}

std::optional<TaiwanSources> ReadTaiwan(const std::string& taiwanDir) {
    Result<TaiwanSources> taiwan = ReadTaiwanSources(taiwanDir);
    if (!taiwan) {
        std::fprintf(stderr, "mkstrokes: %s\n", taiwan.Message().c_str());
        return std::nullopt;
    }
    return std::move(*taiwan);
}

int Generate(const std::string& sourceDir, const std::string& outDir,
             const std::optional<std::string>& taiwanDir) {
    int unreadable = 0;
    const auto source = ReadSource(sourceDir, unreadable);
    if (!source) {
        return 1;
    }
    std::optional<TaiwanSources> taiwan;
    if (taiwanDir && !(taiwan = ReadTaiwan(*taiwanDir))) {
        return 1;
    }
    const Result<StrokeDataSummary> written = WriteStrokeData(*source, outDir);
    if (!written) {
        std::fprintf(stderr, "mkstrokes: %s\n", written.Message().c_str());
        return 1;
    }
    const StrokeDataSummary& summary = *written;
    std::printf(
        "mkstrokes: %d characters written (of %zu source files: %d not in Big5, %d sharing a "
        "Big5 code, %d with too many strokes, %d unreadable)\n",
        summary.written, source->size() + unreadable, summary.notBig5, summary.sharedCode,
        summary.tooLong, unreadable);
    if (!taiwan) {
        return 0;
    }
    const std::vector<TaiwanCharacter> characters = BuildTaiwanCharacters(*source, *taiwan);
    const Result<StrokeDataSummary> taiwanWritten = WriteStrokeData(
        AsSource(characters), outDir, strokeformat::DataSetNamesFor(StrokeOrder::kTaiwan));
    if (!taiwanWritten) {
        std::fprintf(stderr, "mkstrokes: %s\n", taiwanWritten.Message().c_str());
        return 1;
    }
    const Level1Table level1 = MeasureLevel1(characters);
    const auto count = [&level1](TaiwanOrigin o) {
        const auto it = level1.by.find(o);
        return it == level1.by.end() ? 0 : it->second;
    };
    std::printf(
        "mkstrokes: %d characters written in Taiwan order; of Big5 level 1: %d from the Taiwan "
        "graphics, %d reordered, %d already in Taiwan order, %d left in mainland order\n",
        taiwanWritten->written, count(TaiwanOrigin::kGraphics), count(TaiwanOrigin::kReordered),
        count(TaiwanOrigin::kAlreadyInOrder),
        count(TaiwanOrigin::kCountDiffers) + count(TaiwanOrigin::kTypesDiffer) +
            count(TaiwanOrigin::kNoTypes));
    return 0;
}

int Report(const std::string& sourceDir, const std::string& taiwanDir, const std::string& file) {
    int unreadable = 0;
    const auto source = ReadSource(sourceDir, unreadable);
    const auto taiwan = source ? ReadTaiwan(taiwanDir) : std::nullopt;
    if (!taiwan) {
        return 1;
    }
    const HoldOut holdOut = MeasureHoldOut(*source, *taiwan);
    const std::string text =
        TaiwanReport(MeasureLevel1(BuildTaiwanCharacters(*source, *taiwan)), holdOut);
    if (const Status written = WriteFileAtomically(file, text); !written) {
        std::fprintf(stderr, "mkstrokes: %s\n", written.Message().c_str());
        return 1;
    }
    const HoldOutFigures f = Summarise(holdOut);
    std::printf(
        "mkstrokes: hold-out: %d of %d characters of the Taiwan graphics with the same stroke "
        "count in the graphics' order (%.1f %%); %d of the %d whose order differs fixed, %d "
        "moved that were right\n",
        f.exact, f.same, f.same ? 100.0 * f.exact / f.same : 0.0, f.fixed, f.differ, f.broken);
    return 0;
}

int Measure(const std::string& dataDir) {
    for (const StrokeOrder order : {StrokeOrder::kMainland, StrokeOrder::kTaiwan}) {
        const StrokeCoverage c = MeasureStrokeCoverage(dataDir, kBig5Level1First, kBig5Level1Last,
                                                       strokeformat::DataSetNamesFor(order));
        auto percent = [&](int n) { return c.characters ? 100.0 * n / c.characters : 0.0; };
        std::printf(
            "Big5 level 1 (0xA440-0xC67E), %s order: %d characters; stroke order data for %d "
            "(%.1f %%), feedback data for %d (%.1f %%)\n",
            order == StrokeOrder::kTaiwan ? "Taiwan" : "mainland", c.characters, c.strokeOrder,
            percent(c.strokeOrder), c.feedback, percent(c.feedback));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> source;
    std::optional<std::string> out;
    std::optional<std::string> measure;
    std::optional<std::string> taiwan;
    std::optional<std::string> report;
    COptionParser options;
    options.Value("--source", &source)
        .Value("--out", &out)
        .Value("--measure", &measure)
        .Value("--taiwan", &taiwan)
        .Value("--report", &report);
    const Result<std::vector<std::string>> rest = options.Parse(argc, argv);
    const bool parsed = rest && rest->empty();
    if (parsed && measure && !source && !out && !taiwan && !report) {
        return Measure(*measure);
    }
    if (parsed && source && out && !report && !measure) {
        return Generate(*source, *out, taiwan);
    }
    if (parsed && source && taiwan && report && !out && !measure) {
        return Report(*source, *taiwan, *report);
    }
    std::fputs(kUsage, stderr);
    return 2;
}
