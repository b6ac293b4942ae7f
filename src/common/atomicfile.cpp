#include "common/atomicfile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

std::optional<AtomicFileFault> g_fault;

// The file a path names: a symbolic link is followed so that the file it
// points to is replaced, not the link. A dangling link is replaced itself.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The permission bits the new file gets: the old file's, or 0666 less the umask.
mode_t ModeFor(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

constexpr char kTempSuffix[] = ".tmp-";

// An unnamed file in `folder`, or -1 when the file system (or kernel) has
// none, or when it could not be named later: naming goes through
// /proc/self/fd, which needs /proc.
int OpenUnnamed(const std::string& folder) {
    if ((g_fault && g_fault->noUnnamedFiles) || ::access("/proc/self/fd", X_OK) != 0) {
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

// Six characters of [0-9A-Za-z] for a temporary name, as mkstemp makes them.
std::string RandomTag() {
    static constexpr char kChars[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned counter = 0;
        const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
        for (std::size_t i = 0; i < sizeof bytes; ++i) {
            bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
        }
    }
    std::string tag;
    for (unsigned char b : bytes) {
        tag += kChars[b % (sizeof kChars - 1)];
    }
    return tag;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

CAtomicFile::CAtomicFile(const std::string& path) : target_(ResolveTarget(path)) {
    if (target_.empty()) {
        return;
    }
    int fd = OpenUnnamed(FolderOf(target_));
    if (fd < 0) {
        std::string name = target_ + kTempSuffix + "XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        temp_ = std::move(name);
    }
    fd_ = fd;
    fdPath_ = "/proc/self/fd/" + std::to_string(fd_);
    ::fchmod(fd_, ModeFor(target_));
}

bool CAtomicFile::NameTemporaryFile() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = target_ + kTempSuffix + RandomTag();
        if (::linkat(AT_FDCWD, fdPath_.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = name;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool CAtomicFile::Rename() {
    if ((g_fault && g_fault->failRename) || std::rename(temp_.c_str(), target_.c_str()) != 0) {
        return false;
    }
    temp_.clear();
    return true;
}

bool CAtomicFile::CloseFile() {
    const bool closed = ::close(std::exchange(fd_, -1)) == 0;
    fdPath_.clear();
    return closed;
}

CAtomicFile::~CAtomicFile() {
    Abandon();
}

bool CAtomicFile::Write(const void* data, std::size_t n) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    std::size_t allowed = n;
    if (g_fault && g_fault->failAfterBytes - written_ < n) {
        allowed = g_fault->failAfterBytes > written_ ? g_fault->failAfterBytes - written_ : 0;
    }
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t put = ::write(fd_, in + done, allowed - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            failed_ = true;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    written_ += done;
    if (done < n) {
        failed_ = true;
        return false;
    }
    return true;
}

bool CAtomicFile::Commit() {
    if (fd_ < 0 || failed_) {
        Abandon();
        return false;
    }
    const bool synced = !(g_fault && g_fault->failSync) && ::fsync(fd_) == 0;
    if (temp_.empty()) {
        // An unnamed file gets its name only now, through its descriptor, and
        // the rename follows at once: a kill leaves a named file behind only
        // between these two calls. It is closed after the rename; the content
        // was flushed already.
        if (!synced || !NameTemporaryFile() || !Rename()) {
            Abandon();
            return false;
        }
        CloseFile();
    } else {
        // A named file is closed first, so that an error close() reports is
        // still a failed save.
        const bool closed = CloseFile();
        if (!synced || !closed || !Rename()) {
            Abandon();
            return false;
        }
    }
    SyncFolder(FolderOf(target_));
    return true;
}

void CAtomicFile::Abandon() {
    if (fd_ >= 0) {
        CloseFile();
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    failed_ = true;
}

Status WriteFileAtomically(const std::string& path,
                           const std::function<bool(CAtomicFile&)>& write) {
    const Status failed = Status::Error(ErrorKind::kUnwritable, "cannot write " + path);
    CAtomicFile file(path);
    if (!file.IsOpen()) {
        return failed;
    }
    if (!write(file)) {
        file.Abandon();
        return failed;
    }
    return file.Commit() ? Status() : failed;
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
    return WriteFileAtomically(
        path, [bytes](CAtomicFile& file) { return file.Write(bytes.data(), bytes.size()); });
}

void SetAtomicFileFault(std::optional<AtomicFileFault> fault) {
    g_fault = fault;
}
