/*
 * Resolves the stroke order setting to an order, and converts the setting to and from its stored
 * name.
 */
#include "strokes/strokeorder.h"

StrokeOrder StrokeOrderFor(StrokeOrderSetting setting, LessonType lessonType) {
    switch (setting) {
        case StrokeOrderSetting::kTaiwan:
            return StrokeOrder::kTaiwan;
        case StrokeOrderSetting::kMainland:
            return StrokeOrder::kMainland;
        case StrokeOrderSetting::kByLessonType:
            break;
    }
    // By lesson type: Big5 lessons take the Taiwan order, and all other types the mainland one.
    return lessonType == LessonType::kBig5 ? StrokeOrder::kTaiwan : StrokeOrder::kMainland;
}

const char* StrokeOrderSettingName(StrokeOrderSetting setting) {
    switch (setting) {
        case StrokeOrderSetting::kTaiwan:
            return "taiwan";
        case StrokeOrderSetting::kMainland:
            return "mainland";
        case StrokeOrderSetting::kByLessonType:
            break;
    }
    return "auto";
}

std::optional<StrokeOrderSetting> ParseStrokeOrderSetting(std::string_view name) {
    // Matches the exact name, case included, against each setting's name; "auto" gives
    // kByLessonType.
    for (const StrokeOrderSetting s :
         {StrokeOrderSetting::kByLessonType, StrokeOrderSetting::kTaiwan,
          StrokeOrderSetting::kMainland}) {
        if (name == StrokeOrderSettingName(s)) {
            return s;
        }
    }
    return std::nullopt;
}
