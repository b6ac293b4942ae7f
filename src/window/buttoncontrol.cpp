/*
 * A push button that reports each click to its parent widget as WM_COMMAND. When owner-drawn, it
 * lets the parent paint it: paintEvent fills a DrawItemStruct around a context on its own painter
 * and sends WM_DRAWITEM. During that paint the parent may send WM_ERASEBKGND back, and the button
 * fills itself with the brush the parent answers to WM_CTLCOLORBTN.
 */
#include "window/buttoncontrol.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/colors.h"
#include "platform/devicecontext.h"
#include "window/message.h"

CButtonControl::CButtonControl(const QString& text, unsigned style, unsigned controlId,
                               QWidget* parent)
    : QPushButton(text, parent), style_(style), controlId_(controlId) {
    connect(this, &QPushButton::clicked, this, [this] {
        SendMessage(parentWidget(), WM_COMMAND, MAKEWPARAM(controlId_, BN_CLICKED),
                    reinterpret_cast<LPARAM>(this));
    });
    // An owner-drawn button covers every pixel itself, so Qt is told not to paint beneath it
    // first.
    if (style_ == BS_OWNERDRAW) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

bool CButtonControl::event(QEvent* event) {
    if (event->type() == CMessageEvent::EventType()) {
        auto& message = static_cast<CMessageEvent&>(*event);
        // wParam carries the address of the device context to erase on; a zero wParam falls
        // through to QPushButton. A result of 1 reports the background as erased.
        if (message.message == WM_ERASEBKGND && message.wParam != 0) {
            auto& dc = *reinterpret_cast<CDeviceContext*>(message.wParam);
            const auto* brush = reinterpret_cast<const QBrush*>(SendMessage(
                parentWidget(), WM_CTLCOLORBTN, message.wParam, reinterpret_cast<LPARAM>(this)));
            dc.FillRect({0, 0, width(), height()},
                        brush != nullptr ? *brush : GetSysColorBrush(COLOR_BTNFACE));
            message.result = 1;
            return true;
        }
    }
    return QPushButton::event(event);
}

void CButtonControl::paintEvent(QPaintEvent* event) {
    if (style_ != BS_OWNERDRAW) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    CDeviceContext dc(painter);
    DrawItemStruct item;
    item.controlId = controlId_;
    // Example: a pressed, enabled, unfocused button gives ODS_SELECTED alone.
    item.itemState = (isDown() ? ODS_SELECTED : 0) | (isEnabled() ? 0 : ODS_DISABLED) |
                     (hasFocus() ? ODS_FOCUS : 0);
    item.item = this;
    item.dc = &dc;
    item.rect = {0, 0, width(), height()};
    // The parent draws during this paint, through dc, which wraps this button's painter.
    SendMessage(parentWidget(), WM_DRAWITEM, controlId_, reinterpret_cast<LPARAM>(&item));
}
