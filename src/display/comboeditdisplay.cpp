/*
 * A row shows a meaning text in an edit control, with a combo button that appears only when the
 * text is showing and does not fit; the button opens the full text in a dialog. OnCreate makes
 * both controls, OnSize and UpdateMeaning measure the text into fits_, and ApplyLayout sizes the
 * edit and shows or hides the button from fits_ and showing_. SetMeaningText only stores the text;
 * it reaches the edit through UpdateMeaning or SetShowing.
 */
#include "display/comboeditdisplay.h"

#include "common/codepage.h"
#include "display/combolayout.h"
#include "display/euctextdlg.h"
#include "platform/colors.h"
#include "platform/screendevicecontext.h"
#include "window/buttoncontrol.h"
#include "window/editcontrol.h"
#include "window/windowfunctions.h"

namespace {

const QString kClassName = QStringLiteral("ComboEditDisplay");
// Room the edit control needs beside its text.
constexpr int kTextMarginX = 8;

}  // namespace

CComboEditDisplay::CComboEditDisplay(const QBrush& backgroundBrush, CHBFTouchableFont* fullTextFont,
                                     QWidget* parent)
    : backgroundBrush_(backgroundBrush), fullTextFont_(fullTextFont) {
    // Created with an empty rectangle; the row's real size arrives through OnSize.
    Init(0, 0, 0, 0, parent, kClassName, nullptr, GetSysColorBrush(COLOR_BTNFACE));
}

CComboEditDisplay::~CComboEditDisplay() = default;

CEditControl* CComboEditDisplay::EditControl() const {
    return edit_;
}

QWidget* CComboEditDisplay::Button() const {
    return button_;
}

void CComboEditDisplay::OnCreate(QWidget* window) {
    // The button's width and gap are read once here and used by every later layout.
    const ComboButtonSize size = ComboButtonSizeNow();
    buttonWidth_ = size.width;
    buttonGap_ = size.gap;
    button_ = MakeComboButton(window, kButtonId);
    edit_ = new CEditControl(QString(), ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kEditId, window);
    edit_->show();
}

void CComboEditDisplay::OnSize(int left, int top, int right, int bottom) {
    CBaseWindow::OnSize(left, top, right, bottom);
    // A resize can change whether the text fits, so fits_ is measured again and the edit is always
    // moved.
    fits_ = MeasureFits();
    ApplyLayout(false);
    PlaceComboButton(button_, GetBounds(), buttonWidth_);
}

void CComboEditDisplay::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    if (LOWORD(wParam) == kButtonId) {
        OpenFullText();
    }
}

const QBrush* CComboEditDisplay::OnCtlColorStatic(CDeviceContext* dc, QWidget* /*control*/) {
    dc->SetBkMode(TRANSPARENT);
    return &backgroundBrush_;
}

const QBrush* CComboEditDisplay::OnCtlColorEdit(CDeviceContext* dc, QWidget* control) {
    return OnCtlColorStatic(dc, control);
}

void CComboEditDisplay::SetShowing(bool showing) {
    if (showing == showing_) {
        return;
    }
    showing_ = showing;
    if (edit_ != nullptr) {
        // Hiding empties the edit but keeps meaningText_ for when the row shows again.
        edit_->SetText(showing ? meaningText_ : QString());
    }
    ApplyLayout(true);
}

void CComboEditDisplay::SetMeaningText(const QString& meaning) {
    // Cut to kMaxMeaningLength UTF-16 units; the edit and the layout change only at the next
    // UpdateMeaning.
    meaningText_ = meaning.left(kMaxMeaningLength);
}

void CComboEditDisplay::UpdateMeaning() {
    // Measured also while hidden, so that the row shows the right width as
    // soon as it is shown again.
    if (showing_ && edit_ != nullptr) {
        edit_->SetText(meaningText_);
    }
    const bool fits = MeasureFits();
    if (fits != fits_) {
        fits_ = fits;
        ApplyLayout(false);
    }
}

void CComboEditDisplay::OpenFullText() {
    CEUCTextDlg viewer;
    viewer.SetFont(fullTextFont_);
    viewer.SetBrush(&backgroundBrush_);
    viewer.SetText(Utf16ToCp1252(meaningText_.toStdU16String()));
    viewer.Run(GetParent());
}

bool CComboEditDisplay::MeasureFits() const {
    if (edit_ == nullptr) {
        return true;
    }
    CScreenDeviceContext screen;
    Rect rect{0, 0, 1, 1};
    screen.DrawTextW(meaningText_, rect, DT_CALCRECT);
    // DT_CALCRECT only measures the text into rect. With the 8-pixel margin, a 150-pixel text fits
    // a 159-pixel client area but not a 158-pixel one.
    return rect.right + kTextMarginX < GetClientRect(GetWindow()).right;
}

void CComboEditDisplay::ApplyLayout(bool onlyWhenWidthDiffers) {
    // The button shows only when the text is both showing and too wide; onlyWhenWidthDiffers skips
    // the move when the edit already has the width.
    const bool withButton = !fits_ && showing_;
    const Rect& bounds = GetBounds();
    const int width = ComboRowWidth(bounds.Width(), withButton, buttonWidth_, buttonGap_);
    if (edit_ != nullptr && (!onlyWhenWidthDiffers || edit_->width() != width)) {
        MoveWindow(edit_, 0, 0, width, bounds.Height(), true);
    }
    ShowWindow(button_, withButton ? SW_SHOW : SW_HIDE);
}
