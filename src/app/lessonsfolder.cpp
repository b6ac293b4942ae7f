/*
 * Resolves the lessons folder name to an absolute, normalised folder path, first as given and then
 * along the search path.
 */
#include "app/lessonsfolder.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::optional<std::string> FindLessonsFolder(const std::string& name, const SearchPath& path) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    if (IsFolder(name)) {
        found = name;
    } else if (name.front() != '/') {
        found = FindAlongSearchPath(name, IsFolder, path);
    }
    if (!found) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*found, error);
    if (error) {
        return std::nullopt;
    }
    // Shown to the learner: "/usr/bin/../share/..." reads as "/usr/share/...".
    std::string shown = absolute.lexically_normal().string();
    // lexically_normal keeps a trailing slash ("cards/." becomes "cards/"), which is dropped here
    // except for the root "/".
    if (shown.size() > 1 && shown.back() == '/') {
        shown.pop_back();
    }
    return shown;
}
