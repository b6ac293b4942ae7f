#pragma once
// CAtomicFile: replaces a file's content as a whole or not at all.
//
// The new content goes to an unnamed temporary file in the target's folder
// (O_TMPFILE). Commit() flushes it to the device, gives it the name
// "<path>.tmp-XXXXXX" and at once renames it over the target, then flushes the
// folder; so a process killed while saving leaves no file behind, except in
// the moment between those two calls. Where the file system has no unnamed
// files the named temporary file is created at the start instead, and a kill
// while writing leaves it. Until the rename the old file is untouched; if any
// step fails, or the object is destroyed without a successful Commit(), the
// temporary file is removed and the old file stays byte-identical.
// A symbolic link at the target is followed, so the file it names is replaced.
// The new file keeps the old file's permission bits, or gets 0666 less the
// umask when there was none. Failures are return values, never exceptions.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

class CAtomicFile {
  public:
    // Creates the temporary file beside `path`; check IsOpen().
    explicit CAtomicFile(const std::string& path);
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Appends n bytes. A failure is sticky: later writes and Commit() fail too.
    bool Write(const void* data, std::size_t n);

    // Makes the written content the target's; false when anything failed, in
    // which case the target is unchanged and the temporary file is gone.
    // A failure to flush the folder after the rename is not reported: the
    // content is in place by then.
    bool Commit();

    // Gives up: removes the temporary file; the target stays as it was.
    void Abandon();

    const std::string& TargetPath() const { return target_; }
    // Where the content written so far can be read back before Commit(): the
    // temporary file's name, or "/proc/self/fd/N" while it has none. Empty
    // once committed or abandoned.
    const std::string& TempPath() const { return temp_.empty() ? fdPath_ : temp_; }

  private:
    // Links the unnamed file under a fresh "<target>.tmp-XXXXXX" name.
    bool NameTemporaryFile();
    // Renames the temporary file over the target.
    bool Rename();
    // Closes the descriptor; false when close() reports an error.
    bool CloseFile();

    std::string target_;
    std::string temp_;    // the temporary file's name, once it has one
    std::string fdPath_;  // "/proc/self/fd/N" of the open file
    int fd_ = -1;         // with temp_ empty: an unnamed (O_TMPFILE) file
    std::size_t written_ = 0;
    bool failed_ = false;
};

// Writes a file through `write` (which receives the open CAtomicFile and
// returns false to give up) and commits it. Ok when the new content is in
// place; otherwise a kUnwritable error "cannot write PATH", and the old file
// is untouched.
Status WriteFileAtomically(const std::string& path, const std::function<bool(CAtomicFile&)>& write);
// The same with the whole content at hand.
Status WriteFileAtomically(const std::string& path, std::string_view bytes);

// Test hook: makes CAtomicFile fail on purpose, to prove that a failed save
// keeps the old file. Process-wide; nullopt removes it.
struct AtomicFileFault {
    // A write that would take the total past this many bytes writes up to
    // the limit and then fails (a disk that fills up midway).
    std::size_t failAfterBytes = SIZE_MAX;
    bool failSync = false;        // flushing the temporary file fails
    bool failRename = false;      // the rename over the target fails
    bool noUnnamedFiles = false;  // as on a file system without O_TMPFILE
};
void SetAtomicFileFault(std::optional<AtomicFileFault> fault);
