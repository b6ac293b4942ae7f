/*
 * BuildSearchPath gathers the directories. FindAlongSearchPath joins each directory with a name,
 * skips joins too long for the system, and stops at the first join a caller's test accepts.
 * OpenAlongSearchPath uses that test to open the file. CurrentDir and ExecutableDir give an empty
 * string when the system cannot tell them, and BuildSearchPath then leaves that entry out.
 */
#include "common/searchpath.h"

#include <unistd.h>
#include <climits>

namespace {

constexpr const char* kShareSuffix = "/../share/taldoru-cht";
constexpr const char* kSystemDataDir = "/usr/share/taldoru-cht";

std::string CurrentDir() {
    std::string buf(PATH_MAX, '\0');
    // On success, the buffer is cut at the string's terminating null; a path that does not fit
    // PATH_MAX bytes makes getcwd fail.
    if (::getcwd(buf.data(), buf.size()) == nullptr) {
        return std::string();
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

}  // namespace

std::string ExecutableDir() {
    std::string buf(PATH_MAX, '\0');
    // readlink writes no terminating null but returns the byte count, which sets the length; the
    // part before the last '/' is the directory.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) {
        return std::string();
    }
    buf.resize(static_cast<std::size_t>(n));
    const auto slash = buf.rfind('/');
    return slash == std::string::npos ? std::string() : buf.substr(0, slash);
}

SearchPath BuildSearchPath(const std::optional<std::string>& installDir,
                           const std::optional<std::string>& executableDir,
                           const std::optional<std::string>& currentDir) {
    SearchPath path;
    // An empty directory would be joined into a path in the root directory, so
    // entries that cannot be told are left out.
    if (installDir && !installDir->empty()) {
        std::string dir = *installDir;
        // Example: "/opt/t/" becomes "/opt/t"; only one '/' goes, so "/opt/t//" becomes "/opt/t/".
        if (dir.size() > 1 && dir.back() == '/') {  // "/" itself stays the root
            dir.pop_back();
        }
        path.push_back(dir);
    }
    path.push_back(".");
    if (const std::string cwd = currentDir ? *currentDir : CurrentDir(); !cwd.empty()) {
        path.push_back(cwd);
    }
    if (const std::string exe = executableDir ? *executableDir : ExecutableDir(); !exe.empty()) {
        path.push_back(exe + kShareSuffix);
    }
    path.push_back(kSystemDataDir);
    return path;
}

std::optional<std::string> JoinDataPath(const std::string& directory, const std::string& name) {
    std::string joined = directory + "/" + name;
    // PATH_MAX counts the terminating null, so a path of PATH_MAX characters is already too long.
    if (joined.size() >= PATH_MAX) {
        return std::nullopt;
    }
    return joined;
}

std::optional<std::string> FindAlongSearchPath(
    const std::string& name, const std::function<bool(const std::string& path)>& tryPath,
    const SearchPath& path) {
    if (name.empty()) {
        return std::nullopt;
    }
    for (const std::string& dir : path) {
        const auto candidate = JoinDataPath(dir, name);
        if (candidate && tryPath(*candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

Result<CFile> OpenAlongSearchPath(const std::string& name, const SearchPath& path) {
    CFile file;
    const bool found = FindAlongSearchPath(
                           name,
                           [&file](const std::string& candidate) {
                               file = CFile::OpenRead(candidate);
                               return file.IsOpen();
                           },
                           path)
                           .has_value();
    if (!found) {
        return Status::Error(ErrorKind::kNotFound, "no " + name + " along the data search path");
    }
    return file;
}
