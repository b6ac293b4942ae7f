/*
 * Builds the About box from its dialog template, centred over its owner, and runs it modally.
 */
#include "app/aboutdialog.h"

#include "resources/dialogtemplates.h"

CAboutDialog::CAboutDialog(QWidget* owner) : CTemplateDialog(IDD_ABOUT, owner) {
    CentreOverOwner(true);
}

void CAboutDialog::reject() {}

void RunAboutDialog(QWidget* owner) {
    CAboutDialog dialog(owner);
    dialog.exec();
}
