/*
 * Shows one row of lesson cells (hanzi or reading) in a flagged character display, with a "..."
 * button at its right end that opens the row in the full-text viewer. OnCreate builds the button
 * and the inner display, so it must run before SetRow, SetShowing, SetFont or OpenFullText, which
 * all use the inner display without a check. The shared flags fits_ and showing_ drive the layout.
 * SetRow and OnSize recompute fits_ with TestFit. ApplyLayout then narrows the inner display and
 * shows the button only while the row overflows and is showing.
 */
#include "display/combojpndisplay.h"

#include "display/combolayout.h"
#include "display/euctextdlg.h"
#include "display/flaggedjpndisplay.h"
#include "fonts/hbftouchablefont.h"
#include "fonts/rowlayout.h"
#include "platform/colors.h"
#include "platform/screendevicecontext.h"
#include "window/buttoncontrol.h"
#include "window/windowfunctions.h"

namespace {

// Class name handed to Init for the row's own window.
const QString kClassName = QStringLiteral("ComboJpnDisplay");
// Margins of a row: 4 pixels at each side, 3 above and below.
constexpr int kMarginX = 4;
// Total vertical margin: it is taken off the client height before the glyphs are fitted to it.
constexpr int kMarginsY = 6;

// False for an empty list, so an empty row is measured as text, which gives zero width.
bool HasTwoByteCell(const JpnCharList& cells) {
    for (const JpnChar& cell : cells) {
        if (!cell.IsSingleByte()) {
            return true;
        }
    }
    return false;
}

// The width of a row of one-byte cells drawn as one line of text.
int TextRowWidth(const JpnCharList& cells) {
    // The second byte of each one-byte cell becomes one character code. DT_CALCRECT grows the
    // rectangle from the left edge at 0, so rect.right is the width.
    QString text;
    for (const JpnChar& cell : cells) {
        text += QChar(cell.second);
    }
    CScreenDeviceContext screen;
    Rect rect{0, 0, 1, 1};
    screen.DrawTextW(text, rect, DT_CALCRECT);
    return rect.right;
}

}  // namespace

CComboJpnDisplay::CComboJpnDisplay(CHBFTouchableFont* font, const QString& largeStrokeDataFile,
                                   QWidget* parent, const QString& largeStrokeIndexFile,
                                   const QString& strokeDataFile, const QString& strokeIndexFile,
                                   const QBrush& backgroundBrush, int alignment, int markHeight)
    : font_(font),
      strokeDataFile_(strokeDataFile),
      strokeIndexFile_(strokeIndexFile),
      largeStrokeDataFile_(largeStrokeDataFile),
      largeStrokeIndexFile_(largeStrokeIndexFile),
      alignment_(alignment),
      markHeight_(markHeight),
      backgroundBrush_(backgroundBrush) {
    // The row starts with zero size and the system button-face brush; the parent sizes and places
    // it later.
    Init(0, 0, 0, 0, parent, kClassName, nullptr, GetSysColorBrush(COLOR_BTNFACE));
}

CComboJpnDisplay::~CComboJpnDisplay() = default;

QWidget* CComboJpnDisplay::Button() const {
    return button_;
}

void CComboJpnDisplay::OnCreate(QWidget* window) {
    SetFramed(false);
    // Taken once, from the dialog base units in force at creation.
    const ComboButtonSize size = ComboButtonSizeNow();
    buttonWidth_ = size.width;
    buttonGap_ = size.gap;
    button_ = MakeComboButton(window, kButtonId);
    // The inner display gets the address of backgroundBrush_, so the brush must stay a member for
    // as long as the inner display lives.
    inner_ = std::make_unique<CFlaggedJpnDisplay>(font_, window->width(), window->height(), window,
                                                  largeStrokeDataFile_, largeStrokeIndexFile_,
                                                  strokeDataFile_, strokeIndexFile_,
                                                  &backgroundBrush_, alignment_, markHeight_);
}

void CComboJpnDisplay::Repaint() {
    CBaseWindow::Repaint();
    if (inner_ != nullptr) {
        inner_->Repaint();
    }
    if (button_ != nullptr) {
        // A Qt control cannot paint inside another widget's paint (the drill
        // window repaints its rows from its own); it is painted right after.
        button_->update();
    }
}

void CComboJpnDisplay::OnSize(int left, int top, int right, int bottom) {
    CBaseWindow::OnSize(left, top, right, bottom);
    // A new width can change the fit, so the layout is always reapplied. The button is placed even
    // while it is hidden.
    fits_ = TestFit();
    ApplyLayout(false);
    PlaceComboButton(button_, GetBounds(), buttonWidth_);
}

void CComboJpnDisplay::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    if (LOWORD(wParam) == kButtonId) {
        OpenFullText();
    }
}

void CComboJpnDisplay::SetRow(const JpnCharList& cells, const CByteArray& flags) {
    inner_->SetCharsAndFlags(cells, flags);
    // The layout is redone only when the fit flips; otherwise the caller's repaint is enough.
    const bool fits = TestFit();
    if (fits != fits_) {
        fits_ = fits;
        ApplyLayout(false);
    }
}

void CComboJpnDisplay::SetShowing(bool showing) {
    // Showing the same state again does nothing.
    if (showing == showing_) {
        return;
    }
    showing_ = showing;
    inner_->SetShowing(showing);
    // When the width stays the same, the inner display is only repainted instead of moved.
    ApplyLayout(true);
}

void CComboJpnDisplay::SetFont(CHBFTouchableFont* font) {
    font_ = font;
    inner_->SetFont(font);
}

void CComboJpnDisplay::OpenFullText() {
    const JpnCharList& cells = inner_->GetCells();
    // An empty row opens no viewer.
    if (cells.IsEmpty()) {
        return;
    }
    // The viewer lives on the stack; Run does not return until the dialog closes.
    CEUCTextDlg viewer;
    viewer.SetFont(font_);
    viewer.SetBrush(&backgroundBrush_);
    viewer.SetRow(cells, inner_->GetLessonType());
    viewer.Run(GetParent());
}

bool CComboJpnDisplay::TestFit() const {
    // Without a font, or before OnCreate, the row counts as fitting, so no button appears.
    if (font_ == nullptr || inner_ == nullptr) {
        return true;
    }
    const Rect client = GetClientRect(GetWindow());
    const JpnCharList& cells = inner_->GetCells();
    int drawnWidth = 0;
    if (HasTwoByteCell(cells)) {
        const int rowWidth = font_->GetCharsWidth(cells);
        // Two-byte rows are drawn scaled to the client height less the margins. For example, a
        // scale of 0.5 on a 400-pixel row gives a drawn width of 200, with the fraction truncated.
        const float scale = FitRowScale(client.Width(), client.Height() - kMarginsY, rowWidth,
                                        font_->GlyphHeight());
        drawnWidth = static_cast<int>(scale * static_cast<float>(rowWidth));
    } else {
        // Drawn as text, between the row's side margins.
        drawnWidth = TextRowWidth(cells) + kMarginX;
    }
    // Adds the drag offset and the second side margin. With a client width of 300 and an offset of
    // 0, text 280 wide gives 288 and fits; text 292 wide gives exactly 300, which does not fit,
    // because the test is strict.
    return drawnWidth + inner_->GetScrollOffset() + kMarginX < client.Width();
}

void CComboJpnDisplay::ApplyLayout(bool onlyWhenWidthDiffers) {
    // A hidden row never shows the button, so the inner display takes the full width.
    const bool withButton = !fits_ && showing_;
    const Rect& bounds = GetBounds();
    // For example, a row 300 wide with a 24-pixel button and a 2-pixel gap leaves 274 to the inner
    // display.
    const int width = ComboRowWidth(bounds.Width(), withButton, buttonWidth_, buttonGap_);
    QWidget* inner = inner_->GetWindow();
    if (!onlyWhenWidthDiffers || GetClientRect(inner).Width() != width) {
        MoveWindow(inner, 0, 0, width, bounds.Height(), true);
    } else {
        inner_->Repaint();
    }
    // The button follows the same condition that chose the width.
    ShowWindow(button_, withButton ? SW_SHOW : SW_HIDE);
}
