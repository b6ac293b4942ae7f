#pragma once
// Finding stroke and feedback data: opening a data file along the search path,
// looking a character key up in an index file, and the key's text form.
//
// FindIndexRecord caches nothing: every lookup opens, binary-searches and
// closes its index file; each user opens the data file itself and closes it
// when done. (MarkStrokeFlags, which looks up every character of a lesson,
// reads each index file once and searches it in memory.)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file.h"
#include "common/searchpath.h"
#include "lesson/jpnchar.h"

// Opens the bare file `name` read-only from the first directory of the search
// path that has it (OpenAlongSearchPath). An empty name opens nothing.
Result<CFile> OpenDataFile(const std::string& name, const SearchPath& path);

// The key of a character: its code (JpnChar::Code), widened to the index's
// 32-bit key.
inline std::uint32_t CharKey(JpnChar c) {
    return c.Code();
}
inline std::uint32_t CharKey(std::uint8_t first, std::uint8_t second) {
    return CharKey(JpnChar{first, second});
}

// The key as exactly four lowercase hexadecimal digits ("a440", "0b01").
std::string FormatCharKey(std::uint8_t first, std::uint8_t second);
std::string FormatCharKey(std::uint32_t key);

// Parses a key written in hexadecimal (1 to 8 digits, either letter case, no
// prefix, nothing else); nullopt for any other text.
std::optional<std::uint32_t> ParseCharKey(std::string_view text);

// Looks `key` up in the index file `indexName` found along the search path;
// the data offset of its record, or nullopt when the index is missing or does
// not hold the key.
std::optional<std::uint32_t> FindIndexRecord(const std::string& indexName, std::uint32_t key,
                                             const SearchPath& path);
// The same with the key as hexadecimal text (see ParseCharKey); text that is
// no key finds nothing.
std::optional<std::uint32_t> FindIndexRecord(const std::string& indexName, std::string_view keyText,
                                             const SearchPath& path);

// Binary search over an open index file (records of 12 bytes, size / 12 of
// them, trailing bytes ignored). The file position is left undefined.
std::optional<std::uint32_t> SearchIndexFile(CFile& index, std::uint32_t key);

// The same search over an index file's bytes in memory: the same records
// probed in the same order, so the same answer as SearchIndexFile.
std::optional<std::uint32_t> SearchIndexBytes(const std::vector<std::uint8_t>& index,
                                              std::uint32_t key);
