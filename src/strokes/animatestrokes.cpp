/*
 * Plays the stroke order of one character, either in place over the display or through the popup.
 * AnimateStrokes picks the way from the large flag and the glyph height, and finds each record
 * through FindRecord, which binary-searches an index file and then opens the matching data file.
 * The in-place players read the whole record, close the file, clear the character's rectangle to
 * white and hand each cell to CInPlaceCanvas, which paints it at once inside the display's inner
 * area. The popup instead receives the still-open file and the offset. The wait cursor stays up
 * for the whole call.
 */
#include "strokes/animatestrokes.h"

#include <QApplication>
#include <algorithm>
#include <optional>

#include "common/environment.h"
#include "platform/devicecontext.h"
#include "strokes/datafile.h"
#include "strokes/storablecelllist.h"
#include "strokes/storablestrokelist.h"
#include "strokes/strokeformat.h"
#include "strokes/strokeplayback.h"
#include "strokes/strokewin.h"
#include "window/basewindow.h"
#include "window/windowfunctions.h"

namespace {

// Normal data plays in place only for glyphs up to this height.
constexpr int kSmallGlyphHeight = 16;
// A framed display keeps this much of its edge out of the animation.
constexpr int kFrameInset = 2;

// The wait cursor for the lifetime of the object.
class CWaitCursor {
  public:
    // Qt keeps override cursors on a stack, so the push made here is matched by exactly one pop in
    // the destructor.
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor stack a second time, so copying is forbidden.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// A character's record: the open data file and where the record starts.
struct Record {
    CFile file;
    // Byte position of the record in the data file, as the index gives it.
    std::uint32_t offset = 0;
};

// The index is searched first, so the data file is opened only for a key the index holds. A
// missing index, an absent or unparsable key, or a data file that cannot be opened all give
// nullopt.
std::optional<Record> FindRecord(const std::string& indexName, const std::string& dataName,
                                 const std::string& keyText, const SearchPath& path) {
    const std::optional<std::uint32_t> offset = FindIndexRecord(indexName, keyText, path);
    if (!offset) {
        return std::nullopt;
    }
    Result<CFile> file = OpenDataFile(dataName, path);
    if (!file) {
        return std::nullopt;
    }
    Record record;
    record.file = std::move(file).Value();
    record.offset = *offset;
    return record;
}

// The record's open file moves into the request, so the popup, not this function, reads it from
// the offset on.
void OpenPopup(const StrokeDisplay& display, Record record, std::uint32_t step, bool large) {
    RunStrokeWin(display.window->GetParent(),
                 StrokeWinRequest{std::move(record.file), record.offset, step, large, &display});
}

// Draws into the display in place: each fill invalidates the part of its
// rectangle inside the display's inner area with erasing and fills it at once.
class CInPlaceCanvas {
  public:
    // The inner area is in client coordinates from (0, 0). A framed display loses kFrameInset on
    // each side, so a framed 40 x 30 display gives {2, 2, 38, 28}.
    explicit CInPlaceCanvas(CBaseWindow& display) : window_(display.GetWindow()) {
        const Rect& bounds = display.GetBounds();
        inner_ = {0, 0, bounds.Width(), bounds.Height()};
        if (display.IsFramed()) {
            inner_ = {kFrameInset, kFrameInset, inner_.right - kFrameInset,
                      inner_.bottom - kFrameInset};
        }
    }

    void Fill(const Rect& rect, const QBrush& brush) {
        const Rect area{std::max(rect.left, inner_.left), std::max(rect.top, inner_.top),
                        std::min(rect.right, inner_.right), std::min(rect.bottom, inner_.bottom)};
        // A fill that is empty or lies wholly outside the inner area paints nothing.
        if (area.left >= area.right || area.top >= area.bottom) {
            return;
        }
        // Only the clipped area is invalidated and erased, while the lambda is given the whole
        // rectangle. With inner {2, 2, 38, 28}, a fill of {0, 0, 10, 10} invalidates {2, 2, 10,
        // 10}.
        PaintNow(window_, area, true,
                 [rect, brush](CDeviceContext& dc) { dc.FillRect(rect, brush); });
    }

  private:
    // The display's widget, which each PaintNow paints into.
    QWidget* window_;
    Rect inner_;
};

// Large data over the character: cells of a 24 x 24 grid in whole pixels.
void PlayLargeInPlace(const StrokeDisplay& display, Record record, std::uint32_t delay,
                      const Rect& rect) {
    CInPlaceCanvas canvas(*display.window);
    // The character's whole rectangle is cleared to white before the first cell is drawn.
    canvas.Fill(rect, CreateSolidBrush(RGB(255, 255, 255)));
    CStorableStrokeList strokes;
    record.file.Seek(record.offset);
    strokes.Read(record.file, false);
    // The file is no longer needed once the whole list is in memory.
    record.file.Close();

    // Integer division: a 50-pixel-wide rectangle over a 24-cell grid gives 2-pixel cells, and the
    // 2 pixels left over stay white.
    const int cellWidth = rect.Width() / strokeformat::kLargeGrid;
    const int cellHeight = rect.Height() / strokeformat::kLargeGrid;
    const QBrush ink = GetSysColorBrush(COLOR_WINDOWTEXT);
    PlayStrokes(
        strokes, {LargeDataStep(delay), true},
        [&](const CCell& cell) {
            // Cells are placed from the rectangle's corner, cell.x columns across and cell.y rows
            // down.
            const int left = rect.left + cell.x * cellWidth;
            const int top = rect.top + cell.y * cellHeight;
            canvas.Fill({left, top, left + cellWidth, top + cellHeight}, ink);
        },
        display.window->Env());
}

// Normal data over the character, on the font's own grid: cells as wide as
// the rectangle is per glyph pixel, in single precision.
void PlayNormalInPlace(const StrokeDisplay& display, Record record, std::uint32_t delay,
                       const Rect& rect) {
    CStorableCellList cells;
    record.file.Seek(record.offset);
    cells.Read(record.file, true);
    record.file.Close();
    CInPlaceCanvas canvas(*display.window);
    canvas.Fill(rect, CreateSolidBrush(RGB(255, 255, 255)));

    // std::max keeps a zero glyph size from dividing by zero. A 32 x 32 rectangle over 16 x 16
    // glyphs gives 2.0 x 2.0 cells.
    const float cellWidth =
        static_cast<float>(rect.Width()) / static_cast<float>(std::max(display.glyphWidth, 1));
    const float cellHeight =
        static_cast<float>(rect.Height()) / static_cast<float>(std::max(display.glyphHeight, 1));
    const QBrush ink = GetSysColorBrush(COLOR_WINDOWTEXT);
    PlayCells(
        cells, {delay, false},
        [&](const CCell& cell) {
            // Truncation toward zero, as the float-to-int conversions do.
            const int left = static_cast<int>(static_cast<float>(cell.x) * cellWidth +
                                              static_cast<float>(rect.left));
            // The right and bottom edges come from the already truncated left and top. With
            // rect.left 10, cellWidth 2.0 and cell.x 3, left is 16 and right is 18.
            const int right = static_cast<int>(static_cast<float>(left) + cellWidth);
            const int top = static_cast<int>(static_cast<float>(cell.y) * cellHeight +
                                             static_cast<float>(rect.top));
            const int bottom = static_cast<int>(static_cast<float>(top) + cellHeight);
            canvas.Fill({left, top, right, bottom}, ink);
        },
        display.window->Env());
}

}  // namespace

void AnimateStrokes(const std::string& keyText, const StrokeDisplay& display, std::uint32_t delay,
                    bool large, const Rect& rect) {
    // The cursor is held until return on every path, including when no data is found.
    const CWaitCursor waitCursor;
    const StrokeFileNames& files = display.files;
    const SearchPath& path = display.window->Env().searchPath;
    // These are lambdas, so each index is searched only when its branch reaches it. For example,
    // the normal index is never opened when large data is found.
    const auto largeRecord = [&] {
        return FindRecord(files.largeStrokeIndex, files.largeStrokeData, keyText, path);
    };
    const auto normalRecord = [&] {
        return FindRecord(files.strokeIndex, files.strokeData, keyText, path);
    };

    if (large) {
        if (std::optional<Record> record = largeRecord()) {
            OpenPopup(display, std::move(*record), LargeDataStep(delay), true);
        } else if (std::optional<Record> normal = normalRecord()) {
            OpenPopup(display, std::move(*normal), delay, false);
        }
    } else if (display.glyphHeight > kSmallGlyphHeight) {
        if (std::optional<Record> record = largeRecord()) {
            PlayLargeInPlace(display, std::move(*record), delay, rect);
        } else if (std::optional<Record> normal = normalRecord()) {
            OpenPopup(display, std::move(*normal), delay, false);
        }
    } else if (std::optional<Record> normal = normalRecord()) {
        PlayNormalInPlace(display, std::move(*normal), delay, rect);
    }
}
