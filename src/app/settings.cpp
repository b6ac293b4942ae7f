/*
 * Pairs each boolean field of Settings with its stored name; ReadSettings and WriteSettings walk
 * this table in order.
 */
#include "app/settings.h"

const std::array<SettingsFlag, 8> kSettingsFlags = {{
    {"meaning", &Settings::showMeaning},
    {"reading", &Settings::showReading},
    {"kanji", &Settings::showHanzi},
    {"random", &Settings::randomOrder},
    {"lgStrokes", &Settings::largeStrokes},
    {"feedback", &Settings::feedback},
    {"draw", &Settings::showCanvas},
    {"tips", &Settings::showTips},
}};
