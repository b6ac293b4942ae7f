#pragma once
// Settings: every choice of the user that the drill window keeps and stores,
// with its defaults. The drill's own choices (mode, view, order) are the
// DrillSettings part, so a Settings can be handed to CDrill as it is. Qt-free;
// settingsio.h reads and writes them through the settings store.
//
// Flags are bools here and 0 or 1 where they are stored.

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/drill.h"
#include "fonts/outlinefamilies.h"
#include "resources/stringid.h"
#include "study/studysettings.h"

constexpr int kModeCount = 4;

// The display names of the modes ("Normal", "Quiz 25", "Quiz 50", "Review"),
// in code order; they sort in that order too.
constexpr std::array<StringId, kModeCount> kModeNameStrings = {
    StringId::kNormalModeName, StringId::kQuiz25ModeName, StringId::kQuiz50ModeName,
    StringId::kReviewModeName};

// A stored mode text longer than this does not fit the text buffer; it reads
// as Normal.
constexpr std::size_t kModeTextMaxLength = 49;

// The number of tips; tipNumber counts 0 .. kTipCount - 1 (stored as it is).
constexpr std::uint32_t kTipCount = 7;

// Whether `mode` is one of the four (a code read from elsewhere may be none).
constexpr bool IsMode(DrillMode mode) {
    const int code = static_cast<int>(mode);
    return code >= static_cast<int>(DrillMode::kNormal) &&
           code < static_cast<int>(DrillMode::kNormal) + kModeCount;
}

// The mode of a position among the four, from 0 (Normal).
constexpr DrillMode ModeAt(int index) {
    return static_cast<DrillMode>(static_cast<int>(DrillMode::kNormal) + index);
}

// The string id of a mode's display name; valid only for IsMode(mode).
constexpr StringId ModeNameString(DrillMode mode) {
    return kModeNameStrings[static_cast<std::size_t>(static_cast<int>(mode) -
                                                     static_cast<int>(DrillMode::kNormal))];
}

// The names of the large characters' styles ("Kai", "Ming"), stored and
// shown, in the order of LargeCharacters; they sort in that order too.
constexpr std::array<StringId, 2> kLargeCharactersNameStrings = {StringId::kKaiStyleName,
                                                                 StringId::kMingStyleName};
constexpr int kLargeCharactersStyleCount = static_cast<int>(kLargeCharactersNameStrings.size());
constexpr StringId LargeCharactersNameString(LargeCharacters style) {
    return kLargeCharactersNameStrings[static_cast<std::size_t>(style)];
}

struct Settings : DrillSettings {
    bool largeStrokes = true;     // the animation uses the large stroke data
    bool feedback = true;         // strokes drawn on the canvas are graded
    bool showCanvas = true;       // the canvas is laid out (wide screens may drop it)
    bool showTips = true;         // the tips open at start
    std::uint32_t tipNumber = 0;  // the tip shown first next time
    bool sayReading = false;      // the reading is said when the answer shows
    // The style the large characters are drawn in ("Large characters").
    LargeCharacters largeCharacters = LargeCharacters::kKai;
    // The schedule's settings: kept in the study plan, not with the others
    // (the drill window reads and stores them there).
    StudySettings study;

    bool operator==(const Settings&) const = default;
};

// A flag of the settings and the name it is stored under.
struct SettingsFlag {
    const char* name;
    bool Settings::*field;
};

// Every flag, in the order they are read and written: "meaning", "reading",
// "kanji", "random", "lgStrokes", "feedback", "draw", "tips". "mode" comes
// before them and "tipnum" after them.
extern const std::array<SettingsFlag, 8> kSettingsFlags;

constexpr const char* kModeValueName = "mode";
constexpr const char* kTipNumberValueName = "tipnum";
// The stroke order, after "tipnum": its name ("auto", "taiwan", "mainland",
// StrokeOrderSettingName); any other text reads as "auto".
constexpr const char* kStrokeOrderValueName = "strokeOrder";
// Stored after "tipnum": the flag of `sayReading` and the number of
// `hintAfter`, which reads as at most kMostHintAfter (the Preferences
// dialog's largest).
constexpr const char* kSayReadingValueName = "sayReading";
constexpr const char* kHintAfterValueName = "hintAfter";
// Stored after "tipnum" as a style's name; any other text reads as Kai.
constexpr const char* kLargeCharactersValueName = "largeChars";
