#pragma once
// Small helpers of the GUI tests: pixels of grabbed images, snapshots for
// looking at what is drawn, and tiny HBF fonts written on the fly.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lesson/jpnchar.h"
#include "platform/colors.h"

namespace guitest {

inline QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Runs the event loop until `done` answers true or a second has passed.
inline bool ProcessEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// Sends a mouse event at `at` (widget coordinates) straight to `widget`.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline QImage BlankImage(int width, int height, COLORREF color = RGB(255, 255, 255)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(color));
    return image;
}

inline COLORREF PixelAt(const QImage& image, int x, int y) {
    return FromQColor(QColor(image.pixel(x, y)));
}

// How many pixels of `area` are `color`.
inline int CountPixels(const QImage& image, COLORREF color, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += PixelAt(image, x, y) == color ? 1 : 0;
        }
    }
    return count;
}

// With TALDORU_SNAPSHOT_DIR set, saves the image there as <name>.png to be
// looked at; otherwise does nothing.
inline void SaveSnapshot(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("TALDORU_SNAPSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
    }
}

// Half-open runs [first, last + 1) of the indexes from `first` to `last` for
// which `has(index)` holds.
template <typename Has>
std::vector<std::pair<int, int>> RunsWhere(int first, int last, Has has) {
    std::vector<std::pair<int, int>> runs;
    for (int i = first; i <= last; ++i) {
        if (!has(i)) {
            continue;
        }
        if (!runs.empty() && runs.back().second == i) {
            runs.back().second = i + 1;
        } else {
            runs.emplace_back(i, i + 1);
        }
    }
    return runs;
}

// Half-open runs of columns in row `y` whose pixel is `color`.
inline std::vector<std::pair<int, int>> RunsInRow(const QImage& image, int y, COLORREF color) {
    return RunsWhere(0, image.width() - 1, [&](int x) { return PixelAt(image, x, y) == color; });
}

// The same down column `x`.
inline std::vector<std::pair<int, int>> RunsInColumn(const QImage& image, int x, COLORREF color) {
    return RunsWhere(0, image.height() - 1, [&](int y) { return PixelAt(image, x, y) == color; });
}

// Half-open runs of the rows of `area` that hold a pixel of `color`: the
// lines of a text or of a row of glyphs.
inline std::vector<std::pair<int, int>> InkLines(const QImage& image, const QRect& area,
                                                 COLORREF color) {
    return RunsWhere(area.top(), area.bottom(), [&](int y) {
        return CountPixels(image, color, QRect(area.left(), y, area.width(), 1)) > 0;
    });
}

// The smallest rectangle holding every pixel of `area` that differs from
// `background`; a null QRect when there is none.
inline QRect InkBounds(const QImage& image, const QRect& area, COLORREF background) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (PixelAt(image, x, y) != background) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Writes an HBF font of `count` glyphs, codes firstCode.., into `dir`: the
// definition file <name>.hbf and the bitmap file <name>.bin. `ink(glyph, x, y)`
// tells whether a pixel of a glyph is ink. Returns the definition path.
inline QString WriteHbfFont(const QString& dir, const QString& name, int width, int height,
                            std::uint16_t firstCode, int count,
                            const std::function<bool(int glyph, int x, int y)>& ink) {
    const int rowBytes = (width + 7) / 8;
    QByteArray bitmaps(count * height * rowBytes, '\0');
    for (int glyph = 0; glyph < count; ++glyph) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (ink(glyph, x, y)) {  // 1 bits are ink in the file
                    bitmaps[(glyph * height + y) * rowBytes + x / 8] |=
                        static_cast<char>(0x80 >> (x % 8));
                }
            }
        }
    }
    QFile bin(dir + QStringLiteral("/") + name + QStringLiteral(".bin"));
    if (!bin.open(QIODevice::WriteOnly)) {
        return {};
    }
    bin.write(bitmaps);
    bin.close();

    const QString definition = QStringLiteral(
                                   "HBF_START_FONT 1.1\n"
                                   "HBF_CODE_SCHEME test\n"
                                   "FONT %1\n"
                                   "SIZE %2 75 75\n"
                                   "HBF_BITMAP_BOUNDING_BOX %3 %2 0 0\n"
                                   "FONTBOUNDINGBOX %3 %2 0 0\n"
                                   "HBF_START_CODE_RANGES\n"
                                   "HBF_CODE_RANGE 0x%4-0x%5 %1.bin 0\n"
                                   "HBF_END_CODE_RANGES\n"
                                   "HBF_END_FONT\n")
                                   .arg(name)
                                   .arg(height)
                                   .arg(width)
                                   .arg(firstCode, 4, 16, QLatin1Char('0'))
                                   .arg(firstCode + count - 1, 4, 16, QLatin1Char('0'));
    const QString path = dir + QStringLiteral("/") + name + QStringLiteral(".hbf");
    QFile hbf(path);
    if (!hbf.open(QIODevice::WriteOnly)) {
        return {};
    }
    hbf.write(definition.toLatin1());
    return path;
}

// One single-byte cell for each letter of an ASCII text.
inline JpnCharList AsciiCells(const char* text) {
    JpnCharList cells;
    for (const char* c = text; *c != '\0'; ++c) {
        cells.Add(JpnChar::Single(static_cast<std::uint8_t>(*c)));
    }
    return cells;
}

}  // namespace guitest
