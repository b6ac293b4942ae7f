#pragma once
// Reading and writing feedback records: a stroke count c, then c entries of
// four bytes (expected direction codes of the first half, the second half and
// the whole stroke, and a reserved byte).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/file.h"
#include "common/searchpath.h"
#include "strokes/strokeformat.h"

using FeedbackEntry = std::array<std::uint8_t, strokeformat::kFeedbackEntrySize>;

// The stroke count at the file's current position; nullopt at the end of the file.
std::optional<int> ReadFeedbackCount(CFile& file);

// The next entry; false (entry unchanged) when the file ends inside it.
bool ReadFeedbackEntry(CFile& file, FeedbackEntry& entry);

// A whole record at the file's current position into `entries` (replaced). On
// a record cut short, `entries` holds the entries read completely and the
// result is false.
bool ReadFeedbackRecord(CFile& file, std::vector<FeedbackEntry>& entries);

// Writes a record at the file's current position; false, writing nothing, when
// it has more than 255 entries, or when the write fails.
bool WriteFeedbackRecord(CFile& file, const std::vector<FeedbackEntry>& entries);

// The stroke count of `key` in the feedback data set: looked up in indexName,
// read from dataName, both found along `path`. nullopt when the key is absent,
// a file cannot be opened or the record is empty of its count byte.
std::optional<int> FindFeedbackStrokeCount(std::uint32_t key, const std::string& indexName,
                                           const std::string& dataName, const SearchPath& path);
