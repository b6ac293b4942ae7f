#pragma once
// CTipsDialog: the tips shown at start (dialog 129), over the showTips and
// tipNumber fields of a Settings struct, which it borrows for its life.
//
// Next and Previous step through tips 0..6; however the dialog closes (OK,
// Esc, the close box) the tip number moves on by one, wrapping from 6 to 0, so
// the next start shows the next tip, and a ticked "Don't show tips again"
// clears showTips. A tip number out of range shows no text.

#include "app/settings.h"
#include "app/templatedialog.h"

class CTipsDialog : public CTemplateDialog {
    Q_OBJECT

  public:
    CTipsDialog(Settings& settings, QWidget* owner);

    void done(int result) override;

  protected:
    void OnCommand(int id) override;

  private:
    void ShowTip();
    void EnableButton(int id, bool enable);

    Settings& settings_;
    bool closed_ = false;
};

// The text of tip `number` (0..6) with plain line breaks; empty out of range.
QString TipText(std::uint32_t number);

// Runs the dialog modally over `owner`. Whether to show it at all (showTips)
// and storing the settings afterwards are the caller's.
void RunTipsDialog(QWidget* owner, Settings& settings);
