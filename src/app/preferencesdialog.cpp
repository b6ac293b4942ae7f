#include "app/preferencesdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include "resources/dialogtemplates.h"
#include "resources/stringtable.h"

namespace {

struct CheckBoxField {
    int id;
    bool Settings::*field;
};

// Every check box but "Show Canvas", which depends on the screen.
constexpr CheckBoxField kCheckBoxes[] = {
    {IDC_MEANING, &Settings::showMeaning},
    {IDC_READING, &Settings::showReading},
    {IDC_HANZI, &Settings::showHanzi},
    {IDC_RANDOM, &Settings::randomOrder},
    {IDC_LARGE_STROKES, &Settings::largeStrokes},
    {IDC_FEEDBACK, &Settings::feedback},
    {IDC_SHOW_TIPS, &Settings::showTips},
    {IDC_SAY_READING, &Settings::sayReading},
};

}  // namespace

CPreferencesDialog::CPreferencesDialog(Settings& settings, bool wideScreen, QWidget* owner)
    : CTemplateDialog(IDD_PREFERENCES, owner), settings_(settings), wideScreen_(wideScreen) {
    auto* modes = ControlAs<QComboBox>(IDC_MODE);
    for (int index = 0; index < kModeCount; ++index) {
        modes->addItem(LoadString(ModeNameString(ModeAt(index))));
    }
    modes->setCurrentIndex(IsMode(settings_.mode) ? static_cast<int>(settings_.mode) -
                                                        static_cast<int>(DrillMode::kNormal)
                                                  : -1);
    for (const CheckBoxField& box : kCheckBoxes) {
        ControlAs<QCheckBox>(box.id)->setChecked(settings_.*box.field);
    }
    auto* styles = ControlAs<QComboBox>(IDC_LARGE_CHARACTERS);
    for (int style = 0; style < kLargeCharactersStyleCount; ++style) {
        styles->addItem(LoadString(LargeCharactersNameString(static_cast<LargeCharacters>(style))));
    }
    styles->setCurrentIndex(static_cast<int>(settings_.largeCharacters));
    auto* canvas = ControlAs<QCheckBox>(IDC_SHOW_CANVAS);
    canvas->setVisible(wideScreen_);
    canvas->setChecked(wideScreen_ && settings_.showCanvas);
    ControlAs<QSpinBox>(IDC_HINT_AFTER)->setValue(settings_.hintAfter);
    CentreOverOwner(false);
}

void CPreferencesDialog::OnCommand(int id) {
    if (id == IDOK) {
        for (const CheckBoxField& box : kCheckBoxes) {
            settings_.*box.field = ControlAs<QCheckBox>(box.id)->isChecked();
        }
        settings_.hintAfter = ControlAs<QSpinBox>(IDC_HINT_AFTER)->value();
        if (wideScreen_) {
            settings_.showCanvas = ControlAs<QCheckBox>(IDC_SHOW_CANVAS)->isChecked();
        }
        // The mode names sort in code order, so the entry's index gives the code.
        if (const int index = ControlAs<QComboBox>(IDC_MODE)->currentIndex(); index >= 0) {
            settings_.mode = ModeAt(index);
        }
        if (const int index = ControlAs<QComboBox>(IDC_LARGE_CHARACTERS)->currentIndex();
            index >= 0) {
            settings_.largeCharacters = static_cast<LargeCharacters>(index);
        }
    }
    CTemplateDialog::OnCommand(id);
}

bool RunPreferencesDialog(QWidget* owner, Settings& settings, bool wideScreen) {
    CPreferencesDialog dialog(settings, wideScreen, owner);
    return dialog.exec() == QDialog::Accepted;
}
