#pragma once
// JISInputStream: the 7-bit JIS (ISO-2022-JP) decoder. Escape sequences switch
// between Roman (single-byte 0x20-0x7E), Two-byte (pairs of 0x21-0x7E, handed
// out as they stand), Katakana and Shift-out (both dropped). A byte that does
// not fit the mode drops the rest of its line. CR and LF never come out. Once
// the file has ended the stream only answers no character.

#include "lesson/jpninputstream.h"

class JISInputStream final : public JpnInputStream {
  public:
    enum class Mode { kRoman, kTwoByte, kKatakana, kShiftOut, kEnded };

    using JpnInputStream::JpnInputStream;
    std::optional<DecodedChar> ReadChar() override;

    Mode GetMode() const { return mode_; }

  private:
    // Consumes the rest of the line that `offending` belongs to: nothing if it
    // is a line feed, else up to and including the next one. False at the end
    // of the file (the mode is then Ended).
    bool SkipLine(int offending);
    // Reads the sequence after an escape byte and switches the mode. False at
    // the end of the file (the mode is then Ended).
    bool ReadEscape();
    // One byte; at the end of the file the mode becomes Ended and -1 comes back.
    int Next();
    // Switches to `mode` and sets the double-byte flag to `doubleByte`; true,
    // so that an escape sequence can end with it.
    bool Enter(Mode mode, int doubleByte);

    Mode mode_ = Mode::kRoman;
};
