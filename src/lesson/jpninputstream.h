#pragma once
// JpnInputStream: the abstract decoder over an open lesson file. It hands out
// the bytes of the file's own encoding one character at a time and keeps the
// double-byte flag of the last character; it converts nothing to Unicode.
// The stream borrows the file: the lesson opens it, creates the stream, reads
// every card, destroys the stream, then closes the file.

#include <cstdint>
#include <optional>

#include "common/file.h"
#include "lesson/jpnchar.h"

// One decoded character: one byte (single-byte) or two, with the stream's
// double-byte flag at the moment it was returned.
struct DecodedChar {
    std::uint8_t bytes[2] = {0, 0};
    int doubleByte = 0;  // 1: bytes[0], bytes[1] form a double-byte character

    // The character as a stored cell: single byte b becomes 0x00, b.
    JpnChar ToCell() const {
        return doubleByte ? JpnChar::Double(bytes[0], bytes[1]) : JpnChar::Single(bytes[0]);
    }
    // The first byte: the single byte, or the lead byte.
    std::uint8_t FirstByte() const { return bytes[0]; }
};

class JpnInputStream {
public:
    explicit JpnInputStream(CFile& file) : file_(file) {}
    virtual ~JpnInputStream() = default;
    JpnInputStream(const JpnInputStream&) = delete;
    JpnInputStream& operator=(const JpnInputStream&) = delete;

    // The next character, or nullopt for the end of the file or bytes the
    // decoder does not accept (callers cannot tell the two apart).
    virtual std::optional<DecodedChar> ReadChar() = 0;
    // Moves the file position back n bytes; called with 2 right after a
    // double-byte character so that it is read again.
    virtual void StepBack(int n);

    int IsDoubleByte() const { return doubleByte_; }

protected:
    // One byte of the file, or -1 at its end (a failed read counts as the end).
    int NextByte() { return file_.ReadByte(); }

    int doubleByte_ = 0;
    std::uint8_t scratch_[2] = {0, 0};
    CFile& file_;
};
