#pragma once
// CLessonWithMemory: the lesson the program uses. A CLesson that keeps one
// weight per card in a roulette wheel: a wrong answer adds 6.0, a right one
// takes 1.0 off, down to the wheel's minimum. With the wheel in use (Review)
// the next card is drawn by weight and is never the card drawn last.
//
// A lesson may be made of several files; their weights sit in one wheel, file
// after file, and one CWheelElement per file records which part of the wheel
// belongs to which progress file. Weight i always belongs to card i.
// Progress files are read when a file is added and written by SaveProgress(),
// which the owner calls before destroying the lesson, and by
// SaveProgressOfCard(), which keeps an answer at once.

#include <memory>
#include <string>
#include <vector>

#include "common/ptrarray.h"
#include "common/status.h"
#include "lesson/lesson.h"
#include "lesson/roulettewheel.h"
#include "lesson/wheelelement.h"

// What writing a lesson's progress files came to.
struct ProgressSaveResult {
    // The progress files that could not be written, in the order of the
    // lesson's files; each keeps what it held before.
    std::vector<std::string> failedPaths;

    bool Succeeded() const { return failedPaths.empty(); }
    explicit operator bool() const { return Succeeded(); }
};

class CLessonWithMemory : public CLesson {
  public:
    // Reads the lesson file, then its weights from `progressPath` ("<lesson
    // path>.st"); missing, incomplete or mismatched progress gives every card
    // the initial weight 6.0. `environment` as for CLesson.
    CLessonWithMemory(const std::string& lessonPath, const std::string& progressPath,
                      const Environment& environment = ProcessEnvironment());

    ~CLessonWithMemory() override;
    void AddFile(const std::string& lessonPath, const std::string& progressPath) override;
    void AddOpenFile(CFile file, const std::string& lessonPath,
                     const std::string& progressPath) override;
    CCard* NextCard(bool randomOrder) override;
    void MarkRight(CCard* card) override;
    void MarkWrong(CCard* card) override;
    void SetUseWheel(bool flag) override;
    void SetRecordAnswers(bool flag) override;
    void ResetWeights() override;
    // Writes one progress file per lesson file that was read; a file that
    // cannot be written keeps its old content and the others are still written.
    void SaveProgress() override;

    LessonSnapshot TakeSnapshot(const CCard* card) const override;
    void RestoreSnapshot(const LessonSnapshot& snapshot) override;

    // SaveProgress() telling which progress files could not be written.
    ProgressSaveResult SaveAllProgress();
    // Writes the progress file of the lesson file that `card` came from (a
    // few hundred bytes, the same atomic save); nothing for a card not in the
    // lesson.
    ProgressSaveResult SaveProgressOfCard(const CCard* card);

    const CRouletteWheel& GetWheel() const { return *wheel_; }
    const CPtrArray<std::unique_ptr<CWheelElement>>& GetProgressFiles() const {
        return progressFiles_;
    }

  private:
    // Reads the weights of a file of n cards just added and appends them.
    void AddProgress(const std::string& progressPath, int n);
    // Writes the file of `element`, whose weights start at `start` in the
    // wheel; a kUnwritable error when it could not be written. A file whose
    // lesson was not read is left as it is (ok).
    Status SaveElement(const CWheelElement& element, int start) const;
    // Index of the card in allCards, or -1.
    int IndexOfCard(const CCard* card) const;

    std::unique_ptr<CRouletteWheel> wheel_;
    CPtrArray<std::unique_ptr<CWheelElement>> progressFiles_;
    bool useWheel_ = false;
    bool recordAnswers_ = true;
    CCard* lastCard_ = nullptr;
};
