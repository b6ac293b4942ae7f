#include "window/statusarea.h"

#include <QFontMetrics>
#include <QRegion>
#include <algorithm>

#include "platform/colors.h"
#include "platform/devicecontext.h"
#include "platform/metrics.h"

CStatusArea::CStatusArea(QWidget* parent) {
    Init(0, 0, 0, 0, parent, QStringLiteral("StatusArea"), nullptr, GetSysColorBrush(COLOR_BTNFACE),
         0);
    const DialogBaseUnits units = GetDialogBaseUnits();
    unitX_ = units.x;
    unitY_ = units.y;
}

QString CStatusArea::ScoreText() const {
    if (total == 0) {
        return QStringLiteral("Done");
    }
    const int answered = right + wrong;
    const int percent = answered != 0 ? right * 100 / answered : 100;
    return QString::asprintf("%3d / %3d = %3d%% (%3d)", right, answered, percent, total);
}

void CStatusArea::OnPaint(CDeviceContext& dc) {
    const int width = GetBounds().Width();
    const int height = GetBounds().Height();
    const int fx = GetSystemMetrics(SM_CXDLGFRAME);
    const int fy = GetSystemMetrics(SM_CYDLGFRAME);

    if (IsFramed()) {
        DrawFrame(dc, false);
    }
    const QRegion clip =
        IsFramed() ? QRegion(fx, fy, width - 2 * fx, height - fy) : QRegion(0, 0, width, height);
    dc.SelectClipRgn(&clip);

    const int textTop = (height - unitY_) / 2;
    const int textBottom = IsFramed() ? height - fy : height;
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    Rect scoreRect{unitX_, textTop, width, textBottom};
    dc.DrawTextW(ScoreText(), scoreRect, DT_LEFT | DT_TOP);
    Rect nameRect{0, textTop, width - unitX_, textBottom};
    if (note.isEmpty()) {
        dc.DrawTextW(lessonName, nameRect, DT_RIGHT);
    } else {
        const QFontMetrics metrics(dc.GetFont());
        const int room = width - 3 * unitX_ - metrics.horizontalAdvance(ScoreText());
        dc.DrawTextW(metrics.elidedText(note, Qt::ElideRight, std::max(room, 0)), nameRect,
                     DT_RIGHT);
    }

    dc.SelectClipRgn(nullptr);
}
