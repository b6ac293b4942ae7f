#pragma once
// CDictionaryWriter: collects dictionary entries and lays them out as the
// dictionary file (dictionaryformat.h) that CDictionary reads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

class CDictionaryWriter {
  public:
    // Takes one entry (UTF-8; `meaning` with '/' between senses). A kInvalid
    // error, saying which, when a field is empty (the headwords, the reading)
    // or longer than the file can hold; the entry is then not taken.
    Status Add(std::string_view traditional, std::string_view simplified, std::string_view reading,
               std::string_view meaning);

    std::size_t EntryCount() const { return entries_.size(); }

    // The whole file: entries sorted by traditional headword, entries with the
    // same headword in the order they were added.
    std::vector<std::uint8_t> Bytes() const;

  private:
    struct Entry {
        std::string traditional;
        std::string simplified;
        std::string reading;
        std::string meaning;
    };
    std::vector<Entry> entries_;
};
