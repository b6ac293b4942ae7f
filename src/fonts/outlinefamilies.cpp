/*
 * Looks up the large font of the lesson type's encoding and splits its Kai or Ming list at '|'
 * into family names, in order.
 */
#include "fonts/outlinefamilies.h"

#include "common/fonttable.h"
#include "lesson/lessontype.h"

std::vector<std::string> OutlineFamiliesFor(LessonType lessonType, LargeCharacters style) {
    const fonttable::Font* font =
        fonttable::FontFor(EncodingNameFor(lessonType), fonttable::FontRole::kLarge);
    if (font == nullptr) {
        return {};
    }
    std::string_view families = style == LargeCharacters::kKai ? font->kai : font->ming;
    std::vector<std::string> split;
    // E.g. "A|B" yields A and then B; once no bar is left, `families` is emptied and the loop
    // ends.
    while (!families.empty()) {
        const std::size_t bar = families.find('|');
        split.emplace_back(families.substr(0, bar));
        families = bar == std::string_view::npos ? std::string_view() : families.substr(bar + 1);
    }
    return split;
}
