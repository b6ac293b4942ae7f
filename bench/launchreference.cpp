// The reference of bench_launch: the least a Qt Widgets program does to put
// one window on screen. It shows an empty 380 x 550 window and quits once the
// window has been painted.

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class CPaintedWindow : public QWidget {
  protected:
    bool event(QEvent* event) override {
        const bool result = QWidget::event(event);
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        }
        return result;
    }

  private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CPaintedWindow window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.resize(380, 550);
    window.show();
    return QApplication::exec();
}
