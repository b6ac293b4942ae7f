#pragma once
// Which stroke order a card's characters are shown, animated and graded in:
// the "Stroke order" setting and the lesson type of the card's file decide
// between the data sets of the two orders (common/strokedatanames.h).

#include <optional>
#include <string_view>

#include "common/strokedatanames.h"
#include "lesson/lessontype.h"

// The setting: by lesson type (Taiwan's Ministry of Education order for Big5
// lessons, the mainland order for the others: GB2312 lessons, and the Japanese
// and Korean types as before), or one order for every lesson.
enum class StrokeOrderSetting { kByLessonType, kTaiwan, kMainland };

// The order in which the cards of a lesson of type `lessonType` are drawn.
StrokeOrder StrokeOrderFor(StrokeOrderSetting setting, LessonType lessonType);

// The data sets of that order.
inline strokeformat::DataSetNames StrokeDataFor(StrokeOrderSetting setting, LessonType lessonType) {
    return strokeformat::DataSetNamesFor(StrokeOrderFor(setting, lessonType));
}

// The setting's name as stored and as the tools take it: "auto", "taiwan",
// "mainland"; and back (nullopt for any other text).
const char* StrokeOrderSettingName(StrokeOrderSetting setting);
std::optional<StrokeOrderSetting> ParseStrokeOrderSetting(std::string_view name);
