#pragma once
// JpnInputStream: the abstract decoder over an open lesson file. It hands out
// the bytes of the file's own encoding one character at a time and keeps the
// double-byte flag of the last character; it converts nothing to Unicode.
// The stream borrows the file: the lesson opens it, creates the stream, reads
// every card, destroys the stream, then closes the file. The stream reads the
// file in blocks of its own so that a byte costs no call; when it is destroyed
// the file is left at the position of the next undecoded byte.

#include <cstdint>
#include <memory>
#include <optional>

#include "common/file.h"
#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"

// One decoded character: one byte (single-byte) or two, with the stream's
// double-byte flag at the moment it was returned.
struct DecodedChar {
    std::uint8_t bytes[2] = {0, 0};
    std::uint8_t doubleByte = 0;  // 1: bytes[0], bytes[1] form a double-byte character

    // The character as a stored cell: single byte b becomes 0x00, b.
    JpnChar ToCell() const {
        return doubleByte ? JpnChar::Double(bytes[0], bytes[1]) : JpnChar::Single(bytes[0]);
    }
    // The first byte: the single byte, or the lead byte.
    std::uint8_t FirstByte() const { return bytes[0]; }
};

class JpnInputStream {
  public:
    explicit JpnInputStream(CFile& file) : file_(file), blockStart_(file.Tell()) {}
    virtual ~JpnInputStream();
    JpnInputStream(const JpnInputStream&) = delete;
    JpnInputStream& operator=(const JpnInputStream&) = delete;

    // The next character, or nullopt for the end of the file or bytes the
    // decoder does not accept (callers cannot tell the two apart).
    virtual std::optional<DecodedChar> ReadChar() = 0;
    // Moves the file position back n bytes; called with 2 right after a
    // double-byte character so that it is read again.
    virtual void StepBack(int n);

    int IsDoubleByte() const { return doubleByte_; }
    // The file position of the next byte to decode.
    std::int64_t Tell() const { return blockStart_ + static_cast<std::int64_t>(blockPos_); }

  protected:
    // One byte of the file, or -1 at its end (a failed read counts as the end).
    int NextByte() { return blockPos_ < blockLength_ ? block_[blockPos_++] : NextBlock(); }

    // Decodes the character that starts with b1 in an EUC-family encoding:
    // 0x0A-0x7E single-byte; a lead byte in [leadLo, leadHi] takes the next
    // byte, which makes a double-byte character when isTrail accepts it and is
    // lost otherwise (b1 then comes out single-byte). Anything else: nullopt.
    template <typename TrailTest>
    std::optional<DecodedChar> DecodeEucFamily(int b1, int leadLo, int leadHi, TrailTest isTrail) {
        if (b1 < 0) {
            return std::nullopt;
        }
        if (b1 >= 0x0A && b1 <= 0x7E) {
            return Single(b1);
        }
        if (b1 < leadLo || b1 > leadHi) {
            return std::nullopt;
        }
        const int b2 = NextByte();
        if (b2 < 0) {
            return std::nullopt;
        }
        if (!isTrail(b2)) {
            return Single(b1);
        }
        return Double(b1, b2);
    }

    DecodedChar Single(int b) {
        doubleByte_ = 0;
        scratch_[0] = static_cast<std::uint8_t>(b);
        scratch_[1] = 0;
        return DecodedChar{{scratch_[0], 0}, 0};
    }
    DecodedChar Double(int b1, int b2) {
        doubleByte_ = 1;
        scratch_[0] = static_cast<std::uint8_t>(b1);
        scratch_[1] = static_cast<std::uint8_t>(b2);
        return DecodedChar{{scratch_[0], scratch_[1]}, 1};
    }

    int doubleByte_ = 0;
    std::uint8_t scratch_[2] = {0, 0};
    CFile& file_;

  private:
    static constexpr std::size_t kBlockSize = 4096;

    // Reads the block at Tell() and returns its first byte, or -1 at the end.
    int NextBlock();

    std::uint8_t block_[kBlockSize];
    std::int64_t blockStart_;      // file offset of block_[0]
    std::size_t blockLength_ = 0;  // valid bytes in block_
    std::size_t blockPos_ = 0;     // next byte in block_
};

// The decoder of a lesson type: 3002 JIS, 3003 Big5, 3004 GB2312, 3005 EUC-KR,
// every other code EUC. The stream borrows `file`.
std::unique_ptr<JpnInputStream> MakeInputStream(CFile& file, LessonType type);
