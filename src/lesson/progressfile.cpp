/*
 * Opens a lesson's progress file into a wheel and classifies the result: a file that cannot be
 * opened is kMissing, a short read is kIncomplete, and only a complete file is then judged by its
 * count.
 */
#include "lesson/progressfile.h"

#include "common/file.h"
#include "lesson/roulettewheel.h"

namespace progressfile {

State Load(const std::string& path, int expectedCount, CRouletteWheel& wheel) {
    CFile file = CFile::OpenRead(path);
    if (!file.IsOpen()) {
        return State::kMissing;
    }
    if (!wheel.ReadWeights(file)) {
        return State::kIncomplete;
    }
    return wheel.GetCount() == expectedCount ? State::kMatches : State::kCountMismatch;
}

const char* StateName(State state) {
    switch (state) {
        case State::kMatches:
            return "present";
        case State::kMissing:
            return "missing";
        case State::kIncomplete:
            return "incomplete";
        case State::kCountMismatch:
            return "count mismatch";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

}  // namespace progressfile
