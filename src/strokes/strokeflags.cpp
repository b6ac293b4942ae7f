/*
 * Sets each card character's stroke-data and feedback-data flag bits by looking up its stroke key
 * in three index files. The index files are read whole into an IndexCache shared by all cards of
 * one call. Each key's answer per file is remembered, so a repeated character costs only a map
 * lookup. MarkStrokeFlags walks the lesson's cards with a lesson type per card;
 * MarkCardStrokeFlags marks one card with a cache of its own.
 */
#include "strokes/strokeflags.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/file.h"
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

// The index files of one marking, each read whole the first time it is
// asked for: from the first directory of the search path that opens it, as
// FindIndexRecord takes it. Keyed by the file found (the names depend on the
// data set); each key's answer is kept, as a lesson repeats its characters.
class IndexCache {
  public:
    explicit IndexCache(const SearchPath& path) : path_(path) {}

    bool Has(const std::string& indexName, std::uint32_t key) {
        Index& index = IndexNamed(indexName);
        const auto known = index.answers.find(key);
        if (known != index.answers.end()) {
            return known->second;
        }
        // A file that was not found, or not read in full, answers false for every key; the answer
        // is cached either way.
        const bool found = index.read && SearchIndexBytes(index.bytes, key).has_value();
        index.answers.emplace(key, found);
        return found;
    }

  private:
    struct Index {
        bool read = false;
        std::vector<std::uint8_t> bytes;
        std::unordered_map<std::uint32_t, bool> answers;
    };

    // Resolves a name once; later calls map it straight to the Index of the file found. Names that
    // no directory opens all land on the "" entry, which is never filled and so stays unread.
    Index& IndexNamed(const std::string& name) {
        const auto found = fileOfName_.find(name);
        if (found != fileOfName_.end()) {
            return byFile_[found->second];
        }
        std::string file;
        std::vector<std::uint8_t> bytes;
        bool read = false;
        FindAlongSearchPath(
            name,
            [&](const std::string& candidate) {
                // Returning true once the file opens ends the search at this directory. The size
                // and read results only decide whether the bytes are kept.
                CFile opened = CFile::OpenRead(candidate);
                if (!opened.IsOpen()) {
                    return false;
                }
                file = candidate;
                const std::int64_t size = opened.Size();
                if (size >= 0) {
                    bytes.resize(static_cast<std::size_t>(size));
                    read = opened.Read(bytes.data(), bytes.size()) == bytes.size();
                }
                return true;
            },
            path_);
        fileOfName_[name] = file;
        Index& index = byFile_[file];
        // Two names found as the same file share one Index; the first complete read is kept and
        // not replaced.
        if (!file.empty() && !index.read) {
            index.read = read;
            index.bytes = std::move(bytes);
        }
        return index;
    }

    const SearchPath& path_;
    std::map<std::string, std::string> fileOfName_;
    std::map<std::string, Index> byFile_;  // "" holds the names no directory has
};

// Flags of every character of the card; without a type (nullopt) all are 0.
void MarkCard(CCard& card, std::optional<LessonType> lessonType, const IndexNames& names,
              IndexCache& indexes) {
    const std::size_t n = card.characters.GetCount();
    // Grown to at least one flag per character so the loop's indexing stays in range; a longer
    // array is not shrunk.
    if (card.characterFlags.GetCount() < n) {
        card.characterFlags.SetSize(n, 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<std::uint32_t> key =
            lessonType ? StrokeKeyFor(card.characters[i], *lessonType) : std::nullopt;
        std::uint8_t flags = 0;
        if (key) {
            // The normal index is consulted, and so read, only when the large one lacks the key.
            if (indexes.Has(names.large, *key) || indexes.Has(names.normal, *key)) {
                flags |= kFlagStrokeData;
            }
            if (indexes.Has(names.feedback, *key)) {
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
    IndexCache indexes(path);
    MarkCard(card, lessonType, IndexNamesFor(largeBase, normalBase, feedbackBase), indexes);
}

void MarkStrokeFlags(CLesson& lesson, const std::vector<LessonType>& cardTypes,
                     const std::string& largeBase, const std::string& normalBase,
                     const std::string& feedbackBase) {
    const IndexNames names = IndexNamesFor(largeBase, normalBase, feedbackBase);
    IndexCache indexes(lesson.Env().searchPath);
    const int count = lesson.GetCardCount();
    for (int i = 0; i < count; ++i) {
        // A null card is skipped, and its flags are left as they were.
        if (CCard* card = lesson.GetCard(i)) {
            const auto at = static_cast<std::size_t>(i);
            MarkCard(
                *card,
                at < cardTypes.size() ? std::optional<LessonType>(cardTypes[at]) : std::nullopt,
                names, indexes);
        }
    }
}

void MarkStrokeFlags(CLesson& lesson, LessonType lessonType, const std::string& largeBase,
                     const std::string& normalBase, const std::string& feedbackBase) {
    // Builds one entry per card, all of the same type, and defers to the overload that takes a
    // type per card.
    const std::vector<LessonType> cardTypes(static_cast<std::size_t>(lesson.GetCardCount()),
                                            lessonType);
    MarkStrokeFlags(lesson, cardTypes, largeBase, normalBase, feedbackBase);
}
