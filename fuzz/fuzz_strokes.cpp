// Fuzz target over the stroke data readers. Input: byte 0 picks the reader,
// byte 1 the start offset, the rest is the file. Checks that every reader stays
// inside the file, that a complete record written back gives exactly the bytes
// read, and that an index hit names a whole record with that key.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/file.h"
#include "fuzzinput.h"
#include "strokes/datafile.h"
#include "strokes/feedbackrecord.h"
#include "strokes/storablecelllist.h"
#include "strokes/storablestrokelist.h"
#include "strokes/strokeformat.h"

namespace {

using fuzzinput::Check;

template <typename List>
void ReadList(CFile& file, const std::vector<std::uint8_t>& bytes, std::int64_t start,
              bool compact) {
    List list;
    const bool complete = list.Read(file, compact);
    Check(file.Tell() <= static_cast<std::int64_t>(bytes.size()) || file.Tell() == start);
    if (complete) {
        std::vector<std::uint8_t> encoded;
        Check(list.Encode(compact, encoded));
        Check(static_cast<std::int64_t>(encoded.size()) == file.Tell() - start);
        Check(std::memcmp(encoded.data(), bytes.data() + start, encoded.size()) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int mode = data[0] % 6;
    const std::vector<std::uint8_t> bytes(data + 2, data + size);
    const std::int64_t start = data[1];

    static fuzzinput::MemoryFile input("fuzz_strokes");
    input.Write(bytes.data(), bytes.size());
    CFile file = CFile::OpenRead(input.Path());
    if (!file.IsOpen() || !file.Seek(start)) {
        return 0;
    }
    switch (mode) {
        case 0:
            ReadList<CStorableCellList>(file, bytes, start, true);
            break;
        case 1:
            ReadList<CStorableCellList>(file, bytes, start, false);
            break;
        case 2:
            ReadList<CStorableStrokeList>(file, bytes, start, false);
            break;
        case 3:
            ReadList<CStorableStrokeList>(file, bytes, start, true);
            break;
        case 4: {
            std::vector<FeedbackEntry> entries;
            const bool complete = ReadFeedbackRecord(file, entries);
            if (complete) {
                Check(file.Tell() == start + 1 +
                                         static_cast<std::int64_t>(
                                             entries.size() * strokeformat::kFeedbackEntrySize));
            }
            break;
        }
        default: {
            // The key is the offset byte spread over 16 bits, so hits happen.
            const std::uint32_t key = static_cast<std::uint32_t>(data[1]) * 0x101u;
            const auto offset = SearchIndexFile(file, key);
            if (offset) {
                bool named = false;
                for (std::size_t at = 0; at + strokeformat::kIndexRecordSize <= bytes.size();
                     at += strokeformat::kIndexRecordSize) {
                    const auto rec = strokeformat::LoadLe32(bytes.data() + at);
                    const auto off = strokeformat::LoadLe32(bytes.data() + at + 4);
                    named = named || (rec == key && off == *offset);
                }
                Check(named);
            }
            break;
        }
    }
    return 0;
}
