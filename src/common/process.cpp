/*
 * FindExecutable resolves a program name to an executable path, and RunProgram starts a path with
 * posix_spawn and blocks until it ends, turning its end into a Status. FindExecutable tests each
 * candidate with IsExecutableFile: a regular file, after following links, that access() lets this
 * process execute.
 */
#include "common/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

Result<std::string> FindExecutable(std::string_view name, std::string_view searchPath) {
    const std::string program(name);
    if (program.empty()) {
        return Status::Error(ErrorKind::kInvalid, "no program named");
    }
    if (program.find('/') != std::string::npos) {
        if (IsExecutableFile(program)) {
            return program;
        }
        return Status::Error(ErrorKind::kNotFound, program + " is no program that can be run");
    }
    std::string_view rest = searchPath;
    while (true) {
        const std::size_t colon = rest.find(':');
        // An empty folder, from a leading, trailing or doubled ':' or an empty searchPath, means
        // "."; for "/bin::/usr/bin" the candidates are /bin/NAME, ./NAME and /usr/bin/NAME.
        const std::string_view folder = rest.substr(0, colon);
        const std::string candidate =
            (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(colon + 1);
    }
    return Status::Error(ErrorKind::kNotFound, program + " was not found");
}

Status RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return Status::Error(ErrorKind::kInvalid, "no program to run");
    }
    std::vector<char*> pointers;
    for (const std::string& arg : argv) {
        // posix_spawn takes non-const char pointers; the strings of argv outlive the call, and the
        // list ends with the null pointer the argument vector needs.
        pointers.push_back(const_cast<char*>(arg.c_str()));
    }
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int started =
        ::posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ);
    // posix_spawn returns the error number itself rather than setting errno.
    if (started != 0) {
        return Status::Error(started == ENOENT ? ErrorKind::kNotFound : ErrorKind::kUnreadable,
                             argv[0] + ": " + std::strerror(started));
    }
    int raw = 0;
    // A signal that interrupts waitpid makes it fail with EINTR, so the wait is retried; any other
    // failure is reported as kInternal.
    while (::waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR) {
            return Status::Error(ErrorKind::kInternal, argv[0] + ": " + std::strerror(errno));
        }
    }
    if (WIFEXITED(raw) && WEXITSTATUS(raw) == 0) {
        return {};
    }
    // An exit with another status names that status; otherwise the child was ended by a signal,
    // named by its number.
    if (WIFEXITED(raw)) {
        return Status::Error(ErrorKind::kInternal, argv[0] + " failed (exit status " +
                                                       std::to_string(WEXITSTATUS(raw)) + ")");
    }
    return Status::Error(ErrorKind::kInternal,
                         argv[0] + " was ended by signal " + std::to_string(WTERMSIG(raw)));
}
