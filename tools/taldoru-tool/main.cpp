// taldoru-tool: the command-line companion for learners and lesson authors.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"

namespace {

// Commands register themselves through static initializers that call RegisterToolCommand, and the
// function-local static registry is built on first use, so registration works whatever order those
// files are initialized in. main dispatches to the first registered command whose name equals
// argv[1] and passes it the remaining arguments. With no command it exits 2, help prints the
// sorted list to stdout and exits 0, and an unknown name prints the list to stderr and exits 2.
std::vector<ToolCommand>& Registry() {
    static std::vector<ToolCommand> commands;
    return commands;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: taldoru-tool COMMAND [ARGS...]\n\ncommands:\n");
    // Sorting a copy by name leaves the registry in registration order.
    std::vector<ToolCommand> sorted = Registry();
    std::sort(sorted.begin(), sorted.end(), [](const ToolCommand& a, const ToolCommand& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    for (const ToolCommand& c : sorted) {
        std::fprintf(out, "  %s %s\n      %s\n", c.name, c.usage, c.summary);
    }
}

}  // namespace

bool RegisterToolCommand(const ToolCommand& command) {
    Registry().push_back(command);
    return true;
}

const std::vector<ToolCommand>& ToolCommands() {
    return Registry();
}

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    // Dispatch runs the first command whose name matches, and its return value becomes the exit
    // status.
    for (const ToolCommand& c : Registry()) {
        if (name == c.name) {
            return c.run(std::vector<std::string>(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "taldoru-tool: unknown command '%s'\n", name.c_str());
    PrintUsage(stderr);
    return 2;
}
