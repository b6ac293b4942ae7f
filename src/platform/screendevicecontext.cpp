/*
 * Paints on a one-pixel opaque image whose painter, built first as the earlier base, uses the
 * application font.
 */
#include "platform/screendevicecontext.h"

#include <QGuiApplication>

screendc::Surface::Surface() : image(1, 1, QImage::Format_RGB32), painter(&image) {
    painter.setFont(QGuiApplication::font());
}

CScreenDeviceContext::CScreenDeviceContext() : CDeviceContext(painter) {}
