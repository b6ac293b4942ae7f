// Fuzz target over HBF definition files. The input is written as font.hbf into a
// memory-backed directory (made once) that also holds g.bin, a 4 KiB bitmap
// file, so code ranges naming "g.bin" can open. Checks that a failed open leaves exactly one
// diagnostic and a successful one none, that the ranges come out sorted and
// disjoint, and that every glyph read from g.bin in rows is the file's bytes at
// the glyph's place, complemented unless inverted.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/environment.h"
#include "fonts/hbfreader.h"
#include "fuzzinput.h"

namespace {

constexpr std::size_t kBitmapBytes = 4096;
constexpr std::size_t kMaxGlyphBytes = 1 << 20;

using fuzzinput::Check;

std::uint8_t BitmapByte(std::size_t i) {
    return static_cast<std::uint8_t>(i * 37 + (i >> 8));
}

int CreateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0);
    return fd;
}

struct Setup {
    std::string dir = fuzzinput::ScratchDirectory("fuzz_hbf");
    std::string definition = dir + "/font.hbf";
    std::string bitmap = dir + "/g.bin";
    int definitionFd = CreateFile(definition);
    std::size_t diagnostics = 0;
    Environment environment;  // the font's: counts the diagnostics, never waits

    Setup() {
        std::vector<std::uint8_t> bytes(kBitmapBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = BitmapByte(i);
        }
        const int fd = CreateFile(bitmap);
        fuzzinput::Replace(fd, bytes.data(), bytes.size());
        ::close(fd);
        environment.diagnostics = [this](std::string_view) { ++diagnostics; };
        environment.sleep = [](std::uint32_t) {};
        environment.hbfOutOfMemory = [this] { ++diagnostics; };
    }
    // At the end of a run (not after a crash: the input is kept then anyway).
    ~Setup() {
        ::close(definitionFd);
        ::unlink(definition.c_str());
        ::unlink(bitmap.c_str());
        ::rmdir(dir.c_str());
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void ReadAndCheck(HbfFontDef& font, const CodeRange& range, unsigned code,
                  std::vector<std::uint8_t>& buffer) {
    const std::uint8_t* bits =
        ReadGlyphBitmap(font, static_cast<std::uint16_t>(code), buffer.data());
    const std::int64_t slot = ByteTwoIndex(font, code & 0xFF);
    if (slot < 0) {
        Check(bits == nullptr);
        return;
    }
    const bool inRange = range.startCode <= code && code <= range.finishCode;
    if (bits == nullptr || !inRange || range.transposed || range.file->path != TheSetup().bitmap) {
        return;
    }
    Check(bits == buffer.data());
    const std::int64_t index = static_cast<std::int64_t>(code >> 8) * font.byteTwoCount + slot;
    const std::int64_t at =
        range.offset + static_cast<std::int64_t>(buffer.size()) * (index - range.startIndex);
    Check(at >= 0 &&
          at + static_cast<std::int64_t>(buffer.size()) <= static_cast<std::int64_t>(kBitmapBytes));
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const std::uint8_t stored = BitmapByte(static_cast<std::size_t>(at) + i);
        Check(bits[i] == (range.inverted ? stored : static_cast<std::uint8_t>(~stored)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& setup = TheSetup();
    fuzzinput::Replace(setup.definitionFd, data, size);
    setup.diagnostics = 0;
    std::unique_ptr<HbfFontDef> font =
        OpenHbfFont(setup.definition, setup.environment).ValueOr(nullptr);
    if (!font) {
        Check(setup.diagnostics == 1);
        return 0;
    }
    Check(setup.diagnostics == 0);
    Check(font->bitmapBox.width > 0 && font->bitmapBox.width % 8 == 0);
    Check(font->bitmapBox.height > 0);
    for (std::size_t i = 0; i < font->codeRanges.size(); ++i) {
        const CodeRange& r = font->codeRanges[i];
        Check(r.startCode <= r.finishCode);
        Check(i == 0 || font->codeRanges[i - 1].finishCode < r.startCode);
        Check(r.file != nullptr);
    }
    for (std::size_t i = 1; i < font->byteTwoRanges.size(); ++i) {
        Check(font->byteTwoRanges[i - 1].first <= font->byteTwoRanges[i].first);
    }

    const std::size_t glyphBytes = HbfGlyphBytes(*font);
    if (glyphBytes > kMaxGlyphBytes) {
        return 0;
    }
    std::vector<std::uint8_t> buffer(glyphBytes);
    for (const CodeRange& r : font->codeRanges) {
        const unsigned middle = (static_cast<unsigned>(r.startCode) + r.finishCode) / 2;
        for (unsigned code :
             {unsigned{r.startCode}, middle, unsigned{r.finishCode}, unsigned{r.finishCode} + 1u}) {
            ReadAndCheck(*font, r, code & 0xFFFF, buffer);
        }
    }
    // The shared buffer, and a code below every range.
    ReadGlyphBitmap(*font, 0, nullptr);
    if (!font->codeRanges.empty()) {
        ReadGlyphBitmap(*font, font->codeRanges.front().startCode, nullptr);
    }
    CloseHbfFont(std::move(font));
    return 0;
}
