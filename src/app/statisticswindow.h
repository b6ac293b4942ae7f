#pragma once
// CStatisticsWindow: the picture of the learner's progress, drawn with Qt
// Charts from a StudyStatistics: the cards due in the next 30 days (overdue
// ones in today's bar), the reviews of each of the last 90 days split by
// rating, the true retention of the last 30 days, the cards by state (new,
// learning, young, mature), and a table of the lessons drilled (file name,
// with the path as its tool tip; cards, due, mature). "Save as PNG..." saves the window's picture; "Close" closes it.
//
// The window owns its charts; it keeps nothing of the study plan, whose
// figures it is given when made.

#include <QDialog>
#include <QString>

#include "study/studystatistics.h"

class CStudyRecorder;
class QTableWidget;

class CStatisticsWindow : public QDialog {
    Q_OBJECT

  public:
    CStatisticsWindow(const StudyStatistics& statistics, QWidget* owner);

    // The window's picture (as it is laid out now) saved as a PNG file;
    // false when it cannot be written.
    bool SavePicture(const QString& path);
    // The table of lessons, for a look at its rows.
    QTableWidget* LessonTable() const { return lessons_; }

  private:
    // Asks for a file and saves the picture there, saying so when it fails.
    void SavePictureAs();

    QTableWidget* lessons_ = nullptr;
};

// Reads the plan's figures for today and runs the window modally over
// `owner`; nothing when the figures cannot be read (the plan says why).
void RunStatisticsWindow(QWidget* owner, CStudyRecorder& plan);
