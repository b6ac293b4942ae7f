#pragma once
// CPreferencesDialog: the Preferences dialog (111) over a Settings struct.
//
// The struct is borrowed for the dialog's life and changed only by OK: every
// check box goes to its field ("Show Canvas" only on a wide screen, where
// alone it is shown), the mode list's entry to the mode, the number of wrong
// strokes to the hint's setting, the "Large characters" list's entry to the
// style, the "Stroke order" list's (by lesson type, Taiwan, mainland) to the
// stroke order, and the study plan's controls (right of them) to its `study`
// part: retention 0.80-0.97, maximum interval, new cards and reviews per day,
// fuzz, and the weights (21 numbers, or 19; OK with weights that cannot be
// used says so and keeps the dialog open). Cancel, Esc and the close box leave
// it untouched.

#include "app/settings.h"
#include "app/templatedialog.h"

class CPreferencesDialog : public CTemplateDialog {
    Q_OBJECT

  public:
    // `wideScreen`: the screen is wider than it is high.
    CPreferencesDialog(Settings& settings, bool wideScreen, QWidget* owner);

  protected:
    void OnCommand(int id) override;

  private:
    Settings& settings_;
    const bool wideScreen_;
};

// Runs the dialog modally over `owner`; true when it was closed with OK.
bool RunPreferencesDialog(QWidget* owner, Settings& settings, bool wideScreen);
