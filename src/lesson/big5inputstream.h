#pragma once
// BIG5InputStream: the Big5: single-byte 0x0A-0x7E, lead bytes 0xA1-0xFE, trail bytes 0x40-0x7E and
// 0xA1-0xFE (so a trail byte may look like '[' or ']').

#include "lesson/jpninputstream.h"

class BIG5InputStream : public JpnInputStream {
  public:
    using JpnInputStream::JpnInputStream;
    std::optional<DecodedChar> ReadChar() override;
};
