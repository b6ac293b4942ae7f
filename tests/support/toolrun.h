#pragma once
// Runs the built taldoru-tool as a user would and collects what it printed.
// The binary is this build's (testpaths::Tool()).

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "support/testpaths.h"

struct ToolRun {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

// A word quoted for the shell.
inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// The arguments given as one line of shell words, quoted by the caller where
// needed; standard input comes from `input` (default: nothing).
inline ToolRun RunToolLine(const std::string& arguments, const std::string& input = "/dev/null") {
    TempDir capture;
    const std::string command = ShellQuote(testpaths::Tool()) + " " + arguments + " <" +
                                ShellQuote(input) + " >" + ShellQuote(capture.File("out")) + " 2>" +
                                ShellQuote(capture.File("err"));
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(capture.File("out"));
    run.err = ReadText(capture.File("err"));
    return run;
}

// Each argument is passed as it stands.
inline ToolRun RunTool(const std::vector<std::string>& args,
                       const std::string& input = "/dev/null") {
    std::string line;
    for (const std::string& a : args) {
        line += (line.empty() ? "" : " ") + ShellQuote(a);
    }
    return RunToolLine(line, input);
}
