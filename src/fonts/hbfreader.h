#pragma once
// The HBF reader: parses an HBF font definition file, keeps the bitmap files it
// names open and returns glyph bitmaps by 16-bit character code. Qt-free.
//
// A code's high byte is the lead byte of a two-byte character, its low byte
// ("byte 2") the trail byte. Glyphs are returned as `bitmapBox.height` rows of
// ceil(width / 8) bytes each, top row first, most significant bit leftmost, with
// 0 bits = ink and 1 bits = background, whatever the form in the bitmap file.
//
// Failures are reported as diagnostics with fixed texts, to the environment the
// font is opened with (common/environment.h), and by returning an error
// (OpenHbfFont, whose message is the first such text) or nullptr (a glyph);
// nothing throws. A font is not to be read from two
// threads at once: its reads share the bitmap files' positions.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/environment.h"
#include "common/file.h"
#include "common/status.h"

struct HbfBox {
    std::uint16_t width, height, xOffset, yOffset;
};

// One run of trail-byte values that have glyph slots; first <= last.
struct ByteTwoRange {
    std::uint8_t first;
    std::uint8_t last;
};

// An open bitmap file, shared by every code range that names it.
struct BitmapFileEntry {
    std::string path;  // resolved path
    CFile file;
    std::int64_t size = 0;  // bytes, taken when opened
};

// Codes start..finish (inclusive) whose glyphs stand one after another in `file`
// from `offset` on.
struct CodeRange {
    std::uint16_t startCode = 0;
    std::uint16_t finishCode = 0;
    BitmapFileEntry* file = nullptr;  // owned by HbfFontDef::bitmapFiles
    std::int64_t offset = 0;          // of the start code's glyph; may be negative
    std::int64_t startIndex = 0;      // linear index of startCode
    bool transposed = false;          // stored column by column
    bool inverted = false;            // stored with 0 = ink
};

struct FontProperty {
    std::string name;
    std::string value;
};

// One open font. Created only by OpenHbfFont; everything in it is owned.
struct HbfFontDef {
    HbfBox bitmapBox{};  // width and height: the pixel size of every glyph
    HbfBox fontBox{};    // kept, not used
    std::string definitionPath;
    std::vector<ByteTwoRange> byteTwoRanges;                    // ascending by first
    std::int64_t byteTwoCount = 0;                              // glyph slots per high byte
    std::vector<CodeRange> codeRanges;                          // ascending, never overlapping
    std::vector<std::unique_ptr<BitmapFileEntry>> bitmapFiles;  // in order of first use
    std::deque<FontProperty> properties;                        // newest first
    std::unique_ptr<std::uint8_t[]> glyphBuffer;  // shared buffer, allocated on first use
    // Where the glyph reads' diagnostics and waits go; borrowed from the open.
    const Environment* environment = nullptr;
};

// Opens and parses the definition file at `path` (used as given, relative to the
// current directory unless absolute), opens every bitmap file it names and checks
// their lengths. On any failure an error whose message is the first diagnostic
// ("HBF_START_CODE_RANGES expected", "can't open bitmap file '...'", ...):
// kNotFound "can't open font file 'PATH'" when the definition file cannot be
// opened (no diagnostic then), kMalformed for a definition or bitmap file
// that is not as it must be, kInternal when memory runs out. The diagnostics,
// the out-of-memory report and the wait before a seek is tried again are
// `environment`'s (borrowed: it must outlive the font).
Result<std::unique_ptr<HbfFontDef>> OpenHbfFont(
    const std::string& path, const Environment& environment = ProcessEnvironment());

// Releases everything and closes the bitmap files (also what ~HbfFontDef does).
void CloseHbfFont(std::unique_ptr<HbfFontDef> font);

// The glyph of `code` in `buffer` (which must hold height * ceil(width / 8)
// bytes) or, when buffer is nullptr, in the font's shared glyph buffer. Returns
// the buffer used, or nullptr when the glyph cannot be read (a code whose low byte
// has no slot fails silently; other failures leave a diagnostic). On failure the
// buffer's content is unspecified. A failed read leaves the font usable.
const std::uint8_t* ReadGlyphBitmap(HbfFontDef& font, std::uint16_t code, std::uint8_t* buffer);

// Bytes one glyph takes in its returned form: height * ceil(width / 8).
std::size_t HbfGlyphBytes(const HbfFontDef& font);

// The slot of a trail byte among all of the font's byte-2 ranges, or -1 when it
// has none.
std::int64_t ByteTwoIndex(const HbfFontDef& font, unsigned low);
