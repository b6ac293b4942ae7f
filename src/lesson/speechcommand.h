#pragma once
// The espeak-ng command that says a reading: one argument vector, which the
// program runs with QProcess and `taldoru-tool say` with RunProgram, so both
// say a reading the same way. No shell ever reads it, and the text comes last,
// after "--", so it is never taken for an option; SpokenReadingFor makes texts
// of letters, digits and spaces (or kana, hangul and spaces) only, so espeak-ng
// finds no markup in them either.
//
// espeak-ng (GPL-3) runs as a program of its own; nothing links it.

#include <string>
#include <vector>

#include "common/status.h"
#include "lesson/spokenreading.h"

inline constexpr const char* kSpeechProgram = "espeak-ng";
// The Debian package that has it, for the messages that say what to install.
inline constexpr const char* kSpeechPackage = "espeak-ng";
// Names the program to run instead of espeak-ng (a path, or a name looked up
// along PATH).
inline constexpr const char* kSpeechProgramVariable = "TALDORU_ESPEAK";
// The program writes what it would play to this WAV file instead (the last
// reading said), for a machine without sound and for tests.
inline constexpr const char* kSpeechFileVariable = "TALDORU_SPEECH_FILE";

// What the program takes from its environment to speak.
struct SpeechEnvironment {
    std::string program;     // kSpeechProgramVariable's value; empty: kSpeechProgram
    std::string searchPath;  // PATH
    std::string outputFile;  // kSpeechFileVariable's value; empty: play
    // From this process's environment variables.
    static SpeechEnvironment FromProcess();
};

enum class SpeechOutput {
    kSpeaker,         // played on the sound device
    kWavFile,         // written to a WAV file
    kStandardOutput,  // a WAV stream on standard output
};

struct SpeechTarget {
    SpeechOutput output = SpeechOutput::kSpeaker;
    std::string wavFile;  // for kWavFile
};

// The speech program of `environment`; kNotFound when there is none, with a
// message that says which package to install.
Result<std::string> FindSpeechProgram(const SpeechEnvironment& environment);

// { program, "-v", voice, [ "-w", file | "--stdout" ], "--", text }.
std::vector<std::string> SpeechCommandLine(const std::string& program, const SpokenReading& reading,
                                           const SpeechTarget& target);
