// taldoru-tool say: speaks a reading as the program does (the same text, voice
// and espeak-ng command line), writes it to a WAV file, or prints the text.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "common/optionparser.h"
#include "common/process.h"
#include "lesson/lessontype.h"
#include "lesson/speechcommand.h"
#include "lesson/spokenreading.h"
#include "toolsupport.h"

namespace {

// The READING arguments are joined with single spaces and turned into a spoken reading for the
// lesson type. With --print only its text is printed. Otherwise the speech program is located and
// the command line built from it is run, speaking aloud or, with --wav, writing to that file. Exit
// status is 2 for usage errors, 1 when there is nothing to say, no speech program or a failed run,
// and 0 otherwise.
constexpr const char* kUsage =
    "usage: taldoru-tool say [--type TYPE] [--wav FILE] [--print] READING...\n";

int Run(const std::vector<std::string>& arguments) {
    std::optional<std::string> typeText;
    std::optional<std::string> wav;
    bool print = false;
    COptionParser options;
    options.Value(kLessonTypeOption, &typeText, kLessonTypeProblem)
        .Value("--wav", &wav, "--wav needs a file name")
        .Flag("--print", &print);
    const Result<std::vector<std::string>> parsed = options.Parse(arguments);
    // A failed parse carries its status into lessonType, so the single check below reports both
    // kinds of error.
    const Result<LessonType> lessonType = parsed ? LessonTypeOption(typeText) : parsed.GetStatus();
    if (!lessonType) {
        std::fprintf(stderr, "taldoru-tool say: %s\n%s", lessonType.Message().c_str(), kUsage);
        return 2;
    }
    const LessonType type = *lessonType;
    const std::vector<std::string>& args = parsed.Value();
    // An empty --wav value counts as a usage error, as does having no reading at all.
    if (args.empty() || (wav && wav->empty())) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string reading;
    for (const std::string& word : args) {
        // For example, "ni3" and "hao3" become "ni3 hao3", with no space before the first word.
        reading += (reading.empty() ? "" : " ") + word;
    }
    const std::optional<SpokenReading> spoken = SpokenReadingFor(reading, type);
    if (!spoken) {
        std::fprintf(stderr, "taldoru-tool say: nothing to say in '%s' (%s)\n", reading.c_str(),
                     LessonTypeName(type));
        return 1;
    }
    if (print) {
        std::printf("%s\n", spoken->text.c_str());
        return 0;
    }
    const Result<std::string> program = FindSpeechProgram(SpeechEnvironment::FromProcess());
    if (!program) {
        std::fprintf(stderr, "taldoru-tool say: %s\n", program.Message().c_str());
        return 1;
    }
    // Without --wav a default-constructed target is used.
    const SpeechTarget target = wav ? SpeechTarget{SpeechOutput::kWavFile, *wav} : SpeechTarget{};
    if (const Status run = RunProgram(SpeechCommandLine(*program, *spoken, target)); !run) {
        std::fprintf(stderr, "taldoru-tool say: %s\n", run.Message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

TALDORU_TOOL_COMMAND(
    say, "say", "[--type TYPE] [--wav FILE] [--print] READING...",
    "speak a reading with espeak-ng as the program does, or write it to a WAV file", Run);
