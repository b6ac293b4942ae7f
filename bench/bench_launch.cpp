// Launch speed: wall time from spawning `taldoru --no-splash LESSON` until it
// has painted the first card and ended (--quit-when-painted), against the
// same for a minimal Qt Widgets program that shows one window and ends once
// it is painted (launchreference.cpp). Both on the offscreen platform, one
// process per iteration. Target: the program takes at most 1.5 times the
// reference.
//
// The program runs with settings, runtime folder (its single-copy socket) and
// a copy of the lesson of its own, so it never meets the user's settings,
// progress or a running copy.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/tempdir.h"
#include "support/testpaths.h"

extern char** environ;

namespace {

// A folder of its own (mode 0700), in memory where there can be one, removed
// with its contents at the end.
class ScratchDir : public TempDir {
  public:
    ScratchDir() : TempDir(InMemory() ? "/dev/shm" : "/tmp") {}

  private:
    static bool InMemory() {
        std::error_code error;
        return std::filesystem::is_directory("/dev/shm", error);
    }
};

// The sandbox of every run: private config and runtime folders, a copy of the
// sample lesson, and the environment pointing there.
//
// The folders are in memory where they can be: closing writes the placement,
// the settings and the progress, each flushed to its disk, which is no part
// of the start and would only measure the disk.
class LaunchSandbox {
  public:
    LaunchSandbox() {
        std::filesystem::copy_file(std::string(testpaths::SourceDir()) + "/cards/beginner.b5",
                                   Lesson());
        // No tips: they would come up over the first card.
        std::ofstream(config_.File("TaldoruCHT.conf")) << "[General]\ntips=0\n";
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text = *entry;
            const std::string_view name = text.substr(0, text.find('='));
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
                name != "XDG_CONFIG_HOME" && name != "XDG_RUNTIME_DIR") {
                env_.emplace_back(text);
            }
        }
        env_.push_back("QT_QPA_PLATFORM=offscreen");
        env_.push_back("XDG_CONFIG_HOME=" + config_.path());
        // mkdtemp made it 0700, as the socket's folder must be.
        env_.push_back("XDG_RUNTIME_DIR=" + runtime_.path());
    }

    std::string Lesson() const { return work_.File("beginner.b5"); }

    // Runs the program with `arguments` to its end, output discarded; the
    // wall time in seconds, or a negative number when it did not exit with 0.
    double Run(const std::vector<std::string>& arguments) const {
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env_) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        int status = 0;
        const bool ended = spawned == 0 && ::waitpid(pid, &status, 0) == pid;
        const auto end = std::chrono::steady_clock::now();
        posix_spawn_file_actions_destroy(&actions);
        if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            return -1;
        }
        return std::chrono::duration<double>(end - start).count();
    }

  private:
    ScratchDir work_;
    ScratchDir config_;
    ScratchDir runtime_;
    std::vector<std::string> env_;
};

void RunTimed(benchmark::State& state, const std::vector<std::string>& arguments) {
    const LaunchSandbox sandbox;
    std::vector<std::string> command;
    for (const std::string& a : arguments) {
        command.push_back(a == "LESSON" ? sandbox.Lesson() : a);
    }
    for (auto _ : state) {
        const double seconds = sandbox.Run(command);
        if (seconds < 0) {
            state.SkipWithError("the process did not end with status 0");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_LaunchReference(benchmark::State& state) {
    RunTimed(state, {testpaths::LaunchReference()});
}
BENCHMARK(BM_LaunchReference)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sample lesson open, its first card painted.
void BM_LaunchProgram(benchmark::State& state) {
    RunTimed(state, {testpaths::Program(), "--no-splash", "--quit-when-painted", "LESSON"});
}
BENCHMARK(BM_LaunchProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

// No lesson: the welcome text painted.
void BM_LaunchProgramNoLesson(benchmark::State& state) {
    RunTimed(state, {testpaths::Program(), "--no-splash", "--quit-when-painted"});
}
BENCHMARK(BM_LaunchProgramNoLesson)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
