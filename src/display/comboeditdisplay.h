#pragma once
// CComboEditDisplay: the meaning row of the drill window, a single-line edit
// control and a "..." button. While the meaning fits the row, the edit control
// takes the whole width and the button is hidden; when it does not, the edit
// control narrows and the button, when pressed, opens the full-text viewer
// (display/euctextdlg.h) on the whole meaning.
//
// The edit control shows the row's background brush (the drill window's
// pattern) behind its text. The meaning is kept in `meaningText` (at most
// 1023 characters) and shown only while the row is showing.

#include <QBrush>
#include <QPointer>
#include <QString>

#include "window/basewindow.h"

class CButtonControl;
class CEditControl;
class CHBFTouchableFont;

class CComboEditDisplay : public CBaseWindow {
  public:
    static constexpr unsigned kEditId = 1000;
    static constexpr unsigned kButtonId = 1040;
    static constexpr int kMaxMeaningLength = 1023;

    // Creates the row at (0, 0), 0 x 0, as a child of `parent`; the parent
    // places it. `fullTextFont` is borrowed (null until a lesson's fonts are
    // chosen, see display/fontchoice.h).
    CComboEditDisplay(const QBrush& backgroundBrush, CHBFTouchableFont* fullTextFont,
                      QWidget* parent);
    ~CComboEditDisplay() override;

    void OnCreate(QWidget* window) override;
    // Measures the meaning for the new width and lays the row out.
    void OnSize(int left, int top, int right, int bottom) override;
    // The "..." button opens the viewer.
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The edit control's background: the row's brush, text drawn transparent.
    const QBrush* OnCtlColorStatic(CDeviceContext* dc, QWidget* control) override;
    const QBrush* OnCtlColorEdit(CDeviceContext* dc, QWidget* control) override;

    // Shows the meaning (and the button if the meaning does not fit) or an
    // empty row.
    void SetShowing(bool showing);
    // The meaning to show; cut after kMaxMeaningLength characters. Shown by
    // UpdateMeaning.
    void SetMeaningText(const QString& meaning);
    const QString& MeaningText() const { return meaningText_; }
    // Measures the meaning and, while showing, puts it into the edit control.
    void UpdateMeaning();
    // The viewer on the whole meaning (as Windows-1252 bytes), modal, owned by
    // the row's parent window.
    void OpenFullText();

    void SetFullTextFont(CHBFTouchableFont* font) { fullTextFont_ = font; }
    CHBFTouchableFont* FullTextFont() const { return fullTextFont_; }

    bool IsShowing() const { return showing_; }
    bool Fits() const { return fits_; }
    CEditControl* EditControl() const;
    QWidget* Button() const;
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonGap() const { return buttonGap_; }

  private:
    bool MeasureFits() const;
    // Edit control and button as `fits` and `showing` say; with
    // `onlyWhenWidthDiffers` the edit control is moved only when its width
    // changes.
    void ApplyLayout(bool onlyWhenWidthDiffers);

    QPointer<CEditControl> edit_;
    QPointer<CButtonControl> button_;
    QBrush backgroundBrush_;
    bool showing_ = true;
    bool fits_ = true;
    QString meaningText_;
    int buttonWidth_ = 0;
    int buttonGap_ = 0;
    CHBFTouchableFont* fullTextFont_;
};
