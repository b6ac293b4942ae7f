#pragma once
// CDrawArea: the drawing surface of the canvas, a window that is also a
// notifier of its mouse events.
//
// Every press of the left button begins a stroke, every move with the button
// held draws the segment from the last point at once with the current pen and
// appends the point to the last stroke; the release adds no point. Listeners
// hear each press, release and move after the surface has dealt with it, so a
// MouseDown listener already sees the new stroke counted and can set the pen
// its first segment is drawn with. Paints show every stroke as one polyline,
// 2 pixels wide with round ends and joins, in its own colour. Strokes and live
// segments stay inside the frame (2 pixels) when the window is framed.
//
// Strokes are kept until ClearStrokes or UndoStroke; their point buffers are
// reused by later strokes while the surface exists. The surface does not
// capture the mouse: a release outside the window is not seen.
//
// Paints show the strokes from a picture of them kept by the surface: an
// exposure draws no stroke, a new colour draws that stroke and the later ones
// again, Undo draws again what crossed the stroke undone, and only a window
// grown beyond its former size draws all of them. The picture holds exactly
// the pixels the strokes' polylines cover, the same pixels as their live
// segments drawn with a 2-pixel pen.
//
// A hint (SetHint) is an expected stroke's outline drawn faintly under the
// strokes: the cells of the large stroke data's 24 x 24 grid in whole pixels,
// the grid as large as fits a square slot of the inner area (one slot per
// character of the card, side by side, centred), as the animation scales the
// large data over a character. It stays until it is set again, whatever is
// drawn, cleared or undone.

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "common/ptrarray.h"
#include "platform/colors.h"
#include "strokes/notifier.h"
#include "strokes/stroke.h"
#include "strokes/strokehint.h"
#include "window/basewindow.h"

class CDrawArea : public CBaseWindow, public CNotifier {
  public:
    // Creates the "DrawArea" window at (0, 0), size 0 x 0, as a child of
    // `parent`, with `background` as its class background.
    CDrawArea(QWidget* parent, const QBrush& background);

    // Draws the frame (when framed), then every stroke in its colour, 2 pixels
    // wide, clipped to the inner region.
    void OnPaint(CDeviceContext& dc) override;
    // Stores the bounds and rebuilds the inner region from the new size.
    void OnSize(int left, int top, int right, int bottom) override;
    // Begins a stroke at (x, y) with colour black, then notifies MouseDown.
    void OnLButtonDown(unsigned flags, int x, int y) override;
    // Notifies MouseUp; no point is added.
    void OnLButtonUp(unsigned flags, int x, int y) override;
    // With MK_LBUTTON: draws the segment from the last point to (x, y) and
    // appends the point to the last stroke (when there is one). Then notifies
    // MouseMove in every case.
    void OnCursorMove(unsigned flags, int x, int y) override;

    int GetStrokeCount() const { return strokeCount_; }
    // The points of stroke k, 0 <= k < GetStrokeCount(), in client pixels: the
    // press, then one point per move. Valid until the strokes change.
    const Stroke& GetStroke(int k) const { return strokes_[static_cast<std::size_t>(k)]; }
    // The colour of stroke k, 0 <= k < GetStrokeCount().
    COLORREF GetStrokeColor(int k) const { return colors_[static_cast<std::size_t>(k)]; }
    // Room for strokes before the list grows (by 64 at a time).
    std::size_t GetStrokeCapacity() const { return strokeCapacity_; }

    // Solid, 2 pixels, COLOR_WINDOWTEXT.
    const QPen& GetDefaultPen() const { return defaultPen_; }
    // The pen live segments are drawn with; the default pen until set.
    const QPen& GetCurrentPen() const { return currentPen_; }
    void SetCurrentPen(const QPen& pen) { currentPen_ = pen; }

    // Stores the colour of stroke k and invalidates the surface without
    // erasing: the next paint shows every stroke in its colour over what is
    // on the screen. Nothing when k is not a stroke's index.
    void SetStrokeColor(int k, COLORREF color);
    // Drops every stroke and repaints the surface erased.
    void ClearStrokes();
    // Drops the last stroke, if any, and repaints the surface erased (also
    // when there was none).
    void UndoStroke();

    // The outline shown as a hint (see above); nullopt: none. Repaints the
    // surface erased when it changes.
    void SetHint(std::optional<StrokeOutline> hint);
    const std::optional<StrokeOutline>& GetHint() const { return hint_; }
    // The hint's cells in client pixels (empty without a hint).
    std::vector<QRect> HintCells() const;

  protected:
    // For subclasses with a class name of their own.
    CDrawArea(QWidget* parent, const QBrush& background, const QString& className);

  private:
    // Draws the segment now, clipped to the inner region.
    void DrawSegment(QPoint from, QPoint to);
    void RebuildClipRegion();
    // Brings the picture of the strokes up to date with the strokes.
    void UpdateStrokePicture();
    // Empties the picture; every stroke is drawn into it again.
    void ClearStrokePicture();
    // Draws strokes [first, end) in their colours; with an area only those
    // whose box meets it (the painter's clip is the caller's).
    void DrawStrokes(QPainter& painter, int first, int end, const std::optional<QRect>& area);
    // The pixels stroke k can cover.
    QRect StrokeBox(int k) const;

    QPoint lastPoint_;
    QPen defaultPen_;
    // The client area, less 2 pixels on every side when framed.
    QRegion clipRegion_;
    // Stroke records; those from strokeCount_ on are kept for reuse.
    std::vector<Stroke> strokes_;
    int strokeCount_ = 0;
    std::size_t strokeCapacity_ = 64;
    CPtrArray<COLORREF> colors_{64, 64};  // one per stroke, same index
    QPen currentPen_;
    // The strokes on a transparent ground, at least the size of the client
    // area (it does not shrink). The first pictureStrokes_ strokes are in it
    // as they stand; the others are drawn over it at the next paint.
    QImage strokePicture_;
    int pictureStrokes_ = 0;
    std::vector<QPoint> polyline_;  // scratch for drawing a stroke
    std::optional<StrokeOutline> hint_;
};
