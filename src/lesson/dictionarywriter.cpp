/*
 * Builds the dictionary file from entries added one by one. Add checks each field against what its
 * length prefix can hold and stores copies. Bytes first orders the entries by traditional headword
 * and derives the simplified index from that order. It then writes each entry into the blob while
 * recording its offset, and finally emits the header, both indexes and the blob.
 */
#include "lesson/dictionarywriter.h"

#include <algorithm>
#include <numeric>

#include "lesson/dictionaryformat.h"

namespace df = dictionaryformat;

Status CDictionaryWriter::Add(std::string_view traditional, std::string_view simplified,
                              std::string_view reading, std::string_view meaning) {
    const auto fail = [](const char* why) { return Status::Error(ErrorKind::kInvalid, why); };
    // The meaning may be empty. An empty traditional headword would be refused by the reader.
    if (traditional.empty() || simplified.empty() || reading.empty()) {
        return fail("a headword or the reading is empty");
    }
    if (traditional.size() > df::kLongestShortField || simplified.size() > df::kLongestShortField ||
        reading.size() > df::kLongestShortField) {
        return fail("a headword or the reading is longer than 255 bytes");
    }
    if (meaning.size() > df::kLongestMeaning) {
        return fail("the meaning is longer than 65535 bytes");
    }
    entries_.push_back(Entry{std::string(traditional), std::string(simplified),
                             std::string(reading), std::string(meaning)});
    return Status();
}

std::vector<std::uint8_t> CDictionaryWriter::Bytes() const {
    std::vector<std::size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so entries with equal headwords keep the order they were added in.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return entries_[a].traditional < entries_[b].traditional;
    });
    // Entry numbers (in traditional order) sorted by simplified headword.
    std::vector<std::uint32_t> simplified(order.size());
    std::iota(simplified.begin(), simplified.end(), 0);
    // The sort runs over positions in traditional order, so the stored numbers are the entry
    // numbers the reader uses. For example, adding (trad b, simp x) then (trad a, simp y) gives
    // order [1, 0], and the simplified index becomes [1, 0].
    std::stable_sort(simplified.begin(), simplified.end(),
                     [this, &order](std::uint32_t a, std::uint32_t b) {
                         return entries_[order[a]].simplified < entries_[order[b]].simplified;
                     });

    std::vector<std::uint8_t> blob;
    std::vector<std::uint32_t> offsets;
    const auto appendField = [&blob](const std::string& s, bool wide) {
        if (wide) {
            df::AppendU16(blob, static_cast<std::uint16_t>(s.size()));
        } else {
            blob.push_back(static_cast<std::uint8_t>(s.size()));
        }
        blob.insert(blob.end(), s.begin(), s.end());
    };
    for (std::size_t i : order) {
        const Entry& e = entries_[i];
        // Offsets are relative to the start of the blob, not of the file.
        offsets.push_back(static_cast<std::uint32_t>(blob.size()));
        appendField(e.traditional, false);
        // An identical simplified headword is stored with length 0, which the reader maps back to
        // the traditional one.
        appendField(e.simplified == e.traditional ? std::string() : e.simplified, false);
        appendField(e.reading, false);
        appendField(e.meaning, true);
    }

    std::vector<std::uint8_t> file(df::kMagic, df::kMagic + df::kMagicSize);
    df::AppendU32(file, df::kVersion);
    df::AppendU32(file, static_cast<std::uint32_t>(entries_.size()));
    // Written after the blob is complete, so the header's sizes match the reader's length check.
    df::AppendU32(file, static_cast<std::uint32_t>(blob.size()));
    for (std::uint32_t o : offsets) {
        df::AppendU32(file, o);
    }
    for (std::uint32_t n : simplified) {
        df::AppendU32(file, n);
    }
    file.insert(file.end(), blob.begin(), blob.end());
    return file;
}
