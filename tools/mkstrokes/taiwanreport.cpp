#include "taiwanreport.h"

#include <cstdio>

#include "common/codepage.h"
#include "common/encodingconverter.h"

namespace {

std::string Utf8(char32_t ch) {
    return Utf32ToUtf8(std::u32string(1, ch));
}

std::string Percent(int n, int of) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", of > 0 ? 100.0 * n / of : 0.0);
    return text;
}

// Stroke numbers from 1: "1 3 2 4".
std::string Numbers(const std::vector<int>& order) {
    std::string out;
    for (const int i : order) {
        out += (out.empty() ? "" : " ") + std::to_string(i + 1);
    }
    return out;
}

const char* OutcomeName(TaiwanOrderOutcome outcome) {
    switch (outcome) {
        case TaiwanOrderOutcome::kReordered:
            return "reordered";
        case TaiwanOrderOutcome::kAlreadyInOrder:
            return "kept: types in order";
        case TaiwanOrderOutcome::kCountDiffers:
            return "kept: count differs";
        case TaiwanOrderOutcome::kTypesDiffer:
            break;
    }
    return "kept: types differ";
}

}  // namespace

Level1Table MeasureLevel1(const std::vector<TaiwanCharacter>& characters) {
    std::map<char32_t, TaiwanOrigin> origin;
    for (const TaiwanCharacter& c : characters) {
        origin[c.ch] = c.origin;
    }
    Level1Table t;
    CEncodingConverter big5("BIG5", kUtf32);
    for (unsigned code = kBig5Level1First; code <= kBig5Level1Last; ++code) {
        const std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const std::optional<char32_t> ch = DecodeChar(big5, bytes);
        if (!ch) {
            continue;
        }
        ++t.characters;
        const auto found = origin.find(*ch);
        if (found == origin.end()) {
            ++t.noStrokes;
            continue;
        }
        ++t.by[found->second];
        if (found->second != TaiwanOrigin::kGraphics && found->second != TaiwanOrigin::kReordered &&
            found->second != TaiwanOrigin::kAlreadyInOrder) {
            t.mainland[found->second].emplace_back(code, *ch);
        }
    }
    return t;
}

HoldOutFigures Summarise(const HoldOut& holdOut) {
    HoldOutFigures f;
    for (const HoldOutCase& c : holdOut.cases) {
        ++f.same;
        f.exact += c.exact ? 1 : 0;
        if (!c.mainlandInTaiwanOrder) {
            ++f.differ;
            f.fixed += c.exact ? 1 : 0;
        } else if (!c.exact) {
            ++f.broken;
        }
    }
    return f;
}

std::string TaiwanReport(const Level1Table& level1, const HoldOut& holdOut) {
    const HoldOutFigures f = Summarise(holdOut);
    std::string out =
        "# Taiwan stroke order: what the data set is made of\n"
        "\n"
        "Written by `mkstrokes --report` (see `tools/mkstrokes/main.cpp`); do not edit by hand.\n"
        "The Taiwan data set (`strokestw`, `lgstrokestw`, `feedbktw`) takes a character's\n"
        "strokes from the Taiwan graphics (animCJK) when they have it, and otherwise puts the\n"
        "mainland strokes (hanzi-writer-data) in the order of the character's stroke types in\n"
        "Taiwan's national character database (CNS 11643), strokes of one type in their existing\n"
        "relative order. Where the stroke counts differ or the types do not match as a set, the\n"
        "mainland strokes stay as they are.\n"
        "\n"
        "## Big5 level 1 (0xA440-0xC67E)\n"
        "\n"
        "| strokes | characters |\n"
        "|---|---|\n";
    const auto row = [&out](const std::string& what, int n) {
        out += "| " + what + " | " + std::to_string(n) + " |\n";
    };
    const auto count = [&level1](TaiwanOrigin o) {
        const auto it = level1.by.find(o);
        return it == level1.by.end() ? 0 : it->second;
    };
    row("from the Taiwan graphics", count(TaiwanOrigin::kGraphics));
    row("reordered by the stroke types", count(TaiwanOrigin::kReordered));
    row("already in Taiwan order (the types confirm it)", count(TaiwanOrigin::kAlreadyInOrder));
    row("mainland order: the stroke counts differ", count(TaiwanOrigin::kCountDiffers));
    row("mainland order: the stroke types differ", count(TaiwanOrigin::kTypesDiffer));
    row("mainland order: no stroke types in the database", count(TaiwanOrigin::kNoTypes));
    row("no stroke data in either source", level1.noStrokes);
    row("all", level1.characters);

    out +=
        "\n"
        "## The reordering measured on the Taiwan graphics\n"
        "\n"
        "The reordering was run on the characters of the Taiwan graphics without using them, and\n"
        "its result compared with the graphics' order (strokes paired by the nearest medians).\n"
        "\n"
        "| | characters |\n"
        "|---|---|\n";
    row("in both sources", holdOut.graphics);
    row("left out: the two sources count different strokes", holdOut.countDiffers);
    row("same stroke count", f.same);
    out += "| exactly the graphics' order | " + std::to_string(f.exact) + " (" +
           Percent(f.exact, f.same) + ") |\n";
    row("the graphics' order differs from the mainland one", f.differ);
    out += "| ... and the reordering gives it | " + std::to_string(f.fixed) + " (" +
           Percent(f.fixed, f.differ) + ") |\n";
    row("the mainland order was right and the reordering moved it", f.broken);

    out +=
        "\n"
        "Every character that does not come out in the graphics' order, with the mainland stroke\n"
        "numbers (from 1) in the order given and in the graphics' order:\n"
        "\n"
        "| character | outcome | given | graphics |\n"
        "|---|---|---|---|\n";
    for (const HoldOutCase& c : holdOut.cases) {
        if (!c.exact) {
            out += "| " + Utf8(c.ch) + " | " + OutcomeName(c.outcome) + " | " + Numbers(c.got) +
                   " | " + Numbers(c.expected) + " |\n";
        }
    }

    out +=
        "\n"
        "## Big5 level-1 characters left in mainland order\n";
    for (const auto& [origin, list] : level1.mainland) {
        out += "\n### " + std::string(TaiwanOriginName(origin)) + " (" +
               std::to_string(list.size()) + ")\n\n";
        std::string line;
        for (const auto& [code, ch] : list) {
            char key[8];
            std::snprintf(key, sizeof key, "%04x", code);
            const std::string item = key + (" " + Utf8(ch));
            if (!line.empty() && line.size() + item.size() + 2 > 96) {
                out += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : ", ") + item;
        }
        out += line + "\n";
    }
    return out;
}
