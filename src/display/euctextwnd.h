#pragma once
// CEUCTextWnd: the full-text viewer's text window, as tall as the laid-out
// text and moved up and down inside the scroll window (display/
// eucwndscrollable.h). It keeps its own copy of the text (bytes, or a row of
// cells) and draws it through its blitter; it has no frame.

#include <string>
#include <string_view>

#include "display/euctextblitter.h"
#include "lesson/lessontype.h"
#include "window/basewindow.h"

class CEUCTextWnd : public CBaseWindow {
  public:
    // The longest text kept, in bytes; the rest is cut.
    static constexpr std::size_t kMaxTextBytes = 2047;

    CEUCTextWnd() = default;
    ~CEUCTextWnd() override;

    void OnPaint(CDeviceContext& dc) override;

    // Keeps a copy of `text` up to its first zero byte, at most kMaxTextBytes;
    // drops the former text and its words.
    void SetText(std::string_view text);
    const std::string& Text() const { return text_; }
    // Keeps a copy of a row of cells of a lesson of type `lessonType` instead
    // of a text.
    void SetRow(const JpnCharList& cells, LessonType lessonType = LessonType::kBig5);
    const JpnCharList& Row() const { return row_; }
    // Cuts what it keeps into words (display/euctextblitter.h).
    void SplitWords();

    CEUCTextBlitter& Blitter() { return blitter_; }
    const CEUCTextBlitter& Blitter() const { return blitter_; }

  private:
    std::string text_;
    JpnCharList row_;
    LessonType lessonType_ = LessonType::kBig5;
    CEUCTextBlitter blitter_;
};
