// taldoru-tool export: the cards of lessons as UTF-8 tab-separated text, one
// card a line (characters, reading, meaning; with --progress also the card's
// weight from its progress file), the text flash-card apps import and
// `taldoru-tool import` turns back into the same lesson. The cards are those
// the program reads; a lesson whose loading stops before its end is named on
// standard error and the exit status is 1.

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "common/csvreader.h"
#include "common/file.h"
#include "common/optionparser.h"
#include "lesson/card.h"
#include "lesson/jpninputstream.h"
#include "lesson/lessonimport.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwithmemory.h"
#include "lesson/progressfile.h"
#include "toolsupport.h"

namespace {

constexpr char kTab = '\t';

// The line where loading stops with more than white space after it, or 0.
long LineWhereLoadingStops(const std::string& path, LessonType type) {
    CFile file = CFile::OpenRead(path);
    const std::string bytes = ReadWholeFile(path).ValueOr(std::string());
    const std::unique_ptr<JpnInputStream> stream = MakeInputStream(file, type);
    const CardStop stop =
        ReadCardsUntilInvalid(*stream, ReadingSeparatorFor(type), [](std::unique_ptr<CCard>) {});
    return OnlyWhiteSpace(bytes, stop.cardStart) ? 0 : LineOf(bytes, stop.cardStart);
}

int RunExport(const std::vector<std::string>& arguments) {
    bool progress = false;
    COptionParser options;
    options.Flag("--progress", &progress).KeepUnknown();
    const std::vector<std::string> args = *options.Parse(arguments);
    if (args.empty() || args[0].rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: taldoru-tool export [--progress] LESSON... > OUT.tsv\n");
        return 2;
    }
    int status = 0;
    for (const std::string& path : args) {
        if (!CFile::OpenRead(path).IsOpen()) {
            std::fprintf(stderr, "taldoru-tool export: cannot open %s\n", path.c_str());
            status = 1;
            continue;
        }
        const LessonType type = GetLessonType(path);
        if (type == LessonType::kUnicode) {
            std::fprintf(stderr, "taldoru-tool export: %s: lessons of this type are not read\n",
                         path.c_str());
            status = 1;
            continue;
        }
        const CLessonWithMemory lesson(path, progressfile::PathFor(path));
        for (int i = 0; i < lesson.GetCardCount(); ++i) {
            const CardFields fields = CardToFields(*lesson.GetCard(i), type);
            std::string line = QuoteCsvField(fields.characters, kTab) + kTab +
                               QuoteCsvField(fields.reading, kTab) + kTab +
                               QuoteCsvField(fields.meaning, kTab);
            if (progress) {
                char weight[32];
                std::snprintf(weight, sizeof weight, "\t%.2f", lesson.GetWheel().GetWeight(i));
                line += weight;
            }
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
        if (const long line = LineWhereLoadingStops(path, type); line > 0) {
            std::fprintf(stderr,
                         "taldoru-tool export: %s: loading stops at line %ld; the cards after "
                         "it are not read and not exported (taldoru-tool check tells why)\n",
                         path.c_str(), line);
            status = 1;
        }
    }
    return status;
}

}  // namespace

TALDORU_TOOL_COMMAND(export, "export", "[--progress] LESSON...",
                     "print the cards as UTF-8 tab-separated text for flash-card apps "
                     "(--progress: with each card's weight)",
                     RunExport);
