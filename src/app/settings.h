#pragma once
// Settings: the user's choices that the drill window keeps and stores, with
// their defaults. Qt-free; settingsio.h reads and writes them through the
// settings store.

#include <array>
#include <cstddef>
#include <cstdint>

// Lesson modes, by their codes. Their display names are strings 40109 to 40112
// ("Normal", "Quiz 25", "Quiz 50", "Review"), in code order.
constexpr int kModeNormal = 120;
constexpr int kModeQuiz25 = 121;
constexpr int kModeQuiz50 = 122;
constexpr int kModeReview = 123;
constexpr int kModeCount = 4;
constexpr unsigned kModeNameFirstString = 40109;

// A stored mode text longer than this does not fit the text buffer; it reads
// as Normal.
constexpr std::size_t kModeTextMaxLength = 49;

// The number of tips; tipNumber counts 0 .. kTipCount - 1 (stored as it is).
constexpr std::uint32_t kTipCount = 7;

constexpr bool IsMode(int code) {
    return code >= kModeNormal && code < kModeNormal + kModeCount;
}

// The string id of a mode's display name; valid only for IsMode(code).
constexpr unsigned ModeNameString(int code) {
    return kModeNameFirstString + static_cast<unsigned>(code - kModeNormal);
}

struct Settings {
    int mode = kModeNormal;
    bool showMeaning = true;  // a new card shows its meaning before Show
    bool showReading = true;
    bool showHanzi = false;
    bool randomOrder = true;
    bool largeStrokes = true;  // the animation uses the large stroke data
    bool feedback = true;      // strokes drawn on the canvas are graded
    bool showCanvas = true;
    bool showTips = true;         // the tips open at start
    std::uint32_t tipNumber = 0;  // the tip shown first next time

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
