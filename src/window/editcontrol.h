#pragma once
// CEditControl: the system edit control ("edit" class) as a child control:
// single-line, or multi-line with ES_MULTILINE (word-wrapped unless
// ES_AUTOHSCROLL; a vertical scroll bar as needed with WS_VSCROLL); read-only
// with ES_READONLY; a sunken two-pixel edge with WS_EX_CLIENTEDGE. Single-line
// text stands at the top of the control, as on Windows.
//
// Colours: before every paint it asks its parent window, with WM_CTLCOLOREDIT
// (editable) or WM_CTLCOLORSTATIC (read-only or disabled), for the brush of its
// background; the parent may also set the text colour on the device context
// passed in wParam. Without an answer the background is COLOR_WINDOW
// (editable) or COLOR_BTNFACE (read-only), the text COLOR_WINDOWTEXT; disabled
// text is COLOR_GRAYTEXT. A pattern brush starts at the top left corner inside
// the edge. The text is always drawn over the brush: the background mode and
// colour of the device context play no part.
//
// Commands: WM_COMMAND with MAKEWPARAM(control id, code) and the control as
// lParam goes to the parent window: EN_CHANGE when the text changes (typing,
// and SetText of a single-line control, not of a multi-line one, as on
// Windows), EN_SETFOCUS and EN_KILLFOCUS.

#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

// Window and edit styles.
constexpr unsigned ES_MULTILINE = 0x0004;
constexpr unsigned ES_AUTOVSCROLL = 0x0040;
constexpr unsigned ES_AUTOHSCROLL = 0x0080;
constexpr unsigned ES_READONLY = 0x0800;
constexpr unsigned WS_VSCROLL = 0x00200000;
constexpr unsigned WS_EX_CLIENTEDGE = 0x00000200;

// Notification codes of an edit control (high word of the command).
constexpr unsigned EN_SETFOCUS = 0x0100;
constexpr unsigned EN_KILLFOCUS = 0x0200;
constexpr unsigned EN_CHANGE = 0x0300;

class CEditControl final : public QWidget {
  public:
    CEditControl(const QString& text, unsigned style, unsigned extendedStyle, unsigned controlId,
                 QWidget* parent);

    unsigned ControlId() const { return controlId_; }

    // Line breaks are "\r\n" as on Windows ("\n" is taken too).
    void SetText(const QString& text);
    QString Text() const;

    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    // The widget that shows and edits the text (a QLineEdit or a
    // QPlainTextEdit); it has the focus when the control has.
    QWidget* TextWidget() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Notify(unsigned code);
    void SetTextColor(const QColor& color);
    int Edge() const;

    unsigned controlId_;
    bool readOnly_;
    bool clientEdge_;
    bool settingText_ = false;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
};
