// Fuzzes the HTML of flash-card fields as `taldoru-tool import` reads it
// (HtmlToText). Checks that the text never grows (a tag becomes at most a line
// feed, a reference no more bytes than it had), that text without '<' and '&'
// comes through as it is, that UTF-8 stays UTF-8, and that the import's field
// cleaning on the result keeps its promises: characters without blanks at
// their ends, meanings in printable ASCII without blanks at their ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "common/htmltext.h"
#include "fuzzinput.h"
#include "lesson/lessonimport.h"

namespace {

using fuzzinput::Check;

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const std::string text = HtmlToText(html);
    Check(text.size() <= html.size());
    if (html.find_first_of("<&") == std::string_view::npos) {
        Check(text == html);
    }
    const std::optional<std::u32string> wide = Utf8ToUtf32(html);
    if (!wide) {
        return 0;
    }
    const std::optional<std::u32string> plain = Utf8ToUtf32(text);
    Check(plain.has_value());

    const std::u32string characters = CleanCharacters(*plain);
    Check(characters.empty() || (!IsBlank(characters.front()) && !IsBlank(characters.back())));
    const CleanMeaning meaning = CleanMeaningField(*plain);
    for (const char c : meaning.ascii) {
        Check(c >= 0x20 && c < 0x7F);
    }
    Check(meaning.ascii.empty() || (meaning.ascii.front() != ' ' && meaning.ascii.back() != ' '));
    Check(meaning.ascii.find("; ") == std::string::npos);
    return 0;
}
