#pragma once
// Runs the built taldoru-tool as a user would and collects what it printed.
// TALDORU_TOOL is the path of the binary (a compile definition of the tests).

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/tempdir.h"

struct ToolRun {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Each argument is passed as it stands (quoted for the shell); standard input
// comes from `input` (default: nothing).
inline ToolRun RunTool(const std::vector<std::string>& args,
                       const std::string& input = "/dev/null") {
    auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) {
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return q + "'";
    };
    TempDir capture;
    std::string command = quote(TALDORU_TOOL);
    for (const std::string& a : args) {
        command += " " + quote(a);
    }
    command += " <" + quote(input) + " >" + quote(capture.File("out")) + " 2>" +
               quote(capture.File("err"));
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(capture.File("out"));
    run.err = ReadText(capture.File("err"));
    return run;
}

// The same with the arguments given as one line of shell words, quoted by the
// caller where needed.
inline ToolRun RunToolLine(const std::string& arguments) {
    TempDir capture;
    const std::string command = std::string("'") + TALDORU_TOOL + "' " + arguments +
                                " </dev/null >'" + capture.File("out") + "' 2>'" +
                                capture.File("err") + "'";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(capture.File("out"));
    run.err = ReadText(capture.File("err"));
    return run;
}
