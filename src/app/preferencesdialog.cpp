/*
 * Fills each control from the borrowed Settings when the dialog is built, and copies the controls
 * back in OnCommand, but only for OK and only once the weights parse. The constructor and
 * OnCommand both walk kCheckBoxes and kStrokeOrders, so an entry added to either table is loaded
 * and saved alike. OK with bad weights returns before CTemplateDialog::OnCommand sees the id.
 * Every other id, and OK after saving, is passed on to it.
 */
#include "app/preferencesdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <utility>

#include "resources/dialogtemplates.h"
#include "resources/stringtable.h"

namespace {

struct CheckBoxField {
    int id;
    // Member pointer to the bool the box shows: settings_.*field reads it when the dialog is built
    // and writes it on OK.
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

// The stroke orders in the list's order, with their texts.
constexpr std::pair<StrokeOrderSetting, StringId> kStrokeOrders[] = {
    {StrokeOrderSetting::kByLessonType, StringId::kStrokeOrderByLessonType},
    {StrokeOrderSetting::kTaiwan, StringId::kStrokeOrderTaiwan},
    {StrokeOrderSetting::kMainland, StringId::kStrokeOrderMainland},
};

}  // namespace

CPreferencesDialog::CPreferencesDialog(Settings& settings, bool wideScreen, QWidget* owner)
    : CTemplateDialog(IDD_PREFERENCES, owner), settings_(settings), wideScreen_(wideScreen) {
    auto* modes = ControlAs<QComboBox>(IDC_MODE);
    for (int index = 0; index < kModeCount; ++index) {
        modes->addItem(LoadString(ModeNameString(ModeAt(index))));
    }
    // The list holds the modes from kNormal on in code order, so kNormal lands at index 0. A mode
    // that IsMode rejects leaves no entry chosen (-1), and OK then keeps the stored mode.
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
    // The entries were added in enum order, so the style's value is its index.
    styles->setCurrentIndex(static_cast<int>(settings_.largeCharacters));
    auto* orders = ControlAs<QComboBox>(IDC_STROKE_ORDER);
    for (const auto& [order, text] : kStrokeOrders) {
        // Each entry carries its enum value, and OK reads the order back from currentData rather
        // than from the entry's position.
        orders->addItem(LoadString(text), static_cast<int>(order));
        // A setting that matches no entry leaves the first entry chosen, because QComboBox picks
        // index 0 when its first item is added; OK would then store kByLessonType.
        if (order == settings_.strokeOrder) {
            orders->setCurrentIndex(orders->count() - 1);
        }
    }
    orders->setToolTip(LoadString(StringId::kStrokeOrderTip));
    auto* canvas = ControlAs<QCheckBox>(IDC_SHOW_CANVAS);
    canvas->setVisible(wideScreen_);
    // On a narrow screen the box is hidden and unchecked, and OK skips it, so the stored
    // showCanvas survives a run on such a screen.
    canvas->setChecked(wideScreen_ && settings_.showCanvas);
    ControlAs<QSpinBox>(IDC_HINT_AFTER)->setValue(settings_.hintAfter);

    const StudySettings& study = settings_.study;
    auto* retention = ControlAs<QDoubleSpinBox>(IDC_RETENTION);
    // Ranges are set before values because the default ranges would clamp first; QSpinBox's 0 to
    // 99, for example, would turn a 365-day interval into 99.
    retention->setRange(kMinDesiredRetention, kMaxDesiredRetention);
    retention->setValue(study.desiredRetention);
    auto* maximum = ControlAs<QSpinBox>(IDC_MAX_INTERVAL);
    maximum->setRange(1, kLongestInterval);
    maximum->setValue(study.maximumInterval);
    auto* fresh = ControlAs<QSpinBox>(IDC_NEW_PER_DAY);
    fresh->setRange(0, kMaxCardsPerDay);
    fresh->setValue(study.newCardsPerDay);
    auto* reviews = ControlAs<QSpinBox>(IDC_REVIEWS_PER_DAY);
    reviews->setRange(0, kMaxCardsPerDay);
    reviews->setValue(study.reviewsPerDay);
    ControlAs<QCheckBox>(IDC_FUZZ)->setChecked(study.fuzz);
    auto* weights = ControlAs<QLineEdit>(IDC_WEIGHTS);
    weights->setText(QString::fromStdString(FormatFsrsWeights(study.weights)));
    // Starts the view at the first weight rather than at the end of a long line.
    weights->setCursorPosition(0);
    CentreOverOwner(false);
}

void CPreferencesDialog::OnCommand(int id) {
    if (id == IDOK) {
        // Weights that cannot be used keep the dialog open, saying why.
        const Result<FsrsWeights> weights =
            ParseFsrsWeights(ControlAs<QLineEdit>(IDC_WEIGHTS)->text().toStdString());
        if (!weights) {
            QMessageBox::warning(this, windowTitle(),
                                 LoadString(StringId::kWeightsInvalid)
                                     .arg(QString::fromStdString(weights.Message())));
            // Returning here skips CTemplateDialog::OnCommand, so the dialog stays open for
            // another try.
            return;
        }
        StudySettings& study = settings_.study;
        study.desiredRetention = ControlAs<QDoubleSpinBox>(IDC_RETENTION)->value();
        study.maximumInterval = ControlAs<QSpinBox>(IDC_MAX_INTERVAL)->value();
        study.newCardsPerDay = ControlAs<QSpinBox>(IDC_NEW_PER_DAY)->value();
        study.reviewsPerDay = ControlAs<QSpinBox>(IDC_REVIEWS_PER_DAY)->value();
        study.fuzz = ControlAs<QCheckBox>(IDC_FUZZ)->isChecked();
        study.weights = *weights;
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
        if (const QVariant order = ControlAs<QComboBox>(IDC_STROKE_ORDER)->currentData();
            order.isValid()) {
            settings_.strokeOrder = static_cast<StrokeOrderSetting>(order.toInt());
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
    // Returns true only for Accepted; the Settings were changed only in that case.
    return dialog.exec() == QDialog::Accepted;
}
