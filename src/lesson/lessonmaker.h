#pragma once
// CLessonMaker: cards filled in from the dictionary, one word at a time.
//
// A word (UTF-8) is turned into the lesson's script first when a converter is
// given, then looked up by the headword of the lesson's script (simplified
// for GB2312 lessons, traditional for all others), else by the other one.
// Entries that only give a surname or only point to another form ("variant
// of ...") are dropped when the word has others, and such senses are dropped
// from an entry that has others. The card's reading is the
// entries' readings, each once, as '/' alternatives (numbered pinyin, or
// Zhuyin); its meaning is the senses of each reading, labelled with the
// pinyin when there are several readings ("hao3: good/.../hao4: to be fond
// of"). References to other words in a meaning ("variant of 乾|干[gan1]")
// become their pinyin; other characters become ASCII as in import.
//
// A word the dictionary lacks, one already in the lesson, or one the lesson's
// encoding cannot hold is left out and noted with the reason; a syllable with
// no Zhuyin form and a meaning character with no ASCII form are noted as
// warnings.

#include <string_view>

#include "lesson/dictionary.h"
#include "lesson/lessonimport.h"
#include "lesson/lessonwriter.h"

class CChineseConverter;

enum class ReadingForm { kPinyin, kZhuyin };

struct MakeOptions {
    ReadingForm reading = ReadingForm::kPinyin;
    const CChineseConverter* converter = nullptr;  // borrowed; none: words as given
};

class CLessonMaker {
  public:
    // Borrows the dictionary and the writer for its lifetime.
    CLessonMaker(const CDictionary& dictionary, CLessonWriter& writer, const MakeOptions& options);

    // Adds the card of `word`, found at `line` of the input (an argument's
    // number for words on the command line). Blank words are skipped.
    void Add(std::string_view word, long line);

    // The cards so far and the notes, in input order.
    ImportResult& Result() { return result_; }

  private:
    void LeaveOut(long line, const std::string& word, const std::string& why);

    const CDictionary& dictionary_;
    CLessonWriter& writer_;
    MakeOptions options_;
    ImportResult result_;
    std::vector<std::pair<std::string, long>> words_;  // each word in the lesson and its line
};

// The entries of `word` as the maker uses them, by the headword of the
// script first (see above), the minor ones dropped.
std::vector<DictionaryEntry> EntriesForWord(const CDictionary& dictionary, std::string_view word,
                                            bool simplifiedFirst);

// The meaning of a card from these entries, in UTF-8 with '/' between senses
// (before the ASCII folding).
std::string MeaningOfEntries(const std::vector<DictionaryEntry>& entries);

// A meaning with its references to other words reduced to their pinyin:
// "variant of 乾|干[gan1]" -> "variant of gan1"; a word without its pinyin
// gets the first reading the dictionary has for it ("opposite: new 新" ->
// "opposite: new xin1") and stays as it is when there is none. A fraction
// slash reads "over" ("1⁄16" -> "1 over 16"), as the lesson's '/' separates
// senses.
std::u32string WithoutReferences(std::u32string_view meaning, const CDictionary& dictionary);
