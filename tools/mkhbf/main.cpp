// mkhbf: makes an HBF font for one double-byte encoding and one glyph size from
// a font drawn as bitmaps of that size and an outline font, and measures the
// glyph coverage of HBF fonts.
//
//   mkhbf [--bitmap FILE] [--font FILE [--face N]] [--fallback-bitmap FILE]
//         --encoding ENC --size PIXELS [--em PIXELS]
//         [--hinting native|auto|gray] [--threshold 0-255] [--no-embedded]
//         [--source-note TEXT] --name NAME --out DIR
//     writes DIR/NAME.hbf and its bitmap file DIR/NAME.bin. Each code takes
//     its glyph from the first source that has one: the bitmap font (PCF or
//     BDF, of PIXELS size), the outline font rendered at PIXELS, then the
//     fallback bitmap font, a smaller one enlarged by a whole factor.
//   mkhbf --measure FILE.hbf --encoding ENC
//     reads every assigned code of ENC through the program's HBF reader and
//     prints how many glyphs have ink.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmapsource.h"
#include "common/atomicfile.h"
#include "common/encodingconverter.h"
#include "common/optionparser.h"
#include "glyphrenderer.h"
#include "hbfencoding.h"
#include "hbfmeasure.h"
#include "hbfwriter.h"

namespace {

// The generated bitmap is zero-filled for blank slots and uses 1 bits for ink, so any nonzero byte
// means the glyph has ink.
bool HasInk(const std::uint8_t* bits, int bytes) {
    return std::any_of(bits, bits + bytes, [](std::uint8_t byte) { return byte != 0; });
}

// Characters whose glyph is blank by design.
bool IsSpace(char32_t ch) {
    // Covers the ASCII space, the ideographic space and U+2000-U+200B. An empty bitmap glyph is
    // accepted for these instead of falling through to the outline font.
    return ch == U' ' || ch == U'\u3000' || (ch >= U'\u2000' && ch <= U'\u200B');
}

const char kUsage[] =
    "usage: mkhbf [--bitmap FILE] [--font FILE [--face N]] [--fallback-bitmap FILE]\n"
    "             --encoding ENC --size PIXELS [--em PIXELS]\n"
    "             [--hinting native|auto|gray] [--threshold 0-255] [--no-embedded]\n"
    "             [--source-note TEXT] --name NAME --out DIR\n"
    "       mkhbf --measure FILE.hbf --encoding ENC\n";

// The largest glyph box: four times the 24-pixel fonts.
constexpr int kLargestBox = 128;

// The options' values, each empty when not given.
struct Arguments {
    // Numbers stay strings here and are parsed and range-checked later by Generate().
    std::optional<std::string> bitmap, font, face, fallbackBitmap, encoding, size, em, hinting,
        threshold, sourceNote, name, out, measure;
    bool noEmbedded = false;
};

// Registers every value option and the flag, then parses argv. Leftover arguments, including
// unknown ones kept by KeepUnknown(), become an error naming the first of them. On failure prints
// the message and the usage text and returns false.
bool ParseArguments(int argc, char** argv, Arguments& args) {
    COptionParser options;
    const auto value = [&options](const char* name, std::optional<std::string>* target) {
        options.Value(name, target, std::string("unexpected argument '") + name + "'");
    };
    value("--bitmap", &args.bitmap);
    value("--font", &args.font);
    value("--face", &args.face);
    value("--fallback-bitmap", &args.fallbackBitmap);
    value("--encoding", &args.encoding);
    value("--size", &args.size);
    value("--em", &args.em);
    value("--hinting", &args.hinting);
    value("--threshold", &args.threshold);
    value("--source-note", &args.sourceNote);
    value("--name", &args.name);
    value("--out", &args.out);
    value("--measure", &args.measure);
    options.Flag("--no-embedded", &args.noEmbedded).KeepUnknown();
    Result<std::vector<std::string>> rest = options.Parse(argc, argv);
    // A successful parse with leftovers is turned into an error, so both cases are reported by the
    // same branch.
    if (rest && !rest->empty()) {
        rest = Status::Error(ErrorKind::kInvalid, "unexpected argument '" + rest->front() + "'");
    }
    if (!rest) {
        std::fprintf(stderr, "mkhbf: %s\n%s", rest.Message().c_str(), kUsage);
        return false;
    }
    return true;
}

// Accepts only a whole decimal number within low..high and leaves value untouched otherwise. "24"
// passes for 8..128, while "", "24px" and "136" fail. strtol skips leading white space, so " 24"
// also passes.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// The glyph sources of one font, in the order they are asked.
struct Sources {
    // Each source is null when its option is absent, and Generate() asks them in field order.
    std::unique_ptr<CBitmapSource> bitmap;
    std::unique_ptr<CGlyphRenderer> outline;
    std::unique_ptr<CBitmapSource> fallback;
};

std::string Percent(int part, int whole) {
    char text[32];
    // A whole of zero prints 0.0 % instead of dividing by zero.
    std::snprintf(text, sizeof text, "%.1f %%", whole ? 100.0 * part / whole : 0.0);
    return text;
}

// Returns 2 for usage errors, 1 when a converter, source or file write fails, and 0 after writing
// both files and printing the report.
int Generate(const Arguments& args, const HbfEncoding& encoding) {
    // Absent options read as empty strings, so an option given empty counts as not given.
    const auto value = [](const std::optional<std::string>& given) {
        return given.value_or(std::string());
    };
    const std::string fontPath = value(args.font);
    const std::string bitmapPath = value(args.bitmap);
    const std::string fallbackPath = value(args.fallbackBitmap);
    const std::string name = value(args.name);
    const std::string outDir = value(args.out);
    // Needs --name, --out, --size and at least one of --font and --bitmap; --fallback-bitmap alone
    // is not enough.
    if ((fontPath.empty() && bitmapPath.empty()) || name.empty() || outDir.empty() ||
        value(args.size).empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    RenderOptions options;
    int face = 0;
    // The size must lie in 8..128 and be divisible by 8: 24 passes, while 20 and 136 fail.
    if (!ParseInt(value(args.size), 8, kLargestBox, options.box) || options.box % 8 != 0) {
        std::fprintf(stderr, "mkhbf: --size must be a multiple of 8 from 8 to %d\n", kLargestBox);
        return 2;
    }
    // Integer division: 24 gives 24 - 2 = 22, and 16 gives 16 - 1 = 15.
    options.em = options.box - options.box / 12;  // about a pixel of margin on each side
    // Each optional number is checked only when given; --em may not exceed the box.
    if ((!value(args.em).empty() && !ParseInt(value(args.em), 4, options.box, options.em)) ||
        (!value(args.face).empty() && !ParseInt(value(args.face), 0, 255, face)) ||
        (!value(args.threshold).empty() &&
         !ParseInt(value(args.threshold), 1, 255, options.threshold))) {
        std::fprintf(stderr, "mkhbf: bad --em, --face or --threshold\n");
        return 2;
    }
    // An absent --hinting means native.
    const std::string hinting = value(args.hinting).empty() ? "native" : value(args.hinting);
    if (hinting == "native") {
        options.hinting = HintMode::kNative;
    } else if (hinting == "auto") {
        options.hinting = HintMode::kAuto;
    } else if (hinting == "gray") {
        options.hinting = HintMode::kGray;
    } else {
        std::fprintf(stderr, "mkhbf: --hinting must be native, auto or gray\n");
        return 2;
    }
    options.embeddedBitmaps = !args.noEmbedded;

    // Decodes codes to UTF-32 to learn which slots are assigned and which character each one
    // stands for.
    CEncodingConverter converter(encoding.iconvName, kUtf32);
    if (!converter.IsOpen()) {
        std::fprintf(stderr, "mkhbf: iconv does not know %s\n", encoding.iconvName.c_str());
        return 1;
    }
    // The characters of every slot (0 when unassigned), and every 13th of them
    // as the sample that places the outline glyphs.
    std::vector<char32_t> characters(static_cast<std::size_t>(encoding.SlotCount()), 0);
    std::vector<char32_t> sample;
    for (int slot = 0; slot < encoding.SlotCount(); ++slot) {
        const std::uint16_t code = encoding.CodeOfSlot(slot);
        const std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        characters[slot] = DecodeChar(converter, bytes).value_or(0);
        // The slot number, not the count of assigned characters, picks the sample, so an
        // unassigned multiple of 13 adds nothing.
        if (characters[slot] != 0 && slot % 13 == 0) {
            sample.push_back(characters[slot]);
        }
    }

    const auto fail = [](const Status& status) {
        std::fprintf(stderr, "mkhbf: %s\n", status.Message().c_str());
        return 1;
    };
    // Sources open in the order they are asked, and any failure ends the run before a file is
    // written.
    Sources sources;
    if (!bitmapPath.empty()) {
        Result<std::unique_ptr<CBitmapSource>> bitmap = CBitmapSource::Open(bitmapPath, encoding);
        if (!bitmap) {
            return fail(bitmap.GetStatus());
        }
        sources.bitmap = std::move(bitmap).Value();
        // The primary bitmap font must already be of the box size; only the fallback gets
        // enlarged.
        if (sources.bitmap->PixelSize() != options.box) {
            return fail(Status::Error(ErrorKind::kUnsupported,
                                      "'" + bitmapPath + "' is a font of " +
                                          std::to_string(sources.bitmap->PixelSize()) +
                                          " pixels, not " + std::to_string(options.box)));
        }
    }
    if (!fontPath.empty()) {
        Result<std::unique_ptr<CGlyphRenderer>> outline =
            CGlyphRenderer::Open(fontPath, face, options, sample);
        if (!outline) {
            return fail(outline.GetStatus());
        }
        sources.outline = std::move(outline).Value();
    }
    if (!fallbackPath.empty()) {
        Result<std::unique_ptr<CBitmapSource>> fallback =
            CBitmapSource::Open(fallbackPath, encoding);
        if (!fallback) {
            return fail(fallback.GetStatus());
        }
        sources.fallback = std::move(fallback).Value();
        // The fallback's size must divide the box. A box of 48 takes a 24-pixel font (factor 2),
        // but a box of 40 does not (40 % 24 is 16).
        if (options.box % sources.fallback->PixelSize() != 0) {
            return fail(Status::Error(ErrorKind::kUnsupported,
                                      "'" + fallbackPath + "' is a font of " +
                                          std::to_string(sources.fallback->PixelSize()) +
                                          " pixels, which does not divide " +
                                          std::to_string(options.box)));
        }
    }

    // A 24-pixel box gives 72 bytes per glyph. The buffer holds every slot and is zero-filled, so
    // slots no source draws stay blank.
    const int glyphBytes = options.box * ((options.box + 7) / 8);
    std::string bitmap(static_cast<std::size_t>(encoding.SlotCount()) * glyphBytes, '\0');
    int assigned = 0;
    int fromBitmap = 0;
    int fromOutline = 0;
    int fromFallback = 0;
    for (int slot = 0; slot < encoding.SlotCount(); ++slot) {
        if (characters[slot] == 0) {
            continue;  // unassigned: a blank slot
        }
        ++assigned;
        const std::uint16_t code = encoding.CodeOfSlot(slot);
        // Each glyph is written in place at slot * glyphBytes, the order the writer's code ranges
        // assume.
        auto* bits =
            reinterpret_cast<std::uint8_t*>(&bitmap[static_cast<std::size_t>(slot) * glyphBytes]);
        // A bitmap font may hold a code with an empty glyph (taipei24's
        // first-tone mark); an outline font draws it then.
        if (sources.bitmap && sources.bitmap->Render(code, options.box, bits) &&
            (HasInk(bits, glyphBytes) || IsSpace(characters[slot]))) {
            ++fromBitmap;
        } else if (sources.outline && sources.outline->Render(characters[slot], bits)) {
            ++fromOutline;
        } else if (sources.fallback && sources.fallback->Render(code, options.box, bits)) {
            ++fromFallback;
        }
    }
    // Assigned codes that no source could draw count in assigned but not in present.
    const int present = fromBitmap + fromOutline + fromFallback;

    // Where the glyphs come from, for the definition's comments and the report.
    std::vector<std::string> origins;
    // One line per opened source, including a source that gave no glyph.
    if (sources.bitmap) {
        origins.push_back(std::to_string(fromBitmap) + " from " + sources.bitmap->Name() +
                          " (bitmap, " + std::to_string(options.box) + " px)");
    }
    if (sources.outline) {
        origins.push_back(std::to_string(fromOutline) + " from " + sources.outline->FamilyName() +
                          " (outline)");
    }
    if (sources.fallback) {
        origins.push_back(std::to_string(fromFallback) + " from " + sources.fallback->Name() +
                          " (bitmap, " + std::to_string(sources.fallback->PixelSize()) +
                          " px, enlarged)");
    }

    HbfDefinition definition;
    definition.fontName = name;
    definition.box = options.box;
    definition.encoding = encoding;
    definition.bitmapFile = name + ".bin";
    definition.glyphCount = present;
    definition.comments = {"Made by mkhbf (Taldoru CHT). Glyphs of the assigned codes:"};
    for (const std::string& origin : origins) {
        definition.comments.push_back("  " + origin);
    }
    definition.comments.push_back("See NOTICE for the source fonts and their licences.");
    if (!value(args.sourceNote).empty()) {
        definition.comments.push_back(value(args.sourceNote));
    }
    // The family name comes from the bitmap font when given, else from the outline font, else
    // stays empty.
    const std::string family = sources.bitmap    ? sources.bitmap->Name()
                               : sources.outline ? sources.outline->FamilyName()
                                                 : std::string();
    definition.properties = {"FAMILY_NAME \"" + family + "\"",
                             "PIXEL_SIZE " + std::to_string(options.box)};

    const std::string binPath = outDir + "/" + definition.bitmapFile;
    const std::string definitionPath = outDir + "/" + name + ".hbf";
    // The bitmap file is written before the definition that names it, and a failed write stops
    // before the definition is written.
    if (const Status written = WriteFileAtomically(binPath, bitmap); !written) {
        return fail(written);
    }
    if (const Status written = WriteFileAtomically(definitionPath, FormatHbfDefinition(definition));
        !written) {
        return fail(written);
    }
    // Prints the glyph count, the assigned total and the percentage, then the origins separated by
    // commas.
    std::printf("%s.hbf: %dx%d, %d of %d assigned %s codes have a glyph (%s):", name.c_str(),
                options.box, options.box, present, assigned, encoding.name.c_str(),
                Percent(present, assigned).c_str());
    for (std::size_t i = 0; i < origins.size(); ++i) {
        std::printf("%s %s", i ? "," : "", origins[i].c_str());
    }
    std::printf("\n");
    return 0;
}

}  // namespace

// Exits with 2 for bad arguments or an unknown encoding; otherwise returns the status of measuring
// or generating.
int main(int argc, char** argv) {
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        return 2;
    }
    // --encoding is required in both modes.
    if (!args.encoding) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::optional<HbfEncoding> encoding = FindHbfEncoding(*args.encoding);
    if (!encoding) {
        std::fprintf(stderr, "mkhbf: --encoding must be one of %s\n", HbfEncodingNames().c_str());
        return 2;
    }
    // --measure takes precedence, and any generation options given with it are ignored.
    if (args.measure) {
        return MeasureHbfCoverage(*args.measure, *encoding);
    }
    return Generate(args, *encoding);
}
