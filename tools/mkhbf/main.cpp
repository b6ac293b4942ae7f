// mkhbf: renders an outline font into an HBF font for one double-byte encoding
// and one glyph size, and measures the glyph coverage of HBF fonts.
//
//   mkhbf --font FILE [--face N] --encoding ENC --size PIXELS [--em PIXELS]
//         [--hinting native|auto|gray] [--threshold 0-255] [--no-embedded]
//         [--source-note TEXT] --name NAME --out DIR
//     writes DIR/NAME.hbf and its bitmap file DIR/NAME.bin.
//   mkhbf --measure FILE.hbf --encoding ENC
//     reads every assigned code of ENC through the program's HBF reader and
//     prints how many glyphs have ink.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/encodingconverter.h"
#include "glyphrenderer.h"
#include "hbfencoding.h"
#include "hbfmeasure.h"
#include "hbfwriter.h"

namespace {

const char kUsage[] =
    "usage: mkhbf --font FILE [--face N] --encoding ENC --size PIXELS [--em PIXELS]\n"
    "             [--hinting native|auto|gray] [--threshold 0-255] [--no-embedded]\n"
    "             [--source-note TEXT] --name NAME --out DIR\n"
    "       mkhbf --measure FILE.hbf --encoding ENC\n";

struct Arguments {
    std::map<std::string, std::string> values;
    bool noEmbedded = false;
};

bool ParseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-embedded") {
            args.noEmbedded = true;
        } else if (arg.rfind("--", 0) == 0 && i + 1 < argc) {
            args.values[arg.substr(2)] = argv[++i];
        } else {
            std::fprintf(stderr, "mkhbf: unexpected argument '%s'\n%s", arg.c_str(), kUsage);
            return false;
        }
    }
    return true;
}

bool ParseInt(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

int Generate(const Arguments& args, const HbfEncoding& encoding) {
    auto value = [&](const char* name) {
        auto it = args.values.find(name);
        return it == args.values.end() ? std::string() : it->second;
    };
    const std::string fontPath = value("font");
    const std::string name = value("name");
    const std::string outDir = value("out");
    if (fontPath.empty() || name.empty() || outDir.empty() || value("size").empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    RenderOptions options;
    int face = 0;
    if (!ParseInt(value("size"), 8, 64, options.box) || options.box % 8 != 0) {
        std::fprintf(stderr, "mkhbf: --size must be a multiple of 8 from 8 to 64\n");
        return 2;
    }
    options.em = options.box - options.box / 12;  // about a pixel of margin on each side
    if ((!value("em").empty() && !ParseInt(value("em"), 4, options.box, options.em)) ||
        (!value("face").empty() && !ParseInt(value("face"), 0, 255, face)) ||
        (!value("threshold").empty() && !ParseInt(value("threshold"), 1, 255, options.threshold))) {
        std::fprintf(stderr, "mkhbf: bad --em, --face or --threshold\n");
        return 2;
    }
    const std::string hinting = value("hinting").empty() ? "native" : value("hinting");
    if (hinting == "native") {
        options.hinting = HintMode::Native;
    } else if (hinting == "auto") {
        options.hinting = HintMode::Auto;
    } else if (hinting == "gray") {
        options.hinting = HintMode::Gray;
    } else {
        std::fprintf(stderr, "mkhbf: --hinting must be native, auto or gray\n");
        return 2;
    }
    options.embeddedBitmaps = !args.noEmbedded;

    CEncodingConverter converter(encoding.iconvName, kUtf32);
    if (!converter.IsOpen()) {
        std::fprintf(stderr, "mkhbf: iconv does not know %s\n", encoding.iconvName.c_str());
        return 1;
    }
    // The characters of every slot (0 when unassigned), and every 13th of them
    // as the sample that places the glyphs.
    std::vector<char32_t> characters(static_cast<std::size_t>(encoding.SlotCount()), 0);
    std::vector<char32_t> sample;
    for (int slot = 0; slot < encoding.SlotCount(); ++slot) {
        const std::uint16_t code = encoding.CodeOfSlot(slot);
        const std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        characters[slot] = DecodeChar(converter, bytes).value_or(0);
        if (characters[slot] != 0 && slot % 13 == 0) {
            sample.push_back(characters[slot]);
        }
    }

    std::string error;
    std::unique_ptr<CGlyphRenderer> renderer =
        CGlyphRenderer::Open(fontPath, face, options, sample, error);
    if (!renderer) {
        std::fprintf(stderr, "mkhbf: %s\n", error.c_str());
        return 1;
    }

    const int glyphBytes = renderer->BytesPerGlyph();
    std::string bitmap(static_cast<std::size_t>(encoding.SlotCount()) * glyphBytes, '\0');
    int assigned = 0;
    int present = 0;
    for (int slot = 0; slot < encoding.SlotCount(); ++slot) {
        if (characters[slot] == 0) {
            continue;  // unassigned: a blank slot
        }
        ++assigned;
        auto* bits =
            reinterpret_cast<std::uint8_t*>(&bitmap[static_cast<std::size_t>(slot) * glyphBytes]);
        if (renderer->Render(characters[slot], bits)) {
            ++present;
        }
    }

    HbfDefinition definition;
    definition.fontName = name;
    definition.box = options.box;
    definition.encoding = encoding;
    definition.bitmapFile = name + ".bin";
    definition.glyphCount = present;
    definition.comments = {"Rendered by mkhbf (Taldoru CHT) from " + renderer->FamilyName() + ".",
                           "See NOTICE for the source font and its licence."};
    if (!value("source-note").empty()) {
        definition.comments.push_back(value("source-note"));
    }
    definition.properties = {"FAMILY_NAME \"" + renderer->FamilyName() + "\"",
                             "PIXEL_SIZE " + std::to_string(options.box)};

    const std::string bitmapPath = outDir + "/" + definition.bitmapFile;
    const std::string definitionPath = outDir + "/" + name + ".hbf";
    if (!WriteWholeFile(bitmapPath, bitmap, error) ||
        !WriteWholeFile(definitionPath, FormatHbfDefinition(definition), error)) {
        std::fprintf(stderr, "mkhbf: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s.hbf: %d of %d assigned %s codes have a glyph in %s (%.1f %%), %dx%d\n",
                name.c_str(), present, assigned, encoding.name.c_str(),
                renderer->FamilyName().c_str(), assigned ? 100.0 * present / assigned : 0.0,
                options.box, options.box);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        return 2;
    }
    const auto encodingArg = args.values.find("encoding");
    if (encodingArg == args.values.end()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::optional<HbfEncoding> encoding = FindHbfEncoding(encodingArg->second);
    if (!encoding) {
        std::fprintf(stderr, "mkhbf: --encoding must be one of %s\n", HbfEncodingNames().c_str());
        return 2;
    }
    const auto measure = args.values.find("measure");
    if (measure != args.values.end()) {
        return MeasureHbfCoverage(measure->second, *encoding);
    }
    return Generate(args, *encoding);
}
