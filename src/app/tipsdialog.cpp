/*
 * Shows one tip string at a time in a CTemplateDialog built from IDD_TIPS, reading and writing the
 * borrowed Settings directly. The constructor shows settings_.tipNumber, disables Previous on the
 * first tip and Next on the last, and centres the dialog over its owner without clamping.
 * OnCommand steps the tip number and keeps the enabled state of both buttons in step with it. done
 * records the check box and advances the number once, however the dialog closes.
 */
#include "app/tipsdialog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <array>

#include "resources/dialogtemplates.h"
#include "resources/stringtable.h"

namespace {

constexpr std::array<StringId, kTipCount> kTipStrings = {
    StringId::kTip1, StringId::kTip2, StringId::kTip3, StringId::kTip4,
    StringId::kTip5, StringId::kTip6, StringId::kTip7,
};
// Next is disabled when the tip number reaches this value.
constexpr std::uint32_t kLastTip = kTipCount - 1;

}  // namespace

QString TipText(std::uint32_t number) {
    if (number >= kTipCount) {
        return QString();
    }
    // Each CR LF pair becomes a single LF before the text reaches the plain text edit.
    return LoadString(kTipStrings[number]).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

CTipsDialog::CTipsDialog(Settings& settings, QWidget* owner)
    : CTemplateDialog(IDD_TIPS, owner), settings_(settings) {
    ShowTip();
    if (settings_.tipNumber == 0) {
        EnableButton(IDC_PREVIOUS_TIP, false);
    }
    if (settings_.tipNumber == kLastTip) {
        EnableButton(IDC_NEXT_TIP, false);
    }
    CentreOverOwner(false);
}

void CTipsDialog::ShowTip() {
    ControlAs<QPlainTextEdit>(IDC_TIP_TEXT)->setPlainText(TipText(settings_.tipNumber));
}

void CTipsDialog::EnableButton(int id, bool enable) {
    Control(id)->setEnabled(enable);
}

void CTipsDialog::OnCommand(int id) {
    switch (id) {
        case IDC_NEXT_TIP:
            // The modulo wraps the number back to 0 after the last tip.
            settings_.tipNumber = (settings_.tipNumber + 1) % kTipCount;
            ShowTip();
            EnableButton(IDC_PREVIOUS_TIP, settings_.tipNumber != 0);
            if (settings_.tipNumber == kLastTip) {
                EnableButton(IDC_NEXT_TIP, false);
            }
            break;
        case IDC_PREVIOUS_TIP:
            if (settings_.tipNumber > 0) {
                --settings_.tipNumber;
            }
            ShowTip();
            if (settings_.tipNumber == 0) {
                EnableButton(IDC_PREVIOUS_TIP, false);
            }
            EnableButton(IDC_NEXT_TIP, settings_.tipNumber != kLastTip);
            break;
        default:
            CTemplateDialog::OnCommand(id);
            break;
    }
}

void CTipsDialog::done(int result) {
    // done can run more than once for one dialog; closed_ makes sure the settings change only
    // once, so the tip number advances by exactly one. For example, it goes from 6 to 0.
    if (!closed_) {
        closed_ = true;
        if (ControlAs<QCheckBox>(IDC_NO_TIPS)->isChecked()) {
            settings_.showTips = false;
        }
        settings_.tipNumber = (settings_.tipNumber + 1) % kTipCount;
    }
    CTemplateDialog::done(result);
}

void RunTipsDialog(QWidget* owner, Settings& settings) {
    CTipsDialog dialog(settings, owner);
    dialog.exec();
}
