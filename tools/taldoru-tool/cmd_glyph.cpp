// taldoru-tool glyph: prints glyphs of an HBF font as rows of '#' (ink) and '.'.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "common/diag.h"
#include "common/searchpath.h"
#include "fonts/hbfreader.h"
#include "toolsupport.h"

namespace {

// "a440" or "0xa440": one to four hex digits.
// Collects the reader's diagnostics while it lives.
class DiagnosticCapture {
  public:
    DiagnosticCapture() {
        SetDiagnosticSink([this](std::string_view text) { texts_.emplace_back(text); });
    }
    ~DiagnosticCapture() { SetDiagnosticSink(nullptr); }
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

    // Writes every text collected so far to standard error, one a line, and
    // forgets them; false when there were none.
    bool Flush() {
        for (const std::string& text : texts_) {
            std::fprintf(stderr, "%s\n", text.c_str());
        }
        const bool any = !texts_.empty();
        texts_.clear();
        return any;
    }
    void Clear() { texts_.clear(); }

  private:
    std::vector<std::string> texts_;
};

// A name with a '/' is a path; a bare name is looked up along the search path.
std::unique_ptr<HbfFontDef> OpenFont(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return OpenHbfFont(name);
    }
    std::unique_ptr<HbfFontDef> font;
    FindAlongSearchPath(name, [&font](const std::string& path) {
        font = OpenHbfFont(path);
        return font != nullptr;
    });
    return font;
}

int RunGlyph(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    if (!TakeDataDirOption(args)) {
        return 2;
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: taldoru-tool glyph [--data-dir DIR] FONT CODE...\n");
        return 2;
    }
    std::vector<std::uint16_t> codes;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto code = ParseCodeArgument(args[i]);
        if (!code) {
            std::fprintf(stderr, "taldoru-tool: '%s' is not a hexadecimal character code\n",
                         args[i].c_str());
            return 2;
        }
        codes.push_back(*code);
    }

    DiagnosticCapture diagnostics;
    std::unique_ptr<HbfFontDef> font = OpenFont(args[0]);
    if (!font) {
        if (!diagnostics.Flush()) {
            std::fprintf(stderr, "taldoru-tool: can't open font '%s'\n", args[0].c_str());
        }
        return 2;
    }
    diagnostics.Clear();  // from candidates along the search path that did not load

    const unsigned width = font->bitmapBox.width;
    const unsigned height = font->bitmapBox.height;
    const std::size_t rowBytes = (width + 7) / 8;
    std::vector<std::uint8_t> buffer(HbfGlyphBytes(*font));
    int status = 0;
    bool printed = false;
    for (const std::uint16_t code : codes) {
        const std::uint8_t* bits = ReadGlyphBitmap(*font, code, buffer.data());
        if (bits == nullptr) {
            diagnostics.Flush();
            status = 1;
            continue;
        }
        if (printed) {
            std::fputc('\n', stdout);
        }
        printed = true;
        std::string row(width, '.');
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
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
