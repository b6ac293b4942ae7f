#pragma once
// Where the lessons are: the folder the Open and Multi-Open dialogs start in
// and the welcome text names. Qt-free.

#include <optional>
#include <string>

#include "common/searchpath.h"

// The lessons' folder: "cards" of the current directory, or beside the data
// files (share/taldoru-cht/cards of an install).
constexpr const char* kLessonsFolderName = "cards";

// `name` (relative to the current directory, or absolute) when it is a
// folder; otherwise, for a relative name, the first entry of `path` holding a
// folder of that name. The result is absolute, without "." or ".." parts;
// nullopt when no folder is found.
std::optional<std::string> FindLessonsFolder(const std::string& name, const SearchPath& path);
