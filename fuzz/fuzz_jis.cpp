// Fuzzes the 7-bit JIS decoder alone, escape sequences and mode switches in
// any order. Checks that every character handed out is one the current mode
// may return (CR and LF never), that a step back of 2 after a double-byte
// character gives the same character again, that each call consumes input
// until the stream has ended, and that once ended it answers nothing more.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/file.h"
#include "fuzzinput.h"
#include "lesson/jisinputstream.h"

namespace {

using fuzzinput::Check;
using Mode = JISInputStream::Mode;

bool IsJisByte(int b) {
    return b >= 0x21 && b <= 0x7E;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzinput::MemoryFile input("fuzz_jis");
    input.Write(data, size);
    CFile file = CFile::OpenRead(input.Path());
    JISInputStream stream(file);
    const auto end = static_cast<std::int64_t>(size);
    // Every call that returns takes at least one byte, so this many calls
    // reach the end; one more must find the stream ended.
    for (std::size_t call = 0; call <= size + 1; ++call) {
        const std::int64_t before = stream.Tell();
        const std::optional<DecodedChar> c = stream.ReadChar();
        Check(stream.Tell() <= end);
        if (stream.GetMode() == Mode::kEnded) {
            Check(!c && stream.Tell() == end);
            Check(!stream.ReadChar() && stream.GetMode() == Mode::kEnded);
            return 0;
        }
        Check(stream.Tell() > before);
        if (!c) {
            continue;
        }
        Check(c->doubleByte == stream.IsDoubleByte());
        if (c->doubleByte) {
            Check(stream.GetMode() == Mode::kTwoByte);
            Check(IsJisByte(c->bytes[0]) && IsJisByte(c->bytes[1]));
            stream.StepBack(2);
            const std::optional<DecodedChar> again = stream.ReadChar();
            Check(again && again->doubleByte && again->bytes[0] == c->bytes[0] &&
                  again->bytes[1] == c->bytes[1]);
        } else {
            Check(stream.GetMode() == Mode::kRoman);
            Check(c->bytes[0] >= 0x20 && c->bytes[0] <= 0x7E);
        }
    }
    Check(false);  // the stream never ended
    return 0;
}
