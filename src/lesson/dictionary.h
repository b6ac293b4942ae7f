#pragma once
// CDictionary: the Chinese-English dictionary file (dictionaryformat.h) held
// in memory. Loading reads the whole file and checks every entry, the bounds
// of every field and the order of both indexes, so that no lookup can read
// outside the file whatever its bytes; a file that fails a check is refused.
// Lookups are binary searches over the two indexes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

// One entry; the views point into the dictionary and live as long as it.
struct DictionaryEntry {
    std::string_view traditional;
    std::string_view simplified;  // the traditional headword when both are the same
    std::string_view reading;     // numbered pinyin, syllables separated by spaces
    std::string_view meaning;     // senses separated by '/'
};

class CDictionary {
  public:
    // An error when the file cannot be read or is no dictionary of this
    // version; its message says what is wrong with the file, without its path
    // ("cannot be opened" (kNotFound), "is no dictionary file" (kMalformed), ...).
    static Result<CDictionary> Load(const std::string& path);
    static Result<CDictionary> FromBytes(std::vector<std::uint8_t> bytes);

    CDictionary(CDictionary&&) = default;
    CDictionary& operator=(CDictionary&&) = default;
    CDictionary(const CDictionary&) = delete;
    CDictionary& operator=(const CDictionary&) = delete;

    std::size_t EntryCount() const { return count_; }
    std::size_t FileSize() const { return bytes_.size(); }
    // Entry i (< EntryCount()) in traditional order.
    DictionaryEntry Entry(std::size_t i) const;

    // The entries whose traditional (or simplified) headword is `word`, in
    // the order of the file.
    std::vector<DictionaryEntry> ByTraditional(std::string_view word) const;
    std::vector<DictionaryEntry> BySimplified(std::string_view word) const;

  private:
    CDictionary() = default;
    std::uint32_t OffsetOf(std::size_t i) const;
    std::uint32_t SimplifiedAt(std::size_t k) const;

    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
    std::size_t blobAt_ = 0;
};
