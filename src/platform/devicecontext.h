#pragma once
// CDeviceContext: the drawing operations of the windows and fonts over a
// QPainter, with Win32's rules.
//
// Rectangles exclude their right and bottom edges. Colours are COLORREF. Text is
// drawn in the text colour with the background mode (TRANSPARENT or OPAQUE,
// filled with the background colour) and the selected font; lines use the
// selected pen. Pens and brushes are plain values (QPen, QBrush): nothing has to
// be deleted, and "selecting" one returns the former so it can be restored.
//
// The painter is borrowed and must stay active for the context's lifetime. A
// context starts like a fresh Win32 DC: a black 1-pixel pen, black text on a
// white background in OPAQUE mode, the painter's font, no clip region, current
// position (0, 0). A context may have a limit, as a paint's update region
// limits a Win32 DC: drawing never leaves it, whatever clip region is
// selected.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/colors.h"
#include "platform/wintypes.h"

// DrawTextW formats.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;  // only with DT_SINGLELINE
constexpr unsigned DT_BOTTOM = 0x0008;   // only with DT_SINGLELINE
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Raster operations of StretchBlt.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCAND = 0x008800C6;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;

// A pen as CreatePen makes it: width 1 or less is a 1-pixel line, wider pens have
// round ends and joins.
QPen CreatePen(int style, int width, COLORREF color);
QBrush CreateSolidBrush(COLORREF color);
// A brush that repeats `pattern`, aligned to the origin of the target.
QBrush CreatePatternBrush(const QImage& pattern);

QRect ToQRect(const Rect& rect);

class CDeviceContext {
  public:
    explicit CDeviceContext(QPainter& painter);
    // A context whose drawing stays inside `limit` (device pixels).
    CDeviceContext(QPainter& painter, const QRegion& limit);
    CDeviceContext(const CDeviceContext&) = delete;
    CDeviceContext& operator=(const CDeviceContext&) = delete;

    QPainter& Painter() { return painter_; }

    void FillRect(const Rect& rect, const QBrush& brush);

    // Each returns what was selected before.
    QPen SelectPen(const QPen& pen);
    QFont SelectFont(const QFont& font);
    const QFont& GetFont() const { return font_; }

    QPoint MoveToEx(int x, int y);
    // Draws from the current position to (x, y) with the pen and moves there.
    void LineTo(int x, int y);
    // Joins the points with the pen; fewer than two points draw nothing.
    void Polyline(std::span<const QPoint> points);

    // Draws `text` in `rect` (see the DT_ formats; without DT_NOCLIP the text is
    // clipped to `rect`). Returns the height of the text. With DT_CALCRECT it
    // draws nothing and sets rect's right and bottom to bound the text, wrapping
    // at the rectangle's width when DT_WORDBREAK is given.
    int DrawTextW(const QString& text, Rect& rect, unsigned format);

    int SetBkMode(int mode);
    int GetBkMode() const { return bkMode_; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return textColor_; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return bkColor_; }

    // Limits drawing to `region` (device pixels, within the context's limit);
    // nullptr removes the clip region.
    void SelectClipRgn(const QRegion* region);

    // Transfers the whole of `source` scaled into (x, y, width, height) with the
    // raster operation: SRCCOPY replaces the target, SRCAND keeps the target
    // where the source is white and darkens it by the source elsewhere. Each
    // device pixel takes the nearest source pixel, or, with `smooth`, a blend
    // of the source pixels it covers (for a source larger than the target,
    // whose thin lines would otherwise be dropped).
    void StretchBlt(int x, int y, int width, int height, const QImage& source, std::uint32_t rop,
                    bool smooth = false);

    // Device pixels to one logical pixel, vertically: the device pixel ratio
    // of the target (2 on most laptop screens) times the painter's own scale.
    qreal DeviceScale() const;

    // The size in device pixels of the logical rectangle (x, y, width,
    // height): its edges times DeviceScale, rounded to whole pixels.
    QSize DeviceSize(int x, int y, int width, int height) const;

    // Draws `image`, which holds device pixels (DeviceSize of the rectangle),
    // one to one into the logical rectangle (x, y, width, height), over the
    // target by its alpha; first filled with `background` when one is given.
    void DrawDeviceImage(int x, int y, int width, int height, const QImage& image,
                         std::optional<COLORREF> background = std::nullopt);

    // Draws `image` unscaled with its top left at (x, y), over the target by
    // the image's alpha (transparent pixels leave the target as it was), as
    // AlphaBlend does with a per-pixel alpha.
    void DrawImage(int x, int y, const QImage& image);

  private:
    QPainter& painter_;
    std::optional<QRegion> limit_;
    QPen pen_;
    QFont font_;
    QPoint position_;
    int bkMode_ = OPAQUE;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bkColor_ = RGB(255, 255, 255);
};
