#pragma once
// CButtonControl: the system push button ("button" class) as a child control.
//
// A click sends WM_COMMAND with MAKEWPARAM(control id, BN_CLICKED) and the
// control as lParam to the parent window. An owner-drawn button (BS_OWNERDRAW)
// draws nothing itself: each paint sends WM_DRAWITEM to the parent, which may
// erase the button's background with WM_ERASEBKGND (the brush the parent
// answers to WM_CTLCOLORBTN, else COLOR_BTNFACE).

#include <QPushButton>
#include <QString>

constexpr unsigned BS_PUSHBUTTON = 0x0;
constexpr unsigned BS_OWNERDRAW = 0xB;

class CButtonControl final : public QPushButton {
  public:
    CButtonControl(const QString& text, unsigned style, unsigned controlId, QWidget* parent);

    unsigned ControlId() const { return controlId_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    unsigned style_;
    unsigned controlId_;
};
