/*
 * Turns a press and release on the row into a tap that plays the tapped character's stroke order.
 * OnLButtonDown stores the press time and zeroes the drag count; the base OnCursorMove adds up
 * movement; OnLButtonUp ends the drag and calls Tap only when the movement stayed within 3 pixels.
 * Tap turns the hold time into a pause with DelayFor, finds the cell under the pointer with the
 * scroll offset undone, gets its stroke key, and animates it in the cell's on-screen rectangle.
 * The layout helpers rebuild a RowLayout from the current font and cells on every call.
 */
#include "display/touchablejpndisplay.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <string>

#include "common/environment.h"
#include "strokes/strokekey.h"

namespace {

// File names are kept in buffers of 350 characters, the terminator included.
constexpr qsizetype kMaxFileNameLength = 349;

std::string KeptFileName(const QString& name) {
    // The name is cut to 349 characters before it is encoded to the local 8-bit form.
    return QFile::encodeName(name.left(kMaxFileNameLength)).toStdString();
}

// Hold times outside this range count as its ends (milliseconds).
constexpr std::uint32_t kShortestHold = 450;
constexpr std::uint32_t kLongestHold = 3000;
// A release after more movement than this is the end of a drag (pixels).
constexpr std::uint32_t kMostTapMovement = 3;
// Glyphs from this height up play at the plain pause with large strokes off.
constexpr int kLargeGlyphHeight = 24;

}  // namespace

CTouchableJpnDisplay::CTouchableJpnDisplay(CHBFTouchableFont* font, int width, int height,
                                           QWidget* parent, const QString& largeStrokeDataFile,
                                           const QString& largeStrokeIndexFile,
                                           const QString& strokeDataFile,
                                           const QString& strokeIndexFile, const QBrush* background,
                                           int alignment, int markHeight)
    : CTouchableJpnDisplay(DeferCreation{}, font, largeStrokeDataFile, largeStrokeIndexFile,
                           strokeDataFile, strokeIndexFile, alignment, markHeight) {
    Create(background, width, height, parent);
}

CTouchableJpnDisplay::CTouchableJpnDisplay(DeferCreation, CHBFTouchableFont* font,
                                           const QString& largeStrokeDataFile,
                                           const QString& largeStrokeIndexFile,
                                           const QString& strokeDataFile,
                                           const QString& strokeIndexFile, int alignment,
                                           int markHeight)
    : CJpnDisplay(DeferCreation{}, font, alignment, markHeight),
      files_{KeptFileName(strokeDataFile), KeptFileName(strokeIndexFile),
             KeptFileName(largeStrokeDataFile), KeptFileName(largeStrokeIndexFile)} {}

RowLayout CTouchableJpnDisplay::LayOutIn(const Rect& box, int alignment) {
    CHBFTouchableFont& font = *GetFont();
    // These are the arguments the font's DrawRow gives LayOutRow for a fitted row, including the 6
    // pixels of its 3-pixel top and bottom margins. The left offset is 0, so cells are found in
    // unscrolled row coordinates.
    return LayOutRow(box.left, box.top, box.Width(), box.Height() - 6,
                     static_cast<int>(GetCells().GetCount()), font.GetCharsWidth(GetCells()),
                     font.GlyphWidth(), font.GlyphHeight(), alignment, 0);
}

Rect CTouchableJpnDisplay::CellRect(int index, const Rect& box, int alignment) {
    return LayOutIn(box, alignment).CellRect(index);
}

int CTouchableJpnDisplay::FindCellAt(int x, int y, const Rect& box, int alignment) {
    // Checked before LayOutIn, which dereferences the font.
    if (GetFont() == nullptr || GetCells().IsEmpty()) {
        return -1;
    }
    return LayOutIn(box, alignment).FindCellAt(x, y);
}

void CTouchableJpnDisplay::OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {
    pressTime_ = Env().GetTickCount();
    pressed_ = true;
    ResetDragDistance();
}

void CTouchableJpnDisplay::OnLButtonUp(unsigned /*flags*/, int x, int y) {
    // A release with no press recorded by this display, or while nothing is shown, is ignored.
    if (!IsActive() || !pressed_) {
        return;
    }
    // Ends the drag first, so the next movement after a new press starts from fresh.
    EndDrag();
    if (TakeDragDistance() <= kMostTapMovement) {
        Tap(x, y);
    }
    // Cleared after Tap, so a second release without a new press does nothing.
    pressed_ = false;
}

std::uint32_t CTouchableJpnDisplay::DelayFor(std::uint32_t held) {
    // Examples: a 900 ms hold gives 60; 100 ms is raised to 450 and gives 30; 5000 ms is cut to
    // 3000 and gives 200, or 400 once doubled.
    std::uint32_t delay = std::clamp(held, kShortestHold, kLongestHold) / 15;
    // Doubled for small glyphs when large strokes are off, and whenever no large stroke data file
    // is named.
    if ((!largeStrokes_ && GetFont()->GlyphHeight() < kLargeGlyphHeight) ||
        files_.largeStrokeData.empty()) {
        delay *= 2;
    }
    return delay;
}

void CTouchableJpnDisplay::Tap(int x, int y) {
    const std::uint32_t delay = DelayFor(Env().GetTickCount() - pressTime_);
    const int width = GetBounds().Width();
    const int height = GetBounds().Height();
    const int alignment = GetAlignment();
    const int offset = GetScrollOffset();
    // The row's glyphs stand above the marks.
    const Rect box{0, 0, width, height - GetMarkHeight() + 3};
    // Moves the pointer into unscrolled row coordinates. With offset -40, a click at x = 10 looks
    // up row position 50.
    const int index = FindCellAt(x - offset, y, box, alignment);
    // When a handler is set, it takes any tap that misses every cell or lands on a one-byte cell,
    // and no stroke lookup follows.
    if (tapWithoutCharacter_ &&
        (index < 0 || GetCells()[static_cast<std::size_t>(index)].IsSingleByte())) {
        tapWithoutCharacter_();
        return;
    }
    if (index < 0) {
        return;
    }
    const std::optional<std::string> key =
        StrokeKeyTextFor(GetCells()[static_cast<std::size_t>(index)], lessonType_);
    if (!key) {
        return;
    }
    CHBFTouchableFont& font = *GetFont();
    // The character plays where it is drawn, whatever its size.
    Rect rect = CellRect(index, box, alignment);
    // CellRect is unscrolled, so the offset is added back to place the animation over the glyph as
    // drawn.
    rect.left += offset;
    rect.right += offset;
    AnimateStrokes(*key, StrokeDisplay{this, font.GlyphWidth(), font.GlyphHeight(), files_}, delay,
                   largeStrokes_, rect);
}
