// taldoru-tool study export: the review log of the study plan as CSV in the
// column order the FSRS optimizer reads (card_id, review_time, review_rating,
// review_state, review_duration), so that a learner can fit weights of their
// own and give them to the program.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "command.h"
#include "common/atomicfile.h"
#include "common/environment.h"
#include "common/optionparser.h"
#include "toolsupport.h"

namespace {

constexpr const char* kUsage = "export [OUTPUT.csv]";

int RunStudy(const std::vector<std::string>& arguments) {
    // No options: anything that looks like one is a usage error, and so is
    // "-" (the log goes to standard output without OUTPUT).
    const Result<std::vector<std::string>> parsed = COptionParser().Parse(arguments);
    const std::vector<std::string> args = parsed ? *parsed : std::vector<std::string>{};
    if (!parsed || args.empty() || args[0] != "export" || args.size() > 2 ||
        (args.size() == 2 && args[1] == "-")) {
        std::fprintf(stderr, "usage: taldoru-tool study %s\n", kUsage);
        return 2;
    }
    std::unique_ptr<CStudyRecorder> recorder = MakeStudyRecorder(ProcessEnvironment());
    if (!std::filesystem::exists(recorder->StorePath())) {
        std::fprintf(stderr, "taldoru-tool study: no study plan at %s\n",
                     recorder->StorePath().c_str());
        return 1;
    }
    CStudyStore* store = recorder->Store();
    PrintStudyMessages(*recorder, "study");
    if (store == nullptr) {
        return 1;
    }
    std::unique_ptr<CAtomicFile> file;
    if (args.size() == 2) {
        file = std::make_unique<CAtomicFile>(args[1]);
        if (!file->IsOpen()) {
            std::fprintf(stderr, "taldoru-tool study: cannot write %s\n", args[1].c_str());
            return 1;
        }
    }
    const Status exported = store->ExportReviews([&file](std::string_view piece) {
        return file ? file->Write(piece.data(), piece.size())
                    : std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
    });
    if (!exported.Ok() || (file && !file->Commit())) {
        std::fprintf(
            stderr, "taldoru-tool study: %s\n",
            exported.Ok() ? ("cannot write " + args[1]).c_str() : exported.Message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

TALDORU_TOOL_COMMAND(study, "study", kUsage,
                     "write the study plan's review log as CSV for the FSRS optimizer "
                     "(standard output, or OUTPUT.csv)",
                     RunStudy);
