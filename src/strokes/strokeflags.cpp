#include "strokes/strokeflags.h"

#include <optional>

#include "strokes/datafile.h"
#include "strokes/strokeformat.h"
#include "strokes/strokekey.h"

namespace {

struct IndexNames {
    std::string large;
    std::string normal;
    std::string feedback;
};

IndexNames IndexNamesFor(const std::string& largeBase, const std::string& normalBase,
                         const std::string& feedbackBase) {
    return {strokeformat::IndexFileName(largeBase), strokeformat::IndexFileName(normalBase),
            strokeformat::IndexFileName(feedbackBase)};
}

// Flags of every character of the card; without a type (nullopt) all are 0.
void MarkCard(CCard& card, std::optional<LessonType> lessonType, const IndexNames& names,
              const SearchPath& path) {
    const std::size_t n = card.characters.GetCount();
    if (card.characterFlags.GetCount() < n) {
        card.characterFlags.SetSize(n, 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<std::uint32_t> key =
            lessonType ? StrokeKeyFor(card.characters[i], *lessonType) : std::nullopt;
        std::uint8_t flags = 0;
        if (key) {
            if (FindIndexRecord(names.large, *key, path) ||
                FindIndexRecord(names.normal, *key, path)) {
                flags |= kFlagStrokeData;
            }
            if (FindIndexRecord(names.feedback, *key, path)) {
                flags |= kFlagFeedbackData;
            }
        }
        card.characterFlags[i] = flags;
    }
}

}  // namespace

void MarkCardStrokeFlags(CCard& card, LessonType lessonType, const std::string& largeBase,
                         const std::string& normalBase, const std::string& feedbackBase,
                         const SearchPath& path) {
    MarkCard(card, lessonType, IndexNamesFor(largeBase, normalBase, feedbackBase), path);
}

void MarkStrokeFlags(CLesson& lesson, const std::vector<LessonType>& cardTypes,
                     const std::string& largeBase, const std::string& normalBase,
                     const std::string& feedbackBase) {
    const IndexNames names = IndexNamesFor(largeBase, normalBase, feedbackBase);
    const SearchPath& path = lesson.Env().searchPath;
    const int count = lesson.GetCardCount();
    for (int i = 0; i < count; ++i) {
        if (CCard* card = lesson.GetCard(i)) {
            const auto at = static_cast<std::size_t>(i);
            MarkCard(
                *card,
                at < cardTypes.size() ? std::optional<LessonType>(cardTypes[at]) : std::nullopt,
                names, path);
        }
    }
}

void MarkStrokeFlags(CLesson& lesson, LessonType lessonType, const std::string& largeBase,
                     const std::string& normalBase, const std::string& feedbackBase) {
    const std::vector<LessonType> cardTypes(static_cast<std::size_t>(lesson.GetCardCount()),
                                            lessonType);
    MarkStrokeFlags(lesson, cardTypes, largeBase, normalBase, feedbackBase);
}
