/*
 * Routes the virtual ReadChar to the inline GB2312 decoding in ReadNext.
 */
#include "lesson/gbinputstream.h"

std::optional<DecodedChar> GBInputStream::ReadChar() {
    return ReadNext();
}
