/*
 * Implements CFile over a descriptor and a position of its own: every read and write is a pread or
 * pwrite at pos_, so Seek and StepBack only set that number. ReadByte refills the 4096-byte buffer
 * at pos_ and serves bytes from it. Read uses the buffer only while pos_ lies inside it and
 * otherwise reads directly, without refilling it. Write drops the buffer so that it holds no stale
 * bytes. ReadWholeFile builds on OpenRead and Read and tells a missing file from an unreadable
 * one.
 */
#include "common/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {
constexpr std::size_t kBufferSize = 4096;
}

CFile::~CFile() {
    Close();
}

// Delegates to move assignment; the default member initializers have already set fd_ to -1, so the
// Close it calls does nothing.
CFile::CFile(CFile&& other) noexcept {
    *this = std::move(other);
}

CFile& CFile::operator=(CFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        pos_ = std::exchange(other.pos_, 0);
        buffer_ = std::move(other.buffer_);
        bufferStart_ = std::exchange(other.bufferStart_, 0);
        bufferLength_ = std::exchange(other.bufferLength_, 0);
        readFailed_ = std::exchange(other.readFailed_, false);
    }
    return *this;
}

CFile CFile::OpenRead(const std::string& path) {
    if (path.empty()) {
        return CFile();
    }
    // Non-blocking so that a FIFO without a writer cannot hold the open; the
    // flag is cleared again for the regular file that is kept.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return CFile();
    }
    struct stat st {};
    // Anything that is not a regular file is closed and refused; for the descriptor that is kept,
    // O_NONBLOCK is cleared again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return CFile();
    }
    return CFile(fd);
}

CFile CFile::CreateWrite(const std::string& path, unsigned mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    return fd < 0 ? CFile() : CFile(fd);
}

CFile CFile::CreateNew(const std::string& path, unsigned mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd < 0 ? CFile() : CFile(fd);
}

std::int64_t CFile::Size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(st.st_size);
}

bool CFile::Seek(std::int64_t offset) {
    if (fd_ < 0 || offset < 0) {
        return false;
    }
    pos_ = offset;
    return true;
}

bool CFile::StepBack(std::int64_t n) {
    // With pos_ at 5 and n at 2 this seeks to 3; with pos_ at 1 the target -1 fails and the
    // position stays.
    return Seek(pos_ - n);
}

void CFile::DropBuffer() {
    bufferStart_ = 0;
    bufferLength_ = 0;
}

std::size_t CFile::Read(void* buffer, std::size_t n) {
    if (fd_ < 0 || n == 0) {
        return 0;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    // Serve what the buffer holds at the current position first.
    if (pos_ >= bufferStart_ && pos_ < bufferStart_ + static_cast<std::int64_t>(bufferLength_)) {
        const std::size_t at = static_cast<std::size_t>(pos_ - bufferStart_);
        const std::size_t take = std::min(n, bufferLength_ - at);
        std::memcpy(out, buffer_.data() + at, take);
        done = take;
        pos_ += static_cast<std::int64_t>(take);
    }
    // A short pread is repeated from the new position and EINTR retries; 0 (the end of the file)
    // or an error stops the loop with what was read so far.
    while (done < n) {
        const ssize_t got = ::pread(fd_, out + done, n - done, pos_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // Once set it stays true, so one failed read within a long sequence is still reported.
            readFailed_ = readFailed_ || got < 0;
            break;
        }
        done += static_cast<std::size_t>(got);
        pos_ += got;
    }
    return done;
}

int CFile::ReadByte() {
    if (fd_ < 0) {
        return -1;
    }
    // On a miss the buffer is refilled starting at pos_, so the bytes that follow come from
    // memory.
    if (!(pos_ >= bufferStart_ && pos_ < bufferStart_ + static_cast<std::int64_t>(bufferLength_))) {
        buffer_.resize(kBufferSize);
        ssize_t got;
        do {
            got = ::pread(fd_, buffer_.data(), kBufferSize, pos_);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            readFailed_ = readFailed_ || got < 0;
            DropBuffer();
            return -1;
        }
        bufferStart_ = pos_;
        bufferLength_ = static_cast<std::size_t>(got);
    }
    const std::uint8_t b = buffer_[static_cast<std::size_t>(pos_ - bufferStart_)];
    ++pos_;
    return b;
}

bool CFile::Write(const void* data, std::size_t n) {
    if (fd_ < 0) {
        return false;
    }
    // Dropping the buffer keeps ReadByte and Read from serving bytes that this write replaces.
    DropBuffer();
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(fd_, in + done, n - done, pos_);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
        pos_ += put;
    }
    return true;
}

bool CFile::Sync() {
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

void CFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    pos_ = 0;
    readFailed_ = false;
    buffer_.clear();
    // shrink_to_fit releases the buffer's memory, so a closed CFile holds none.
    buffer_.shrink_to_fit();
    DropBuffer();
}

Result<std::string> ReadWholeFile(const std::string& path) {
    CFile file = CFile::OpenRead(path);
    if (!file.IsOpen()) {
        struct stat st {};
        // After a failed open, stat tells the cases apart: only a path that does not exist gives
        // kNotFound, while a directory, a FIFO or an unreadable file gives kUnreadable.
        const bool missing =
            ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
        return Status::Error(missing ? ErrorKind::kNotFound : ErrorKind::kUnreadable,
                             "cannot open " + path);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const std::size_t got = file.Read(buffer, sizeof buffer);
        // Read returns 0 both at the end of the file and on an error, so ReadFailed decides
        // afterwards which it was.
        if (got == 0) {
            break;
        }
        bytes.append(buffer, got);
    }
    if (file.ReadFailed()) {
        return Status::Error(ErrorKind::kUnreadable, "cannot read " + path);
    }
    return bytes;
}
