/*
 * Implements Win32-style window calls on QWidgets. Each public call treats a null window as a
 * no-op, returning 0, false or an empty value. Where the widget is a CHostWidget, found by
 * dynamic_cast, the call uses the host's own geometry report, erase-aware invalidation, immediate
 * painting, vertical scroll bar and destruction. For any other widget it falls back to plain
 * QWidget calls. Every size or position change passes through Place, and DestroyWindow runs
 * DestroyTree before the widget is queued for deletion.
 */
#include "window/windowfunctions.h"

#include <QAbstractButton>
#include <QPointer>
#include <algorithm>

#include "platform/devicecontext.h"
#include "window/editcontrol.h"

namespace {

// Only SB_VERT on a host has a bar. Any other bar code or widget yields nullptr, which the scroll
// calls turn into 0 or false.
CScrollBarControl* VerticalScrollBar(const QWidget* window, int bar) {
    const auto* host = dynamic_cast<const CHostWidget*>(window);
    return host != nullptr && bar == SB_VERT ? host->VerticalScrollBar() : nullptr;
}

// Sets the geometry; a top-level window's rectangle is its frame's.
void Place(QWidget* window, int x, int y, int width, int height) {
    // Negative sizes become 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (window->isWindow()) {
        // Before its native window exists Qt may report a negative frame; a
        // window without a frame yet is placed by its client size.
        const QSize frame =
            (window->frameGeometry().size() - window->geometry().size()).expandedTo(QSize(0, 0));
        window->resize(std::max(width - frame.width(), 0), std::max(height - frame.height(), 0));
        // Runs after the resize; on a top-level widget, move sets the frame's top-left corner,
        // matching the frame rectangle asked for.
        window->move(x, y);
    } else {
        window->setGeometry(x, y, width, height);
    }
    if (auto* host = dynamic_cast<CHostWidget*>(window)) {
        // ReportGeometry sends only when the bounds differ from the last report, so a change the
        // host has already reported is not sent a second time.
        host->ReportGeometry();
    }
}

void RepaintWhole(QWidget* window) {
    if (auto* host = dynamic_cast<CHostWidget*>(window)) {
        // A host is invalidated whole with erase set, so its class background is filled before
        // OnPaint draws.
        host->Invalidate(host->rect(), true);
    } else {
        window->update();
    }
}

// WM_DESTROY to `widget` and every host inside it, parents first; dialogs it
// owns are hidden with it.
void DestroyTree(QWidget* widget) {
    if (auto* host = dynamic_cast<CHostWidget*>(widget)) {
        host->Destroy();
    }
    const QObjectList children = widget->children();  // OnDestroy may change the list
    for (QObject* child : children) {
        // The QPointer notices a child that an OnDestroy handler deletes during the walk.
        QPointer<QWidget> childWidget = qobject_cast<QWidget*>(child);
        if (childWidget == nullptr) {
            continue;
        }
        // The child's whole subtree gets WM_DESTROY before the child itself is hidden.
        DestroyTree(childWidget);
        if (childWidget != nullptr && childWidget->isWindow()) {
            // Only children that are windows, such as owned dialogs, are hidden here.
            childWidget->hide();
        }
    }
}

}  // namespace

void MoveWindow(QWidget* window, int x, int y, int width, int height, bool repaint) {
    if (window == nullptr) {
        return;
    }
    Place(window, x, y, width, height);
    if (repaint) {
        RepaintWhole(window);
    }
}

bool SetWindowPos(QWidget* window, QWidget* insertAfter, int x, int y, int width, int height,
                  unsigned flags) {
    if (window == nullptr) {
        return false;
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOP) {
            window->raise();
        } else if (insertAfter == HWND_BOTTOM) {
            window->lower();
        } else if (insertAfter != window && insertAfter->parentWidget() == window->parentWidget()) {
            window->stackUnder(insertAfter);
        }
    }
    // Placing is skipped only when both SWP_NOMOVE and SWP_NOSIZE are given. With just one of
    // them, the kept part is read back from the present geometry.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        // Read in the same terms Place sets: a top-level window's frame in screen coordinates, or
        // a child's geometry in its parent's coordinates.
        const Rect now = window->isWindow()
                             ? GetWindowRect(window)
                             : Rect{window->x(), window->y(), window->x() + window->width(),
                                    window->y() + window->height()};
        if (flags & SWP_NOMOVE) {
            x = now.left;
            y = now.top;
        }
        if (flags & SWP_NOSIZE) {
            width = now.Width();
            height = now.Height();
        }
        Place(window, x, y, width, height);
    }
    // Only SWP_FRAMECHANGED, without SWP_NOREDRAW, repaints here; a plain move or size asks for no
    // repaint.
    if ((flags & SWP_FRAMECHANGED) && !(flags & SWP_NOREDRAW)) {
        RepaintWhole(window);
    }
    if (flags & SWP_SHOWWINDOW) {
        // Set both ways on every show, so an earlier SWP_NOACTIVATE does not stick to later calls.
        window->setAttribute(Qt::WA_ShowWithoutActivating, (flags & SWP_NOACTIVATE) != 0);
        window->show();
    } else if (flags & SWP_HIDEWINDOW) {
        window->hide();
    }
    return true;
}

Rect GetWindowRect(const QWidget* window) {
    if (window == nullptr) {
        return {};
    }
    if (window->isWindow()) {
        const QRect frame = window->frameGeometry();
        // Right and bottom are exclusive: left + width.
        return {frame.left(), frame.top(), frame.left() + frame.width(),
                frame.top() + frame.height()};
    }
    // A child's rectangle is given in screen coordinates too, mapped from its top-left corner.
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y(), origin.x() + window->width(), origin.y() + window->height()};
}

Rect GetClientRect(const QWidget* window) {
    if (window == nullptr) {
        return {};
    }
    if (const auto* host = dynamic_cast<const CHostWidget*>(window)) {
        // Always at origin 0,0, sized to the host's client rectangle.
        const QRect client = host->ClientRect();
        return {0, 0, client.width(), client.height()};
    }
    return {0, 0, window->width(), window->height()};
}

bool ShowWindow(QWidget* window, int command) {
    if (window == nullptr) {
        return false;
    }
    // The result reflects whether the window was shown before, judged by isHidden rather than by
    // being on screen. Every command but SW_HIDE shows the window.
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
    // A null rect means the whole window.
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

void PaintNow(QWidget* window, const Rect& rect, bool erase, const OutsideDrawing& draw) {
    if (auto* host = dynamic_cast<CHostWidget*>(window)) {
        host->PaintNow(ToQRect(rect), erase, draw);
    }
}

void SetFocus(QWidget* window) {
    if (window != nullptr) {
        window->setFocus(Qt::OtherFocusReason);
    }
}

void SetWindowText(QWidget* window, const QString& text) {
    // Edit controls are checked first, then buttons; any other widget gets the text as its window
    // title.
    if (auto* edit = dynamic_cast<CEditControl*>(window)) {
        edit->SetText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(window)) {
        button->setText(text);
    } else if (window != nullptr) {
        window->setWindowTitle(text);
    }
}

QString GetWindowText(const QWidget* window) {
    if (const auto* edit = dynamic_cast<const CEditControl*>(window)) {
        return edit->Text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(window)) {
        return button->text();
    }
    return window != nullptr ? window->windowTitle() : QString();
}

void ShowScrollBar(QWidget* window, int bar, bool show) {
    if (auto* host = dynamic_cast<CHostWidget*>(window); host != nullptr && bar == SB_VERT) {
        host->ShowVerticalScrollBar(show);
    }
}

int SetScrollInfo(QWidget* window, int bar, const ScrollInfo& info, bool /*redraw*/) {
    CScrollBarControl* scrollBar = VerticalScrollBar(window, bar);
    return scrollBar != nullptr ? scrollBar->SetInfo(info) : 0;
}

bool GetScrollInfo(const QWidget* window, int bar, ScrollInfo& info) {
    const CScrollBarControl* scrollBar = VerticalScrollBar(window, bar);
    if (scrollBar == nullptr) {
        return false;
    }
    // GetInfo fills every field, so the caller's mask is saved and put back afterwards.
    const unsigned mask = info.mask;
    info = scrollBar->GetInfo();
    info.mask = mask;
    return true;
}

int SetScrollPos(QWidget* window, int bar, int pos, bool /*redraw*/) {
    CScrollBarControl* scrollBar = VerticalScrollBar(window, bar);
    return scrollBar != nullptr ? scrollBar->SetPos(pos) : 0;
}

int GetScrollPos(const QWidget* window, int bar) {
    const CScrollBarControl* scrollBar = VerticalScrollBar(window, bar);
    return scrollBar != nullptr ? scrollBar->GetInfo().pos : 0;
}

void DestroyWindow(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    // DestroyTree can delete the window through an OnDestroy handler; the guard then turns null
    // and nothing more is done.
    const QPointer<QWidget> guard(window);
    DestroyTree(window);
    if (guard != nullptr) {
        // Deleting now could free a widget whose event handling is still under
        // way further up the stack; Qt deletes it once that is over.
        guard->hide();
        guard->deleteLater();
    }
}
