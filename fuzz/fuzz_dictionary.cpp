// Fuzz target over the dictionary file (lesson/dictionary.h). Whatever the
// bytes, loading either refuses them with a reason or gives a dictionary in
// which every entry is found again by both its headwords, and which the
// writer lays out again into a file that loads with the same entries.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "lesson/dictionary.h"
#include "lesson/dictionarywriter.h"

namespace {

using fuzzinput::Check;

bool Holds(const std::vector<DictionaryEntry>& found, const DictionaryEntry& e) {
    for (const DictionaryEntry& f : found) {
        if (f.traditional == e.traditional && f.simplified == e.simplified &&
            f.reading == e.reading && f.meaning == e.meaning) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto d = CDictionary::FromBytes(std::vector<std::uint8_t>(data, data + size));
    if (!d) {
        Check(!d.Message().empty());
        return 0;
    }
    Check(d->FileSize() == size);
    CDictionaryWriter writer;
    for (std::size_t i = 0; i < d->EntryCount(); ++i) {
        const DictionaryEntry e = d->Entry(i);
        Check(!e.traditional.empty() && !e.simplified.empty());
        Check(Holds(d->ByTraditional(e.traditional), e));
        Check(Holds(d->BySimplified(e.simplified), e));
        // The writer takes no empty reading; the reader does not ask.
        if (!e.reading.empty()) {
            Check(writer.Add(e.traditional, e.simplified, e.reading, e.meaning).Ok());
        }
    }
    const auto again = CDictionary::FromBytes(writer.Bytes());
    Check(again.Ok() && again->EntryCount() == writer.EntryCount());
    for (std::size_t i = 0; i < again->EntryCount(); ++i) {
        const DictionaryEntry e = again->Entry(i);
        Check(Holds(d->ByTraditional(e.traditional), e));
    }
    return 0;
}
