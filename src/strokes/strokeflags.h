#pragma once
// Marking a loaded lesson's characters with what stroke data exist for them.
// characterFlags bit 0 (kFlagStrokeData): the key is in the large or the
// normal stroke index; bit 1 (kFlagFeedbackData): it is in the feedback index.
// Up to three index searches per character, each opening and closing its file.

#include <string>

#include "app/searchpath.h"
#include "lesson/card.h"
#include "lesson/lesson.h"

// Sets the flags of every card of the lesson, in card order. The names are
// base names ("lgstrokescht", "strokescht", "feedbkcht"); ".ind" is appended.
// Call right after loading, before the first card is drawn.
void MarkStrokeFlags(CLesson& lesson, const std::string& largeBase, const std::string& normalBase,
                     const std::string& feedbackBase);

// The same for one card: characterFlags gets one byte per character, each
// computed afresh.
void MarkCardStrokeFlags(CCard& card, const std::string& largeBase, const std::string& normalBase,
                         const std::string& feedbackBase, const SearchPath& path = GetSearchPath());
