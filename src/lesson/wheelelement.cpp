#include "lesson/wheelelement.h"

#include <utility>

CWheelElement::CWheelElement(std::string progressPath, int cardCount)
    : progressPath_(std::move(progressPath)), cardCount_(cardCount) {}

CWheelElement::~CWheelElement() = default;
