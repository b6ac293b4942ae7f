// mkstrokes: writes the program's stroke and feedback data sets from the
// stroke medians of the hanzi-writer-data package, keyed by Big5 code, and
// measures their coverage.
//
//   mkstrokes --source DIR --out DIR
//     reads DIR/<character>.json and writes strokescht, lgstrokescht and
//     feedbkcht (.ind and .dat) for every character that Big5 encodes.
//   mkstrokes --measure DIR
//     looks every Big5 level-1 character (0xA440-0xC67E) up in the indexes
//     of DIR, as the program does, and prints the coverage.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../mkhbf/codeconv.h"
#include "app/searchpath.h"
#include "common/file.h"
#include "sourcedata.h"
#include "strokegeometry.h"
#include "strokes/datafile.h"
#include "strokes/feedbackrecord.h"
#include "strokes/storablecelllist.h"
#include "strokes/storablestrokelist.h"
#include "strokes/strokeformat.h"

namespace {

const char kUsage[] =
    "usage: mkstrokes --source DIR --out DIR\n"
    "       mkstrokes --measure DIR\n";

// The three records of one character.
struct CharacterData {
    CStorableCellList cells;      // 16 x 16, compact, all strokes
    CStorableStrokeList strokes;  // 24 x 24, wide, stroke by stroke
    std::vector<FeedbackEntry> feedback;
};

CharacterData BuildCharacter(const std::vector<Polyline>& medians) {
    CharacterData data;
    // A cell drawn by an earlier stroke is not drawn again: the animation only
    // fills cells, and 16 x 16 cells always fit the one-byte count.
    std::vector<bool> filled(strokeformat::kCompactGrid * strokeformat::kCompactGrid, false);
    for (const Polyline& median : medians) {
        const Polyline screen = ToScreen(median);
        for (const CCell& cell : CellsAlong(screen, strokeformat::kCompactGrid)) {
            const std::size_t at =
                static_cast<std::size_t>(cell.y) * strokeformat::kCompactGrid + cell.x;
            if (!filled[at]) {
                filled[at] = true;
                data.cells.Add(cell);
            }
        }
        CCellList stroke;
        for (const CCell& cell : CellsAlong(screen, strokeformat::kLargeGrid)) {
            stroke.Add(cell);
        }
        data.strokes.Add(std::move(stroke));
        data.feedback.push_back(FeedbackFor(screen));
    }
    return data;
}

// One data set being written: its data file and the index records so far.
class CDataSetWriter {
  public:
    CDataSetWriter(const std::string& directory, const std::string& base)
        : indexPath_(directory + "/" + strokeformat::IndexFileName(base)),
          dataPath_(directory + "/" + strokeformat::DataFileName(base)),
          data_(CFile::CreateWrite(dataPath_)) {}

    bool IsOpen() const { return data_.IsOpen(); }
    const std::string& DataPath() const { return dataPath_; }

    // Notes the key at the data file's current position; call in ascending
    // key order, before writing the record.
    void BeginRecord(std::uint16_t key) {
        records_.push_back({key, static_cast<std::uint32_t>(data_.Tell())});
    }
    CFile& Data() { return data_; }

    bool WriteIndex() {
        CFile index = CFile::CreateWrite(indexPath_);
        if (!index.IsOpen()) {
            return false;
        }
        std::vector<std::uint8_t> bytes(records_.size() * strokeformat::kIndexRecordSize);
        for (std::size_t i = 0; i < records_.size(); ++i) {
            std::uint8_t record[strokeformat::kIndexRecordSize];
            strokeformat::EncodeIndexRecord(records_[i], record);
            std::copy(record, record + sizeof record, bytes.begin() + i * sizeof record);
        }
        return index.Write(bytes.data(), bytes.size());
    }

  private:
    std::string indexPath_;
    std::string dataPath_;
    CFile data_;
    std::vector<strokeformat::IndexRecord> records_;
};

int Generate(const std::string& sourceDir, const std::string& outDir) {
    int skipped = 0;
    const std::vector<SourceCharacter> source = ReadSourceDirectory(sourceDir, skipped);
    if (source.empty()) {
        std::fprintf(stderr, "mkstrokes: no character files in '%s'\n", sourceDir.c_str());
        return 1;
    }
    CCodeConverter big5("BIG5");
    if (!big5.IsOpen()) {
        std::fprintf(stderr, "mkstrokes: iconv does not know BIG5\n");
        return 1;
    }
    // Keyed by Big5 code; where two characters share a code, the first (by
    // code point) is kept.
    std::map<std::uint16_t, const SourceCharacter*> byKey;
    int notBig5 = 0;
    for (const SourceCharacter& c : source) {
        const std::optional<std::string> bytes = big5.Encode(c.ch);
        if (!bytes || bytes->size() != 2) {
            ++notBig5;
            continue;
        }
        const auto key = static_cast<std::uint16_t>(static_cast<std::uint8_t>((*bytes)[0]) << 8 |
                                                    static_cast<std::uint8_t>((*bytes)[1]));
        byKey.emplace(key, &c);
    }

    CDataSetWriter normal(outDir, strokeformat::kStrokeBaseName);
    CDataSetWriter large(outDir, strokeformat::kLargeStrokeBaseName);
    CDataSetWriter feedback(outDir, strokeformat::kFeedbackBaseName);
    for (CDataSetWriter* set : {&normal, &large, &feedback}) {
        if (!set->IsOpen()) {
            std::fprintf(stderr, "mkstrokes: cannot write '%s'\n", set->DataPath().c_str());
            return 1;
        }
    }
    int written = 0;
    for (const auto& [key, character] : byKey) {
        if (character->medians.size() > strokeformat::kMaxListCount) {
            continue;
        }
        const CharacterData data = BuildCharacter(character->medians);
        normal.BeginRecord(key);
        large.BeginRecord(key);
        feedback.BeginRecord(key);
        if (!data.cells.Write(normal.Data(), true) || !data.strokes.Write(large.Data(), false) ||
            !WriteFeedbackRecord(feedback.Data(), data.feedback)) {
            std::fprintf(stderr, "mkstrokes: cannot write the record of %04x\n", key);
            return 1;
        }
        ++written;
    }
    for (CDataSetWriter* set : {&normal, &large, &feedback}) {
        if (!set->WriteIndex()) {
            std::fprintf(stderr, "mkstrokes: cannot write the index beside '%s'\n",
                         set->DataPath().c_str());
            return 1;
        }
    }
    std::printf(
        "mkstrokes: %d characters written (of %zu source files: %d not in Big5, %zu sharing a "
        "Big5 code, %d unreadable)\n",
        written, source.size() + skipped, notBig5, source.size() - notBig5 - byKey.size(), skipped);
    return 0;
}

int Measure(const std::string& dataDir) {
    SetSearchPath({dataDir});
    CCodeConverter big5("BIG5");
    const std::string normalIndex = strokeformat::IndexFileName(strokeformat::kStrokeBaseName);
    const std::string largeIndex = strokeformat::IndexFileName(strokeformat::kLargeStrokeBaseName);
    const std::string feedbackIndex = strokeformat::IndexFileName(strokeformat::kFeedbackBaseName);
    int characters = 0, strokeOrder = 0, withFeedback = 0;
    for (unsigned code = 0xA440; code <= 0xC67E; ++code) {
        const std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        if (!big5.Decode(bytes)) {
            continue;
        }
        ++characters;
        if (FindIndexRecord(largeIndex, code) || FindIndexRecord(normalIndex, code)) {
            ++strokeOrder;
        }
        if (FindIndexRecord(feedbackIndex, code)) {
            ++withFeedback;
        }
    }
    auto percent = [&](int n) { return characters ? 100.0 * n / characters : 0.0; };
    std::printf(
        "Big5 level 1 (0xA440-0xC67E): %d characters; stroke order data for %d (%.1f %%), "
        "feedback data for %d (%.1f %%)\n",
        characters, strokeOrder, percent(strokeOrder), withFeedback, percent(withFeedback));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--measure") {
        return Measure(args[1]);
    }
    if (args.size() == 4 && args[0] == "--source" && args[2] == "--out") {
        return Generate(args[1], args[3]);
    }
    std::fputs(kUsage, stderr);
    return 2;
}
