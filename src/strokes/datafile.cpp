/*
 * Looks character keys up in sorted index files and converts keys to and from hexadecimal text.
 * FindIndexRecord parses or takes a key, opens the index along the search path and runs the shared
 * binary search, SearchIndex, through a reader that fetches one fixed-size record from the file.
 * SearchIndexBytes runs the same search over bytes already in memory. Each probe decodes one
 * record into its key and data offset.
 */
#include "strokes/datafile.h"

#include <algorithm>

#include "common/hexdigit.h"
#include "strokes/strokeformat.h"

namespace {

// Reads record i completely; false when the file ends inside it.
bool ReadIndexRecord(CFile& index, std::int64_t i, strokeformat::IndexRecord& record) {
    std::uint8_t bytes[strokeformat::kIndexRecordSize];
    // Record i starts at i times the record size. A failed seek or a short read ends the search as
    // absent.
    if (!index.Seek(i * static_cast<std::int64_t>(strokeformat::kIndexRecordSize)) ||
        index.Read(bytes, sizeof bytes) != sizeof bytes) {
        return false;
    }
    record = strokeformat::DecodeIndexRecord(bytes);
    return true;
}

}  // namespace

Result<CFile> OpenDataFile(const std::string& name, const SearchPath& path) {
    return OpenAlongSearchPath(name, path);
}

std::string FormatCharKey(std::uint32_t key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // Digits are written from the right, so only the low 16 bits show: 0x12345 gives "2345", and
    // 0xb01 gives "0b01".
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[key & 15u];
        key >>= 4;
    }
    return text;
}

std::string FormatCharKey(std::uint8_t first, std::uint8_t second) {
    return FormatCharKey(CharKey(first, second));
}

std::optional<std::uint32_t> ParseCharKey(std::string_view text) {
    // At most 8 digits are allowed, so the shifts never push bits past 32; "ff" gives 255.
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t key = 0;
    for (char c : text) {
        // A negative value rejects the whole text.
        const int v = HexDigitValue(c);
        if (v < 0) {
            return std::nullopt;
        }
        key = key << 4 | static_cast<std::uint32_t>(v);
    }
    return key;
}

namespace {

// The binary search of an index of `count` records, each read by `read`
// (false when it cannot be).
template <typename ReadRecord>
std::optional<std::uint32_t> SearchIndex(std::int64_t count, std::uint32_t key,
                                         const ReadRecord& read) {
    std::int64_t lo = 0;
    std::int64_t hi = count;
    // The search keeps a half-open range [lo, hi) over records sorted by ascending key, and zero
    // records read nothing. With 5 records and the key at index 3: mid 2 sends lo to 3, mid 4
    // sends hi to 4, and mid 3 matches.
    while (lo != hi) {
        // Written this way so that lo + hi is never formed.
        const std::int64_t mid = lo + (hi - lo) / 2;
        strokeformat::IndexRecord record;
        if (!read(mid, record)) {
            return std::nullopt;  // the file shrank under us
        }
        if (key < record.key) {
            hi = mid;
        } else if (key > record.key) {
            lo = mid + 1;
        } else {
            return record.offset;
        }
    }
    // lo == hi is where the key would stand in the sorted records: it is absent.
    return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> SearchIndexFile(CFile& index, std::uint32_t key) {
    const std::int64_t size = index.Size();
    // A negative size means the size could not be read.
    if (size < 0) {
        return std::nullopt;
    }
    // Integer division drops a trailing partial record.
    return SearchIndex(size / static_cast<std::int64_t>(strokeformat::kIndexRecordSize), key,
                       [&index](std::int64_t i, strokeformat::IndexRecord& record) {
                           return ReadIndexRecord(index, i, record);
                       });
}

std::optional<std::uint32_t> SearchIndexBytes(const std::vector<std::uint8_t>& index,
                                              std::uint32_t key) {
    constexpr std::size_t kSize = strokeformat::kIndexRecordSize;
    // The count comes from size / kSize, so each copy of kSize bytes at i * kSize stays inside the
    // vector and this reader never fails.
    return SearchIndex(static_cast<std::int64_t>(index.size() / kSize), key,
                       [&index](std::int64_t i, strokeformat::IndexRecord& record) {
                           std::uint8_t bytes[kSize];
                           std::copy_n(index.begin() + static_cast<std::ptrdiff_t>(i * kSize),
                                       kSize, bytes);
                           record = strokeformat::DecodeIndexRecord(bytes);
                           return true;
                       });
}

std::optional<std::uint32_t> FindIndexRecord(const std::string& indexName, std::uint32_t key,
                                             const SearchPath& path) {
    Result<CFile> index = OpenDataFile(indexName, path);
    if (!index) {
        return std::nullopt;
    }
    return SearchIndexFile(*index, key);
}

std::optional<std::uint32_t> FindIndexRecord(const std::string& indexName, std::string_view keyText,
                                             const SearchPath& path) {
    const auto key = ParseCharKey(keyText);
    if (!key) {
        return std::nullopt;
    }
    return FindIndexRecord(indexName, *key, path);
}
