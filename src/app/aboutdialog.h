#pragma once
// CAboutDialog: the About box (dialog 109): icon 1038, the version text and OK.
// It closes only through OK; Esc and the window manager's close do nothing.

#include "app/templatedialog.h"

class CAboutDialog : public CTemplateDialog {
    Q_OBJECT

  public:
    explicit CAboutDialog(QWidget* owner);

    void reject() override;
};

// Runs the About box modally over `owner`.
void RunAboutDialog(QWidget* owner);
