#pragma once
// CEUCTextDlg: the full-text viewer, a small modal window titled "Taldoru
// Full-Text" that shows a whole text wrapped into lines (display/
// euctextblitter.h tells how the bytes are read), scrolled by its scroll
// window (display/eucwndscrollable.h).
//
// Use: make the object, SetFont, SetBrush, SetText (or SetRow), Run; free it
// after Run.
// While it exists it is the current viewer (one at a time, the viewer being
// modal). Run places the viewer centred over its owner's window within the
// work area and returns when the viewer closes: with 1 on Enter (OK), with 2
// on Esc or the close box (Cancel) and as soon as the viewer stops being the
// active window. It closes once: the loss of activation that follows Enter or
// Esc closes nothing more. A work-area change places it within the new work
// area.
//
// The viewer is not a CBaseWindow: its dialog handles its own events. Run
// destroys the windows (DestroyWindow) once the dialog's loop has returned.

#include <QBrush>
#include <QDialog>
#include <QPointer>
#include <memory>
#include <string>
#include <string_view>

#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"

class CEUCWndScrollable;
class CHBFTouchableFont;

class CEUCTextDlg {
  public:
    // Dialog 127: client size in dialog units, caption.
    static constexpr int kWidthUnits = 150;
    static constexpr int kHeightUnits = 250;
    static const char16_t* const kCaption;

    CEUCTextDlg();
    virtual ~CEUCTextDlg();
    CEUCTextDlg(const CEUCTextDlg&) = delete;
    CEUCTextDlg& operator=(const CEUCTextDlg&) = delete;

    // The viewer being set up or running; null when there is none.
    static CEUCTextDlg* Current();

    // Keeps a copy of `text` up to its first zero byte (the former copy goes).
    virtual void SetText(std::string_view text);
    // Shows a row of lesson characters of a lesson of type `lessonType`
    // instead: every two-byte cell as its glyph, whatever the lesson's
    // encoding.
    void SetRow(const JpnCharList& cells, LessonType lessonType = LessonType::kBig5);
    // Borrowed; must outlive Run. Null: the viewer stays empty.
    virtual void SetFont(CHBFTouchableFont* font);
    // Borrowed; must outlive Run. Null: white.
    virtual void SetBrush(const QBrush* brush);
    // Shows the viewer modally over `owner` (its top-level window; may be
    // null) and returns the result it closed with (1 or 2).
    virtual int Run(QWidget* owner);
    // Ends the dialog with the low 16 bits of `result`.
    virtual bool Close(QDialog* dialog, int result);
    // The dialog's client area changed: the scroll window fills it.
    virtual bool OnSize(QDialog* dialog);
    virtual bool OnWindowPosChanged(QDialog* dialog);
    virtual bool OnPaint(QDialog* dialog);
    virtual bool OnDestroy(QDialog* dialog);
    // Places the dialog, makes the scroll window and lays the text out.
    virtual void OnInitDialog(QDialog* dialog);
    // The focus goes on to the scroll window.
    virtual bool OnSetFocus(QDialog* dialog);
    // The work area changed: the dialog is cut to it and moved into it.
    virtual void OnSettingChange(QDialog* dialog);

    // OK (1) or Cancel (2) from a key or the close box: closes, once.
    void OnCommand(QDialog* dialog, int id);
    // Another window became active: closes with 2 unless already closing.
    void OnDeactivate(QDialog* dialog);

    const std::string& Text() const { return text_; }
    const JpnCharList& Row() const { return row_; }
    // While Run runs: the dialog and its scroll window.
    QDialog* Dialog() const { return dialog_; }
    CEUCWndScrollable* ScrollWindow() const { return scrollWindow_.get(); }

  private:
    CHBFTouchableFont* font_ = nullptr;
    const QBrush* brush_ = nullptr;
    std::string text_;
    JpnCharList row_;
    LessonType rowType_ = LessonType::kBig5;
    std::unique_ptr<CEUCWndScrollable> scrollWindow_;
    QPointer<QDialog> dialog_;
    bool closing_ = false;
};
