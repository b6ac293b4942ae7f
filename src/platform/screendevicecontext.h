#pragma once
// CScreenDeviceContext: the screen's device context, for measuring text outside
// any paint (DrawTextW with DT_CALCRECT) in the application font, the screen's
// default font here. Drawing on it shows nothing anywhere. To pass it in a
// message, take the address of its CDeviceContext (not of the object itself).

#include <QImage>
#include <QPainter>

#include "platform/devicecontext.h"

namespace screendc {

// The surface the context draws on: constructed before the context itself.
struct Surface {
    Surface();
    QImage image;
    QPainter painter;
};

}  // namespace screendc

class CScreenDeviceContext : private screendc::Surface, public CDeviceContext {
  public:
    // A QGuiApplication must exist.
    CScreenDeviceContext();
};
