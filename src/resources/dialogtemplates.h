#pragma once
// The dialog templates: caption, size and controls of each dialog in dialog
// units, with their control ids and texts. Dialogs are built from these in
// code (app/templatedialog.h).

#include <span>
#include <string_view>

// Win32's ids of the standard buttons and of controls without an id.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDC_STATIC = -1;

enum class ControlKind {
    kLabel,
    kDropDownList,  // a sorted drop-down list; its height is that of the open list
    kCheckBox,
    kDefaultButton,
    kButton,
    kReadOnlyEdit,  // multi-line, read only
    kIcon,          // the icon resource named by `resource`; sized by the icon
    kNumber,        // a whole number from 0 to `resource`, with arrows (the dialog may
                    // set another range)
    kDecimal,       // a number with two decimals and arrows; its range set by the dialog
    kEdit,          // one line of text
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    std::u16string_view text;
    int x, y, width, height;  // dialog units
    int resource = 0;         // kIcon: the icon's id; kNumber: the largest number
};

struct DialogTemplate {
    int id;
    std::u16string_view caption;
    int width, height;  // of the client area, dialog units
    bool systemMenu;    // a close box in the caption
    std::span<const ControlTemplate> controls;
};

constexpr int IDD_ABOUT = 109;
constexpr int IDD_PREFERENCES = 111;
constexpr int IDD_TIPS = 129;

// Preferences (111).
constexpr int IDC_MODE_LABEL = 1025;
constexpr int IDC_MODE = 1024;
constexpr int IDC_OTHER_LABEL = 1010;
constexpr int IDC_MEANING = 1020;
constexpr int IDC_READING = 1021;
constexpr int IDC_HANZI = 1022;
constexpr int IDC_RANDOM = 1023;
constexpr int IDC_LARGE_STROKES = 1036;
constexpr int IDC_FEEDBACK = 1037;
constexpr int IDC_SHOW_CANVAS = 1030;
constexpr int IDC_SHOW_TIPS = 1048;
constexpr int IDC_SAY_READING = 1049;
constexpr int IDC_HINT_LABEL = 1050;  // "Show a hint after", the number, "wrong strokes"
constexpr int IDC_HINT_AFTER = 1051;
constexpr int IDC_HINT_UNIT = 1052;
// The largest number of wrong strokes the hint's setting takes (and reads).
constexpr int kMostHintAfter = 9;
constexpr int IDC_LARGE_CHARACTERS_LABEL = 1053;
constexpr int IDC_LARGE_CHARACTERS = 1054;  // "Kai", "Ming" (kLargeCharactersNameStrings)
// The study plan's part of Preferences.
constexpr int IDC_STUDY_LABEL = 1060;
constexpr int IDC_RETENTION = 1061;
constexpr int IDC_MAX_INTERVAL = 1062;
constexpr int IDC_NEW_PER_DAY = 1063;
constexpr int IDC_REVIEWS_PER_DAY = 1064;
constexpr int IDC_FUZZ = 1065;
constexpr int IDC_WEIGHTS = 1066;
constexpr int IDC_STROKE_ORDER_LABEL = 1067;
constexpr int IDC_STROKE_ORDER = 1068;

// Tips (129).
constexpr int IDC_TIP_TEXT = 1046;
constexpr int IDC_NO_TIPS = 1043;
constexpr int IDC_PREVIOUS_TIP = 1045;
constexpr int IDC_NEXT_TIP = 1042;

// About (109).
constexpr int IDC_ABOUT_ICON = IDC_STATIC;
constexpr int IDC_ABOUT_DATA = 1069;  // the data sources' attribution
// The licence, in two lines.
constexpr int IDC_ABOUT_LICENCE = 1052;
constexpr int IDC_ABOUT_LICENCE_2 = 1053;
constexpr int kAboutIconResource = 1038;

// The template of dialog `id`; null for an id without one.
const DialogTemplate* FindDialogTemplate(int id);
