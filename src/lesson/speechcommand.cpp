/*
 * Builds the speech command. FromProcess gathers the environment, FindSpeechProgram resolves the
 * program name along the search path, and SpeechCommandLine puts that program first in the
 * argument vector it assembles.
 */
#include "lesson/speechcommand.h"

#include <cstdlib>

#include "common/process.h"

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both come out empty, so FindSpeechProgram falls back to
    // kSpeechProgram for either.
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

SpeechEnvironment SpeechEnvironment::FromProcess() {
    return {Variable(kSpeechProgramVariable), Variable("PATH"), Variable(kSpeechFileVariable)};
}

Result<std::string> FindSpeechProgram(const SpeechEnvironment& environment) {
    const std::string name = environment.program.empty() ? kSpeechProgram : environment.program;
    Result<std::string> found = FindExecutable(name, environment.searchPath);
    if (!found) {
        // The lookup's error kind is kept; only the message is extended with the package to
        // install.
        return Status::Error(found.Kind(), found.Message() + ": install the package " +
                                               std::string(kSpeechPackage) +
                                               " to hear the readings");
    }
    return found;
}

std::vector<std::string> SpeechCommandLine(const std::string& program, const SpokenReading& reading,
                                           const SpeechTarget& target) {
    std::vector<std::string> argv{program, "-v", reading.voice};
    switch (target.output) {
        case SpeechOutput::kWavFile:
            argv.insert(argv.end(), {"-w", target.wavFile});
            break;
        case SpeechOutput::kStandardOutput:
            argv.emplace_back("--stdout");
            break;
        case SpeechOutput::kSpeaker:
            break;
    }
    argv.insert(argv.end(), {"--", reading.text});
    return argv;
}
