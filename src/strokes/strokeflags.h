#pragma once
// Marking a loaded lesson's characters with what stroke data exist for them.
// characterFlags bit 0 (kFlagStrokeData): the character's key (StrokeKeyFor,
// by its file's lesson type) is in the large or the normal stroke index; bit 1
// (kFlagFeedbackData): it is in the feedback index. A character without a key
// gets neither. Each call reads each index file once, from the first directory
// of the search path that opens it (the file FindIndexRecord would search),
// and looks every character up in memory: a big lesson opens in a fraction of
// the time a search of the file per character takes.

#include <string>
#include <vector>

#include "common/searchpath.h"
#include "lesson/card.h"
#include "lesson/lesson.h"
#include "lesson/lessontype.h"

// Sets the flags of every card of the lesson, in card order, looking the
// characters up along the search path of the lesson's Env(); cardTypes[i] is
// the lesson type of the file that card i came from (a lesson opened from
// several files mixes types). A card without an entry in cardTypes is marked
// as having no data. The names are base names ("lgstrokescht", "strokescht",
// "feedbkcht"); ".ind" is appended. Call right after loading, before the first
// card is drawn.
void MarkStrokeFlags(CLesson& lesson, const std::vector<LessonType>& cardTypes,
                     const std::string& largeBase, const std::string& normalBase,
                     const std::string& feedbackBase);

// The same for a lesson whose cards all share one lesson type.
void MarkStrokeFlags(CLesson& lesson, LessonType lessonType, const std::string& largeBase,
                     const std::string& normalBase, const std::string& feedbackBase);

// The same for one card of a lesson of type lessonType: characterFlags gets
// one byte per character, each computed afresh.
void MarkCardStrokeFlags(CCard& card, LessonType lessonType, const std::string& largeBase,
                         const std::string& normalBase, const std::string& feedbackBase,
                         const SearchPath& path);
