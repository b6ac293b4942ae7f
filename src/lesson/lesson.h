#pragma once
// CLesson: the cards of a lesson and the choice of the next card.
//
// A drill works in passes: a selection is made (all cards or a random subset),
// its cards are handed out one by one in file or random order, and the cards
// answered wrong come back after each pass until a pass has no wrong answer.
// The lesson owns its cards; pending and missed refer to cards of allCards.
// CLessonWithMemory derives from it and overrides the adding, choosing, marking,
// weighting and saving operations in the order they are declared here; new
// virtual operations go at the end so that both classes keep one order.
// Paths are byte strings (UTF-8) as the system takes them.

#include <memory>
#include <string>
#include <vector>

#include "common/environment.h"
#include "common/file.h"
#include "common/ptrarray.h"
#include "lesson/card.h"
#include "lesson/jpninputstream.h"
#include "lesson/lessontype.h"

// What an answer and the drawing of the next card change in a lesson, kept
// so that the answer can be taken back (TakeSnapshot, RestoreSnapshot).
struct LessonSnapshot {
    CPtrArray<CCard*> pending;
    CPtrArray<CCard*> missed;
    int rightCount = 0;
    int wrongCount = 0;
    // CLessonWithMemory's part: the card drawn last, and the weight of the
    // card answered with the wheel's total.
    CCard* lastCard = nullptr;
    int weightIndex = -1;
    float weight = 0.0f;
    float total = 0.0f;
};

class CLesson {
  public:
    // Builds the lesson and reads its file: seeds the generator, reads every
    // card up to the first incomplete one. A missing file gives no cards.
    // The seed comes from `environment` (borrowed; it must outlive the lesson).
    explicit CLesson(const std::string& path,
                     const Environment& environment = ProcessEnvironment());
    CLesson(const CLesson&) = delete;
    CLesson& operator=(const CLesson&) = delete;

    virtual ~CLesson();
    virtual void AddFile(const std::string& lessonPath, const std::string& progressPath);
    virtual void AddOpenFile(CFile file, const std::string& lessonPath,
                             const std::string& progressPath);
    virtual void LoadFile(const std::string& path);
    // Takes the open file, reads it and closes it.
    virtual void LoadOpenFile(CFile file, const std::string& path);
    virtual void SelectRandom(int k);
    // The next card of the drill, or nullptr when it is complete. The card stays
    // owned by the lesson.
    virtual CCard* NextCard(bool randomOrder);
    virtual void Restart();
    virtual void SelectAll();
    virtual void MarkRight(CCard* card);
    virtual void MarkWrong(CCard* card);
    virtual int GetRightCount() const;
    virtual int GetWrongCount() const;
    virtual int GetAnsweredCount() const;
    virtual float GetScore() const;
    virtual int GetCardCount() const;
    virtual int GetSelectionSize() const;
    virtual void SetUseWheel(bool flag);
    virtual void SetRecordAnswers(bool flag);
    virtual void ResetWeights();
    virtual void SaveProgress();
    // Entry `index` of pending; index must lie within pending.
    virtual CCard* GetPendingCard(int index) const;
    virtual void Reset();
    virtual void ReadCards(CFile& file, LessonType type);
    virtual void ParseCards(JpnInputStream& stream, JpnChar separator);
    virtual void LoadFileAnyType(const std::string& path);
    virtual std::unique_ptr<JpnInputStream> CreateStream(CFile& file, LessonType type);

    // A selection of the cards at these indexes of allCards, in this order
    // (indexes outside allCards are left out); Restart draws the same cards
    // again, until another selection is made.
    virtual void SelectCards(const std::vector<int>& indexes);
    // The state an answer to `card` and the next NextCard will change.
    virtual LessonSnapshot TakeSnapshot(const CCard* card) const;
    // Puts back the state of a snapshot taken of this lesson.
    virtual void RestoreSnapshot(const LessonSnapshot& snapshot);

    // Entry i of allCards (file order), for tools and tests.
    CCard* GetCard(int index) const { return allCards_[static_cast<std::size_t>(index)].get(); }
    // The environment the lesson was made with: its seed, and the search path
    // along which its characters' stroke data are looked up.
    const Environment& Env() const { return *environment_; }

  protected:
    // The end of every load: reads the open file by its path's type (a Unicode
    // lesson, type 3007, is not read), closes it, sets the selection size to all
    // cards and zeroes the right and wrong counters.
    void ReadAndClose(CFile& file, const std::string& path);

    // Random index into a list of n entries: trunc(rand() * (1/32768f) * n).
    static int RandomIndex(std::size_t n);

    // Whether the last ReadAndClose had its file open and met no read error.
    // A Unicode lesson that opened counts as read: it has no cards to read.
    bool LastFileRead() const { return lastFileRead_; }

    CPtrArray<std::unique_ptr<CCard>> allCards_;
    CPtrArray<CCard*> pending_;
    CPtrArray<CCard*> missed_;
    int rightCount_ = 0;
    int wrongCount_ = 0;
    int selectionSize_ = 0;
    // The cards of SelectCards, for Restart; empty after any other selection.
    std::vector<int> chosen_;

  private:
    const Environment* environment_;
    bool lastFileRead_ = false;
};
