#pragma once
// CFile: a small RAII file over POSIX descriptors.
//
// Reads are buffered: ReadByte() fills a 4 KiB buffer, while Read() of more than
// one byte that misses the buffer goes straight to pread(), so indexed lookups
// (glyphs, index records) cost one system call each. The logical position is
// kept here; Seek() and StepBack() only move it, so a step back by 2 after a
// double-byte character always returns exactly the same two bytes again.
// Move-only; the descriptor is closed by the destructor.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"

class CFile {
  public:
    CFile() = default;
    ~CFile();
    CFile(CFile&& other) noexcept;
    CFile& operator=(CFile&& other) noexcept;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens an existing regular file for reading (others may read it too).
    // Anything else is refused: a directory, a device such as /dev/zero, a
    // socket, or a FIFO, whose open would wait for a writer. The open itself
    // never blocks.
    static CFile OpenRead(const std::string& path);
    // Creates or truncates a file for writing with the given permission bits.
    static CFile CreateWrite(const std::string& path, unsigned mode = 0644);
    // Creates a new file that must not exist yet (O_EXCL), for writing.
    static CFile CreateNew(const std::string& path, unsigned mode = 0644);

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    // Size in bytes, or -1 when it cannot be taken.
    std::int64_t Size() const;

    // Absolute position from the start of the file; false for a negative offset
    // or a closed file.
    bool Seek(std::int64_t offset);
    // Moves back n bytes from the current position; false if that would go
    // before the start.
    bool StepBack(std::int64_t n);
    std::int64_t Tell() const { return pos_; }

    // Reads up to n bytes at the current position; returns the count read
    // (0 at the end of the file or on error) and advances by it.
    std::size_t Read(void* buffer, std::size_t n);
    // One byte 0-255, or -1 at the end of the file or on error.
    int ReadByte();
    // True once a read has failed (an I/O error, not the end of the file):
    // what was read may be only part of the file. Cleared by Close().
    bool ReadFailed() const { return readFailed_; }

    // Writes all n bytes at the current position; false on any failure.
    bool Write(const void* data, std::size_t n);
    // Flushes written data to the storage device.
    bool Sync();

    void Close();

  private:
    explicit CFile(int fd) : fd_(fd) {}
    void DropBuffer();

    int fd_ = -1;
    std::int64_t pos_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::int64_t bufferStart_ = 0;  // file offset of buffer_[0]
    std::size_t bufferLength_ = 0;  // valid bytes in buffer_
    bool readFailed_ = false;
};

// The whole of the regular file at `path` (the one whole-file reader). An
// error "cannot open PATH" (kNotFound when there is no such file, else
// kUnreadable) or "cannot read PATH" (kUnreadable) when it cannot be had.
Result<std::string> ReadWholeFile(const std::string& path);
