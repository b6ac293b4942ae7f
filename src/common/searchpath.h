#pragma once
// The data-file search path: the ordered directories along which fonts, stroke
// data and the help book are found. Built once per run before any lookup, then
// only read; it travels in the Environment (common/environment.h). Qt-free;
// the program reads "InstallDir" from its settings and hands it in.
//
// Entries, in order:
//   1. InstallDir, when given (one trailing '/' removed);
//   2. "."  (the current directory at the time of each lookup);
//   3. the current directory at start;
//   4. <directory of the executable>/../share/taldoru-cht;
//   5. /usr/share/taldoru-cht.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/file.h"
#include "common/status.h"

using SearchPath = std::vector<std::string>;

// Builds the entries above. `executableDir` defaults to the running program's
// directory; `currentDir` to the current directory now.
SearchPath BuildSearchPath(const std::optional<std::string>& installDir,
                           const std::optional<std::string>& executableDir = std::nullopt,
                           const std::optional<std::string>& currentDir = std::nullopt);

// Directory + "/" + name; nullopt when the result would exceed the longest path
// the system takes (such entries are skipped by the lookups).
std::optional<std::string> JoinDataPath(const std::string& directory, const std::string& name);

// The lookup rule: tries directory + "/" + name for each entry in order and stops
// at the first for which `tryPath` returns true; returns that path. An empty
// name finds nothing.
std::optional<std::string> FindAlongSearchPath(
    const std::string& name, const std::function<bool(const std::string& path)>& tryPath,
    const SearchPath& path);

// Opens `name` for reading from the first entry that has it; a kNotFound error
// "no NAME along the data search path" when no entry has it.
Result<CFile> OpenAlongSearchPath(const std::string& name, const SearchPath& path);

// The directory holding the running executable ("" when it cannot be told).
std::string ExecutableDir();
