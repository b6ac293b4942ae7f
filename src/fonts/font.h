#pragma once
// CFont: a font that draws rows of lesson characters (JpnChar cells).
//
// Holds whether construction succeeded and the colour fields; the drawing
// operations come from the subclasses. One-byte cells are drawn as ordinary
// text in the target's current font, under the font's background mode.

#include <QFont>
#include <optional>

#include "fonts/rowlayout.h"
#include "lesson/jpnchar.h"
#include "platform/colors.h"
#include "platform/devicecontext.h"

class CFont {
  public:
    virtual ~CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Draws `cells` fitted into the box (x, y, width, height).
    virtual void DrawChars(CDeviceContext& dc, int x, int y, int width, int height,
                           const JpnCharList& cells, int alignment) = 0;
    // The row's width in pixels at natural size.
    virtual int GetCharsWidth(const JpnCharList& cells) = 0;
    // The platform font behind this font; none for bitmap fonts.
    virtual std::optional<QFont> GetLogFont() { return std::nullopt; }
    virtual bool IsOpen() { return open_; }
    virtual void SetColors(COLORREF textColor, COLORREF backgroundColor) {
        textColor_ = textColor;
        backgroundColor_ = backgroundColor;
    }
    // TRANSPARENT or OPAQUE, for one-byte cells.
    virtual void SetBackgroundMode(int mode) { backgroundMode_ = mode; }
    virtual int GetBackgroundMode() { return backgroundMode_; }

  protected:
    CFont() = default;

    bool open_ = false;
    COLORREF textColor_ = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF backgroundColor_ = GetSysColor(COLOR_WINDOW);
    int backgroundMode_ = OPAQUE;
};
