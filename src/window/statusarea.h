#pragma once
// CStatusArea: the status line: the drill's score on the left, the lesson's
// name (or a note) on the right, the study plan's line ("Due today: N, new:
// M", or what the answers would schedule) centred between them where it fits,
// inside a sunken frame on the button face colour.
//
// The drill controller writes the fields directly and then calls Repaint. A
// notice, while there is one, stands in the lesson name's place, cut short
// with "..." where it would run into the score.

#include <QString>

#include "window/basewindow.h"

class CStatusArea : public CBaseWindow {
  public:
    // Creates the window at (0, 0) with size 0 x 0 as a child of `parent`.
    explicit CStatusArea(QWidget* parent);

    // "%3d / %3d = %3d%% (%3d)" with right, answered, percent right (100 before
    // the first answer) and total; "Done" when total is 0.
    QString ScoreText() const;

    void OnPaint(CDeviceContext& dc) override;

    int right = 0;  // right answers of the current drill
    int wrong = 0;  // wrong answers
    int total = 0;  // cards in the current selection; 0 when there is none
    QString lessonName;
    QString studyText;  // empty: none
    // A short message shown on the right instead of the lesson's name while
    // it is not empty.
    QString note;

  private:
    int unitX_ = 0;
    int unitY_ = 0;
};
