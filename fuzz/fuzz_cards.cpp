// Fuzzes the card reader with every decoder: any bytes must load without
// reading outside the file, and every card kept must be a well-formed card.

#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/file.h"
#include "lesson/card.h"
#include "lesson/lesson.h"
#include "lesson/lessontext.h"
#include "lesson/lessontype.h"

namespace {

// The input lives in a memory file reached through /proc, so the reader runs
// on a real descriptor exactly as with a lesson on disk.
const std::string& InputPath() {
    static const std::string path = [] {
        const int fd = memfd_create("fuzz_cards", 0);
        if (fd < 0) {
            std::abort();
        }
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    const int fd = std::stoi(InputPath().substr(std::string("/proc/self/fd/").size()));
    if (ftruncate(fd, 0) != 0 ||
        (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) {
        std::abort();
    }
}

void CheckCard(const CCard& card, int type) {
    if (!card.valid || card.characters.IsEmpty() || card.reading.IsEmpty() ||
        card.characterFlags.GetCount() != card.characters.GetCount() ||
        card.readingFlags.GetCount() != card.reading.GetCount()) {
        std::abort();
    }
    for (const JpnChar& c : card.characters) {
        if (c.IsSingleByte()) {
            std::abort();
        }
    }
    CellsToUtf8(card.characters, type);
    CellsToUtf8(card.reading, type);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(data, size);
    CLesson lesson("");
    for (int type = kLessonTypeEuc; type <= kLessonTypeSjis; ++type) {
        // As the lesson reads it...
        CFile file = CFile::OpenRead(InputPath());
        lesson.ReadCards(file, type);
        // ...and as the linter does, which must stop inside the file.
        CFile again = CFile::OpenRead(InputPath());
        std::unique_ptr<JpnInputStream> stream = MakeInputStream(again, type);
        const CardStop stop =
            ReadCardsUntilInvalid(*stream, ReadingSeparatorFor(type),
                                  [type](std::unique_ptr<CCard> card) { CheckCard(*card, type); });
        if (stop.cardStart < 0 || stop.cardStart > static_cast<std::int64_t>(size)) {
            std::abort();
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
