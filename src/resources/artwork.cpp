/*
 * Draws the program's pictures in code: the program icon and the about icon, both built around the
 * four strokes of 中, the striped pattern bitmap, and the splash picture that combines the pattern,
 * the program icon, numbered stroke-order badges and titles. DrawIcon and LoadBitmapResource map
 * resource ids to these drawings and return a null image for any other id. LoadIconResource wraps
 * an icon id in an engine that draws each size only when first asked for and keeps it.
 */
#include "resources/artwork.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>

namespace {

constexpr int kPatternWidth = 640;
constexpr int kPatternHeight = 10;
constexpr int kFadeStart = 180;
constexpr int kFadeEnd = 286;
constexpr QColor kPaleCyan{205, 255, 255};
constexpr QColor kSealRed{178, 34, 34};
constexpr QColor kInk{32, 32, 32};
constexpr int kSplashSize = 240;

// The four strokes of 中 in writing order, in a unit square.
struct Stroke {
    std::array<QPointF, 3> points;
    // How many entries of points are used; two-point strokes leave the third unused.
    int count;
};
constexpr std::array<Stroke, 4> kZhongStrokes = {{
    {{QPointF(0.28, 0.33), QPointF(0.28, 0.63)}, 2},                       // left side
    {{QPointF(0.28, 0.33), QPointF(0.72, 0.33), QPointF(0.72, 0.63)}, 3},  // top and right
    {{QPointF(0.28, 0.60), QPointF(0.72, 0.60)}, 2},                       // bottom
    {{QPointF(0.50, 0.14), QPointF(0.50, 0.88)}, 2},                       // the long middle
}};

// Draws 中 into `box`, stroke k in colours[k]. Points are snapped to the pixel
// grid so that small icons stay sharp.
void DrawZhong(QPainter& painter, const QRectF& box, qreal penWidth,
               const std::array<QColor, 4>& colours) {
    // The pen width is rounded to whole pixels, at least 1: the 16-pixel program icon's 1.44
    // becomes 1.
    const qreal width = std::max<qreal>(1, std::round(penWidth));
    // An odd width centred on a pixel edge would blur across two pixels, so its points move to
    // pixel centres: a 3-pixel line at x 10.5 covers pixels 9 to 11 exactly; an even width stays
    // on the edges.
    const qreal offset = static_cast<int>(width) % 2 == 1 ? 0.5 : 0.0;
    const auto snap = [offset](qreal v) { return std::round(v) + offset; };
    for (std::size_t k = 0; k < kZhongStrokes.size(); ++k) {
        const Stroke& stroke = kZhongStrokes[k];
        QPainterPath path;
        for (int i = 0; i < stroke.count; ++i) {
            const QPointF p(snap(box.left() + stroke.points[i].x() * box.width()),
                            snap(box.top() + stroke.points[i].y() * box.height()));
            // The first point starts the path and the others extend it, so the three-point stroke
            // makes one corner shaped by the round join.
            if (i == 0) {
                path.moveTo(p);
            } else {
                path.lineTo(p);
            }
        }
        painter.setPen(QPen(colours[k], width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // No brush, so the open paths are only stroked, never filled.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

QImage Transparent(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Premultiplied ARGB filled transparent, so whatever the icons leave unpainted stays
    // see-through.
    image.fill(Qt::transparent);
    return image;
}

// A red seal with the character in white.
QImage DrawProgramIcon(int size) {
    QImage image = Transparent(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A sixteenth of the size on each side: at 32 pixels the seal is a 28-pixel square from (2,
    // 2).
    const qreal margin = size / 16.0;
    const QRectF seal(margin, margin, size - 2 * margin, size - 2 * margin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSealRed);
    // The corner radius is 18 percent of the size; the strokes are 9 percent wide before DrawZhong
    // rounds them.
    painter.drawRoundedRect(seal, size * 0.18, size * 0.18);
    const QColor white(Qt::white);
    DrawZhong(painter, seal, size * 0.09, {white, white, white, white});
    return image;
}

// A flash card with ruled pale cyan bands and the character in the drill's
// feedback colours: black correct, blue unsure, red incorrect.
QImage DrawAboutIcon(int size) {
    QImage image = Transparent(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = size / 16.0;
    // Twice the margin above and below, so the card is wider than tall: at 16 pixels it is 14 by
    // 12 from (1, 2).
    const QRectF card(margin, margin * 2, size - 2 * margin, size - 4 * margin);
    // The grey border is one pixel up to 32 pixels and a thirty-second of the size above.
    painter.setPen(QPen(QColor(160, 160, 160), std::max(1.0, size / 32.0)));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, size * 0.08, size * 0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPaleCyan);
    // The card's height in six bands: stripes start half a band into bands 0, 2 and 4 and are half
    // a band tall; at 16 pixels they are 1-pixel stripes at y 3, 7 and 11, inset by the margin on
    // both sides.
    const qreal band = card.height() / 6;
    for (int i = 0; i < 3; ++i) {
        painter.drawRect(QRectF(card.left() + margin, card.top() + band * (2 * i) + band / 2,
                                card.width() - 2 * margin, band / 2));
    }
    // The character sits in the largest square centred on the card, so it keeps its proportions.
    const qreal side = std::min(card.width(), card.height());
    const QRectF square(card.center().x() - side / 2, card.center().y() - side / 2, side, side);
    // Colours follow stroke order: the left side and the top with the right side in black, the
    // bottom in blue, the long middle in red.
    DrawZhong(painter, square, size * 0.08,
              {QColor(Qt::black), QColor(Qt::black), QColor(0, 0, 255), QColor(255, 0, 0)});
    return image;
}

}  // namespace

QImage DrawPatternBitmap() {
    // RGB32 and filled white, so the pattern is opaque and its bottom five rows stay white, giving
    // alternate stripes when it is tiled.
    QImage image(kPatternWidth, kPatternHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < kPatternWidth; ++x) {
        // Only red changes: white (255) to pale cyan (205) across the fade.
        const int span = kFadeEnd - kFadeStart;
        // Clamped so columns before kFadeStart stay white and those from kFadeEnd on stay pale
        // cyan.
        const int t = std::clamp(x - kFadeStart, 0, span);
        // Integer arithmetic over a span of 106: column 233 gives t 53 and red 255 - 50 * 53 / 106
        // = 230.
        const int red = 255 - (255 - kPaleCyan.red()) * t / span;
        for (int y = 0; y < kPatternHeight / 2; ++y) {
            image.setPixel(x, y, qRgb(red, 255, 255));
        }
    }
    return image;
}

QImage DrawSplashPicture() {
    QImage image(kSplashSize, kSplashSize, QImage::Format_RGB32);
    QPainter painter(&image);
    // Tiled from the origin; at 240 pixels wide only the pattern's first 240 columns show, so the
    // fade begins 60 pixels from the right edge.
    painter.fillRect(image.rect(), QBrush(DrawPatternBitmap()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF seal(60, 20, 120, 120);
    // Drawn at 120 pixels into a 120-pixel rectangle, so the icon lands unscaled at (60, 20).
    painter.drawImage(seal, DrawProgramIcon(120));

    // The stroke order: numbers at the start of each stroke.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    small.setBold(true);
    painter.setFont(small);
    // The margin DrawProgramIcon gives a 120-pixel seal, so inner is exactly the square the
    // strokes were drawn in and the badge positions share its unit coordinates.
    const qreal margin = 120 / 16.0;
    const QRectF inner = seal.adjusted(margin, margin, -margin, -margin);
    // Beside each stroke's start, in the seal's unit square.
    const std::array<QPointF, 4> badges = {QPointF(0.15, 0.47), QPointF(0.63, 0.22),
                                           QPointF(0.38, 0.71), QPointF(0.38, 0.13)};
    for (std::size_t k = 0; k < badges.size(); ++k) {
        const QPointF centre(inner.left() + badges[k].x() * inner.width(),
                             inner.top() + badges[k].y() * inner.height());
        // A 12-pixel disc centred on the point and numbered k + 1, so the badges count 1 to 4 in
        // the order of kZhongStrokes.
        const QRectF badge(centre - QPointF(6, 6), QSizeF(12, 12));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 160, 0));
        painter.drawEllipse(badge);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QString::number(k + 1));
    }

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(24);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(kInk);
    // The title band runs from y 150 to 184, below the seal's bottom at 140; the two subtitle
    // lines follow at 186 and 204, 18 pixels tall each, ending 18 pixels above the bottom.
    painter.drawText(QRectF(0, 150, kSplashSize, 34), Qt::AlignCenter,
                     QStringLiteral("Taldoru CHT"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(12);
    painter.setFont(subtitle);
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QRectF(0, 186, kSplashSize, 18), Qt::AlignCenter,
                     QStringLiteral("Traditional Chinese characters"));
    painter.drawText(QRectF(0, 204, kSplashSize, 18), Qt::AlignCenter,
                     QStringLiteral("flash cards and stroke order"));
    return image;
}

QImage DrawIcon(int id, int size) {
    switch (id) {
        case IDI_PROGRAM:
            return DrawProgramIcon(size);
        case IDI_ABOUT:
            return DrawAboutIcon(size);
        default:
            return QImage();
    }
}

QImage LoadBitmapResource(int id) {
    switch (id) {
        case IDB_SPLASH:
            return DrawSplashPicture();
        case IDB_PATTERN:
            return DrawPatternBitmap();
        default:
            return QImage();
    }
}

namespace {

// The sizes the engine draws; any request in between is scaled down from the next size up.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Draws each size of an icon the first time it is asked for: a window on a
// platform that takes no icon (offscreen) or only one size draws none or one.
class CDrawnIconEngine : public QIconEngine {
  public:
    explicit CDrawnIconEngine(int id) : id_(id) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        // The smallest drawn size that covers the request, scaled down to it.
        const int side = std::max(size.width(), size.height());
        int drawn = kIconSizes[std::size(kIconSizes) - 1];
        for (const int s : kIconSizes) {
            if (s >= side) {
                drawn = s;
                break;
            }
        }
        // One cache entry per drawn size, filled the first time; mode and state are ignored, so
        // all modes share it.
        QPixmap& picture = drawn_[drawn];
        if (picture.isNull()) {
            picture = QPixmap::fromImage(DrawIcon(id_, drawn));
        }
        // Only a square request of exactly a drawn size skips scaling; a 32 by 16 request uses the
        // 32 drawing and, keeping the aspect ratio, comes back 16 by 16.
        return drawn == side && size.width() == size.height()
                   ? picture
                   : picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        // The icons are square, so the size offered is the request's shorter side.
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const int s : kIconSizes) {
            sizes.append(QSize(s, s));
        }
        return sizes;
    }

    // The copy takes the cache of drawn sizes along with the id.
    QIconEngine* clone() const override { return new CDrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("taldoru-drawn"); }

  private:
    int id_;
    std::map<int, QPixmap> drawn_;
};

}  // namespace

QIcon LoadIconResource(int id) {
    // Checked here so that an unknown id gives a null icon rather than an engine whose drawings
    // would all be null.
    if (id != IDI_PROGRAM && id != IDI_ABOUT) {
        return QIcon();
    }
    // QIcon owns the engine.
    return QIcon(new CDrawnIconEngine(id));
}
