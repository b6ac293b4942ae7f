// taldoru-tool glyph: prints glyphs of an HBF font as rows of '#' (ink) and '.'.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "common/environment.h"
#include "common/searchpath.h"
#include "fonts/hbfreader.h"
#include "toolsupport.h"

namespace {

// A name with a '/' is a path; a bare name is looked up along the
// environment's search path. An error naming every candidate that is there
// but did not open, or "can't open font 'NAME'" when none is there.
Result<std::unique_ptr<HbfFontDef>> OpenFont(const std::string& name,
                                             const Environment& environment) {
    // Holds the messages of candidates that exist but fail to open. kNotFound failures are left
    // out, so search path entries without the file add nothing.
    std::string problems;
    const auto open = [&problems, &environment](const std::string& path) {
        Result<std::unique_ptr<HbfFontDef>> font = OpenHbfFont(path, environment);
        if (!font && font.Kind() != ErrorKind::kNotFound) {
            problems += (problems.empty() ? "" : "\n") + font.Message();
        }
        return font;
    };
    std::unique_ptr<HbfFontDef> font;
    // Any '/' makes the name a path, tried alone without the search path.
    if (name.find('/') != std::string::npos) {
        font = open(name).ValueOr(nullptr);
    } else {
        FindAlongSearchPath(
            name,
            [&](const std::string& path) {
                font = open(path).ValueOr(nullptr);
                return font != nullptr;
            },
            environment.searchPath);
    }
    if (font) {
        return font;
    }
    // A candidate that is there but unreadable outweighs "not found", and the error kind turns to
    // kMalformed.
    if (!problems.empty()) {
        return Status::Error(ErrorKind::kMalformed, problems);
    }
    return Status::Error(ErrorKind::kNotFound, "can't open font '" + name + "'");
}

// args[0] is the font and the rest are hex codes. Returns 2 for usage, code or font errors, 1 when
// any glyph could not be read, 0 otherwise.
int RunGlyph(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    // The reader's diagnostics of the glyphs that cannot be read are kept
    // here and told on standard error.
    std::vector<std::string> diagnostics;
    Environment environment;
    environment.diagnostics = [&diagnostics](std::string_view text) {
        diagnostics.emplace_back(text);
    };
    if (!TakeDataDirOption(args, environment)) {
        return 2;
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: taldoru-tool glyph [--data-dir DIR] FONT CODE...\n");
        return 2;
    }
    std::vector<std::uint16_t> codes;
    // Every code is parsed before the font is opened, so one bad code fails the command without
    // touching a file.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto code = ParseCodeArgument(args[i]);
        if (!code) {
            std::fprintf(stderr, "taldoru-tool: '%s' is not a hexadecimal character code\n",
                         args[i].c_str());
            return 2;
        }
        codes.push_back(*code);
    }

    Result<std::unique_ptr<HbfFontDef>> opened = OpenFont(args[0], environment);
    if (!opened) {
        // Only the not-found message gets the "taldoru-tool: " prefix; the reader's messages in
        // the malformed case are printed as they are.
        std::fprintf(stderr, "%s%s\n",
                     opened.Kind() == ErrorKind::kNotFound ? "taldoru-tool: " : "",
                     opened.Message().c_str());
        return 2;
    }
    const std::unique_ptr<HbfFontDef> font = std::move(opened).Value();
    // Whatever the reader reported while opening is dropped, so afterwards diagnostics holds only
    // what one glyph read produced.
    diagnostics.clear();  // the open's are in its error

    const unsigned width = font->bitmapBox.width;
    const unsigned height = font->bitmapBox.height;
    // Each bitmap row is padded to whole bytes: a width of 12 takes (12 + 7) / 8 = 2 bytes per
    // row.
    const std::size_t rowBytes = (width + 7) / 8;
    // One buffer of the font's glyph size is reused for every code.
    std::vector<std::uint8_t> buffer(HbfGlyphBytes(*font));
    int status = 0;
    bool printed = false;
    for (const std::uint16_t code : codes) {
        const std::uint8_t* bits = ReadGlyphBitmap(*font, code, buffer.data());
        // The diagnostics gathered for this code are printed, then cleared so they are not
        // repeated for the next failing code. Status 1 is set and the other codes are still drawn.
        if (bits == nullptr) {
            for (const std::string& text : diagnostics) {
                std::fprintf(stderr, "%s\n", text.c_str());
            }
            diagnostics.clear();
            status = 1;
            continue;
        }
        // A blank line separates glyphs; none comes before the first or after the last printed
        // one.
        if (printed) {
            std::fputc('\n', stdout);
        }
        printed = true;
        std::string row(width, '.');
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                // Bits are read most significant first, and a clear bit is ink. For x = 9 the byte
                // is 1 and the mask is 0x80 >> 1 = 0x40.
                const bool ink = (bits[y * rowBytes + x / 8] & (0x80u >> (x % 8))) == 0;
                row[x] = ink ? '#' : '.';
            }
            std::fprintf(stdout, "%s\n", row.c_str());
        }
    }
    return status;
}

}  // namespace

TALDORU_TOOL_COMMAND(glyph, "glyph", "[--data-dir DIR] FONT CODE...",
                     "print glyphs of an HBF font (FONT a path or a name along the search path; "
                     "codes in hex) as rows of '#' (ink) and '.'",
                     RunGlyph);
