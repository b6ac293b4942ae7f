// The Preferences, Tips and About dialogs: geometry from dialog units (base
// units 8 x 16, so one unit is 2 pixels each way), what they show and what
// they change.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "app/aboutdialog.h"
#include "app/preferencesdialog.h"
#include "app/settingsio.h"
#include "app/tipsdialog.h"
#include "app/velmora.h"
#include "gui/guitestsupport.h"
#include "gui/settingsfixture.h"
#include "platform/metrics.h"
#include "resources/dialogtemplates.h"
#include "window/message.h"
#include "window/windowfunctions.h"

namespace {

// Only a KeyPress is sent. QDialog reacts to Escape in keyPressEvent, so no release is needed.
void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Runs `act` on the modal dialog once its exec() loop is running.
void WhenModal(const std::function<void(QWidget*)>& act) {
    // A zero-delay timer fires from the event loop, which here is the modal dialog's exec() loop.
    // The test therefore acts on the dialog while the call that opened it is still blocked. `act`
    // is captured by copy because the timer outlives this call.
    QTimer::singleShot(0, [act] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failed ASSERT here returns only from the lambda. The dialog then stays open, and the
        // caller's check on whether it ran is what catches this.
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

QPushButton* Button(const CTemplateDialog& dialog, int id) {
    return dialog.ControlAs<QPushButton>(id);
}

QCheckBox* Box(const CTemplateDialog& dialog, int id) {
    return dialog.ControlAs<QCheckBox>(id);
}

}  // namespace

// Each expected rectangle is its dialog units doubled. For example, the mode label's 8, 3, 46, 11
// units become {16, 6, 92, 22}, and the 302 x 144-unit dialog becomes 604 x 288 pixels.
TEST(PreferencesDialog, ControlsStandWhereTheirDialogUnitsSay) {
    Settings settings;
    CPreferencesDialog dialog(settings, true, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Taldoru Preferences"));
    EXPECT_EQ(dialog.size(), QSize(604, 288));
    struct Case {
        int id;
        QString text;
        QRect rect;
    };
    const Case cases[] = {
        {IDC_MODE_LABEL, QStringLiteral("Lesson Mode"), {16, 6, 92, 22}},
        {IDC_MODE, QString(), {114, 4, 156, 24}},  // closed list: 12 units high
        {IDC_OTHER_LABEL, QStringLiteral("Other"), {134, 30, 72, 16}},
        {IDC_MEANING, QStringLiteral("Meaning"), {44, 46, 82, 22}},
        {IDC_READING, QStringLiteral("Reading"), {44, 66, 82, 22}},
        {IDC_HANZI, QStringLiteral("Hanzi"), {44, 86, 82, 22}},
        {IDC_RANDOM, QStringLiteral("Random Order"), {158, 46, 120, 22}},
        {IDC_LARGE_STROKES, QStringLiteral("Large Strokes"), {158, 66, 120, 22}},
        {IDC_FEEDBACK, QStringLiteral("Feedback"), {158, 86, 120, 22}},
        {IDC_SHOW_CANVAS, QStringLiteral("Show Canvas"), {158, 106, 120, 22}},
        {IDC_SHOW_TIPS, QStringLiteral("Show Tips"), {158, 128, 98, 20}},
        {IDC_LARGE_CHARACTERS_LABEL, QStringLiteral("Large characters"), {16, 110, 120, 16}},
        {IDC_LARGE_CHARACTERS, QString(), {44, 126, 82, 24}},
        {IDC_STROKE_ORDER_LABEL, QStringLiteral("Stroke order"), {16, 160, 120, 16}},
        {IDC_STROKE_ORDER, QString(), {140, 156, 160, 24}},
        // Below them, hearing the reading and the hint after misses.
        {IDC_SAY_READING,
         QStringLiteral("Say the reading when the answer shows"),
         {16, 188, 286, 22}},
        {IDC_HINT_LABEL, QStringLiteral("Show a hint after"), {16, 222, 124, 20}},
        {IDC_HINT_AFTER, QString(), {140, 218, 52, 24}},
        {IDC_HINT_UNIT, QStringLiteral("wrong strokes"), {198, 222, 100, 20}},
        {IDOK, QStringLiteral("OK"), {64, 252, 84, 28}},
        {IDCANCEL, QStringLiteral("Cancel"), {164, 252, 84, 28}},
        // The study plan's part, to the right of them all.
        {IDC_STUDY_LABEL, QStringLiteral("Study Plan"), {320, 6, 160, 16}},
        {IDC_RETENTION, QString(), {508, 26, 84, 24}},
        {IDC_MAX_INTERVAL, QString(), {508, 54, 84, 24}},
        {IDC_NEW_PER_DAY, QString(), {508, 82, 84, 24}},
        {IDC_REVIEWS_PER_DAY, QString(), {508, 110, 84, 24}},
        {IDC_FUZZ, QStringLiteral("Spread Intervals (Fuzz)"), {336, 138, 240, 22}},
        {IDC_WEIGHTS, QString(), {320, 188, 272, 24}},
    };
    // Text is compared only for buttons and labels. Combo boxes and spin boxes carry an empty
    // string in the table, and only their geometry is checked.
    for (const Case& c : cases) {
        QWidget* control = dialog.Control(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(control->geometry(), c.rect) << c.id;
        if (auto* box = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(box->text(), c.text) << c.id;
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), c.text) << c.id;
        }
    }
    // The "View" label has no id, nor have the study plan's labels.
    const auto labels = dialog.findChildren<QLabel*>(QStringLiteral("static"));
    ASSERT_EQ(labels.size(), 6);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("View"));
    EXPECT_EQ(labels[0]->geometry(), QRect(16, 30, 72, 16));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("Desired Retention"));
    EXPECT_EQ(labels[5]->text(), QStringLiteral("Weights (21 numbers, or 19)"));
    // OK is the default button, so Enter accepts the dialog.
    EXPECT_TRUE(Button(dialog, IDOK)->isDefault());

    auto* modes = dialog.ControlAs<QComboBox>(IDC_MODE);
    ASSERT_EQ(modes->count(), 4);
    EXPECT_EQ(modes->itemText(0), QStringLiteral("Normal"));
    EXPECT_EQ(modes->itemText(1), QStringLiteral("Quiz 25"));
    EXPECT_EQ(modes->itemText(2), QStringLiteral("Quiz 50"));
    EXPECT_EQ(modes->itemText(3), QStringLiteral("Review"));
    auto* styles = dialog.ControlAs<QComboBox>(IDC_LARGE_CHARACTERS);
    ASSERT_EQ(styles->count(), 2);
    EXPECT_EQ(styles->itemText(0), QStringLiteral("Kai"));
    EXPECT_EQ(styles->itemText(1), QStringLiteral("Ming"));
    auto* orders = dialog.ControlAs<QComboBox>(IDC_STROKE_ORDER);
    ASSERT_EQ(orders->count(), 3);
    EXPECT_EQ(orders->itemText(0), QStringLiteral("By lesson type"));
    EXPECT_EQ(orders->itemText(1), QStringLiteral("Taiwan"));
    EXPECT_EQ(orders->itemText(2), QStringLiteral("Mainland China"));
    // With default Settings the stroke order list starts at "By lesson type".
    EXPECT_EQ(orders->currentIndex(), 0);
    guitest::SaveSnapshot(guitest::Grab(&dialog), QStringLiteral("preferences"));
}

// The controls added to the first dialog (the large characters, the stroke
// order, speech, the hint and the study plan) each have a place of their own.
// The first dialog's own check boxes touch by a unit and are left as they are.
TEST(PreferencesDialog, AddedControlsCoverNoOther) {
    Settings settings;
    CPreferencesDialog dialog(settings, true, nullptr);
    // Only direct children are compared. At least 30 must be present, so an empty or partial list
    // cannot pass the overlap checks by default.
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(controls.size(), 30);
    // Only the added controls are checked. The original boxes overlap: Meaning spans y 46–67 and
    // Reading starts at 66.
    for (const int id :
         {IDC_LARGE_CHARACTERS_LABEL, IDC_LARGE_CHARACTERS, IDC_STROKE_ORDER_LABEL,
          IDC_STROKE_ORDER, IDC_SAY_READING, IDC_HINT_LABEL, IDC_HINT_AFTER, IDC_HINT_UNIT, IDOK,
          IDCANCEL, IDC_STUDY_LABEL, IDC_RETENTION, IDC_MAX_INTERVAL, IDC_NEW_PER_DAY,
          IDC_REVIEWS_PER_DAY, IDC_FUZZ, IDC_WEIGHTS}) {
        QWidget* own = dialog.Control(id);
        ASSERT_NE(own, nullptr) << id;
        EXPECT_TRUE(dialog.rect().contains(own->geometry())) << id;
        for (QWidget* other : controls) {
            if (other != own) {
                // QRect::intersects is false for rectangles that only share an edge line, so
                // adjacent controls such as Cancel at 164 after OK ending at 147 pass.
                EXPECT_FALSE(own->geometry().intersects(other->geometry()))
                    << id << " " << other->metaObject()->className() << " " << other->geometry().x()
                    << "," << other->geometry().y();
            }
        }
    }
}

TEST(PreferencesDialog, ShowsTheSettingsAndOkTakesTheChanges) {
    Settings settings;
    settings.mode = DrillMode::kQuiz25;
    CPreferencesDialog dialog(settings, true, nullptr);
    dialog.show();
    auto* modes = dialog.ControlAs<QComboBox>(IDC_MODE);
    // kQuiz25 shows as index 1, matching the list order Normal, Quiz 25, Quiz 50, Review.
    EXPECT_EQ(modes->currentIndex(), 1);
    EXPECT_TRUE(Box(dialog, IDC_MEANING)->isChecked());
    EXPECT_FALSE(Box(dialog, IDC_HANZI)->isChecked());
    EXPECT_TRUE(Box(dialog, IDC_SHOW_CANVAS)->isVisible());
    EXPECT_TRUE(Box(dialog, IDC_SHOW_CANVAS)->isChecked());
    EXPECT_FALSE(Box(dialog, IDC_SAY_READING)->isChecked());
    auto* hint = dialog.ControlAs<QSpinBox>(IDC_HINT_AFTER);
    // With default Settings the hint count starts at 3, and the spin box allows 0 to 9.
    EXPECT_EQ(hint->value(), 3);
    EXPECT_EQ(hint->minimum(), 0);
    EXPECT_EQ(hint->maximum(), 9);

    auto* styles = dialog.ControlAs<QComboBox>(IDC_LARGE_CHARACTERS);
    EXPECT_EQ(styles->currentText(), QStringLiteral("Kai"));
    auto* orders = dialog.ControlAs<QComboBox>(IDC_STROKE_ORDER);
    EXPECT_EQ(orders->currentText(), QStringLiteral("By lesson type"));

    // Every control is changed before OK. The result is compared with a default Settings with just
    // those fields set, so OK must write these fields and leave all the others at their defaults.
    modes->setCurrentIndex(3);
    styles->setCurrentIndex(1);
    orders->setCurrentIndex(2);
    Box(dialog, IDC_SAY_READING)->setChecked(true);
    hint->setValue(0);
    Box(dialog, IDC_MEANING)->setChecked(false);
    Box(dialog, IDC_HANZI)->setChecked(true);
    Box(dialog, IDC_SHOW_CANVAS)->setChecked(false);
    Box(dialog, IDC_SHOW_TIPS)->setChecked(false);
    Button(dialog, IDOK)->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    Settings expected;
    expected.mode = DrillMode::kReview;
    expected.strokeOrder = StrokeOrderSetting::kMainland;
    expected.showMeaning = false;
    expected.showHanzi = true;
    expected.showCanvas = false;
    expected.showTips = false;
    expected.largeCharacters = LargeCharacters::kMing;
    // The check box is stored as the integer 1, not as a bool.
    expected.sayReading = 1;
    expected.hintAfter = 0;
    EXPECT_EQ(settings, expected);

    // Ming shown as stored, and back to Kai.
    CPreferencesDialog again(settings, true, nullptr);
    auto* stored = again.ControlAs<QComboBox>(IDC_LARGE_CHARACTERS);
    EXPECT_EQ(stored->currentText(), QStringLiteral("Ming"));
    stored->setCurrentIndex(0);
    Button(again, IDOK)->click();
    EXPECT_EQ(settings.largeCharacters, LargeCharacters::kKai);
}

TEST(PreferencesDialog, TheStrokeOrderListShowsTheSettingAndKeepsItOnOk) {
    const std::pair<StrokeOrderSetting, int> cases[] = {
        {StrokeOrderSetting::kByLessonType, 0},
        {StrokeOrderSetting::kTaiwan, 1},
        {StrokeOrderSetting::kMainland, 2},
    };
    // Each setting selects the list index given beside it, and OK stores the same setting back
    // unchanged.
    for (const auto& [order, index] : cases) {
        Settings settings;
        settings.strokeOrder = order;
        CPreferencesDialog dialog(settings, true, nullptr);
        EXPECT_EQ(dialog.ControlAs<QComboBox>(IDC_STROKE_ORDER)->currentIndex(), index);
        if (order == StrokeOrderSetting::kTaiwan) {
            guitest::SaveSnapshot(guitest::Grab(&dialog), QStringLiteral("preferences-taiwan"));
        }
        Button(dialog, IDOK)->click();
        EXPECT_EQ(settings.strokeOrder, order);
    }
}

TEST(PreferencesDialog, OnANarrowScreenShowCanvasIsHiddenAndKept) {
    for (const bool stored : {true, false}) {
        Settings settings;
        settings.showCanvas = stored;
        // Passing false for the second argument hides Show Canvas. The box shows unchecked even
        // when the stored value is true, and the stored value survives OK untouched.
        CPreferencesDialog dialog(settings, false, nullptr);
        dialog.show();
        QCheckBox* canvas = Box(dialog, IDC_SHOW_CANVAS);
        EXPECT_FALSE(canvas->isVisible());
        EXPECT_FALSE(canvas->isChecked());
        canvas->setChecked(!stored);  // not reachable by the user; OK must ignore it
        Button(dialog, IDOK)->click();
        EXPECT_EQ(settings.showCanvas, stored);
    }
    Settings settings;
    CPreferencesDialog dialog(settings, false, nullptr);
    guitest::SaveSnapshot(guitest::Grab(&dialog), QStringLiteral("preferences-narrow"));
}

// Options > Preferences... as the program runs it (the drill window's
// EditPreferences with the real dialog and settings store): Cancel, Esc and
// the close box change nothing, on screen or in the settings file; OK does.
TEST(PreferencesDialog, CancelEscAndCloseChangeNothingAndNothingIsWritten) {
    // There are four ways out, and only the last one is OK. Casting to CTemplateDialog reaches a
    // control by its id.
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* d) {
            static_cast<CTemplateDialog*>(d)->ControlAs<QPushButton>(IDCANCEL)->click();
        },
        [](QWidget* d) { PressKey(d, Qt::Key_Escape); },
        [](QWidget* d) { d->close(); },
        [](QWidget* d) { static_cast<CTemplateDialog*>(d)->ControlAs<QPushButton>(IDOK)->click(); },
    };
    for (const auto& close : ways) {
        // The OK case is found by comparing the loop element's address with ways[3].
        const bool ok = &close == &ways[3];
        FreshSettings fresh;
        QWidget owner;
        owner.resize(372, 496);
        VelmoraServices services;
        // The tips runner does nothing and fonts are not loaded, so building the drill window
        // opens no other dialog.
        services.runTips = [](QWidget*, Settings&) {};
        services.loadFonts = false;
        auto drill = std::make_unique<CVelmora>(&owner, nullptr, services);
        bool shown = false;
        // The timer has to be set before OnCommand, because OnCommand blocks in the dialog's
        // exec() until the dialog closes.
        WhenModal([close, &shown](QWidget* d) {
            auto* dialog = static_cast<CTemplateDialog*>(d);
            shown = true;
            // Index 2 is "Quiz 50". Together with the unchecked Reading box, these are the only
            // two changes OK should keep.
            dialog->ControlAs<QComboBox>(IDC_MODE)->setCurrentIndex(2);
            dialog->ControlAs<QCheckBox>(IDC_READING)->setChecked(false);
            close(d);
        });
        drill->OnCommand(IDM_PREFERENCES, 0);
        // This proves the dialog really opened. Without it, the Cancel cases would pass even if no
        // dialog ran.
        ASSERT_TRUE(shown);
        Settings expected;
        if (ok) {
            expected.mode = DrillMode::kQuiz50;
            expected.showReading = 0;
        }
        EXPECT_EQ(drill->GetSettings(), expected) << ok;
        // Both the window's settings and the drill's own copy of the mode must match, and only
        // after OK.
        EXPECT_EQ(drill->Drill().Settings().mode, expected.mode) << ok;
        // The settings file must exist after OK and only after OK, so the other three ways write
        // nothing at all.
        EXPECT_EQ(QFile::exists(fresh.FilePath()), ok);
        if (ok) {
            EXPECT_EQ(fresh.Raw(QStringLiteral("reading")).toInt(), 0);
            EXPECT_EQ(fresh.Raw(QStringLiteral("mode")).toString(), QStringLiteral("Quiz 50"));
        }
        // Each round destroys its drill window before `owner` goes out of scope.
        DestroyWindow(drill->GetWindow());
    }
}

TEST(PreferencesDialog, OkWritesThroughTheCaller) {
    FreshSettings fresh;
    Settings settings;
    WhenModal([](QWidget* d) {
        auto* dialog = static_cast<CTemplateDialog*>(d);
        dialog->ControlAs<QCheckBox>(IDC_READING)->setChecked(false);
        dialog->ControlAs<QPushButton>(IDOK)->click();
    });
    // RunPreferencesDialog returns true on OK but does not save. The file holds the change only
    // after the caller calls WriteSettings.
    ASSERT_TRUE(RunPreferencesDialog(nullptr, settings, true));
    WriteSettings(settings);
    EXPECT_EQ(fresh.Raw(QStringLiteral("reading")).toInt(), 0);
}

TEST(TemplateDialog, CentresOverItsOwnerAndClampsAfterAWorkAreaChange) {
    QWidget owner;
    owner.setGeometry(100, 100, 600, 500);
    Settings settings;
    CPreferencesDialog dialog(settings, true, &owner);
    // Centring gives 100 + (600 − 604) / 2 = 98 and 100 + (500 − 288) / 2 = 206.
    EXPECT_EQ(dialog.pos(), QPoint(100 + (600 - 604) / 2, 100 + (500 - 288) / 2));

    // The notice every top-level window gets when the work area changes.
    owner.setGeometry(-500, -400, 400, 300);
    // The message is answered with 1. With the owner moved to (−500, −400), the dialog is clamped
    // to (0, 0).
    EXPECT_EQ(SendMessage(&dialog, 0x001A /* WM_SETTINGCHANGE */, 0x2F /* SPI_SETWORKAREA */, 0),
              1);
    EXPECT_EQ(dialog.pos(), QPoint(0, 0));
    // With false, the centred position is not clamped: −500 + (400 − 604) / 2 = −602 and −400 +
    // (300 − 288) / 2 = −394.
    dialog.CentreOverOwner(false);
    EXPECT_EQ(dialog.pos(), QPoint(-500 + (400 - 604) / 2, -400 + (300 - 288) / 2));

    // The owner's top-level window counts.
    QWidget child(&owner);
    child.setGeometry(10, 10, 50, 50);
    // About is given a child widget, yet it centres on that child's top-level window. Over the
    // owner at (−500, −400) it starts clamped to (0, 0). After the owner moves, it lands at 200 +
    // 170 = 370 and 200 + 136 = 336.
    CAboutDialog about(&child);
    EXPECT_EQ(about.pos(), QPoint(0, 0));  // About clamps from the start
    owner.setGeometry(200, 200, 600, 500);
    about.OnWorkAreaChanged();
    EXPECT_EQ(about.pos(), QPoint(200 + (600 - 260) / 2, 200 + (500 - 228) / 2));
}

// Shown over a shown owner, each dialog's frame is centred over the owner's
// frame, as the learner sees it.
TEST(TemplateDialog, AShownDialogsFrameIsCentredOverItsOwnersFrame) {
    QWidget owner;
    owner.setGeometry(100, 120, 600, 500);
    owner.show();
    ASSERT_TRUE(guitest::ProcessEventsUntil([&owner] { return owner.isVisible(); }));
    const QRect ownerFrame = owner.frameGeometry();
    // Frame centring means nothing if frame and client are the same, so the test stops when the
    // platform draws no frames.
    ASSERT_NE(ownerFrame, owner.geometry()) << "the platform gives windows no frame";

    const std::function<void(QWidget*)> runs[] = {
        [](QWidget* o) {
            Settings settings;
            RunPreferencesDialog(o, settings, true);
        },
        [](QWidget* o) {
            Settings settings;
            RunTipsDialog(o, settings);
        },
        [](QWidget* o) { RunAboutDialog(o); },
    };
    for (const auto& run : runs) {
        QRect frame;
        QRect client;
        // The dialog's frame and client rectangles are recorded while it is shown, then OK ends
        // it. Each run function returns only after that.
        WhenModal([&frame, &client](QWidget* d) {
            frame = d->frameGeometry();
            client = d->geometry();
            static_cast<CTemplateDialog*>(d)->ControlAs<QPushButton>(IDOK)->click();
        });
        run(&owner);
        SCOPED_TRACE(client.width());
        ASSERT_NE(frame, client);
        // The frame's top-left corner must equal the owner frame's top-left plus half of each size
        // difference, using integer division.
        EXPECT_EQ(std::pair(frame.left(), frame.top()),
                  std::pair(ownerFrame.left() + (ownerFrame.width() - frame.width()) / 2,
                            ownerFrame.top() + (ownerFrame.height() - frame.height()) / 2));
    }
}

TEST(TipsDialog, LayoutAndFirstTip) {
    Settings settings;
    CTipsDialog dialog(settings, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Taldoru Tips"));
    // 494 x 316 pixels is 247 x 158 dialog units.
    EXPECT_EQ(dialog.size(), QSize(494, 316));
    EXPECT_EQ(dialog.Control(IDC_TIP_TEXT)->geometry(), QRect(14, 14, 466, 202));
    EXPECT_EQ(dialog.Control(IDC_NO_TIPS)->geometry(), QRect(14, 234, 242, 20));
    EXPECT_EQ(dialog.Control(IDOK)->geometry(), QRect(14, 274, 100, 28));
    EXPECT_EQ(dialog.Control(IDC_PREVIOUS_TIP)->geometry(), QRect(262, 274, 100, 28));
    EXPECT_EQ(dialog.Control(IDC_NEXT_TIP)->geometry(), QRect(380, 274, 100, 28));
    EXPECT_EQ(Box(dialog, IDC_NO_TIPS)->text(), QStringLiteral("Don't show tips again"));
    auto* text = dialog.ControlAs<QPlainTextEdit>(IDC_TIP_TEXT);
    EXPECT_TRUE(text->isReadOnly());
    // The header counts from 1, while settings.tipNumber counts from 0. Paragraphs are separated
    // by blank lines.
    EXPECT_EQ(text->toPlainText(),
              QStringLiteral("Tip #1/7\n\nThe top row shows the meaning.\n\nThe middle rows show "
                             "the reading and hanzi.\n\nThe bottom area is where you draw the "
                             "hanzi."));
    // At the first tip Previous is disabled and Next is enabled.
    EXPECT_FALSE(Button(dialog, IDC_PREVIOUS_TIP)->isEnabled());
    EXPECT_TRUE(Button(dialog, IDC_NEXT_TIP)->isEnabled());
    dialog.show();
    QCoreApplication::processEvents();
    guitest::SaveSnapshot(guitest::Grab(&dialog), QStringLiteral("tips"));
}

TEST(TipsDialog, NextAndPreviousStepThroughTheSevenTips) {
    Settings settings;
    CTipsDialog dialog(settings, nullptr);
    auto* text = dialog.ControlAs<QPlainTextEdit>(IDC_TIP_TEXT);
    QPushButton* next = Button(dialog, IDC_NEXT_TIP);
    QPushButton* previous = Button(dialog, IDC_PREVIOUS_TIP);
    // Each click on Next raises tipNumber by one and shows header tipNumber + 1. Next becomes
    // disabled at tip 6, the seventh and last. No '\r' may appear in the text.
    for (std::uint32_t tip = 1; tip < 7; ++tip) {
        next->click();
        EXPECT_EQ(settings.tipNumber, tip);
        EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("Tip #%1/7\n").arg(tip + 1)));
        EXPECT_FALSE(text->toPlainText().contains(QLatin1Char('\r')));
        EXPECT_TRUE(previous->isEnabled());
        EXPECT_EQ(next->isEnabled(), tip != 6);
    }
    guitest::SaveSnapshot(guitest::Grab(&dialog), QStringLiteral("tips-last"));
    for (int tip = 5; tip >= 0; --tip) {
        previous->click();
        EXPECT_EQ(settings.tipNumber, static_cast<std::uint32_t>(tip));
        EXPECT_TRUE(next->isEnabled());
        EXPECT_EQ(previous->isEnabled(), tip != 0);
    }
    // Stepping back six times returns to tip 0, whose text equals TipText(0).
    EXPECT_EQ(text->toPlainText(), TipText(0));
}

TEST(TipsDialog, EveryWayOfClosingMovesOnToTheNextTip) {
    struct Case {
        const char* name;
        std::uint32_t start;
        std::vector<int> clicks;  // buttons pressed before closing
        bool tickNoTips;
        std::function<void(CTipsDialog&)> close;
        std::uint32_t tipAfter;
        bool showTipsAfter;
    };
    const auto ok = [](CTipsDialog& d) { d.ControlAs<QPushButton>(IDOK)->click(); };
    const auto esc = [](CTipsDialog& d) { PressKey(&d, Qt::Key_Escape); };
    const auto closeBox = [](CTipsDialog& d) { d.close(); };
    // However the dialog is closed, tipNumber moves one past where it stood, modulo 7. So 6 wraps
    // to 0, and next, next, previous from 2 reaches 3 and then closes at 4. Ticking the box clears
    // showTips whichever way the dialog closes.
    const Case cases[] = {
        {"esc at the first tip", 0, {}, false, esc, 1, true},
        {"ok at the last tip wraps", 6, {}, false, ok, 0, true},
        {"close box", 3, {}, false, closeBox, 4, true},
        {"next, next, previous, esc",
         2,
         {IDC_NEXT_TIP, IDC_NEXT_TIP, IDC_PREVIOUS_TIP},
         false,
         esc,
         4,
         true},
        {"don't show again", 0, {}, true, ok, 1, false},
        {"don't show again, esc", 5, {}, true, esc, 6, false},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.tipNumber = c.start;
        CTipsDialog dialog(settings, nullptr);
        dialog.show();
        if (c.start == 6) {
            EXPECT_FALSE(Button(dialog, IDC_NEXT_TIP)->isEnabled()) << c.name;
        }
        for (const int id : c.clicks) {
            Button(dialog, id)->click();
        }
        Box(dialog, IDC_NO_TIPS)->setChecked(c.tickNoTips);
        c.close(dialog);
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(settings.tipNumber, c.tipAfter) << c.name;
        EXPECT_EQ(settings.showTips, c.showTipsAfter) << c.name;
    }
}

// Tip 9 has no text, and both buttons stay enabled. Next computes (9 + 1) mod 7 = 3 and shows that
// tip.
TEST(TipsDialog, ATipNumberOutOfRangeShowsNoText) {
    Settings settings;
    settings.tipNumber = 9;
    CTipsDialog dialog(settings, nullptr);
    EXPECT_EQ(dialog.ControlAs<QPlainTextEdit>(IDC_TIP_TEXT)->toPlainText(), QString());
    EXPECT_TRUE(Button(dialog, IDC_PREVIOUS_TIP)->isEnabled());
    EXPECT_TRUE(Button(dialog, IDC_NEXT_TIP)->isEnabled());
    Button(dialog, IDC_NEXT_TIP)->click();  // (9 + 1) mod 7
    EXPECT_EQ(settings.tipNumber, 3u);
    EXPECT_EQ(dialog.ControlAs<QPlainTextEdit>(IDC_TIP_TEXT)->toPlainText(), TipText(3));
}

TEST(AboutDialog, ShowsTheVersionAndTheIcon) {
    CAboutDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Taldoru"));
    EXPECT_EQ(dialog.size(), QSize(260, 228));
    // The About dialog has no close button in its title bar.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QLabel* version = nullptr;
    QLabel* icon = nullptr;
    // The two id-less labels are told apart by their pixmaps: the icon has one and the version
    // text does not.
    for (QLabel* label : dialog.findChildren<QLabel*>(QStringLiteral("static"))) {
        (label->pixmap().isNull() ? version : icon) = label;
    }
    ASSERT_NE(version, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Taldoru v6.0.38932.1"));
    EXPECT_EQ(version->geometry(), QRect(70, 28, 162, 16));
    EXPECT_EQ(icon->geometry(), QRect(22, 34, 32, 32));
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(dialog.Control(IDOK)->geometry(), QRect(78, 188, 84, 28));
    // The program's licence.
    const auto* licence = dialog.ControlAs<QLabel>(IDC_ABOUT_LICENCE);
    const auto* licence2 = dialog.ControlAs<QLabel>(IDC_ABOUT_LICENCE_2);
    ASSERT_NE(licence, nullptr);
    ASSERT_NE(licence2, nullptr);
    // The licence is split across two labels, one above the other, and the test rejoins them with
    // a space.
    EXPECT_EQ(licence->text() + QLatin1Char(' ') + licence2->text(),
              QStringLiteral("Free software under the GNU GPL 3 or later"));
    EXPECT_EQ(licence->geometry(), QRect(70, 56, 180, 16));
    EXPECT_EQ(licence2->geometry(), QRect(70, 74, 180, 16));
    // The Taiwan stroke data's sources, under them.
    auto* data = dialog.ControlAs<QLabel>(IDC_ABOUT_DATA);
    EXPECT_EQ(data->geometry(), QRect(16, 100, 228, 80));
    EXPECT_NE(data->text().indexOf(QStringLiteral("animCJK")), -1);
    EXPECT_NE(data->text().indexOf(QStringLiteral("CNS 11643 open data")), -1);
    dialog.show();
    guitest::SaveSnapshot(guitest::Grab(&dialog), QStringLiteral("about"));
}

TEST(AboutDialog, ClosesOnlyThroughOk) {
    CAboutDialog dialog(nullptr);
    dialog.show();
    // Neither Escape nor the close box ends the About dialog. Only OK hides it, with result
    // Accepted.
    PressKey(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    Button(dialog, IDOK)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// With the metrics measured from a desktop font, as the program has them,
// every text of every dialog fits its control: nothing is cut or wrapped away.
TEST(TemplateDialog, TextsFitTheirControlsWithMeasuredMetrics) {
    const SystemMetrics fixed = CurrentSystemMetrics();
    const QFont testFont = QApplication::font();
    // Restore's destructor puts back the font and metrics on every exit from the test, so later
    // tests see the fixed metrics again.
    struct Restore {
        SystemMetrics metrics;
        QFont font;
        ~Restore() {
            QApplication::setFont(font);
            SetSystemMetrics(metrics);
        }
    } restore{fixed, testFont};

    const QFont fonts[] = {QFont(QStringLiteral("DejaVu Sans"), 9),
                           QFont(QStringLiteral("DejaVu Sans"), 10),
                           QFont(QStringLiteral("DejaVu Sans"), 12)};
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        QApplication::setFont(font);
        // The metrics are measured after the font is set, so dialog units, and with them every
        // control's size, grow with the font.
        SetSystemMetrics(MeasureSystemMetrics());
        Settings settings;
        CPreferencesDialog preferences(settings, true, nullptr);
        CTipsDialog tips(settings, nullptr);
        CAboutDialog about(nullptr);
        for (const CTemplateDialog* dialog :
             std::initializer_list<const CTemplateDialog*>{&preferences, &tips, &about}) {
            SCOPED_TRACE(dialog->windowTitle().toStdString());
            for (const QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
                EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
            }
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->text().isEmpty()) {
                    continue;
                }
                // One line, whole: the label wraps a text wider than itself. A
                // label of several lines holds its text wrapped.
                const QFontMetrics metrics = label->fontMetrics();
                // A label at least two lines high is checked with heightForWidth, which measures
                // its wrapped text. Any other label must fit its text on one line, in both width
                // and height.
                if (label->height() >= 2 * metrics.height()) {
                    EXPECT_LE(label->heightForWidth(label->width()), label->height())
                        << label->text().toStdString();
                    continue;
                }
                EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
                    << label->text().toStdString();
                EXPECT_LE(metrics.height(), label->height()) << label->text().toStdString();
            }
        }
    }
}
