/*
 * Makes a window with a vertical scroll bar and a child text window, lays the kept text out for
 * its width, and scrolls by moving the child up to a top equal to minus the scroll position.
 * Create must come first: LayOutText and PlaceTextWindow return early while their windows are
 * missing. SetText and SetRow reset the position to 0, while OnSize keeps it. Keys and scroll-bar
 * codes all end in ScrollTo.
 */
#include "display/eucwndscrollable.h"

#include "common/diag.h"
#include "common/environment.h"
#include "fonts/hbftouchablefont.h"
#include "platform/metrics.h"
#include "platform/screendevicecontext.h"
#include "window/windowfunctions.h"

namespace {

const QString kTextWindowClass = QStringLiteral("EUCTextWindow");

}  // namespace

CEUCWndScrollable::~CEUCWndScrollable() = default;

void CEUCWndScrollable::Init(int x, int y, int width, int height, QWidget* parent,
                             const QString& className, WindowProc windowProc,
                             const QBrush& background, unsigned extendedStyle) {
    OutputDiagnostic("CEUCWndScrollable::Init\n");
    CBaseWindow::Init(x, y, width, height, parent, className, windowProc, background,
                      extendedStyle);
    ShowScrollBar(GetWindow(), SB_VERT, true);
}

void CEUCWndScrollable::Create(int x, int y, int width, int height, QWidget* parent,
                               CHBFTouchableFont* font, const QBrush* brush,
                               const QString& className) {
    // Both windows get this background, so the text window blends with its frame; with no brush it
    // is white.
    const QBrush background = brush != nullptr ? *brush : CreateSolidBrush(RGB(255, 255, 255));
    Init(x, y, width, height, parent, className, nullptr, background, 0);
    // The text window starts one system scroll-bar width narrower, leaving the bar uncovered;
    // LayOutText later resizes it to the laid-out rectangle.
    textWindow_.Init(0, 0, width - GetSystemMetrics(SM_CXVSCROLL), height, GetWindow(),
                     kTextWindowClass, nullptr, background);
    SetGlyphFont(font);
}

void CEUCWndScrollable::SetGlyphFont(CHBFTouchableFont* font) {
    textWindow_.Blitter().SetFont(font);
}

void CEUCWndScrollable::Repaint() {
    CBaseWindow::Repaint();
    // Repaint may come before Create has made the text window; then only this window repaints.
    if (textWindow_.GetWindow() != nullptr) {
        textWindow_.Repaint();
    }
}

void CEUCWndScrollable::OnPaint(CDeviceContext& /*dc*/) {
    Env().OutputDiagnostic("CEUCWndScrollable::OnPaint()\n");
}

void CEUCWndScrollable::SetText(std::string_view text, bool repaint) {
    textWindow_.SetText(text);
    LayOutText(repaint);
}

void CEUCWndScrollable::SetRow(const JpnCharList& cells, bool repaint, LessonType lessonType) {
    textWindow_.SetRow(cells, lessonType);
    LayOutText(repaint);
}

void CEUCWndScrollable::LayOutText(bool repaint) {
    QWidget* window = GetWindow();
    if (window == nullptr) {
        return;
    }
    // The text is laid out for the part of the window beside the scroll bar,
    // so that no line ends under the bar.
    const Rect client = GetClientRect(window);
    Rect layout = client;
    CEUCTextBlitter& blitter = textWindow_.Blitter();
    // Without a font, nothing is split or measured and the layout stays the client rectangle, so
    // the range equals the page and there is nothing to scroll.
    if (blitter.GetFont() != nullptr) {
        textWindow_.SplitWords();
        CScreenDeviceContext screen;
        blitter.MeasureWords(screen);
        blitter.LayoutWords(layout);
    }
    ScrollInfo info;
    info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.min = 0;
    // Example: a client 300 high with a layout 900 high gives a range of 0 to 900, a page of 300
    // and position 0.
    info.max = layout.Height();
    info.page = client.Height();
    info.pos = 0;
    SetScrollInfo(window, SB_VERT, info, true);
    // The text window's top stays at the layout's top, which matches position 0 set above. It is
    // not repainted here because the invalidation below covers it.
    MoveWindow(textWindow_.GetWindow(), layout.left, layout.top, layout.Width(), layout.Height(),
               false);
    if (repaint) {
        InvalidateRect(window, nullptr, true);
    }
}

void CEUCWndScrollable::OnSize(int left, int top, int right, int bottom) {
    Env().OutputDiagnostic("CEUCWndScrollable::OnSize\n");
    SetBounds({left, top, right, bottom});
    QWidget* text = textWindow_.GetWindow();
    if (text == nullptr) {
        return;
    }
    ScrollInfo info;
    info.mask = SIF_RANGE | SIF_PAGE;
    info.min = 0;
    // The range comes from the text window's present height and the page from the new client
    // height, so a taller window gets a bigger page over the same text.
    info.max = GetClientRect(text).bottom;
    info.page = GetClientRect(GetWindow()).bottom;
    SetScrollInfo(GetWindow(), SB_VERT, info, true);  // keeps the position within the range
    // The text window is repainted because the clamped position may have moved it.
    PlaceTextWindow(true);
}

void CEUCWndScrollable::OnKeyDown(WPARAM virtualKey, LPARAM /*lParam*/) {
    ScrollInfo info;
    if (!GetScrollInfo(GetWindow(), SB_VERT, info)) {
        return;
    }
    // The keys move a whole page: with position 450 and page 300, Up asks for 150.
    if (virtualKey == VK_UP) {
        ScrollTo(info.pos - info.page);
    } else if (virtualKey == VK_DOWN) {
        ScrollTo(info.pos + info.page);
    }
}

bool CEUCWndScrollable::OnVScroll(int code, int position) {
    ScrollInfo info;
    if (!GetScrollInfo(GetWindow(), SB_VERT, info)) {
        return false;
    }
    // Arrow clicks move by the blitter's line step, and track clicks by the page set in LayOutText
    // or OnSize.
    const int line = textWindow_.Blitter().LineStep();
    switch (code) {
        case SB_LINEUP:
            ScrollTo(info.pos - line);
            break;
        case SB_LINEDOWN:
            ScrollTo(info.pos + line);
            break;
        case SB_PAGEUP:
            ScrollTo(info.pos - info.page);
            break;
        case SB_PAGEDOWN:
            ScrollTo(info.pos + info.page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollTo(position);
            break;
        case SB_TOP:
            ScrollTo(info.min);
            break;
        case SB_BOTTOM:
            ScrollTo(info.max);
            break;
        default:  // SB_ENDSCROLL
            break;
    }
    return true;
}

void CEUCWndScrollable::ScrollToTop() {
    ScrollTo(0);
}

void CEUCWndScrollable::ScrollTo(int position) {
    // PlaceTextWindow reads the position back instead of using `position`, so the clamped value is
    // what places the text.
    SetScrollPos(GetWindow(), SB_VERT, position, true);
    PlaceTextWindow(false);
}

void CEUCWndScrollable::PlaceTextWindow(bool repaint) {
    QWidget* text = textWindow_.GetWindow();
    if (text == nullptr) {
        return;
    }
    const Rect& bounds = textWindow_.GetBounds();
    // Only the top changes: with position 150 the text window's top goes to -150, showing its part
    // from 150 down.
    MoveWindow(text, bounds.left, -GetScrollPos(GetWindow(), SB_VERT), bounds.Width(),
               bounds.Height(), repaint);
}
