// taldoru-tool due: the cards the day's study would show ("Study due cards"
// in the program), from the study plan: the reviews due (lowest recall
// first), then new cards, within the day's limits.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "common/environment.h"
#include "common/optionparser.h"
#include "study/studyday.h"
#include "toolsupport.h"

namespace {

// Without a study plan on disk nothing is listed: DueCards is never called, so looking makes no
// plan, and both output forms print an empty list with exit status 0.
constexpr const char* kUsage = "[--now TIME] [--json] [LESSON...]";

// Parses --json and --now; the words left over are lessons handed to DueCards. Returns 2 for a bad
// argument or --now, 1 when the plan cannot be read, else 0.
int RunDue(const std::vector<std::string>& arguments) {
    bool json = false;
    std::optional<std::string> nowText;
    COptionParser options;
    options.Flag("--json", &json).Value(kNowOption, &nowText, kNowProblem);
    const Result<std::vector<std::string>> parsed = options.Parse(arguments);
    if (!parsed) {
        std::fprintf(stderr, "taldoru-tool due: %s\nusage: taldoru-tool due %s\n",
                     parsed.Message().c_str(), kUsage);
        return 2;
    }
    const std::vector<std::string>& args = *parsed;
    Environment environment;
    // NowOption runs before MakeStudyRecorder, so the recorder is made from the environment it
    // leaves.
    if (const Status now = NowOption(nowText, environment); !now) {
        std::fprintf(stderr, "taldoru-tool due: %s\n", now.Message().c_str());
        return 2;
    }
    std::unique_ptr<CStudyRecorder> recorder = MakeStudyRecorder(environment);
    std::vector<DueCard> due;
    // No study plan yet: nothing is due, and none is made by looking.
    if (std::filesystem::exists(recorder->StorePath())) {
        Result<std::vector<DueCard>> found = recorder->DueCards(args);
        // The recorder's messages are printed before the result is checked, so they also appear
        // when reading fails.
        PrintStudyMessages(*recorder, "due");
        if (!found) {
            std::fprintf(stderr, "taldoru-tool due: %s\n", found.Message().c_str());
            return 1;
        }
        due = std::move(*found);
    }
    if (json) {
        std::string out = "[";
        for (const DueCard& card : due) {
            // out.size() > 1 means a card is already written, since "[" alone has size 1; two
            // cards give "[\n {...},\n {...}\n]\n".
            out += std::string(out.size() > 1 ? ",\n " : "\n ") +
                   "{\"characters\":" + JsonString(card.key.characters) +
                   ",\"reading\":" + JsonString(card.key.reading) +
                   ",\"due\":" + JsonString(FormatStudyDay(card.dueDay)) +
                   ",\"new\":" + (card.isNew ? "true" : "false") +
                   ",\"lesson\":" + JsonString(card.lessonPath) +
                   ",\"position\":" + std::to_string(card.position) + "}";
        }
        // An empty list closes as "[]\n"; otherwise the closing bracket goes on its own line.
        out += due.empty() ? "]\n" : "\n]\n";
        std::fputs(out.c_str(), stdout);
        return 0;
    }
    // Plain output is one tab-separated line per card: due day, "new" or "review", characters,
    // reading, lesson path; the position appears only in JSON.
    for (const DueCard& card : due) {
        std::printf("%s\t%s\t%s\t%s\t%s\n", FormatStudyDay(card.dueDay).c_str(),
                    card.isNew ? "new" : "review", card.key.characters.c_str(),
                    card.key.reading.c_str(), card.lessonPath.c_str());
    }
    return 0;
}

}  // namespace

TALDORU_TOOL_COMMAND(due, "due", kUsage,
                     "list the cards due today (or at --now) from the study plan: reviews "
                     "lowest recall first, then new cards, within the daily limits",
                     RunDue);
