#pragma once
// Small stroke and feedback data sets written by the tests into a temporary
// directory, in the layout of strokes/strokeformat.h.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/lessonfixture.h"
#include "strokes/strokeformat.h"

namespace strokefixture {

using ::Bytes;

// A temporary directory that also takes whole data sets.
class DataDir : public TempDir {
  public:
    // Writes base.ind and base.dat holding `records` (key -> record bytes). The
    // data file starts with one filler byte so that no record sits at offset 0.
    // Returns the offsets given to the keys.
    std::map<std::uint32_t, std::uint32_t> WriteDataSet(
        const std::string& base, const std::map<std::uint32_t, Bytes>& records,
        const Bytes& trailingIndexBytes = {}) const {
        Bytes data{0xEE};
        Bytes index;
        std::map<std::uint32_t, std::uint32_t> offsets;
        for (const auto& [key, bytes] : records) {
            const auto offset = static_cast<std::uint32_t>(data.size());
            offsets[key] = offset;
            data.insert(data.end(), bytes.begin(), bytes.end());
            std::uint8_t rec[strokeformat::kIndexRecordSize];
            strokeformat::EncodeIndexRecord({key, offset}, rec);
            index.insert(index.end(), rec, rec + sizeof rec);
        }
        index.insert(index.end(), trailingIndexBytes.begin(), trailingIndexBytes.end());
        Write(strokeformat::IndexFileName(base), index);
        Write(strokeformat::DataFileName(base), data);
        return offsets;
    }
};

// A feedback record: the count, then per stroke its codes for the first half,
// the second half, the whole stroke, and a reserved 0.
inline Bytes FeedbackBytes(std::initializer_list<std::initializer_list<std::uint8_t>> strokes) {
    Bytes out{static_cast<std::uint8_t>(strokes.size())};
    for (const auto& s : strokes) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    return out;
}

}  // namespace strokefixture
