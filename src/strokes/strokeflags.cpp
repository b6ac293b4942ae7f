#include "strokes/strokeflags.h"

#include "strokes/datafile.h"
#include "strokes/strokeformat.h"

namespace {

void MarkCard(CCard& card, const std::string& largeIndex, const std::string& normalIndex,
              const std::string& feedbackIndex, const SearchPath& path) {
    const std::size_t n = card.characters.GetCount();
    if (card.characterFlags.GetCount() < n) {
        card.characterFlags.SetSize(n, 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t key = CharKey(card.characters[i]);
        std::uint8_t flags = 0;
        if (FindIndexRecord(largeIndex, key, path) || FindIndexRecord(normalIndex, key, path)) {
            flags |= kFlagStrokeData;
        }
        if (FindIndexRecord(feedbackIndex, key, path)) {
            flags |= kFlagFeedbackData;
        }
        card.characterFlags[i] = flags;
    }
}

}  // namespace

void MarkCardStrokeFlags(CCard& card, const std::string& largeBase, const std::string& normalBase,
                         const std::string& feedbackBase, const SearchPath& path) {
    MarkCard(card, strokeformat::IndexFileName(largeBase), strokeformat::IndexFileName(normalBase),
             strokeformat::IndexFileName(feedbackBase), path);
}

void MarkStrokeFlags(CLesson& lesson, const std::string& largeBase, const std::string& normalBase,
                     const std::string& feedbackBase) {
    const std::string largeIndex = strokeformat::IndexFileName(largeBase);
    const std::string normalIndex = strokeformat::IndexFileName(normalBase);
    const std::string feedbackIndex = strokeformat::IndexFileName(feedbackBase);
    const SearchPath& path = GetSearchPath();
    const int count = lesson.GetCardCount();
    for (int i = 0; i < count; ++i) {
        if (CCard* card = lesson.GetCard(i)) {
            MarkCard(*card, largeIndex, normalIndex, feedbackIndex, path);
        }
    }
}
