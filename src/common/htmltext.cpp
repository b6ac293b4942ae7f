/*
 * Turns HTML into plain text in one left-to-right pass. Markup is dropped, block-level tags become
 * line breaks, the contents of script and style are skipped, and known character references are
 * decoded. Anything that does not parse as a tag or a known reference is copied byte by byte, so a
 * stray '<' or '&' survives. TagEnd and DecodeReference look ahead from the current byte and
 * report how far to jump.
 */
#include "common/htmltext.h"

#include <optional>

#include "common/asciicase.h"
#include "common/codepage.h"
#include "common/hexdigit.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The elements whose start or end tag breaks the line.
bool BreaksLine(std::string_view name) {
    // These are compared with the lower-case name that TagEnd builds, so "<BR>" breaks a line too.
    static constexpr std::string_view kBlocks[] = {
        "br", "div", "p",  "li", "tr", "ul", "ol", "dl",  "dt",         "dd",     "table",
        "h1", "h2",  "h3", "h4", "h5", "h6", "hr", "pre", "blockquote", "section"};
    for (std::string_view block : kBlocks) {
        if (name == block) {
            return true;
        }
    }
    return false;
}

struct NamedEntity {
    std::string_view name;
    char32_t ch;
};

// Names are matched case-sensitively, so "&Auml;" and "&auml;" are separate rows and "&AMP;" is
// not decoded.
constexpr NamedEntity kEntities[] = {
    {"amp", U'&'},     {"lt", U'<'},      {"gt", U'>'},       {"quot", U'"'},    {"apos", U'\''},
    {"nbsp", U' '},    {"ensp", U' '},    {"emsp", U' '},     {"thinsp", U' '},  {"shy", 0xAD},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"sbquo", 0x201A}, {"ldquo", 0x201C}, {"rdquo", 0x201D},  {"bdquo", 0x201E}, {"laquo", 0xAB},
    {"raquo", 0xBB},   {"middot", 0xB7},  {"bull", 0x2022},   {"times", 0xD7},   {"divide", 0xF7},
    {"deg", 0xB0},     {"copy", 0xA9},    {"reg", 0xAE},      {"trade", 0x2122}, {"euro", 0x20AC},
    {"pound", 0xA3},   {"yen", 0xA5},     {"cent", 0xA2},     {"sect", 0xA7},    {"para", 0xB6},
    {"plusmn", 0xB1},  {"frac12", 0xBD},  {"frac14", 0xBC},   {"frac34", 0xBE},  {"iexcl", 0xA1},
    {"iquest", 0xBF},  {"szlig", 0xDF},   {"aelig", 0xE6},    {"AElig", 0xC6},   {"oslash", 0xF8},
    {"Oslash", 0xD8},  {"ccedil", 0xE7},  {"Ccedil", 0xC7},   {"ntilde", 0xF1},  {"Ntilde", 0xD1},
    {"aacute", 0xE1},  {"Aacute", 0xC1},  {"agrave", 0xE0},   {"Agrave", 0xC0},  {"acirc", 0xE2},
    {"auml", 0xE4},    {"Auml", 0xC4},    {"aring", 0xE5},    {"eacute", 0xE9},  {"Eacute", 0xC9},
    {"egrave", 0xE8},  {"Egrave", 0xC8},  {"ecirc", 0xEA},    {"euml", 0xEB},    {"iacute", 0xED},
    {"igrave", 0xEC},  {"icirc", 0xEE},   {"iuml", 0xEF},     {"oacute", 0xF3},  {"ograve", 0xF2},
    {"ocirc", 0xF4},   {"ouml", 0xF6},    {"Ouml", 0xD6},     {"otilde", 0xF5},  {"uacute", 0xFA},
    {"ugrave", 0xF9},  {"ucirc", 0xFB},   {"uuml", 0xFC},     {"Uuml", 0xDC},    {"yacute", 0xFD},
};

// The character of the reference that starts at html[i] ('&'); sets `length` to
// the bytes it takes, ';' included. nullopt when it is not one we know.
std::optional<char32_t> DecodeReference(std::string_view html, std::size_t i, std::size_t& length) {
    const std::size_t semicolon = html.find(';', i + 1);
    // A reference with more than 12 bytes from '&' to ';' is refused, so a lone '&' never reaches
    // a far-off ';'.
    if (semicolon == std::string_view::npos || semicolon - i > 12) {
        return std::nullopt;
    }
    const std::string_view body = html.substr(i + 1, semicolon - i - 1);
    // For "&#x41;" the ';' lies five bytes after '&', so body is "#x41", length is 6 and the value
    // is 0x41.
    length = semicolon - i + 1;
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) {
            return std::nullopt;
        }
        char32_t value = 0;
        for (char d : digits) {
            const int v = hex ? HexDigitValue(d) : (IsDigit(d) ? d - '0' : -1);
            // The test comes before each multiplication, so a run of digits stops as soon as the
            // value passes 0x10FFFF.
            if (v < 0 || value > 0x10FFFF) {
                return std::nullopt;
            }
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(v);
        }
        // NUL, values above the Unicode range and surrogate halves are refused, so "&#0;" is
        // copied through as text.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return std::nullopt;
        }
        return value;
    }
    for (const NamedEntity& entity : kEntities) {
        if (entity.name == body) {
            return entity.ch;
        }
    }
    return std::nullopt;
}

// Where the tag that starts at html[i] ('<') ends (one past its '>'), with its
// lower-case name and whether it closes an element; npos when html[i] does not
// begin a tag.
std::size_t TagEnd(std::string_view html, std::size_t i, std::string& name, bool& closing) {
    name.clear();
    closing = false;
    std::size_t p = i + 1;
    // A comment runs to the next "-->", whatever it holds, and leaves name empty, so it breaks no
    // line.
    if (html.substr(p, 3) == "!--") {
        const std::size_t end = html.find("-->", p + 3);
        return end == std::string_view::npos ? std::string_view::npos : end + 3;
    }
    // "</", "<!" and "<?" are all skipped before the name, but only '/' marks a closing tag, so
    // "<!DOCTYPE html>" parses as a tag named "doctype".
    if (p < html.size() && (html[p] == '/' || html[p] == '!' || html[p] == '?')) {
        closing = html[p] == '/';
        ++p;
    }
    // A '<' with no letter after it, as in "a < b", is not a tag and is copied as text.
    if (p >= html.size() || !IsAsciiLetter(html[p])) {
        return std::string_view::npos;
    }
    while (p < html.size() && (IsAsciiLetter(html[p]) || IsDigit(html[p]))) {
        name += AsciiLower(html[p++]);
    }
    // Attributes are not parsed; the tag ends at the first '>' after the name.
    const std::size_t end = html.find('>', p);
    return end == std::string_view::npos ? std::string_view::npos : end + 1;
}

}  // namespace

std::string HtmlToText(std::string_view html) {
    std::string text;
    text.reserve(html.size());
    std::string name;
    bool closing = false;
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = TagEnd(html, i, name, closing);
            if (end != std::string_view::npos) {
                if (BreaksLine(name)) {
                    text += '\n';
                }
                i = end;
                // Only a start tag starts the skip; with no end tag after it the rest of the input
                // is skipped.
                if (!closing && (name == "script" || name == "style")) {
                    // Up to and including the element's end tag.
                    const std::size_t close = html.find("</" + name, i);
                    const std::size_t gt =
                        close == std::string_view::npos ? close : html.find('>', close);
                    i = gt == std::string_view::npos ? html.size() : gt + 1;
                }
                continue;
            }
        } else if (c == '&') {
            std::size_t length = 0;
            if (const std::optional<char32_t> ch = DecodeReference(html, i, length)) {
                // All the bytes of the reference, such as the seven of "&mdash;", give way to the
                // one character, converted by Utf32ToUtf8.
                text += Utf32ToUtf8(std::u32string(1, *ch));
                i += length;
                continue;
            }
        }
        // Reached for ordinary bytes and for any '<' or '&' that begins no tag or known reference.
        text += c;
        ++i;
    }
    return text;
}
