#include "app/splash.h"

#include <QPainter>

#include "platform/metrics.h"
#include "resources/artwork.h"

QRect SplashRect(const QRect& workArea) {
    return QRect((workArea.width() - kSplashSize) / 2, (workArea.height() - kSplashSize) / 2,
                 kSplashSize, kSplashSize);
}

CSplashWindow::CSplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(LoadBitmapResource(IDB_SPLASH)) {
    // Hiding or closing the splash must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setGeometry(SplashRect(GetWorkArea()));
}

void CSplashWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // The picture centred; one larger than the window is cut at its edges.
    const QRect target =
        QRect(QPoint(0, 0), picture_.size())
            .translated((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    painter.drawImage(target, picture_);
}

void ShowSplash(const Environment& environment, std::uint32_t milliseconds) {
    CSplashWindow splash;
    splash.show();
    environment.Sleep(milliseconds);
    splash.hide();
}
