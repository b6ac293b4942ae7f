#include "strokes/drawarea.h"

#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/devicecontext.h"
#include "strokes/strokeformat.h"
#include "window/windowfunctions.h"

namespace {

constexpr int kStrokeWidth = 2;      // pixels, every pen of the surface
constexpr int kStrokeReach = 2;      // pixels a stroke's ink reaches beyond its points
constexpr int kFrameInset = 2;       // the sunken frame's two rings
constexpr std::size_t kGrowBy = 64;  // strokes and points
// The hint's cells: a pale grey that the pattern ground and the black,
// blue, red and orange strokes all stand out from.
constexpr COLORREF kHintColor = RGB(200, 200, 200);

// Appends with room grown by exactly kGrowBy when full.
template <typename T>
void AppendGrowingBy64(std::vector<T>& items, const T& item) {
    if (items.size() == items.capacity()) {
        items.reserve(items.capacity() + kGrowBy);
    }
    items.push_back(item);
}

}  // namespace

CDrawArea::CDrawArea(QWidget* parent, const QBrush& background)
    : CDrawArea(parent, background, QStringLiteral("DrawArea")) {}

CDrawArea::CDrawArea(QWidget* parent, const QBrush& background, const QString& className)
    : defaultPen_(CreatePen(PS_SOLID, kStrokeWidth, GetSysColor(COLOR_WINDOWTEXT))),
      currentPen_(defaultPen_) {
    strokes_.reserve(strokeCapacity_);
    Init(0, 0, 0, 0, parent, className, nullptr, background, 0);
    RebuildClipRegion();
}

void CDrawArea::OnPaint(CDeviceContext& dc) {
    if (IsFramed()) {
        DrawFrame(dc, false);
    }
    UpdateStrokePicture();
    dc.SelectClipRgn(&clipRegion_);
    if (hint_) {
        const QBrush ink = CreateSolidBrush(kHintColor);
        for (const QRect& cell : HintCells()) {
            dc.FillRect(
                {cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height()},
                ink);
        }
    }
    dc.DrawImage(0, 0, strokePicture_);
    dc.SelectClipRgn(nullptr);
}

std::vector<QRect> CDrawArea::HintCells() const {
    std::vector<QRect> cells;
    if (!hint_ || hint_->characters <= 0) {
        return cells;
    }
    const QRect inner = clipRegion_.boundingRect();
    const int slotWidth = inner.width() / hint_->characters;
    const int cell = std::min(slotWidth, inner.height()) / strokeformat::kLargeGrid;
    if (cell <= 0) {
        return cells;
    }
    const int grid = cell * strokeformat::kLargeGrid;
    const int left = inner.left() + hint_->character * slotWidth + (slotWidth - grid) / 2;
    const int top = inner.top() + (inner.height() - grid) / 2;
    for (const CCell& c : hint_->cells) {
        cells.emplace_back(left + c.x * cell, top + c.y * cell, cell, cell);
    }
    return cells;
}

void CDrawArea::SetHint(std::optional<StrokeOutline> hint) {
    if (hint_ == hint) {
        return;
    }
    hint_ = std::move(hint);
    InvalidateRect(GetWindow(), nullptr, true);
}

void CDrawArea::UpdateStrokePicture() {
    // The picture only grows: strokes keep their places whatever the size.
    const Rect& bounds = GetBounds();
    const QSize needed = QSize(bounds.Width(), bounds.Height()).expandedTo(strokePicture_.size());
    if (strokePicture_.size() != needed) {
        strokePicture_ = QImage(needed, QImage::Format_ARGB32_Premultiplied);
        ClearStrokePicture();
    }
    if (pictureStrokes_ == strokeCount_ || strokePicture_.isNull()) {
        return;
    }
    // A stroke drawn again covers all it covered before, so drawing the
    // strokes from the first changed one on over the picture gives what
    // drawing all of them afresh would.
    QPainter painter(&strokePicture_);
    DrawStrokes(painter, pictureStrokes_, strokeCount_, std::nullopt);
    pictureStrokes_ = strokeCount_;
}

void CDrawArea::DrawStrokes(QPainter& painter, int first, int end,
                            const std::optional<QRect>& area) {
    CDeviceContext dc(painter);
    for (int k = first; k < end; ++k) {
        if (area && !area->intersects(StrokeBox(k))) {
            continue;
        }
        polyline_.clear();
        for (const StrokePoint& point : strokes_[static_cast<std::size_t>(k)]) {
            polyline_.emplace_back(point.x, point.y);
        }
        const QPen former = dc.SelectPen(CreatePen(PS_SOLID, kStrokeWidth, GetStrokeColor(k)));
        dc.Polyline(polyline_);
        dc.SelectPen(former);
    }
}

QRect CDrawArea::StrokeBox(int k) const {
    QRect box;
    for (const StrokePoint& point : strokes_[static_cast<std::size_t>(k)]) {
        box |= QRect(point.x, point.y, 1, 1);
    }
    return box.adjusted(-kStrokeReach, -kStrokeReach, kStrokeReach, kStrokeReach);
}

void CDrawArea::ClearStrokePicture() {
    strokePicture_.fill(Qt::transparent);
    pictureStrokes_ = 0;
}

void CDrawArea::OnSize(int left, int top, int right, int bottom) {
    CBaseWindow::OnSize(left, top, right, bottom);
    RebuildClipRegion();
}

void CDrawArea::OnLButtonDown(unsigned flags, int x, int y) {
    lastPoint_ = QPoint(x, y);
    const auto k = static_cast<std::size_t>(strokeCount_);
    if (k == strokeCapacity_) {
        strokeCapacity_ += kGrowBy;
        strokes_.reserve(strokeCapacity_);
    }
    if (k < strokes_.size()) {
        strokes_[k].clear();  // reuse the record and its buffer
    } else {
        strokes_.emplace_back().reserve(kGrowBy);
    }
    AppendGrowingBy64(strokes_[k], StrokePoint{x, y});
    ++strokeCount_;
    colors_.Add(RGB(0, 0, 0));
    NotifyMouseDown(flags, x, y);
}

void CDrawArea::OnLButtonUp(unsigned flags, int x, int y) {
    NotifyMouseUp(flags, x, y);
}

void CDrawArea::OnCursorMove(unsigned flags, int x, int y) {
    if (flags & MK_LBUTTON) {
        DrawSegment(lastPoint_, QPoint(x, y));
        lastPoint_ = QPoint(x, y);
        if (strokeCount_ > 0) {
            const int last = strokeCount_ - 1;
            AppendGrowingBy64(strokes_[static_cast<std::size_t>(last)], StrokePoint{x, y});
            pictureStrokes_ = std::min(pictureStrokes_, last);
        }
    }
    NotifyMouseMove(flags, x, y);
}

void CDrawArea::SetStrokeColor(int k, COLORREF color) {
    if (k < 0 || static_cast<std::size_t>(k) >= colors_.GetCount()) {
        return;
    }
    colors_[static_cast<std::size_t>(k)] = color;
    pictureStrokes_ = std::min(pictureStrokes_, k);
    InvalidateRect(GetWindow(), nullptr, false);
}

void CDrawArea::ClearStrokes() {
    strokeCount_ = 0;
    ClearStrokePicture();
    colors_.RemoveAll();
    InvalidateRect(GetWindow(), nullptr, true);
}

void CDrawArea::UndoStroke() {
    if (strokeCount_ > 0) {
        const QRect area = StrokeBox(strokeCount_ - 1);
        --strokeCount_;
        colors_.RemoveAt(colors_.GetCount() - 1);
        // The picture changes only where the stroke lay (a stroke only grows,
        // so whatever it covered is in its box): that part is emptied and the
        // strokes of the picture that cross it are drawn there again.
        pictureStrokes_ = std::min(pictureStrokes_, strokeCount_);
        if (!strokePicture_.isNull()) {
            QPainter painter(&strokePicture_);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(area, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setClipRect(area);
            DrawStrokes(painter, 0, pictureStrokes_, area);
        }
    }
    InvalidateRect(GetWindow(), nullptr, true);
}

void CDrawArea::DrawSegment(QPoint from, QPoint to) {
    // Only the segment's surroundings are drawn: its box grown by the pen's
    // reach (round ends) and a pixel, inside the inner region.
    const int reach = static_cast<int>(std::ceil(currentPen_.widthF() / 2)) + 1;
    const QRect area = QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach) &
                       clipRegion_.boundingRect();
    if (area.isEmpty()) {
        return;
    }
    const Rect rect{area.left(), area.top(), area.left() + area.width(),
                    area.top() + area.height()};
    // By value: inside another paint the drawing runs later.
    PaintNow(GetWindow(), rect, false,
             [from, to, pen = currentPen_, clip = clipRegion_](CDeviceContext& dc) {
                 dc.SelectClipRgn(&clip);
                 const QPen former = dc.SelectPen(pen);
                 dc.Polyline(std::array{from, to});
                 dc.SelectPen(former);
                 dc.SelectClipRgn(nullptr);
             });
}

void CDrawArea::RebuildClipRegion() {
    const Rect& bounds = GetBounds();
    const int inset = IsFramed() ? kFrameInset : 0;
    // In client coordinates, wherever the window stands in its parent.
    clipRegion_ = QRegion(inset, inset, std::max(0, bounds.Width() - 2 * inset),
                          std::max(0, bounds.Height() - 2 * inset));
}
