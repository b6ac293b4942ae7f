/*
 * Reads and writes feedback records at a file's current position: one count byte, then that many
 * fixed-size entries. The record reader is built on ReadFeedbackCount and ReadFeedbackEntry.
 * FindFeedbackStrokeCount finds a record's offset through the index, seeks the data file there and
 * reads only the count.
 */
#include "strokes/feedbackrecord.h"

#include "strokes/datafile.h"

std::optional<int> ReadFeedbackCount(CFile& file) {
    // A negative result from ReadByte means the file has ended, which gives nullopt; otherwise the
    // byte itself is the count.
    const int c = file.ReadByte();
    if (c < 0) {
        return std::nullopt;
    }
    return c;
}

bool ReadFeedbackEntry(CFile& file, FeedbackEntry& entry) {
    // Reading into a local first leaves the caller's entry unchanged when the read comes up short.
    FeedbackEntry bytes{};
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        return false;
    }
    entry = bytes;
    return true;
}

bool ReadFeedbackRecord(CFile& file, std::vector<FeedbackEntry>& entries) {
    entries.clear();
    const auto count = ReadFeedbackCount(file);
    if (!count) {
        return false;
    }
    for (int i = 0; i < *count; ++i) {
        FeedbackEntry entry{};
        if (!ReadFeedbackEntry(file, entry)) {
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}

bool WriteFeedbackRecord(CFile& file, const std::vector<FeedbackEntry>& entries) {
    if (entries.size() > strokeformat::kMaxListCount) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1 + entries.size() * strokeformat::kFeedbackEntrySize);
    // The size fits in one byte because of the kMaxListCount check above.
    bytes.push_back(static_cast<std::uint8_t>(entries.size()));
    for (const FeedbackEntry& e : entries) {
        bytes.insert(bytes.end(), e.begin(), e.end());
    }
    return file.Write(bytes.data(), bytes.size());
}

std::optional<int> FindFeedbackStrokeCount(std::uint32_t key, const std::string& indexName,
                                           const std::string& dataName, const SearchPath& path) {
    const auto offset = FindIndexRecord(indexName, key, path);
    if (!offset) {
        return std::nullopt;
    }
    Result<CFile> data = OpenDataFile(dataName, path);
    if (!data || !data->Seek(*offset)) {
        return std::nullopt;
    }
    return ReadFeedbackCount(*data);
}
