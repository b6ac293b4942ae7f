#pragma once
// What the fuzz targets share: the check that stops a run at a broken
// property, and the places an input is put so that the readers run on real
// descriptors, as with files on disk. Both places live in memory: a target
// rewrites its input for every run, and on a disk file system that would cost
// more than the reading itself.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzzinput {

// Aborts, which libFuzzer reports as a crash with the input that caused it.
inline void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Writes all of data at offset 0 of fd and cuts the file there.
inline void Replace(int fd, const std::uint8_t* data, std::size_t size) {
    Check(::ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        Check(put > 0);
        done += static_cast<std::size_t>(put);
    }
}

// A memory file reached by path through /proc/self/fd; made once per process.
class MemoryFile {
  public:
    explicit MemoryFile(const char* name)
        : fd_(::memfd_create(name, 0)), path_("/proc/self/fd/" + std::to_string(fd_)) {
        Check(fd_ >= 0);
    }

    void Write(const std::uint8_t* data, std::size_t size) { Replace(fd_, data, size); }
    const std::string& Path() const { return path_; }

  private:
    int fd_;
    std::string path_;
};

// A directory of the target's own in /dev/shm (or /tmp when there is none),
// made once per process; the caller removes what it puts there.
inline std::string ScratchDirectory(const char* name) {
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string pattern = std::string(base) + "/" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            return pattern;
        }
    }
    std::abort();
}

}  // namespace fuzzinput
