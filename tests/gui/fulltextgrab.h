#pragma once
// Opening a row's full text in the viewer, for the tests of the combo rows.

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>

#include "display/euctextdlg.h"
#include "gui/guitestsupport.h"
#include "window/buttoncontrol.h"

namespace guitest {

// Clicks a row's "..." button and returns a picture of the viewer it opens,
// closed again with Esc; a null image when no viewer came up. The viewer is
// modal: it is grabbed from within its own event loop.
inline QImage GrabFullTextViewer(QWidget* button) {
    QImage viewerImage;
    QTimer::singleShot(0, [&viewerImage] {
        CEUCTextDlg* viewer = CEUCTextDlg::Current();
        ASSERT_NE(viewer, nullptr);
        viewerImage = Grab(viewer->Dialog());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(viewer->Dialog(), &escape);
    });
    static_cast<CButtonControl*>(button)->click();
    return viewerImage;
}

}  // namespace guitest
