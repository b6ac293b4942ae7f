#pragma once
// Colours as COLORREF values (0x00BBGGRR) and the fixed system palette.
//
// The drill looks the same on every desktop theme: the system colours are one
// fixed light palette, not the theme's.

#include <QBrush>
#include <QColor>
#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF color) {
    return static_cast<int>(color & 0xFF);
}
constexpr int GetGValue(COLORREF color) {
    return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF color) {
    return static_cast<int>((color >> 16) & 0xFF);
}

QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);

// System colour indexes.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;

// The palette's colour of `index`; black for an index the palette lacks.
COLORREF GetSysColor(int index);

// A solid brush of GetSysColor(index).
QBrush GetSysColorBrush(int index);
