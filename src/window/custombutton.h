#pragma once
// CCustomButton: a coloured push button with a three-dimensional edge.
//
// Two windows: the outer "CustomButton" window and, filling it, an owner-drawn
// system button that does the clicking. The outer window paints the inner one
// (raised, or sunken with a dashed outline while pressed; white caption, or the
// disabled text colour when disabled) and forwards its command to its own
// parent unchanged, so a click reaches the parent as
// WM_COMMAND MAKEWPARAM(command id, BN_CLICKED). Whoever enables or disables
// the button does it on both windows; showing and hiding is done on the outer
// window only.

#include <QBrush>
#include <QPointer>
#include <QString>

#include "platform/colors.h"
#include "window/basewindow.h"
#include "window/buttoncontrol.h"

class CCustomButton : public CBaseWindow {
  public:
    // Keeps at most 49 characters of the caption. Creates the window at (0, 0)
    // with size 0 x 0 as a child of `parent`.
    CCustomButton(const QString& caption, unsigned commandId, COLORREF faceColor,
                  COLORREF disabledTextColor, QWidget* parent);

    // The inner system button; null until created, and after it is gone.
    QPushButton* GetButton() const { return button_; }

    void OnCreate(QWidget* window) override;
    void OnSize(int left, int top, int right, int bottom) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    const QBrush* OnCtlColorBtn(CDeviceContext* dc, QWidget* control) override;
    bool OnDrawItem(unsigned controlId, const DrawItemStruct& item) override;

  private:
    QBrush faceBrush_;
    COLORREF textColor_ = RGB(255, 255, 255);
    COLORREF disabledTextColor_;
    QPointer<CButtonControl> button_;
    QString caption_;
    unsigned commandId_;
};
