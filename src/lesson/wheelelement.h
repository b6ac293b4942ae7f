#pragma once
// CWheelElement: one lesson file of a lesson with memory. The weights of the
// file described by element k are the `cardCount` weights of the lesson's wheel
// that start at the sum of the card counts of the elements before it.

#include <string>

class CWheelElement {
  public:
    CWheelElement(std::string progressPath, int cardCount);
    virtual ~CWheelElement();

    const std::string& GetProgressPath() const { return progressPath_; }
    int GetCardCount() const { return cardCount_; }

  private:
    std::string progressPath_;  // owned copy, UTF-8 bytes
    int cardCount_;             // cards (and weights) this file contributed
};
