/*
 * Finds the help book along the search path and returns that entry by cutting '/' and the book's
 * name off the found path.
 */
#include "app/helpbook.h"

#include <cstring>

std::optional<std::string> FindHelpDir(const SearchPath& path) {
    const auto found = FindAlongSearchPath(
        kHelpBookName, [](const std::string& p) { return CFile::OpenRead(p).IsOpen(); }, path);
    if (!found) {
        return std::nullopt;
    }
    return found->substr(0, found->size() - std::strlen(kHelpBookName) - 1);
}
