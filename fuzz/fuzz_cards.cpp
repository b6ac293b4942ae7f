// Fuzzes the card reader with every decoder: any bytes must load without
// reading outside the file, the decoder must stop inside it, and every card
// kept must be a well-formed card whose cells decode. A short drill follows.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/encodingconverter.h"
#include "common/file.h"
#include "fuzzinput.h"
#include "lesson/card.h"
#include "lesson/lesson.h"
#include "lesson/lessontext.h"
#include "lesson/lessontype.h"

namespace {

using fuzzinput::Check;

// One converter per lesson type, opened once: opening an iconv descriptor
// loads and unloads its conversion module, which costs more than reading the
// cards.
CEncodingConverter& ConverterFor(LessonType type) {
    static CEncodingConverter converters[] = {
        MakeCellConverter(LessonType::kEuc),   MakeCellConverter(LessonType::kJis),
        MakeCellConverter(LessonType::kBig5),  MakeCellConverter(LessonType::kGb),
        MakeCellConverter(LessonType::kEucKr),
    };
    return converters[LessonTypeCode(type) - LessonTypeCode(LessonType::kEuc)];
}

void CheckCard(const CCard& card, LessonType type) {
    Check(card.valid && !card.characters.IsEmpty() && !card.reading.IsEmpty() &&
          card.characterFlags.GetCount() == card.characters.GetCount() &&
          card.readingFlags.GetCount() == card.reading.GetCount());
    for (const JpnChar& c : card.characters) {
        Check(!c.IsSingleByte());
    }
    CellsToUtf8(card.characters, type, ConverterFor(type));
    CellsToUtf8(card.reading, type, ConverterFor(type));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzinput::MemoryFile input("fuzz_cards");
    input.Write(data, size);
    CLesson lesson("");
    CFile file = CFile::OpenRead(input.Path());
    // Type 3006 is left out: it reads with the EUC decoder of 3001 and differs
    // only in its separator cell.
    for (const LessonType type : {LessonType::kEuc, LessonType::kJis, LessonType::kBig5,
                                  LessonType::kGb, LessonType::kEucKr}) {
        const int before = lesson.GetCardCount();
        file.Seek(0);
        lesson.ReadCards(file, type);
        // The decoder leaves the file where it stopped, which lies inside it;
        // the linter's stop position comes before that.
        Check(file.Tell() >= 0 && file.Tell() <= static_cast<std::int64_t>(size));
        for (int i = before; i < lesson.GetCardCount(); ++i) {
            CheckCard(*lesson.GetCard(i), type);
        }
    }
    // A drill over whatever was read: one pass with a few misses, then the rest.
    lesson.SelectRandom(25);
    int wrong = 0;
    while (CCard* card = lesson.NextCard(1)) {
        if (wrong < 3) {
            ++wrong;
            lesson.MarkWrong(card);
        } else {
            lesson.MarkRight(card);
        }
    }
    return 0;
}
