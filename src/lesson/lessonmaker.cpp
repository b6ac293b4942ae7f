/*
 * Builds lesson cards from dictionary lookups, one word at a time. Add trims and checks the word,
 * converts it to the lesson's script when asked, and refuses duplicates. It then takes the
 * non-minor entries from EntriesForWord and may rewrite each for the reading standard with
 * ApplyReadingStandard. It joins the distinct readings as pinyin or Zhuyin and builds the meaning
 * through MeaningOfEntries, WithoutReferences and CleanMeaningField, in that order. Last, it
 * encodes the card with the writer. Each failure adds one left-out note to result_. Warnings are
 * kept back until the card encodes. words_ remembers each accepted word and its line so that later
 * duplicates can be reported.
 */
#include "lesson/lessonmaker.h"

#include <algorithm>

#include "common/asciicase.h"
#include "common/chineseconverter.h"
#include "common/codepage.h"
#include "lesson/lessontype.h"
#include "lesson/pinyin.h"
#include "lesson/zhuyin.h"

namespace {

// Separates senses both in the dictionary meanings that Senses reads and in the card meanings
// built here.
constexpr char kSense = '/';

// Only these four ASCII characters count as blank for Trim; other Unicode spaces stay in the word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits on every '/': "a//b" gives "a", "", "b", and a leading '/' gives an empty first sense. A
// trailing '/' adds nothing. An empty meaning gives no senses, which IsMinorEntry treats as not
// minor.
std::vector<std::string_view> Senses(std::string_view meaning) {
    std::vector<std::string_view> senses;
    while (!meaning.empty()) {
        const std::size_t at = meaning.find(kSense);
        senses.push_back(meaning.substr(0, at));
        meaning = at == std::string_view::npos ? std::string_view() : meaning.substr(at + 1);
    }
    return senses;
}

// A sense that only names a surname or points to another form of the word.
bool IsMinorSense(std::string_view sense) {
    if (sense.starts_with("surname ")) {
        return true;
    }
    // The empty prefix tests the sense itself for "variant of ". The other prefixes accept
    // qualified forms such as "old variant of X" or "erhua variant of X". After "used in " or "see
    // ", any text makes the sense minor.
    for (const std::string_view prefix : {"", "old ", "ancient ", "archaic ", "erhua ", "Japanese ",
                                          "Korean ", "used in ", "see "}) {
        if (!sense.starts_with(prefix)) {
            continue;
        }
        const std::string_view rest = sense.substr(prefix.size());
        if (prefix == "used in " || prefix == "see " || rest.starts_with("variant of ")) {
            return true;
        }
    }
    return false;
}

bool IsMinorEntry(const DictionaryEntry& e) {
    const std::vector<std::string_view> senses = Senses(e.meaning);
    return !senses.empty() && std::all_of(senses.begin(), senses.end(), IsMinorSense);
}

// Splits on single spaces and drops the empty pieces, so "a  b" and " a b" both count two
// syllables.
std::vector<std::string_view> Syllables(std::string_view reading) {
    std::vector<std::string_view> out;
    while (!reading.empty()) {
        const std::size_t at = reading.find(' ');
        if (at != 0) {
            out.push_back(reading.substr(0, at));
        }
        reading = at == std::string_view::npos ? std::string_view() : reading.substr(at + 1);
    }
    return out;
}

// A pronunciation note's reading: "[qi2]" and what it says, at `at` in the
// sense. The reading must be one word's numbered pinyin (written together or
// apart) with as many syllables as `reading`; nullopt otherwise.
std::optional<std::string> NoteReading(std::string_view sense, std::size_t at,
                                       std::string_view reading, std::size_t* end) {
    // Example: for "Taiwan pr. [qi2]", open is 12 and close is 15, so *end becomes 16 and the
    // result is "qi2".
    constexpr std::string_view kNote = "Taiwan pr. [";
    if (sense.substr(at, kNote.size()) != kNote) {
        return std::nullopt;
    }
    const std::size_t open = at + kNote.size();
    const std::size_t close = sense.find(']', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::u32string> given = Utf8ToUtf32(sense.substr(open, close - open));
    // Brackets, commas, semicolons or slashes mean the note holds a list or more than one reading,
    // not the single reading this rewrite needs.
    if (!given || given->find_first_of(U"[],;/") != std::u32string::npos) {
        return std::nullopt;
    }
    std::string split = Utf32ToUtf8(SplitNumberedPinyin(*given));
    // The counts must match, so a note that covers only some syllables of the word is refused.
    if (Syllables(split).size() != Syllables(reading).size()) {
        return std::nullopt;
    }
    *end = close + 1;
    return split;
}

// Characters of Chinese writing: CJK letters, symbols, kana, full-width forms.
bool IsCjk(char32_t c) {
    // The full-width block includes full-width ASCII letters and digits, so these also start a
    // reference run in WithoutReferences.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

}  // namespace

// A syllable counts when a capital is followed by a lower-case letter or a tone digit. "Li3" and
// "A1" count; "li3", "DVD" and a bare "A" do not.
bool IsProperNounReading(std::string_view reading) {
    for (std::string_view syllable : Syllables(reading)) {
        if (syllable.size() >= 2 && syllable[0] >= 'A' && syllable[0] <= 'Z' &&
            ((syllable[1] >= 'a' && syllable[1] <= 'z') ||
             (syllable[1] >= '1' && syllable[1] <= '5'))) {
            return true;
        }
    }
    return false;
}

std::vector<DictionaryEntry> EntriesForWord(const CDictionary& dictionary, std::string_view word,
                                            bool simplifiedFirst) {
    // The lesson's own script is searched first; the other headword is tried only when that search
    // finds nothing.
    std::vector<DictionaryEntry> entries =
        simplifiedFirst ? dictionary.BySimplified(word) : dictionary.ByTraditional(word);
    if (entries.empty()) {
        entries = simplifiedFirst ? dictionary.ByTraditional(word) : dictionary.BySimplified(word);
    }
    // A proper noun is minor beside a common word of the same characters.
    const bool common = std::any_of(entries.begin(), entries.end(), [](const DictionaryEntry& e) {
        return !IsProperNounReading(e.reading);
    });
    const auto minor = [common](const DictionaryEntry& e) {
        return IsMinorEntry(e) || (common && IsProperNounReading(e.reading));
    };
    // When every entry is minor, all are kept so the word still gets a card. With no entries,
    // all_of is true and nothing is erased.
    if (!std::all_of(entries.begin(), entries.end(), minor)) {
        std::erase_if(entries, minor);
    }
    return entries;
}

// Only the Taiwan standard changes anything. The first sense whose note stands in an accepted
// place wins. For reading "ji1" and meaning "machine/Taiwan pr. [ji2]", the result is reading
// "ji2" and meaning "machine/mainland pr. [ji1]".
CardEntry ApplyReadingStandard(const DictionaryEntry& entry, ReadingStandard standard) {
    CardEntry out{std::string(entry.reading), std::string(entry.meaning)};
    if (standard != ReadingStandard::kTaiwan) {
        return out;
    }
    const std::vector<std::string_view> senses = Senses(entry.meaning);
    const auto onlyMajor = [&senses](std::size_t i) {
        for (std::size_t j = 0; j < senses.size(); ++j) {
            if (j != i && !IsMinorSense(senses[j])) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < senses.size(); ++i) {
        const std::string_view sense = senses[i];
        // Where the note may stand: the whole sense (or its start, before ",
        // except ..."), after "; ", or in parentheses in the only major sense.
        std::size_t at = sense.find("Taiwan pr. [");
        if (at == std::string_view::npos) {
            continue;
        }
        std::size_t end = 0;
        const std::optional<std::string> taiwan = NoteReading(sense, at, entry.reading, &end);
        if (!taiwan) {
            continue;
        }
        const std::string_view rest = sense.substr(end);
        // In the whole case, any ", except ..." text after the note is dropped along with the
        // note, since changed becomes the mainland note alone.
        const bool whole = at == 0 && (rest.empty() || rest.starts_with(", except "));
        const bool tail = at >= 2 && sense.substr(at - 2, 2) == "; " && rest.empty();
        // A parenthesised note is taken only inside the one major sense, so that it can only refer
        // to the whole word.
        const bool inParentheses = at >= 1 && sense[at - 1] == '(' && rest.starts_with(")") &&
                                   !IsMinorSense(sense) && onlyMajor(i);
        if (!whole && !tail && !inParentheses) {
            continue;
        }
        const std::string mainland = "mainland pr. [" + std::string(entry.reading) + "]";
        std::string changed =
            whole ? mainland : std::string(sense.substr(0, at)) + mainland + std::string(rest);
        out.meaning.clear();
        // The senses are rebuilt in their old order with only sense i replaced. The loop stops
        // after the first rewrite, so any later notes stay as written.
        for (std::size_t j = 0; j < senses.size(); ++j) {
            if (j > 0) {
                out.meaning += kSense;
            }
            out.meaning += j == i ? changed : std::string(senses[j]);
        }
        out.reading = *taiwan;
        break;
    }
    return out;
}

// Readings are deduplicated ignoring ASCII case, in first-seen order, but a common form replaces a
// proper-noun form in place. For "Li3" then "li3", the result is "li3" at the first position.
std::vector<std::string> DistinctReadings(const std::vector<CardEntry>& entries) {
    std::vector<std::string> readings;
    for (const CardEntry& e : entries) {
        const auto same = std::find_if(
            readings.begin(), readings.end(),
            [&e](const std::string& r) { return EqualIgnoringAsciiCase(r, e.reading); });
        if (same == readings.end()) {
            readings.push_back(e.reading);
        } else if (IsProperNounReading(*same) && !IsProperNounReading(e.reading)) {
            *same = e.reading;
        }
    }
    return readings;
}

std::string MeaningOfEntries(const std::vector<CardEntry>& entries) {
    // Readings in order of appearance, each with its senses (each once).
    std::vector<std::pair<std::string, std::vector<std::string_view>>> byReading;
    for (const std::string& r : DistinctReadings(entries)) {
        byReading.emplace_back(r, std::vector<std::string_view>());
    }
    // The find always succeeds, because DistinctReadings holds every entry's reading up to ASCII
    // case.
    for (const CardEntry& e : entries) {
        const auto it = std::find_if(byReading.begin(), byReading.end(), [&e](const auto& r) {
            return EqualIgnoringAsciiCase(r.first, e.reading);
        });
        // Minor senses go from an entry that has others ("to drink/variant of
        // 嗬[he1]").
        const std::vector<std::string_view> senses = Senses(e.meaning);
        const bool allMinor = std::all_of(senses.begin(), senses.end(), IsMinorSense);
        for (std::string_view sense : senses) {
            if (!allMinor && IsMinorSense(sense)) {
                continue;
            }
            // Each sense is kept once per reading, even when several entries with that reading
            // repeat it.
            if (std::find(it->second.begin(), it->second.end(), sense) == it->second.end()) {
                it->second.push_back(sense);
            }
        }
    }
    std::string meaning;
    for (const auto& [reading, senses] : byReading) {
        for (std::size_t i = 0; i < senses.size(); ++i) {
            if (!meaning.empty()) {
                meaning += kSense;
            }
            // Only the first sense of each reading gets a label, and only when there is more than
            // one reading. A reading whose senses were all skipped adds nothing, not even its
            // label.
            if (i == 0 && byReading.size() > 1) {
                meaning += reading + ": ";
            }
            meaning += senses[i];
        }
    }
    return meaning;
}

std::u32string WithoutReferences(std::u32string_view meaning, const CDictionary& dictionary) {
    constexpr char32_t kFractionSlash = 0x2044;
    std::u32string out;
    std::size_t noteEnd = std::u32string::npos;  // where the last note's reading ended in `out`
    std::size_t i = 0;
    while (i < meaning.size()) {
        if (meaning[i] == kFractionSlash) {
            out += U" over ";
            ++i;
            continue;
        }
        // A pronunciation note's readings: "Taiwan pr. [qi2]" -> "Taiwan pr.
        // qi2", "also pr. [di4] or [di5]" -> "also pr. di4 or di5".
        if (meaning[i] == U'[' &&
            (out.ends_with(U"pr. ") || (noteEnd != std::u32string::npos &&
                                        noteEnd + 4 == out.size() && out.ends_with(U" or ")))) {
            // " or " unwraps a bracket only when it follows a note's reading directly (noteEnd +
            // 4), so "[di5]" is unwrapped in "pr. [di4] or [di5]". A '[' without a ']' falls
            // through and is copied as it stands.
            const std::size_t close = meaning.find(U']', i);
            if (close != std::u32string_view::npos) {
                out += meaning.substr(i + 1, close - i - 1);
                noteEnd = out.size();
                i = close + 1;
                continue;
            }
        }
        if (!IsCjk(meaning[i])) {
            out += meaning[i++];
            continue;
        }
        // A run of characters ("乾|干"), then perhaps "[pinyin]".
        std::size_t end = i;
        // '|' joins the traditional and simplified forms of one reference, as in "乾|干".
        while (end < meaning.size() && (IsCjk(meaning[end]) || meaning[end] == U'|')) {
            ++end;
        }
        const std::size_t close = end < meaning.size() && meaning[end] == U'['
                                      ? meaning.find(U']', end)
                                      : std::u32string_view::npos;
        if (close == std::u32string_view::npos) {
            const std::u32string_view run = meaning.substr(i, end - i);
            // Only the form before the first '|' is looked up, traditional headwords first.
            const std::string word = Utf32ToUtf8(std::u32string(run.substr(0, run.find(U'|'))));
            std::vector<DictionaryEntry> found = dictionary.ByTraditional(word);
            if (found.empty()) {
                found = dictionary.BySimplified(word);
            }
            // A common word's reading before a proper noun's; without an entry
            // the characters are left to the ASCII folding.
            const auto common = std::find_if(
                found.begin(), found.end(),
                [](const DictionaryEntry& e) { return !IsProperNounReading(e.reading); });
            // The first common reading is preferred over a proper noun's, matching EntriesForWord.
            const DictionaryEntry* pick = common != found.end() ? &*common
                                          : found.empty()       ? nullptr
                                                                : &found[0];
            // A reading that is not valid UTF-8 leaves the characters in place, just as a missing
            // entry does.
            out += pick == nullptr ? std::u32string(run)
                                   : Utf8ToUtf32(pick->reading).value_or(std::u32string(run));
            i = end;
            continue;
        }
        // The bracketed pinyin replaces the whole run: "乾|干[gan1]" becomes "gan1".
        out += meaning.substr(end + 1, close - end - 1);
        i = close + 1;
    }
    return out;
}

CLessonMaker::CLessonMaker(const CDictionary& dictionary, CLessonWriter& writer,
                           const MakeOptions& options)
    : dictionary_(dictionary), writer_(writer), options_(options) {}

// Each call adds exactly one note and one to leftOut, so a word never counts twice.
void CLessonMaker::LeaveOut(long line, const std::string& word, const std::string& why) {
    result_.notes.push_back(ImportNote{line, true, word + ": " + why});
    ++result_.leftOut;
}

void CLessonMaker::Add(std::string_view given, long line) {
    // The word is trimmed before any check, so a word made only of blanks adds no note.
    given = Trim(given);
    if (given.empty()) {
        return;
    }
    const std::string asGiven(given);
    if (!Utf8ToUtf32(given)) {
        LeaveOut(line, "the word", "it is not UTF-8 text");
        return;
    }
    std::string word = asGiven;
    if (options_.converter != nullptr) {
        const std::optional<std::string> converted = options_.converter->Convert(given);
        if (!converted) {
            LeaveOut(line, asGiven, "it cannot be converted to the other script");
            return;
        }
        word = *converted;
    }
    // When conversion changes the word, notes show both forms, for example "given (converted)".
    const std::string shown = word == asGiven ? asGiven : asGiven + " (" + word + ")";
    // Duplicates are compared after conversion, so two inputs that convert to the same word clash.
    // The note points to the line of the first one.
    if (const auto same = std::find_if(words_.begin(), words_.end(),
                                       [&word](const auto& w) { return w.first == word; });
        same != words_.end()) {
        LeaveOut(line, shown,
                 "it is in the lesson already (line " + std::to_string(same->second) + ")");
        return;
    }
    const std::vector<DictionaryEntry> found =
        EntriesForWord(dictionary_, word, writer_.Type() == LessonType::kGb);
    if (found.empty()) {
        LeaveOut(line, shown, "the dictionary has no entry for it");
        return;
    }
    std::vector<CardEntry> entries;
    for (const DictionaryEntry& e : found) {
        entries.push_back(ApplyReadingStandard(e, options_.standard));
    }

    std::u32string reading;
    std::vector<std::string> warnings;
    // Each distinct reading becomes one '/' alternative. Zhuyin syllables that cannot be converted
    // stay as given and add a warning each.
    for (const std::string& r : DistinctReadings(entries)) {
        if (!reading.empty()) {
            reading += U'/';
        }
        const std::u32string pinyin = Utf8ToUtf32(r).value_or(std::u32string());
        if (options_.reading == ReadingForm::kZhuyin) {
            ZhuyinReading z = PinyinToZhuyin(pinyin);
            for (const std::string& piece : z.unconverted) {
                warnings.push_back("\"" + piece + "\" has no Zhuyin form and stays as it is");
            }
            reading += z.text;
        } else {
            reading += pinyin;
        }
    }

    const std::optional<std::u32string> meaning32 = Utf8ToUtf32(MeaningOfEntries(entries));
    const CleanMeaning meaning =
        CleanMeaningField(WithoutReferences(meaning32.value_or(U""), dictionary_));
    std::vector<std::string> unknown;
    for (const std::string& change : meaning.changes) {
        // A change ending in "'?'" marks a character with no ASCII form; the text before " ->" is
        // that character.
        if (change.ends_with("'?'")) {
            unknown.push_back(change.substr(0, change.find(" ->")));
        }
    }
    if (!unknown.empty()) {
        std::string list;
        for (const std::string& u : unknown) {
            list += (list.empty() ? "" : " ") + u;
        }
        warnings.push_back("the meaning shows '?' for " + list);
    }

    // A meaning of only spaces and slashes, or an empty one, holds no sense, so the word is left
    // out.
    if (meaning.ascii.find_first_not_of(" /") == std::string::npos) {
        LeaveOut(line, shown, "the dictionary gives it no meaning");
        return;
    }
    ::Result<EncodedCard> card = writer_.Encode(*Utf8ToUtf32(word), reading, meaning.ascii);
    // The writer's message becomes the reason, for example a character the lesson's encoding
    // lacks.
    if (!card) {
        LeaveOut(line, shown, card.Message());
        return;
    }
    // Warnings are emitted only once the card is accepted, so a left-out word carries its single
    // reason and nothing else.
    for (const std::string& w : warnings) {
        result_.notes.push_back(ImportNote{line, false, shown + ": " + w});
    }
    words_.emplace_back(word, line);
    result_.cards.push_back(ImportedCard{line, std::move(*card)});
}
