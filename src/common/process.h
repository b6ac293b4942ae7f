#pragma once
// Finding and running another program: a path looked up along a PATH-style
// list, and a program run with an argument vector (no shell ever reads it).

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

// The program `name`: a name with a '/' is taken as it stands, a bare name is
// looked for in each folder of `searchPath` (folders separated by ':', an
// empty one meaning the current folder) in order. The result is the path of
// a regular file this process may execute; kNotFound otherwise (the message
// names `name`).
Result<std::string> FindExecutable(std::string_view name, std::string_view searchPath);

// Runs argv[0] (a path, not looked up) with `argv` and waits for it; its
// standard streams are this process's. Ok when it exits with status 0;
// otherwise an error naming the program: kNotFound or kUnreadable when it
// cannot be started, kInternal when it fails or is killed.
Status RunProgram(const std::vector<std::string>& argv);
