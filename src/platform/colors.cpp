/*
 * Converts between COLORREF values and Qt colours, and gives a fixed light system palette and
 * solid brushes of its colours.
 */
#include "platform/colors.h"

// Builds the colour from the red, green and blue bytes; QColor then defaults to fully opaque.
QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The alpha channel is dropped, since COLORREF holds only three bytes.
COLORREF FromQColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

COLORREF GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW:
            return RGB(0xFF, 0xFF, 0xFF);
        case COLOR_WINDOWTEXT:
            return RGB(0x00, 0x00, 0x00);
        case COLOR_BTNFACE:
            return RGB(0xF0, 0xF0, 0xF0);
        case COLOR_BTNSHADOW:
            return RGB(0xA0, 0xA0, 0xA0);
        case COLOR_GRAYTEXT:
            return RGB(0x6D, 0x6D, 0x6D);
        case COLOR_BTNHIGHLIGHT:
            return RGB(0xFF, 0xFF, 0xFF);
        case COLOR_3DDKSHADOW:
            return RGB(0x69, 0x69, 0x69);
        case COLOR_3DLIGHT:
            return RGB(0xE3, 0xE3, 0xE3);
        default:
            return RGB(0, 0, 0);
    }
}

QBrush GetSysColorBrush(int index) {
    return QBrush(ToQColor(GetSysColor(index)));
}
