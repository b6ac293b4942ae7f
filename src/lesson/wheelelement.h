#pragma once
// CWheelElement: one lesson file of a lesson with memory. The weights of the
// file described by element k are the `cardCount` weights of the lesson's wheel
// that start at the sum of the card counts of the elements before it. A lesson
// file that could not be opened or read gets no progress file: its card count
// (0) says nothing about the progress stored for it.

#include <string>

class CWheelElement {
  public:
    CWheelElement(std::string progressPath, int cardCount, bool lessonRead);
    virtual ~CWheelElement();

    const std::string& GetProgressPath() const { return progressPath_; }
    int GetCardCount() const { return cardCount_; }
    // False when the lesson file could not be opened or read: its progress
    // file is then left as it is.
    bool WasLessonRead() const { return lessonRead_; }

  private:
    std::string progressPath_;  // owned copy, UTF-8 bytes
    int cardCount_;             // cards (and weights) this file contributed
    bool lessonRead_;
};
