#pragma once
// The help book: one HTML file found along the data-file search path.

#include <optional>
#include <string>

#include "common/searchpath.h"

constexpr const char* kHelpBookName = "TaldoruCHT.html";

// The first entry of `path` in which the help book opens for reading; nullopt
// when none has it.
std::optional<std::string> FindHelpDir(const SearchPath& path);
