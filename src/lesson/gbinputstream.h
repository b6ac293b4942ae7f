#pragma once
// GBInputStream: the GB2312: single-byte 0x0A-0x7E, lead and trail bytes 0xA0-0xFF.

#include "lesson/jpninputstream.h"

class GBInputStream : public JpnInputStream {
  public:
    using JpnInputStream::JpnInputStream;
    std::optional<DecodedChar> ReadChar() override;
};
