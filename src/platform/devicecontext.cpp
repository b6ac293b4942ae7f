/*
 * Wraps a QPainter in a GDI-style device context. Pen, font, text and background colours and the
 * current position are kept in the object and applied to the painter only by the drawing call that
 * uses them. An optional limit region bounds all later clipping. DrawTextW maps DT_ format flags
 * to Qt text flags and either measures or draws the text. The image calls set a composition mode
 * and smoothing for one draw and then restore the painter's own settings.
 */
#include "platform/devicecontext.h"

#include <QFontMetrics>
#include <QPixmap>
#include <cmath>
#include <limits>

namespace {

// A bound for "unlimited" extents that stays clear of int overflow in Qt's
// rectangle arithmetic.
constexpr int kUnbounded = std::numeric_limits<int>::max() / 4;

// Centering wins over right alignment, and vertical alignment is honoured only for single-line
// text; '&' mnemonics are processed unless DT_NOPREFIX is set.
int QtTextFlags(unsigned format) {
    int flags = 0;
    if (format & DT_CENTER) {
        flags |= Qt::AlignHCenter;
    } else if (format & DT_RIGHT) {
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER) {
            flags |= Qt::AlignVCenter;
        } else if (format & DT_BOTTOM) {
            flags |= Qt::AlignBottom;
        } else {
            flags |= Qt::AlignTop;
        }
    } else {
        // Several lines stand at the top whatever the vertical format says.
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) {
            flags |= Qt::TextWordWrap;
        }
    }
    if (!(format & DT_NOPREFIX)) {
        flags |= Qt::TextShowMnemonic;
    }
    if (format & DT_NOCLIP) {
        flags |= Qt::TextDontClip;
    }
    return flags;
}

}  // namespace

// Every style except PS_DASH is drawn solid. Widths of 1 or less give a cosmetic one-pixel pen;
// wider pens get round caps and joins.
QPen CreatePen(int style, int width, COLORREF color) {
    QPen pen(ToQColor(color));
    pen.setStyle(style == PS_DASH ? Qt::DashLine : Qt::SolidLine);
    if (width <= 1) {
        pen.setWidth(0);  // cosmetic: one pixel whatever the transform
        pen.setCapStyle(Qt::SquareCap);
    } else {
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QBrush CreateSolidBrush(COLORREF color) {
    return QBrush(ToQColor(color));
}

QBrush CreatePatternBrush(const QImage& pattern) {
    return QBrush(QPixmap::fromImage(pattern));
}

// Built from the origin and the Rect's own width and height.
QRect ToQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// The initial pen is one-pixel solid black and the font is the painter's. Antialiasing and smooth
// scaling are switched off so lines and images come out without blending.
CDeviceContext::CDeviceContext(QPainter& painter)
    : painter_(painter), pen_(CreatePen(PS_SOLID, 1, RGB(0, 0, 0))), font_(painter.font()) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// The limit is kept so SelectClipRgn can intersect later regions with it and return to it.
CDeviceContext::CDeviceContext(QPainter& painter, const QRegion& limit) : CDeviceContext(painter) {
    limit_ = limit;
    painter_.setClipRegion(limit);
}

void CDeviceContext::FillRect(const Rect& rect, const QBrush& brush) {
    // Empty or inverted rectangles paint nothing.
    if (rect.Width() > 0 && rect.Height() > 0) {
        painter_.fillRect(ToQRect(rect), brush);
    }
}

// Only the stored pen changes; the painter receives it at the next LineTo or Polyline. The former
// pen is returned so the caller can select it back.
QPen CDeviceContext::SelectPen(const QPen& pen) {
    QPen former = pen_;
    pen_ = pen;
    return former;
}

QFont CDeviceContext::SelectFont(const QFont& font) {
    QFont former = font_;
    font_ = font;
    return former;
}

QPoint CDeviceContext::MoveToEx(int x, int y) {
    const QPoint former = position_;
    position_ = QPoint(x, y);
    return former;
}

// The current position moves to the end point, so successive calls draw a connected line.
void CDeviceContext::LineTo(int x, int y) {
    const QPoint to(x, y);
    painter_.setPen(pen_);
    painter_.drawLine(position_, to);
    position_ = to;
}

void CDeviceContext::Polyline(std::span<const QPoint> points) {
    // Fewer than two points draw nothing.
    if (points.size() < 2) {
        return;
    }
    painter_.setPen(pen_);
    painter_.drawPolyline(points.data(), static_cast<int>(points.size()));
}

int CDeviceContext::DrawTextW(const QString& text, Rect& rect, unsigned format) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int flags = QtTextFlags(format);

    // DT_CALCRECT measures without drawing: only word-wrapped multi-line text is limited to the
    // rect's width, alignment is forced to left and top so the bounds start at the rect's origin,
    // and the rect's right and bottom are set to fit the text.
    if (format & DT_CALCRECT) {
        const int wrapWidth =
            (format & DT_WORDBREAK) && !(format & DT_SINGLELINE) ? rect.Width() : kUnbounded;
        const int layoutFlags = (flags & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask) |
                                Qt::AlignLeft | Qt::AlignTop;
        const QRect bounds = QFontMetrics(font_).boundingRect(
            QRect(rect.left, rect.top, wrapWidth, kUnbounded), layoutFlags, shown);
        rect.right = rect.left + bounds.width();
        rect.bottom = rect.top + bounds.height();
        return bounds.height();
    }

    // The stored font and colours are applied at draw time; the background mode is set back to
    // transparent afterwards, so later painter calls paint no text background.
    painter_.setFont(font_);
    painter_.setPen(ToQColor(textColor_));
    painter_.setBackgroundMode(bkMode_ == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(QBrush(ToQColor(bkColor_)));
    QRect drawn;
    painter_.drawText(ToQRect(rect), flags, shown, &drawn);
    painter_.setBackgroundMode(Qt::TransparentMode);
    return drawn.height();
}

// SetBkMode, SetTextColor and SetBkColor only store the value for the next DrawTextW and return
// the former one.
int CDeviceContext::SetBkMode(int mode) {
    const int former = bkMode_;
    bkMode_ = mode;
    return former;
}

COLORREF CDeviceContext::SetTextColor(COLORREF color) {
    const COLORREF former = textColor_;
    textColor_ = color;
    return former;
}

COLORREF CDeviceContext::SetBkColor(COLORREF color) {
    const COLORREF former = bkColor_;
    bkColor_ = color;
    return former;
}

// A new region is always intersected with the limit. A null region restores the limit, or turns
// clipping off when there is none, so clipping never reaches beyond the limit.
void CDeviceContext::SelectClipRgn(const QRegion* region) {
    if (region != nullptr) {
        painter_.setClipRegion(limit_ ? region->intersected(*limit_) : *region);
    } else if (limit_) {
        painter_.setClipRegion(*limit_);
    } else {
        painter_.setClipping(false);
    }
}

void CDeviceContext::StretchBlt(int x, int y, int width, int height, const QImage& source,
                                std::uint32_t rop, bool smooth) {
    if (width <= 0 || height <= 0 || source.isNull()) {
        return;
    }
    const QPainter::CompositionMode former = painter_.compositionMode();
    const bool formerSmooth = painter_.testRenderHint(QPainter::SmoothPixmapTransform);
    // SRCAND ANDs the source into the destination; any other rop replaces the destination pixels
    // with the source, alpha included.
    painter_.setCompositionMode(rop == SRCAND ? QPainter::RasterOp_SourceAndDestination
                                              : QPainter::CompositionMode_Source);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter_.drawImage(QRect(x, y, width, height), source);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, formerSmooth);
    painter_.setCompositionMode(former);
}

// Uses the length of the transform's second column, the vertical scale. For example, a device
// pixel ratio of 2 with no painter transform gives m22 = 2 and m12 = 0, so the scale is 2. A
// degenerate transform falls back to 1.
qreal CDeviceContext::DeviceScale() const {
    // The device transform holds the device pixel ratio and the painter's
    // own transformation.
    const QTransform transform = painter_.deviceTransform();
    const qreal scale =
        std::sqrt(transform.m12() * transform.m12() + transform.m22() * transform.m22());
    return scale > 0 ? scale : 1;
}

QSize CDeviceContext::DeviceSize(int x, int y, int width, int height) const {
    const qreal scale = DeviceScale();
    // The edges are rounded rather than the width, so neighbouring areas meet without gaps. For
    // example, at a scale of 1.5, x = 1 with width 1 gives 3 − 2 = 1, and x = 2 gives 5 − 3 = 2.
    return QSize(qRound((x + width) * scale) - qRound(x * scale),
                 qRound((y + height) * scale) - qRound(y * scale));
}

// Width and height only gate the call and size the background fill; the image itself covers image
// size divided by scale in logical units.
void CDeviceContext::DrawDeviceImage(int x, int y, int width, int height, const QImage& image,
                                     std::optional<COLORREF> background) {
    if (width <= 0 || height <= 0 || image.isNull()) {
        return;
    }
    if (background) {
        painter_.fillRect(QRect(x, y, width, height), ToQColor(*background));
    }
    // The image's pixels over as many device pixels: the painter's transform
    // times this scale is the identity, so nothing is resampled.
    const qreal scale = DeviceScale();
    const QPainter::CompositionMode former = painter_.compositionMode();
    const bool formerSmooth = painter_.testRenderHint(QPainter::SmoothPixmapTransform);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.drawImage(QRectF(x, y, image.width() / scale, image.height() / scale), image,
                       QRectF(image.rect()));
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, formerSmooth);
    painter_.setCompositionMode(former);
}

// Drawn at its natural size with source-over blending, and the former composition mode is restored
// afterwards.
void CDeviceContext::DrawImage(int x, int y, const QImage& image) {
    if (image.isNull()) {
        return;
    }
    const QPainter::CompositionMode former = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawImage(x, y, image);
    painter_.setCompositionMode(former);
}
