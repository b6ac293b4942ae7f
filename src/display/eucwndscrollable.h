#pragma once
// CEUCWndScrollable: the full-text viewer's scroll window. It fills the
// viewer, has a vertical scroll bar and holds the text window (display/
// euctextwnd.h), which it moves up and down to show the part of the text at
// the scroll position.
//
// The scroll bar answers the mouse: its arrows and the wheel move a line, the
// track beside the thumb a page, dragging the thumb moves the text with it.
// The Up and Down arrow keys move a page.

#include <QBrush>
#include <QString>
#include <string_view>

#include "display/euctextwnd.h"
#include "lesson/lessontype.h"
#include "window/basewindow.h"

class CHBFTouchableFont;

class CEUCWndScrollable : public CBaseWindow {
  public:
    CEUCWndScrollable() = default;
    ~CEUCWndScrollable() override;

    using CBaseWindow::Init;
    // Creates the window as the base does, with its vertical scroll bar.
    void Init(int x, int y, int width, int height, QWidget* parent, const QString& className,
              WindowProc windowProc, const QBrush& background, unsigned extendedStyle) override;
    // Repaints the window and the text in it.
    void Repaint() override;
    void OnPaint(CDeviceContext& dc) override;
    // Fits the scroll range to the text and the page to the new height.
    void OnSize(int left, int top, int right, int bottom) override;
    // Up and Down: a page up or down.
    void OnKeyDown(WPARAM virtualKey, LPARAM lParam) override;
    // Moves the position as the scroll bar asks and the text with it.
    bool OnVScroll(int code, int position) override;

    // Back to the start of the text.
    void ScrollToTop();
    // Lays `text` out for the window's width (the text window keeps a copy),
    // scrolled to its start; `repaint` repaints the window.
    void SetText(std::string_view text, bool repaint);
    // The same for a row of lesson characters of a lesson of type
    // `lessonType`.
    void SetRow(const JpnCharList& cells, bool repaint, LessonType lessonType = LessonType::kBig5);
    // Borrowed; without a font nothing is laid out.
    void SetGlyphFont(CHBFTouchableFont* font);
    // Creates the window (a null brush: white) and the text window in it.
    void Create(int x, int y, int width, int height, QWidget* parent, CHBFTouchableFont* font,
                const QBrush* brush, const QString& className);

    CEUCTextWnd& TextWindow() { return textWindow_; }
    const CEUCTextWnd& TextWindow() const { return textWindow_; }

  private:
    // Lays out what the text window keeps, scrolled to its start.
    void LayOutText(bool repaint);
    // Sets the scroll position (kept within the range) and moves the text to it.
    void ScrollTo(int position);
    void PlaceTextWindow(bool repaint);

    CEUCTextWnd textWindow_;
};
