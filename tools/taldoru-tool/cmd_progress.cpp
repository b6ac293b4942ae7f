// taldoru-tool progress: the cards of lesson files with the weights their
// progress files give them, heaviest (hardest for the learner) first, and
// whether each progress file matches its lesson file.

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "command.h"
#include "common/codepage.h"
#include "common/encodingconverter.h"
#include "common/file.h"
#include "lesson/lessontext.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwithmemory.h"
#include "lesson/progressfile.h"
#include "lesson/roulettewheel.h"

namespace {

// For each lesson path, the lesson is loaded with its progress file to get the weights the program
// will use, and the progress file is also loaded into a separate wheel so that its state can be
// reported. Each lesson gets a header line with its card count and the progress file's state, then
// one tab-separated UTF-8 line per card (index, weight, characters, reading, meaning), heaviest
// first. Exit status is 2 for a missing or option-like first argument, 1 when any lesson cannot be
// opened, and 0 otherwise.
int RunProgress(const std::vector<std::string>& args) {
    // Only the first argument is checked for a leading "--", so an option given later is taken as
    // a lesson path.
    if (args.empty() || args[0].rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: taldoru-tool progress LESSON...\n");
        return 2;
    }
    int status = 0;
    for (const std::string& path : args) {
        // A lesson that cannot be opened sets the status to 1 but does not stop the loop, so the
        // remaining lessons are still listed.
        if (!CFile::OpenRead(path).IsOpen()) {
            std::fprintf(stderr, "taldoru-tool progress: cannot open %s\n", path.c_str());
            status = 1;
            continue;
        }
        const std::string progressPath = progressfile::PathFor(path);
        // The weights the program will use, and what the file itself holds.
        const CLessonWithMemory lesson(path, progressPath);
        const int cards = lesson.GetCardCount();
        CRouletteWheel stored(progressfile::kMinWeight, progressfile::kInitialWeight);
        // This wheel is used only for the state and, on a count mismatch, the number of stored
        // weights; the cards are listed with the lesson's own wheel.
        const progressfile::State state = progressfile::Load(progressPath, cards, stored);

        std::printf("%s: %d cards; progress file %s: %s", path.c_str(), cards, progressPath.c_str(),
                    progressfile::StateName(state));
        if (state == progressfile::State::kCountMismatch) {
            std::printf(" (%d weights)", stored.GetCount());
        }
        if (state != progressfile::State::kMatches) {
            std::printf("; every card weighs %.2f", progressfile::kInitialWeight);
        }
        std::printf("\n");

        const CRouletteWheel& wheel = lesson.GetWheel();
        std::vector<int> order(static_cast<std::size_t>(cards));
        std::iota(order.begin(), order.end(), 0);
        // A stable sort keeps equal weights in card order, so weights 1.0, 3.0, 1.0 list cards 1,
        // 0, 2.
        std::stable_sort(order.begin(), order.end(), [&wheel](int a, int b) {
            return wheel.GetWeight(a) > wheel.GetWeight(b);
        });
        const LessonType type = GetLessonType(path);
        CEncodingConverter converter = MakeCellConverter(type);
        for (int i : order) {
            const CCard& card = *lesson.GetCard(i);
            char head[48];
            std::snprintf(head, sizeof head, "%d\t%.2f\t", i, wheel.GetWeight(i));
            // Characters and reading are cells in the lesson's encoding and go through the
            // converter, while the meaning is UTF-16; the whole line is built first and then
            // written with one fwrite.
            const std::string line = head + CellsToUtf8(card.characters, type, converter) + "\t" +
                                     CellsToUtf8(card.reading, type, converter) + "\t" +
                                     Utf16ToUtf8(card.meaning) + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
    }
    return status;
}

}  // namespace

TALDORU_TOOL_COMMAND(progress, "progress", "LESSON...",
                     "list the cards with their stored weights, heaviest first, and whether "
                     "the progress file matches",
                     RunProgress);
