/*
 * Keeps either a byte text or a row of cells, never both, and clears the blitter on each change;
 * OnPaint draws only once SplitWords has given the blitter words.
 */
#include "display/euctextwnd.h"

#include <algorithm>

#include "common/environment.h"

CEUCTextWnd::~CEUCTextWnd() = default;

void CEUCTextWnd::OnPaint(CDeviceContext& dc) {
    Env().OutputDiagnostic("CEUCTextWnd::OnPaint()\n");
    if (!blitter_.Words().IsEmpty()) {
        blitter_.DrawTextLine(dc);
    }
}

void CEUCTextWnd::SetText(std::string_view text) {
    // When there is no zero byte, find gives npos and the cap alone limits the length.
    text = text.substr(0, std::min(text.find('\0'), kMaxTextBytes));
    text_.assign(text);
    row_ = JpnCharList();
    blitter_.Clear();
}

void CEUCTextWnd::SetRow(const JpnCharList& cells, LessonType lessonType) {
    text_.clear();
    row_ = cells;
    lessonType_ = lessonType;
    blitter_.Clear();
}

void CEUCTextWnd::SplitWords() {
    if (row_.IsEmpty()) {
        blitter_.SplitWords(text_);
    } else {
        blitter_.SplitCells(row_, lessonType_);
    }
}
