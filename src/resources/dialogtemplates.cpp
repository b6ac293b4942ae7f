/*
 * Holds the controls of the About, Preferences and Tips dialogs as constexpr arrays, and a table
 * that ties each dialog id to its caption, client size, close-box flag and control list.
 * FindDialogTemplate is the only way in from outside: it scans that table and hands back a pointer
 * into it. All the arrays have static storage, so the returned template and the spans inside it
 * stay valid for the whole run. Each control array must be declared above kTemplates, which refers
 * to it.
 */
#include "resources/dialogtemplates.h"

#include <array>

namespace {

using K = ControlKind;

// Positions and sizes are in dialog units; the three drop-down lists' heights (64, 30, 48) are
// those of the open list, not of the closed box. Only the hint's number carries a largest value,
// kMostHintAfter (9); the study plan's numbers leave resource at 0, so their range comes from
// whatever the dialog sets. The labels with IDC_STATIC all share -1 and cannot be told apart by
// id.
constexpr std::array kPreferencesControls = {
    ControlTemplate{IDC_MODE_LABEL, K::kLabel, u"Lesson Mode", 8, 3, 46, 11},
    ControlTemplate{IDC_MODE, K::kDropDownList, u"", 57, 2, 78, 64},
    ControlTemplate{IDC_STATIC, K::kLabel, u"View", 8, 15, 36, 8},
    ControlTemplate{IDC_MEANING, K::kCheckBox, u"Meaning", 22, 23, 41, 11},
    ControlTemplate{IDC_READING, K::kCheckBox, u"Reading", 22, 33, 41, 11},
    ControlTemplate{IDC_HANZI, K::kCheckBox, u"Hanzi", 22, 43, 41, 11},
    ControlTemplate{IDC_OTHER_LABEL, K::kLabel, u"Other", 67, 15, 36, 8},
    ControlTemplate{IDC_RANDOM, K::kCheckBox, u"Random Order", 79, 23, 60, 11},
    ControlTemplate{IDC_LARGE_STROKES, K::kCheckBox, u"Large Strokes", 79, 33, 60, 11},
    ControlTemplate{IDC_FEEDBACK, K::kCheckBox, u"Feedback", 79, 43, 60, 11},
    ControlTemplate{IDC_SHOW_CANVAS, K::kCheckBox, u"Show Canvas", 79, 53, 60, 11},
    ControlTemplate{IDC_SHOW_TIPS, K::kCheckBox, u"Show Tips", 79, 64, 49, 10},
    // Below the View column: the style of the large characters.
    ControlTemplate{IDC_LARGE_CHARACTERS_LABEL, K::kLabel, u"Large characters", 8, 55, 60, 8},
    ControlTemplate{IDC_LARGE_CHARACTERS, K::kDropDownList, u"", 22, 63, 41, 30},
    // Under both columns: the stroke order, then hearing the reading and the
    // hint after misses.
    ControlTemplate{IDC_STROKE_ORDER_LABEL, K::kLabel, u"Stroke order", 8, 80, 60, 8},
    ControlTemplate{IDC_STROKE_ORDER, K::kDropDownList, u"", 70, 78, 80, 48},
    ControlTemplate{IDC_SAY_READING, K::kCheckBox, u"Say the reading when the answer shows", 8, 94,
                    143, 11},
    ControlTemplate{IDC_HINT_LABEL, K::kLabel, u"Show a hint after", 8, 111, 62, 10},
    ControlTemplate{IDC_HINT_AFTER, K::kNumber, u"", 70, 109, 26, 12, kMostHintAfter},
    ControlTemplate{IDC_HINT_UNIT, K::kLabel, u"wrong strokes", 99, 111, 50, 10},
    ControlTemplate{IDOK, K::kDefaultButton, u"OK", 32, 126, 42, 14},
    ControlTemplate{IDCANCEL, K::kButton, u"Cancel", 82, 126, 42, 14},
    // The study plan, to the right of the controls above.
    ControlTemplate{IDC_STUDY_LABEL, K::kLabel, u"Study Plan", 160, 3, 80, 8},
    ControlTemplate{IDC_STATIC, K::kLabel, u"Desired Retention", 168, 15, 84, 8},
    ControlTemplate{IDC_RETENTION, K::kDecimal, u"", 254, 13, 42, 12},
    ControlTemplate{IDC_STATIC, K::kLabel, u"Maximum Interval (days)", 168, 29, 84, 8},
    ControlTemplate{IDC_MAX_INTERVAL, K::kNumber, u"", 254, 27, 42, 12},
    ControlTemplate{IDC_STATIC, K::kLabel, u"New Cards per Day", 168, 43, 84, 8},
    ControlTemplate{IDC_NEW_PER_DAY, K::kNumber, u"", 254, 41, 42, 12},
    ControlTemplate{IDC_STATIC, K::kLabel, u"Reviews per Day", 168, 57, 84, 8},
    ControlTemplate{IDC_REVIEWS_PER_DAY, K::kNumber, u"", 254, 55, 42, 12},
    ControlTemplate{IDC_FUZZ, K::kCheckBox, u"Spread Intervals (Fuzz)", 168, 69, 120, 11},
    ControlTemplate{IDC_STATIC, K::kLabel, u"Weights (21 numbers, or 19)", 160, 84, 136, 8},
    ControlTemplate{IDC_WEIGHTS, K::kEdit, u"", 160, 94, 136, 12},
};

// The read-only edit takes most of the 247 x 158 client area, and the three buttons share one row
// at y = 137.
constexpr std::array kTipsControls = {
    ControlTemplate{IDC_TIP_TEXT, K::kReadOnlyEdit, u"", 7, 7, 233, 101},
    ControlTemplate{IDC_NO_TIPS, K::kCheckBox, u"Don't show tips again", 7, 117, 121, 10},
    ControlTemplate{IDOK, K::kDefaultButton, u"OK", 7, 137, 50, 14},
    ControlTemplate{IDC_PREVIOUS_TIP, K::kButton, u"Previous", 131, 137, 50, 14},
    ControlTemplate{IDC_NEXT_TIP, K::kButton, u"Next", 190, 137, 50, 14},
};

// The icon's width and height are 0 because a kIcon control is sized by its icon; resource holds
// the icon's id, 1038, the same number as IDI_ABOUT. The licence text is split over two labels,
// nine units apart.
constexpr std::array kAboutControls = {
    ControlTemplate{IDC_ABOUT_ICON, K::kIcon, u"", 11, 17, 0, 0, kAboutIconResource},
    ControlTemplate{IDC_STATIC, K::kLabel, u"Taldoru v6.0.38932.1", 35, 14, 81, 8},
    ControlTemplate{IDC_ABOUT_LICENCE, K::kLabel, u"Free software under", 35, 28, 90, 8},
    ControlTemplate{IDC_ABOUT_LICENCE_2, K::kLabel, u"the GNU GPL 3 or later", 35, 37, 90, 8},
    // The attribution the Taiwan stroke data's sources ask for (NOTICE has
    // them all).
    ControlTemplate{IDC_ABOUT_DATA, K::kLabel,
                    u"Taiwan stroke order: animCJK (Arphic Public License); CNS 11643 open "
                    u"data, National Development Council, Taiwan (OGDL-TW 1.0).",
                    8, 50, 114, 40},
    ControlTemplate{IDOK, K::kDefaultButton, u"OK", 39, 94, 42, 14},
};

// Each std::array becomes its template's span here. About's false systemMenu gives it no close box
// in the caption; the other two dialogs have one.
constexpr std::array kTemplates = {
    DialogTemplate{IDD_ABOUT, u"About Taldoru", 130, 114, false, kAboutControls},
    DialogTemplate{IDD_PREFERENCES, u"Taldoru Preferences", 302, 144, true, kPreferencesControls},
    DialogTemplate{IDD_TIPS, u"Taldoru Tips", 247, 158, true, kTipsControls},
};

}  // namespace

// A linear scan over the three entries; the first with a matching id wins, and any other id gives
// null, which callers must check before use.
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& t : kTemplates) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}
