/*
 * Stores one lesson file's progress path, card count and whether the file could be read.
 */
#include "lesson/wheelelement.h"

#include <utility>

CWheelElement::CWheelElement(std::string progressPath, int cardCount, bool lessonRead)
    : progressPath_(std::move(progressPath)), cardCount_(cardCount), lessonRead_(lessonRead) {}

CWheelElement::~CWheelElement() = default;
