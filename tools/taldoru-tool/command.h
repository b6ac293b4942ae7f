#pragma once
// The commands of taldoru-tool. Each cmd_*.cpp defines one command and registers
// it with TALDORU_TOOL_COMMAND; main() dispatches on the first argument.

#include <string>
#include <vector>

struct ToolCommand {
    const char* name;
    const char* usage;  // one line: the arguments after the command name
    const char* summary;
    // Receives the arguments after the command name; returns the exit status.
    int (*run)(const std::vector<std::string>& args);
};

bool RegisterToolCommand(const ToolCommand& command);
const std::vector<ToolCommand>& ToolCommands();

#define TALDORU_TOOL_COMMAND(id, name, usage, summary, fn) \
    static const bool kRegistered_##id = RegisterToolCommand(ToolCommand{name, usage, summary, fn})
