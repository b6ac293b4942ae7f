/*
 * Decodes 7-bit JIS lesson files with a small state machine. ReadChar reads bytes through Next,
 * which marks the mode Ended at the end of the file, and acts on each byte according to the
 * current mode. After an escape byte, ReadEscape switches the mode through Enter, which also sets
 * the double-byte flag. SkipLine drops the rest of any line holding a byte the mode does not take.
 * ReadChar loops over mode changes and skipped lines until it has a character or must answer
 * nullopt.
 */
#include "lesson/jisinputstream.h"

namespace {

constexpr int kEscape = 0x1B;
constexpr int kShiftOut = 0x0E;
constexpr int kShiftIn = 0x0F;
constexpr int kLineFeed = 0x0A;

// Bytes of a two-byte JIS pair: the printable 7-bit range, space excluded.
bool IsJisByte(int b) {
    return b >= 0x21 && b <= 0x7E;
}

}  // namespace

// Setting Ended here means every later ReadChar answers nullopt before reading, even when the end
// comes inside ReadEscape or SkipLine.
int JISInputStream::Next() {
    const int b = NextByte();
    if (b < 0) {
        mode_ = Mode::kEnded;
    }
    return b;
}

bool JISInputStream::Enter(Mode mode, int doubleByte) {
    mode_ = mode;
    doubleByte_ = doubleByte;
    return true;
}

bool JISInputStream::SkipLine(int offending) {
    // A line feed as the offending byte already ends its line, so nothing more is read; this is
    // how a bare LF is swallowed without output in every mode.
    if (offending == kLineFeed) {
        return true;
    }
    for (;;) {
        const int b = Next();
        if (b < 0) {
            return false;
        }
        if (b == kLineFeed) {
            return true;
        }
    }
}

bool JISInputStream::ReadEscape() {
    int b = Next();
    if (b < 0) {
        return false;
    }
    if (b == '(') {
        b = Next();
        if (b < 0) {
            return false;
        }
        if (b == 'B' || b == 'H' || b == 'J') {
            return Enter(Mode::kRoman, 0);
        }
        if (b == 'I') {
            return Enter(Mode::kKatakana, 0);
        }
        return SkipLine(b);
    }
    if (b == '$') {
        b = Next();
        if (b < 0) {
            return false;
        }
        if (b == 'B' || b == '@') {
            return Enter(Mode::kTwoByte, 1);
        }
        if (b == '(') {
            b = Next();
            if (b < 0) {
                return false;
            }
            // Any byte other than D after ESC $ ( falls through and becomes the offending byte for
            // SkipLine below.
            if (b == 'D') {
                return Enter(Mode::kShiftOut, 1);
            }
        }
        return SkipLine(b);
    }
    if (b == '&') {
        // ESC & @ ESC $ B: JIS X 0208-1990.
        static constexpr int kRest[] = {'@', kEscape, '$', 'B'};
        for (int expected : kRest) {
            b = Next();
            if (b < 0) {
                return false;
            }
            if (b != expected) {
                return SkipLine(b);
            }
        }
        return Enter(Mode::kTwoByte, 1);
    }
    return SkipLine(b);
}

std::optional<DecodedChar> JISInputStream::ReadChar() {
    // Loops because mode switches and skipped lines yield no character; only a character, the end
    // of the file or a dropped byte ends a call.
    for (;;) {
        if (mode_ == Mode::kEnded) {
            return std::nullopt;
        }
        const int b = Next();
        if (b < 0) {
            return std::nullopt;
        }
        bool more = true;
        switch (mode_) {
            case Mode::kRoman:
                if (b >= 0x20 && b <= 0x7E) {
                    // Every way into Roman mode clears the flag already.
                    return Single(b);
                }
                if (b == kShiftOut) {
                    mode_ = Mode::kShiftOut;
                } else if (b == kEscape) {
                    more = ReadEscape();
                } else {
                    // Example, CR LF in Roman mode: CR (0x0D) is out of range, so SkipLine
                    // consumes the LF as well and the loop reads on.
                    more = SkipLine(b);
                }
                break;
            case Mode::kTwoByte:
                if (IsJisByte(b)) {
                    const int b2 = Next();
                    if (b2 < 0) {
                        return std::nullopt;
                    }
                    if (IsJisByte(b2)) {
                        return Double(b, b2);
                    }
                    more = SkipLine(b2);  // an escape here is not interpreted
                } else if (b == kEscape) {
                    more = ReadEscape();
                } else {
                    more = SkipLine(b);
                }
                break;
            case Mode::kKatakana:
                // A katakana byte gives nullopt, the same answer as the end of the file, and the
                // stream stays in Katakana mode.
                if (b >= 0x21 && b <= 0x5F) {
                    return std::nullopt;
                }
                more = b == kEscape ? ReadEscape() : SkipLine(b);
                break;
            case Mode::kShiftOut:
                if (b >= 0xA1 && b <= 0xDF) {
                    return std::nullopt;
                }
                if (b == kShiftIn) {
                    // Shift-in always returns to Roman; Enter's result is only needed when it ends
                    // an escape sequence.
                    Enter(Mode::kRoman, 0);
                } else {
                    more = SkipLine(b);
                }
                break;
            case Mode::kEnded:
                return std::nullopt;
        }
        if (!more) {
            return std::nullopt;
        }
    }
}
