#pragma once
// EUCInputStream: the EUC-JP decoder, also used for the Shift-JIS type (there is
// no Shift-JIS decoder). Single-byte 0x0A-0x7E, lead and trail bytes 0xA0-0xFF;
// 0x8E drops a half-width katakana or passes one other byte through; 0x8F comes
// out as a single-byte character of its own.

#include "lesson/jpninputstream.h"

class EUCInputStream : public JpnInputStream {
  public:
    using JpnInputStream::JpnInputStream;
    std::optional<DecodedChar> ReadChar() override;
};
