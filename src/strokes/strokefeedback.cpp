/*
 * Picks the canvas pen for a stroke as it starts and colours the stroke by its grade when it ends.
 * Both decisions use the current card and the feedback data files named in the string table, whose
 * names are loaded again on each call.
 */
#include "strokes/strokefeedback.h"

#include <string>

#include "common/environment.h"
#include "platform/devicecontext.h"
#include "resources/stringtable.h"
#include "strokes/drawarea.h"

namespace {

std::string LoadFileName(StringId id) {
    return LoadString(id).toStdString();
}

}  // namespace

const QPen& FeedbackPen() {
    // A function-local static: built on the first call, after which the same pen is returned.
    static const QPen pen = CreatePen(PS_SOLID, 2, kFeedbackPenColor);
    return pen;
}

COLORREF GradeColor(StrokeGrade grade) {
    switch (grade) {
        case StrokeGrade::kUnsure:
            return RGB(0, 0, 255);
        case StrokeGrade::kIncorrect:
        case StrokeGrade::kReversed:
            return RGB(255, 0, 0);
        case StrokeGrade::kCorrect:
            break;
    }
    // Correct, and any value outside the listed ones, come out black.
    return RGB(0, 0, 0);
}

void ChooseStrokePen(CDrawArea& canvas, const CCard* card, LessonType lessonType, bool feedback) {
    const QPen& feedbackPen = FeedbackPen();
    if (!feedback) {
        canvas.SetCurrentPen(canvas.GetDefaultPen());
        return;
    }
    // With feedback on but no card, every stroke gets the feedback pen.
    if (card == nullptr) {
        canvas.SetCurrentPen(feedbackPen);
        return;
    }
    const bool graded =
        StrokeGetsFeedbackPen(canvas.GetStrokeCount(), card->characters, card->characterFlags,
                              lessonType, LoadFileName(StringId::kFeedbackIndexFile),
                              LoadFileName(StringId::kFeedbackDataFile), canvas.Env().searchPath);
    canvas.SetCurrentPen(graded ? feedbackPen : canvas.GetDefaultPen());
}

std::optional<StrokeGrade> GradeLastStroke(CDrawArea& canvas, const CCard* card,
                                           LessonType lessonType, bool feedback) {
    if (card == nullptr || !feedback) {
        return std::nullopt;
    }
    // The last stroke is the one just released: three strokes on the canvas give k = 2.
    const int k = canvas.GetStrokeCount() - 1;
    if (k < 0) {
        return std::nullopt;
    }
    const StrokeGrade grade =
        GradeCardStroke(canvas.GetStroke(k), k, card->characters, lessonType,
                        LoadFileName(StringId::kFeedbackIndexFile),
                        LoadFileName(StringId::kFeedbackDataFile), canvas.Env().searchPath);
    canvas.SetStrokeColor(k, GradeColor(grade));
    return grade;
}
