/*
 * Reads the two Taiwan source files into maps keyed by character, then merges them with the
 * mainland characters into one sorted list, and measures how well type-based reordering recovers
 * the graphics' order. Both parsers share ForEachLine, which validates the "character, tab, value"
 * shape and counts lines so that errors can name them. BuildTaiwanCharacters gives the graphics
 * precedence and reorders only the mainland characters the graphics lack. MeasureHoldOut runs the
 * same reordering on characters the graphics do have and compares the result with their order, as
 * paired by MatchStrokes.
 */
#include "taiwandata.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/codepage.h"
#include "common/file.h"

namespace {

// Calls `line(number, character, value)` for every line that is not blank or a
// comment; stops at the first error it returns.
template <typename Handle>
Status ForEachLine(std::string_view text, Handle line) {
    // Counts every physical line, blank and comment lines included, so reported numbers match a
    // text editor's. A final '\n' leaves the text empty and ends the loop, with no extra empty
    // line.
    long number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Strips the '\r' of a CRLF line ending, so the value parsers never see it.
        if (!row.empty() && row.back() == '\r') {
            row.remove_suffix(1);
        }
        if (row.empty() || row.front() == '#') {
            continue;
        }
        const std::size_t tab = row.find('\t');
        // The part before the tab must decode to exactly one code point. A missing tab, invalid
        // UTF-8 or two characters all give the same error.
        const std::optional<std::u32string> ch =
            tab == std::string_view::npos ? std::nullopt : Utf8ToUtf32(row.substr(0, tab));
        if (!ch || ch->size() != 1) {
            return Status::Error(ErrorKind::kMalformed,
                                 "line " + std::to_string(number) + ": no character and tab");
        }
        if (Status s = line(number, (*ch)[0], row.substr(tab + 1)); !s) {
            return s;
        }
    }
    return Status();
}

Status LineError(long number, const std::string& what) {
    return Status::Error(ErrorKind::kMalformed, "line " + std::to_string(number) + ": " + what);
}

}  // namespace

Result<std::map<char32_t, std::vector<Polyline>>> ParseTaiwanGraphics(std::string_view text) {
    std::map<char32_t, std::vector<Polyline>> graphics;
    const Status s = ForEachLine(text, [&](long number, char32_t ch, std::string_view value) {
        // The medians alone, in the form the mainland source's files have them.
        Result<std::vector<Polyline>> medians =
            ParseMedians("{\"medians\":" + std::string(value) + "}");
        if (!medians || medians->empty()) {
            return LineError(number, medians ? "no strokes" : medians.Message());
        }
        // A character appearing on several lines keeps its last line's medians.
        graphics[ch] = std::move(*medians);
        return Status();
    });
    if (!s) {
        return s;
    }
    return graphics;
}

Result<std::map<char32_t, std::vector<StrokeType>>> ParseStrokeTypeTable(std::string_view text) {
    std::map<char32_t, std::vector<StrokeType>> types;
    const Status s = ForEachLine(text, [&](long number, char32_t ch, std::string_view value) {
        std::optional<std::vector<StrokeType>> sequence = ParseStrokeTypes(value);
        if (!sequence) {
            return LineError(number, "not a run of stroke types 1-5");
        }
        // As with the graphics, a later line for the same character replaces an earlier one.
        types[ch] = std::move(*sequence);
        return Status();
    });
    if (!s) {
        return s;
    }
    return types;
}

Result<TaiwanSources> ReadTaiwanSources(const std::string& directory) {
    TaiwanSources sources;
    const std::string graphicsPath = directory + "/" + kTaiwanGraphicsFile;
    const std::string typesPath = directory + "/" + kStrokeTypesFile;
    Result<std::string> text = ReadWholeFile(graphicsPath);
    if (!text) {
        return text.GetStatus();
    }
    // Only parse errors get the path prefixed here. A read failure returns ReadWholeFile's status
    // as it is.
    auto graphics = ParseTaiwanGraphics(*text);
    if (!graphics) {
        return graphics.GetStatus().WithPrefix(graphicsPath + ": ");
    }
    sources.graphics = std::move(*graphics);
    text = ReadWholeFile(typesPath);
    if (!text) {
        return text.GetStatus();
    }
    auto types = ParseStrokeTypeTable(*text);
    if (!types) {
        return types.GetStatus().WithPrefix(typesPath + ": ");
    }
    sources.types = std::move(*types);
    return sources;
}

// kNoTypes, and any value outside the listed enumerators, fall through the switch to the last
// return.
const char* TaiwanOriginName(TaiwanOrigin origin) {
    switch (origin) {
        case TaiwanOrigin::kGraphics:
            return "graphics";
        case TaiwanOrigin::kReordered:
            return "reordered";
        case TaiwanOrigin::kAlreadyInOrder:
            return "already in Taiwan order";
        case TaiwanOrigin::kCountDiffers:
            return "mainland order: stroke count differs";
        case TaiwanOrigin::kTypesDiffer:
            return "mainland order: stroke types differ";
        case TaiwanOrigin::kNoTypes:
            break;
    }
    return "mainland order: no stroke types";
}

namespace {

// TaiwanOrderOutcome has no "no types" case: kNoTypes is set only by the caller, when the database
// has no sequence. kTypesDiffer falls through to the last return.
TaiwanOrigin OriginOf(TaiwanOrderOutcome outcome) {
    switch (outcome) {
        case TaiwanOrderOutcome::kReordered:
            return TaiwanOrigin::kReordered;
        case TaiwanOrderOutcome::kAlreadyInOrder:
            return TaiwanOrigin::kAlreadyInOrder;
        case TaiwanOrderOutcome::kCountDiffers:
            return TaiwanOrigin::kCountDiffers;
        case TaiwanOrderOutcome::kTypesDiffer:
            break;
    }
    return TaiwanOrigin::kTypesDiffer;
}

}  // namespace

std::vector<TaiwanCharacter> BuildTaiwanCharacters(const std::vector<SourceCharacter>& mainland,
                                                   const TaiwanSources& sources) {
    std::map<char32_t, TaiwanCharacter> out;
    // The graphics go in first, so the contains() check below skips any mainland character they
    // already cover. Keying by character makes the final list sorted.
    for (const auto& [ch, medians] : sources.graphics) {
        out[ch] = TaiwanCharacter{ch, TaiwanOrigin::kGraphics, medians};
    }
    for (const SourceCharacter& c : mainland) {
        // This also skips a second mainland entry for the same character, so the first one is
        // kept.
        if (out.contains(c.ch)) {
            continue;
        }
        TaiwanCharacter t{c.ch, TaiwanOrigin::kNoTypes, c.medians};
        if (const auto types = sources.types.find(c.ch); types != sources.types.end()) {
            const TaiwanOrder order = OrderByStrokeTypes(c.medians, types->second);
            t.origin = OriginOf(order.outcome);
            // On kCountDiffers or kTypesDiffer the order is the identity, so the medians are
            // copied in their original order.
            t.medians = Reordered(c.medians, order.order);
        }
        out[c.ch] = std::move(t);
    }
    std::vector<TaiwanCharacter> list;
    for (auto& [ch, c] : out) {
        list.push_back(std::move(c));
    }
    return list;
}

std::vector<SourceCharacter> AsSource(const std::vector<TaiwanCharacter>& characters) {
    std::vector<SourceCharacter> source;
    for (const TaiwanCharacter& c : characters) {
        source.push_back(SourceCharacter{c.ch, c.medians});
    }
    return source;
}

// Only characters in both sources are measured. Those with different stroke counts are only
// counted, because MatchStrokes needs equal counts to pair strokes.
HoldOut MeasureHoldOut(const std::vector<SourceCharacter>& mainland, const TaiwanSources& sources) {
    HoldOut h;
    for (const SourceCharacter& c : mainland) {
        const auto graphics = sources.graphics.find(c.ch);
        if (graphics == sources.graphics.end()) {
            continue;
        }
        ++h.graphics;
        if (graphics->second.size() != c.medians.size()) {
            ++h.countDiffers;
            continue;
        }
        HoldOutCase k;
        k.ch = c.ch;
        // expected[k] is the mainland index of the graphics' k-th stroke. This is the same
        // indexing as order.order, so the two can be compared directly.
        k.expected = MatchStrokes(c.medians, graphics->second);
        const auto types = sources.types.find(c.ch);
        const TaiwanOrder order =
            types == sources.types.end()
                ? OrderByStrokeTypes(c.medians, {})  // no sequence: kept as it is
                : OrderByStrokeTypes(c.medians, types->second);
        k.outcome = order.outcome;
        k.got = order.order;
        std::vector<int> identity(c.medians.size());
        for (std::size_t i = 0; i < identity.size(); ++i) {
            identity[i] = static_cast<int>(i);
        }
        // Here expected is the identity: for example, {0,1,2} for three strokes means the mainland
        // already draws in the graphics' order.
        k.mainlandInTaiwanOrder = k.expected == identity;
        k.exact = k.got == k.expected;
        h.cases.push_back(std::move(k));
    }
    return h;
}
