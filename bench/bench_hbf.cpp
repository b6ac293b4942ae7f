// Glyph reads from an HBF font: 10,000 reads of 24 x 24 glyphs (72 bytes each)
// through ReadGlyphBitmap, against pread of the same 72 bytes at the same
// offsets. The font (Big5 byte-2 ranges, one code range per lead byte over two
// bitmap files, in rows and transposed) is made here.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fonts/hbfreader.h"

namespace {

constexpr int kReads = 10000;
constexpr unsigned kFirstLead = 0xA4;
constexpr unsigned kLastLead = 0xC6;
constexpr std::size_t kGlyphBytes = 24 * 3;

// True for the trail bytes a glyph slot exists for: 0x40–0x7E (63 values) and 0xA1–0xFE (94
// values), so 157 slots per lead byte, matching the two HBF_BYTE_2_RANGE lines of the definition.
bool HasSlot(unsigned trail) {
    return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
}

// One planned read: the Big5 code for ReadGlyphBitmap, plus the descriptor and offset that pread
// uses for the same 72 bytes.
struct Read {
    std::uint16_t code;
    int fd;
    off_t offset;
};

struct Fixture {
    std::string dir;
    std::unique_ptr<HbfFontDef> rows;
    std::unique_ptr<HbfFontDef> columns;
    std::vector<Read> reads;
    int fds[2] = {-1, -1};

    Fixture() {
        char tmpl[] = "/tmp/taldoru-bench-hbf-XXXXXX";
        dir = ::mkdtemp(tmpl);
        // Lead bytes alternate between the two files; glyph bytes are arbitrary.
        std::string files[2];
        std::string ranges;
        // Indexed by the 16-bit code (lead << 8 | trail); holds the file index and byte offset of
        // that glyph, or -1 for codes without a glyph.
        std::vector<std::pair<int, off_t>> placeOf(0x10000, {-1, 0});
        for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
            // The lead's parity picks the file, so 0xA4 goes to font0.bin and 0xA5 to font1.bin.
            std::string& file = files[lead % 2];
            // Offset at which this lead's glyphs begin in its file; the code range line names it
            // as the range's start.
            const std::size_t start = file.size();
            for (unsigned trail = 0; trail <= 0xFF; ++trail) {
                if (HasSlot(trail)) {
                    placeOf[lead << 8 | trail] = {static_cast<int>(lead % 2),
                                                  static_cast<off_t>(file.size())};
                    for (std::size_t i = 0; i < kGlyphBytes; ++i) {
                        file.push_back(static_cast<char>((lead * 31 + trail * 7 + i) & 0xFF));
                    }
                }
            }
            // For lead 0xA4 this yields "HBF_CODE_RANGE 0xA440-0xA4FE font0.bin 0%FLAGS%"; the
            // placeholder is filled differently for each of the two definitions.
            ranges += "HBF_CODE_RANGE 0x" + Hex(lead << 8 | 0x40) + "-0x" + Hex(lead << 8 | 0xFE) +
                      " font" + std::to_string(lead % 2) + ".bin " + std::to_string(start) +
                      "%FLAGS%\n";
        }
        for (int i = 0; i < 2; ++i) {
            std::ofstream(dir + "/font" + std::to_string(i) + ".bin", std::ios::binary) << files[i];
            fds[i] = ::open((dir + "/font" + std::to_string(i) + ".bin").c_str(), O_RDONLY);
        }
        // A font that fails to open stays null, and ReadGlyphs then skips its benchmark with an
        // error.
        rows = OpenHbfFont(WriteDefinition("rows.hbf", ranges, "")).ValueOr(nullptr);
        columns =
            OpenHbfFont(WriteDefinition("columns.hbf", ranges, " transposed")).ValueOr(nullptr);

        // Fixed seed, so the same 10,000 codes come each run; each attempt draws a lead then a
        // trail, and trails without a slot are dropped rather than counted.
        std::uint32_t state = 2024;
        while (reads.size() < kReads) {
            state = state * 214013u + 2531011u;
            // 35 lead bytes, 0xA4 through 0xC6.
            const unsigned lead = kFirstLead + (state >> 16) % (kLastLead - kFirstLead + 1);
            state = state * 214013u + 2531011u;
            const unsigned trail = (state >> 16) & 0xFF;
            if (HasSlot(trail)) {
                const auto place = placeOf[lead << 8 | trail];
                reads.push_back(Read{static_cast<std::uint16_t>(lead << 8 | trail),
                                     fds[place.first], place.second});
            }
        }
    }

    // The fonts are released before the descriptors are closed and the directory with their files
    // is removed.
    ~Fixture() {
        rows.reset();
        columns.reset();
        for (int fd : fds) {
            ::close(fd);
        }
        std::filesystem::remove_all(dir);
    }

    // Four uppercase hex digits, e.g. 0xA440 gives "A440".
    static std::string Hex(unsigned v) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", v);
        return text;
    }

    std::string WriteDefinition(const std::string& name, std::string ranges,
                                const std::string& flags) {
        // Every occurrence is replaced; 7 is the length of "%FLAGS%".
        for (std::size_t at; (at = ranges.find("%FLAGS%")) != std::string::npos;) {
            ranges.replace(at, 7, flags);
        }
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary)
            << "HBF_START_FONT 1.1\nHBF_CODE_SCHEME Big5\nFONT bench\nSIZE 24 75 75\n"
               "HBF_BITMAP_BOUNDING_BOX 24 24 0 -2\nFONTBOUNDINGBOX 24 24 0 -2\n"
               "HBF_START_BYTE_2_RANGES\nHBF_BYTE_2_RANGE 0x40-0x7E\n"
               "HBF_BYTE_2_RANGE 0xA1-0xFE\nHBF_END_BYTE_2_RANGES\n"
               "HBF_START_CODE_RANGES\n"
            << ranges << "HBF_END_CODE_RANGES\nHBF_END_FONT\n";
        return path;
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_PreadReference(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::uint8_t buffer[kGlyphBytes];
    for (auto _ : state) {
        for (const Read& r : f.reads) {
            // A short read marks the run as failed, but the loop still goes on through the
            // remaining reads.
            if (::pread(r.fd, buffer, kGlyphBytes, r.offset) != static_cast<ssize_t>(kGlyphBytes)) {
                state.SkipWithError("pread failed");
            }
            benchmark::DoNotOptimize(buffer);
        }
    }
    // Each iteration performs kReads reads, so the reported rate is per glyph.
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_PreadReference)->Unit(benchmark::kMillisecond);

// Shared by both font benchmarks, so they differ only in the definition opened: rows has no extra
// flag, columns has " transposed" after each code range.
void ReadGlyphs(benchmark::State& state, HbfFontDef* font) {
    if (font == nullptr) {
        state.SkipWithError("the font did not open");
        return;
    }
    std::uint8_t buffer[kGlyphBytes];
    for (auto _ : state) {
        for (const Read& r : TheFixture().reads) {
            if (ReadGlyphBitmap(*font, r.code, buffer) == nullptr) {
                state.SkipWithError("glyph read failed");
            }
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_ReadGlyphBitmap(benchmark::State& state) {
    ReadGlyphs(state, TheFixture().rows.get());
}
BENCHMARK(BM_ReadGlyphBitmap)->Unit(benchmark::kMillisecond);

void BM_ReadGlyphBitmapTransposed(benchmark::State& state) {
    ReadGlyphs(state, TheFixture().columns.get());
}
BENCHMARK(BM_ReadGlyphBitmapTransposed)->Unit(benchmark::kMillisecond);

}  // namespace
