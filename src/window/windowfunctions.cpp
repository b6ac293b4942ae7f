#include "window/windowfunctions.h"

#include <algorithm>

#include "platform/devicecontext.h"
#include "window/hostwidget.h"

void MoveWindow(QWidget* window, int x, int y, int width, int height, bool repaint) {
    if (window == nullptr) {
        return;
    }
    window->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    if (auto* host = dynamic_cast<CHostWidget*>(window)) {
        host->ReportGeometry();
        if (repaint) {
            host->Invalidate(host->rect(), true);
        }
    } else if (repaint) {
        window->update();
    }
}

bool ShowWindow(QWidget* window, int command) {
    if (window == nullptr) {
        return false;
    }
    const bool wasShown = !window->isHidden();
    window->setVisible(command != SW_HIDE);
    return wasShown;
}

void EnableWindow(QWidget* window, bool enable) {
    if (window != nullptr) {
        window->setEnabled(enable);
    }
}

void InvalidateRect(QWidget* window, const Rect* rect, bool erase) {
    if (window == nullptr) {
        return;
    }
    const QRect area = rect != nullptr ? ToQRect(*rect) : window->rect();
    if (auto* host = dynamic_cast<CHostWidget*>(window)) {
        host->Invalidate(area, erase);
    } else {
        window->update(area);
    }
}

void UpdateWindow(QWidget* window) {
    if (auto* host = dynamic_cast<CHostWidget*>(window)) {
        host->UpdateNow();
    }
}

void SetFocus(QWidget* window) {
    if (window != nullptr) {
        window->setFocus(Qt::OtherFocusReason);
    }
}

Rect GetClientRect(const QWidget* window) {
    if (window == nullptr) {
        return {};
    }
    return {0, 0, window->width(), window->height()};
}

void DestroyWindow(QWidget* window) {
    delete window;
}
