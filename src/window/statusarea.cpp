/*
 * Paints the status line from the public fields. The score goes on the left, and the lesson name
 * or the elided note goes on the right. The study text is centred between them, and only where it
 * fits. The frame, clip, background colour and transparent mode are set before any text is drawn,
 * and the clip is cleared at the end.
 */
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
    // unitX_ serves as the margin between texts and edges, and unitY_ as the text height used to
    // centre the line vertically.
    const DialogBaseUnits units = GetDialogBaseUnits();
    unitX_ = units.x;
    unitY_ = units.y;
}

QString CStatusArea::ScoreText() const {
    if (total == 0) {
        return QStringLiteral("Done");
    }
    const int answered = right + wrong;
    // The integer percent is truncated: 2 right out of 3 answered gives 66.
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
    // Inside a frame, the clip starts below the top frame and keeps inside both side frames.
    const QRegion clip =
        IsFramed() ? QRegion(fx, fy, width - 2 * fx, height - fy) : QRegion(0, 0, width, height);
    dc.SelectClipRgn(&clip);

    // Centres one unit of height: a height of 30 with unitY_ 16 gives a top of 7.
    const int textTop = (height - unitY_) / 2;
    const int textBottom = IsFramed() ? height - fy : height;
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    Rect scoreRect{unitX_, textTop, width, textBottom};
    dc.DrawTextW(ScoreText(), scoreRect, DT_LEFT | DT_TOP);
    Rect nameRect{0, textTop, width - unitX_, textBottom};
    // A note takes the name's place while it is not empty, cut short where it
    // would run into the score.
    QString rightText = lessonName;
    if (!note.isEmpty()) {
        const QFontMetrics metrics(dc.GetFont());
        // The width left for the note is the line width less the score's advance and three
        // margins. It is clamped at 0 before elision.
        const int room = width - 3 * unitX_ - metrics.horizontalAdvance(ScoreText());
        rightText = metrics.elidedText(note, Qt::ElideRight, std::max(room, 0));
    }
    dc.DrawTextW(rightText, nameRect, DT_RIGHT);
    if (!studyText.isEmpty()) {
        // Centred in the room the score and the right text leave, or not at all.
        Rect score{0, 0, 0, 0};
        // Each text is measured first, without drawing (DT_CALCRECT), so that the gap between
        // score and right text can be found.
        dc.DrawTextW(ScoreText(), score, DT_LEFT | DT_CALCRECT);
        Rect name{0, 0, 0, 0};
        dc.DrawTextW(rightText, name, DT_LEFT | DT_CALCRECT);
        Rect study{0, 0, 0, 0};
        dc.DrawTextW(studyText, study, DT_LEFT | DT_CALCRECT);
        // The gap runs from one margin past the score to one margin before the right text. With
        // width 400, unitX_ 8, a score 100 wide and a name 80 wide, it runs from left 116 to right
        // 304.
        const int left = unitX_ + score.Width() + unitX_;
        const int right = width - unitX_ - name.Width() - unitX_;
        if (study.Width() <= right - left) {
            const int centred =
                std::clamp((width - study.Width()) / 2, left, right - study.Width());
            Rect studyRect{centred, textTop, centred + study.Width(), textBottom};
            dc.DrawTextW(studyText, studyRect, DT_LEFT | DT_TOP);
        }
    }

    // Removes the clip so that later drawing on the same context is not limited by it.
    dc.SelectClipRgn(nullptr);
}
