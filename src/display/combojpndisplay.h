#pragma once
// CComboJpnDisplay: the hanzi or the reading row of the drill window, a
// flagged character display (display/flaggedjpndisplay.h) and a "..." button.
// While the row fits the window, the display takes the whole width and the
// button is hidden; when it does not, the display narrows and the button, when
// pressed, opens the full-text viewer (display/euctextdlg.h) on the whole row.
//
// A row fits when its width as drawn (glyphs fitted to the row's height, or
// one line of text for a row without two-byte characters) plus the display's
// drag offset and margins is less than the row's width. Without a font every
// row fits.
//
// The font is borrowed (display/fontchoice.h hands it out); the inner display
// lives as long as the row.

#include <QBrush>
#include <QPointer>
#include <QString>
#include <memory>

#include "common/ptrarray.h"
#include "lesson/jpnchar.h"
#include "window/basewindow.h"

class CButtonControl;
class CFlaggedJpnDisplay;
class CHBFTouchableFont;

class CComboJpnDisplay : public CBaseWindow {
  public:
    static constexpr unsigned kButtonId = 1040;

    // Creates the row at (0, 0), 0 x 0, as a child of `parent`; the parent
    // places it. The names, brush, alignment and mark height go to the inner
    // display (see display/touchablejpndisplay.h); `font` may be null.
    CComboJpnDisplay(CHBFTouchableFont* font, const QString& largeStrokeDataFile, QWidget* parent,
                     const QString& largeStrokeIndexFile, const QString& strokeDataFile,
                     const QString& strokeIndexFile, const QBrush& backgroundBrush, int alignment,
                     int markHeight);
    ~CComboJpnDisplay() override;

    // Invalidates and paints the row, the inner display and the button now.
    void Repaint() override;
    void OnCreate(QWidget* window) override;
    // Tests the fit anew for the new size and lays the row out.
    void OnSize(int left, int top, int right, int bottom) override;
    // The "..." button opens the viewer.
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The cells and their flag bytes (one per cell) of the card's row; the
    // cells are copied. The caller repaints.
    void SetRow(const JpnCharList& cells, const CByteArray& flags);
    // Shows or hides the row (and the button with it).
    void SetShowing(bool showing);
    // The font of this row and of its inner display.
    void SetFont(CHBFTouchableFont* font);
    CHBFTouchableFont* GetFont() const { return font_; }
    // The viewer on the whole row, modal, owned by the row's parent window;
    // nothing for an empty row.
    void OpenFullText();

    // The inner display: alignment, mark height, large strokes and the lesson
    // type are set on it directly.
    CFlaggedJpnDisplay* InnerDisplay() const { return inner_.get(); }
    bool IsShowing() const { return showing_; }
    bool Fits() const { return fits_; }
    QWidget* Button() const;
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonGap() const { return buttonGap_; }

  private:
    bool TestFit() const;
    // The inner display and the button as `fits` and `showing` say; with
    // `onlyWhenWidthDiffers` the display is moved only when its width changes,
    // else repainted.
    void ApplyLayout(bool onlyWhenWidthDiffers);

    std::unique_ptr<CFlaggedJpnDisplay> inner_;
    CHBFTouchableFont* font_;
    QString strokeDataFile_;
    QString strokeIndexFile_;
    QString largeStrokeDataFile_;
    QString largeStrokeIndexFile_;
    QPointer<CButtonControl> button_;
    int alignment_;
    int markHeight_;
    QBrush backgroundBrush_;
    bool showing_ = true;
    bool fits_ = true;
    int buttonWidth_ = 0;
    int buttonGap_ = 0;
};
