/*
 * Loads a dictionary file into memory, validates it and answers lookups from it. Load reads the
 * file whole and hands the bytes to FromBytes. FromBytes checks the header, the sizes, every blob
 * entry and the order and coverage of both indexes before returning the dictionary. Afterwards
 * Entry re-parses one entry from the held bytes on each call. ByTraditional and BySimplified
 * binary-search their index and then collect the run of equal headwords.
 */
#include "lesson/dictionary.h"

#include <algorithm>

#include "common/file.h"
#include "lesson/dictionaryformat.h"

namespace df = dictionaryformat;

namespace {

// Reads the entry at `at` of `blob`; false when a field runs past its end.
bool ParseEntry(const std::uint8_t* blob, std::size_t size, std::size_t at, DictionaryEntry& e) {
    // Reads a 1- or 2-byte length prefix at `at`, then that many bytes, and advances `at` past
    // both; `at` is captured by reference, so the four calls read consecutive fields.
    const auto field = [&](std::size_t lengthBytes, std::string_view& out) {
        if (at + lengthBytes > size) {
            return false;
        }
        const std::size_t n = lengthBytes == 1 ? blob[at] : df::ReadU16(blob + at);
        at += lengthBytes;
        // Written as n > size - at so no sum can overflow; at <= size holds here because the
        // prefix check passed.
        if (n > size - at) {
            return false;
        }
        out = std::string_view(reinterpret_cast<const char*>(blob + at), n);
        at += n;
        return true;
    };
    if (!field(1, e.traditional) || !field(1, e.simplified) || !field(1, e.reading) ||
        !field(2, e.meaning)) {
        return false;
    }
    // A zero-length simplified headword stands for the traditional one, which is how the writer
    // stores identical headwords.
    if (e.simplified.empty()) {
        e.simplified = e.traditional;
    }
    // An entry with an empty traditional headword is refused even though all its fields lie in
    // bounds.
    return !e.traditional.empty();
}

Status Malformed(const char* why) {
    return Status::Error(ErrorKind::kMalformed, why);
}

}  // namespace

Result<CDictionary> CDictionary::Load(const std::string& path) {
    CFile file = CFile::OpenRead(path);
    if (!file.IsOpen()) {
        return Status::Error(ErrorKind::kNotFound, "cannot be opened");
    }
    const std::int64_t size = file.Size();
    // Refused before any buffer is allocated.
    if (size < 0 || static_cast<std::uint64_t>(size) > df::kLargestFile) {
        return Status::Error(ErrorKind::kUnsupported, "is too large to be a dictionary");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read is refused rather than parsed with zero-filled bytes.
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        return Status::Error(ErrorKind::kUnreadable, "cannot be read");
    }
    return FromBytes(std::move(bytes));
}

Result<CDictionary> CDictionary::FromBytes(std::vector<std::uint8_t> bytes) {
    CDictionary d;
    d.bytes_ = std::move(bytes);
    const std::vector<std::uint8_t>& b = d.bytes_;
    if (b.size() < df::kHeaderSize || !std::equal(df::kMagic, df::kMagic + df::kMagicSize,
                                                  reinterpret_cast<const char*>(b.data()))) {
        return Malformed("is no dictionary file");
    }
    if (df::ReadU32(b.data() + df::kVersionAt) != df::kVersion) {
        return Status::Error(ErrorKind::kUnsupported, "is a dictionary of another version");
    }
    const std::uint64_t count = df::ReadU32(b.data() + df::kEntryCountAt);
    const std::uint64_t blobSize = df::ReadU32(b.data() + df::kBlobSizeAt);
    // The sizes must add up exactly: 2 entries with a 30-byte blob need 20 + 2 * 4 * 2 + 30 = 66
    // bytes, so a missing or extra byte is refused. The product is taken in 64 bits, so a 32-bit
    // count cannot overflow it.
    if (df::kHeaderSize + 2 * df::kIndexItemSize * count + blobSize != b.size()) {
        return Malformed("has sizes that do not add up to its length");
    }
    d.count_ = static_cast<std::size_t>(count);
    // The blob follows the offsets and the simplified index.
    d.blobAt_ = df::kHeaderSize + 2 * df::kIndexItemSize * d.count_;
    const std::uint8_t* blob = b.data() + d.blobAt_;
    DictionaryEntry previous;
    for (std::size_t i = 0; i < d.count_; ++i) {
        DictionaryEntry e;
        if (!ParseEntry(blob, static_cast<std::size_t>(blobSize), d.OffsetOf(i), e)) {
            return Malformed("has an entry that runs past its end");
        }
        // Headwords are compared bytewise as unsigned chars, the same order the writer sorts by.
        // Equal neighbours are allowed.
        if (i > 0 && e.traditional < previous.traditional) {
            return Malformed("has its traditional index out of order");
        }
        previous = e;
    }
    // The simplified index names every entry once, so each is found by both.
    std::vector<bool> named(d.count_, false);
    // Each of count_ numbers is in range and none repeats, so each entry is named exactly once.
    for (std::size_t k = 0; k < d.count_; ++k) {
        if (d.SimplifiedAt(k) >= d.count_) {
            return Malformed("has a simplified index entry past the last entry");
        }
        if (named[d.SimplifiedAt(k)]) {
            return Malformed("names an entry twice in its simplified index");
        }
        named[d.SimplifiedAt(k)] = true;
        // Entry is used only after the first loop has checked every offset, so it cannot read past
        // the blob.
        const DictionaryEntry e = d.Entry(d.SimplifiedAt(k));
        if (k > 0 && e.simplified < previous.simplified) {
            return Malformed("has its simplified index out of order");
        }
        previous = e;
    }
    return d;
}

std::uint32_t CDictionary::OffsetOf(std::size_t i) const {
    // The offset index starts right after the header.
    return df::ReadU32(bytes_.data() + df::kHeaderSize + df::kIndexItemSize * i);
}

std::uint32_t CDictionary::SimplifiedAt(std::size_t k) const {
    // The simplified index follows the count_ offsets.
    return df::ReadU32(bytes_.data() + df::kHeaderSize + df::kIndexItemSize * (count_ + k));
}

DictionaryEntry CDictionary::Entry(std::size_t i) const {
    DictionaryEntry e;
    // Checked when loaded.
    ParseEntry(bytes_.data() + blobAt_, bytes_.size() - blobAt_, OffsetOf(i), e);
    return e;
}

std::vector<DictionaryEntry> CDictionary::ByTraditional(std::string_view word) const {
    std::size_t low = 0;
    std::size_t high = count_;
    // Finds the lower bound: for the headwords a, b, b, c and the word b it ends at 1.
    while (low < high) {  // the first entry not before `word`
        const std::size_t mid = low + (high - low) / 2;
        if (Entry(mid).traditional < word) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    std::vector<DictionaryEntry> found;
    // Entries with the same headword are adjacent in traditional order, so the scan stops at the
    // first mismatch.
    for (std::size_t i = low; i < count_; ++i) {
        DictionaryEntry e = Entry(i);
        if (e.traditional != word) {
            break;
        }
        found.push_back(e);
    }
    return found;
}

std::vector<DictionaryEntry> CDictionary::BySimplified(std::string_view word) const {
    std::size_t low = 0;
    std::size_t high = count_;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (Entry(SimplifiedAt(mid)).simplified < word) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    std::vector<std::uint32_t> numbers;
    // Walks the run of equal simplified headwords that the binary search found.
    for (std::size_t k = low; k < count_ && Entry(SimplifiedAt(k)).simplified == word; ++k) {
        numbers.push_back(SimplifiedAt(k));
    }
    // Sorting the entry numbers returns matches in file order, whatever order the index lists
    // equal headwords in.
    std::sort(numbers.begin(), numbers.end());
    std::vector<DictionaryEntry> found;
    for (std::uint32_t n : numbers) {
        found.push_back(Entry(n));
    }
    return found;
}
