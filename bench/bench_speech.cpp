// Speech latency: wall time from spawning espeak-ng with the program's own
// command line (SpeechCommandLine, here with --stdout) until the first audio
// bytes after the WAV header arrive on its output, against spawning `true`
// until it has ended. Target: the first sound within 150 ms of the key.
//
// `true` measures what any process start costs on this machine; the ratio
// says how much of the wait is espeak-ng's own (loading its voice data and
// synthesising the first syllable).

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/process.h"
#include "lesson/speechcommand.h"
#include "lesson/spokenreading.h"

extern char** environ;

namespace {

// espeak-ng's WAV header on standard output.
constexpr std::size_t kWavHeaderBytes = 44;

// Spawns argv with its standard output on a pipe; the seconds until more than
// `bytes` bytes came out (then the process is stopped), or until it ended
// with status 0 when `bytes` is 0. Negative on failure.
double TimeToOutput(const std::vector<std::string>& arguments, std::size_t bytes) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::close(pipeEnds[1]);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return -1;
    }
    // Read to the end when no count is given, so a full pipe never stops it.
    std::size_t received = 0;
    char buffer[4096];
    bool reached = false;
    while (!reached) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        received += static_cast<std::size_t>(n);
        reached = bytes != 0 && received > bytes;
    }
    auto end = std::chrono::steady_clock::now();
    if (bytes != 0) {
        ::kill(pid, SIGKILL);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (bytes == 0) {
        end = std::chrono::steady_clock::now();
        reached = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return reached ? std::chrono::duration<double>(end - start).count() : -1;
}

void RunTimed(benchmark::State& state, const std::vector<std::string>& arguments,
              std::size_t bytes) {
    for (auto _ : state) {
        const double seconds = TimeToOutput(arguments, bytes);
        if (seconds < 0) {
            state.SkipWithError("no output, or the process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// The reference: a process that does nothing.
void BM_StartTrue(benchmark::State& state) {
    const Result<std::string> program = FindExecutable("true", "/usr/bin:/bin");
    if (!program) {
        state.SkipWithError(program.Message().c_str());
        return;
    }
    RunTimed(state, {*program}, 0);
}
BENCHMARK(BM_StartTrue)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first audio of "ma1" (the Mandarin voice), as the program would start it.
void BM_SpeechFirstAudio(benchmark::State& state) {
    const Result<std::string> program = FindSpeechProgram(SpeechEnvironment::FromProcess());
    if (!program) {
        state.SkipWithError(program.Message().c_str());
        return;
    }
    const SpokenReading reading{kMandarinVoice, "ma1"};
    RunTimed(state, SpeechCommandLine(*program, reading, {SpeechOutput::kStandardOutput, ""}),
             kWavHeaderBytes);
}
BENCHMARK(BM_SpeechFirstAudio)->UseManualTime()->Unit(benchmark::kMillisecond);

// A longer reading to its end: what the learner waits for in all.
void BM_SpeechWhole(benchmark::State& state) {
    const Result<std::string> program = FindSpeechProgram(SpeechEnvironment::FromProcess());
    if (!program) {
        state.SkipWithError(program.Message().c_str());
        return;
    }
    const SpokenReading reading{kMandarinVoice, "zhong1 hua2 min2 guo2"};
    RunTimed(state, SpeechCommandLine(*program, reading, {SpeechOutput::kStandardOutput, ""}), 0);
}
BENCHMARK(BM_SpeechWhole)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
