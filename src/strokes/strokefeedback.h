#pragma once
// Feedback while drawing: the drill window's part as a listener of the canvas.
// Its MouseDown calls ChooseStrokePen (the stroke just begun is already
// counted, its first segment not yet drawn) and its MouseUp calls
// GradeLastStroke; MouseMove does nothing.
//
// While a stroke that will be graded is drawn, the live pen is the orange
// feedback pen; on release the stroke takes the colour of its grade. With the
// feedback setting off strokes are drawn with the canvas's default pen and
// stay black. The feedback data ("feedbkcht.ind", "feedbkcht.dat", strings
// kFeedbackIndexFile and kFeedbackDataFile) are read along the search path at every call; nothing
// is cached.
//
// `card` is the drill's current card (none without a lesson), its cells of
// lesson type `lessonType` (the type of the file the card came from).

#include <QPen>
#include <optional>

#include "lesson/card.h"
#include "lesson/lessontype.h"
#include "platform/colors.h"
#include "strokes/grading.h"

class CDrawArea;

// Orange, RGB(255, 102, 0), solid, 2 pixels wide with round ends and joins.
inline constexpr COLORREF kFeedbackPenColor = RGB(255, 102, 0);
// Made on first use; kept for the program's run.
const QPen& FeedbackPen();

// Black for Correct, blue for Unsure, red for Incorrect and Reversed.
COLORREF GradeColor(StrokeGrade grade);

// Sets the canvas's live pen for the stroke just begun: the default pen with
// feedback off, or when a character before the stroke's place lacks feedback
// data (its characterFlags bit kFlagFeedbackData is clear); otherwise, and
// without a card, the feedback pen.
void ChooseStrokePen(CDrawArea& canvas, const CCard* card, LessonType lessonType, bool feedback);

// Grades the canvas's last stroke against the card's feedback data and gives
// it the grade's colour (the canvas repaints). Nothing without a card, with
// feedback off or without strokes. Returns the grade given, if any.
std::optional<StrokeGrade> GradeLastStroke(CDrawArea& canvas, const CCard* card,
                                           LessonType lessonType, bool feedback);
