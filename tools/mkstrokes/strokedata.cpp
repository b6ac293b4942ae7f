/*
 * Turns sorted source characters into the three data sets and checks what a data directory covers.
 * WriteStrokeData encodes each character to a two-byte Big5 key, keeps the first character per key
 * in a map ordered by key, and for each key builds the compact cells, the large per-stroke cells
 * and the feedback entries with BuildCharacter. It appends one record to each of three data files
 * through CDataSetWriter, then writes the three index files last. MeasureStrokeCoverage walks a
 * code range and looks each assigned code up in those indexes.
 */
#include "strokedata.h"

#include <algorithm>
#include <map>

#include "common/encodingconverter.h"
#include "common/file.h"
#include "common/searchpath.h"
#include "strokes/datafile.h"
#include "strokes/strokeformat.h"

CharacterData BuildCharacter(const std::vector<Polyline>& medians) {
    using strokeformat::kCompactGrid;
    CharacterData data;
    // The filled mask is shared by all strokes, so a cell that an earlier stroke already filled is
    // left out of the compact list for later ones.
    std::vector<bool> filled(kCompactGrid * kCompactGrid, false);
    for (const Polyline& median : medians) {
        const Polyline screen = ToScreen(median);
        for (const CCell& cell : CellsAlong(screen, kCompactGrid)) {
            const std::size_t at = static_cast<std::size_t>(cell.y) * kCompactGrid + cell.x;
            // Once the compact list holds kMaxListCount cells, later new cells are dropped; the
            // per-stroke large lists are not capped here.
            if (!filled[at] && data.cells.GetCount() < strokeformat::kMaxListCount) {
                filled[at] = true;
                data.cells.Add(cell);
            }
        }
        CCellList stroke;
        for (const CCell& cell : CellsAlong(screen, strokeformat::kLargeGrid)) {
            stroke.Add(cell);
        }
        // The large list keeps each stroke's cells separately and in order, repeats across strokes
        // included, and feedback gets one entry per stroke in the same order.
        data.strokes.Add(std::move(stroke));
        data.feedback.push_back(FeedbackFor(screen));
    }
    return data;
}

namespace {

// One data set being written: its data file and the index records so far.
class CDataSetWriter {
  public:
    // The data file is created at construction; the index file is only created by WriteIndex,
    // after all records.
    CDataSetWriter(const std::string& directory, const std::string& base)
        : indexPath_(directory + "/" + strokeformat::IndexFileName(base)),
          dataPath_(directory + "/" + strokeformat::DataFileName(base)),
          data_(CFile::CreateWrite(dataPath_)) {}

    bool IsOpen() const { return data_.IsOpen(); }
    const std::string& DataPath() const { return dataPath_; }
    CFile& Data() { return data_; }

    // Notes the key at the data file's current position; called in ascending
    // key order, before the record is written.
    void BeginRecord(std::uint16_t key) {
        // The offset is taken before the record bytes are written, so it points at the record's
        // first byte; it is stored as 32 bits.
        records_.push_back({key, static_cast<std::uint32_t>(data_.Tell())});
    }

    bool WriteIndex() {
        CFile index = CFile::CreateWrite(indexPath_);
        // All records are encoded into one buffer and written with a single Write; with no records
        // the index file is created empty.
        std::vector<std::uint8_t> bytes(records_.size() * strokeformat::kIndexRecordSize);
        for (std::size_t i = 0; i < records_.size(); ++i) {
            std::uint8_t record[strokeformat::kIndexRecordSize];
            strokeformat::EncodeIndexRecord(records_[i], record);
            std::copy(record, record + sizeof record, bytes.begin() + i * sizeof record);
        }
        return index.IsOpen() && index.Write(bytes.data(), bytes.size());
    }

  private:
    std::string indexPath_;
    std::string dataPath_;
    CFile data_;
    std::vector<strokeformat::IndexRecord> records_;
};

}  // namespace

Result<StrokeDataSummary> WriteStrokeData(const std::vector<SourceCharacter>& source,
                                          const std::string& outDir) {
    StrokeDataSummary summary;
    // Converts code points to Big5 bytes; without iconv's BIG5 nothing can be keyed, so the run
    // stops before any file is created.
    CEncodingConverter big5(kUtf32, "BIG5");
    if (!big5.IsOpen()) {
        return Status::Error(ErrorKind::kUnsupported, "iconv does not know BIG5");
    }
    std::map<std::uint16_t, const SourceCharacter*> byKey;
    for (const SourceCharacter& c : source) {
        const std::optional<std::string> bytes = EncodeChar(big5, c.ch);
        // Only two-byte results count, so a character that maps to one byte or fails to map is
        // left out. Bytes A4 40 give key 0xA440.
        if (!bytes || bytes->size() != 2) {
            ++summary.notBig5;
            continue;
        }
        const auto key = static_cast<std::uint16_t>(static_cast<std::uint8_t>((*bytes)[0]) << 8 |
                                                    static_cast<std::uint8_t>((*bytes)[1]));
        // Source is sorted by code point, so emplace keeps the lowest code point for a key and
        // counts each later one as shared.
        if (!byKey.emplace(key, &c).second) {
            ++summary.sharedCode;
        }
    }

    CDataSetWriter normal(outDir, strokeformat::kStrokeBaseName);
    CDataSetWriter large(outDir, strokeformat::kLargeStrokeBaseName);
    CDataSetWriter feedback(outDir, strokeformat::kFeedbackBaseName);
    // All three data files must open before any record is written, so a failure leaves no partial
    // records.
    for (CDataSetWriter* set : {&normal, &large, &feedback}) {
        if (!set->IsOpen()) {
            return Status::Error(ErrorKind::kUnwritable, "cannot write '" + set->DataPath() + "'");
        }
    }
    // The map iterates in ascending key order, which the index records need.
    for (const auto& [key, character] : byKey) {
        // Checked before building, so a character with too many strokes gets no record in any of
        // the three sets.
        if (character->medians.size() > strokeformat::kMaxListCount) {
            ++summary.tooLong;
            continue;
        }
        const CharacterData data = BuildCharacter(character->medians);
        // BeginRecord runs for all three sets before any write, so each index lists the same keys
        // at the offsets of their own records.
        for (CDataSetWriter* set : {&normal, &large, &feedback}) {
            set->BeginRecord(key);
        }
        if (!data.cells.Write(normal.Data(), true) || !data.strokes.Write(large.Data(), false) ||
            !WriteFeedbackRecord(feedback.Data(), data.feedback)) {
            return Status::Error(ErrorKind::kUnwritable,
                                 "cannot write the records of " + FormatCharKey(key));
        }
        ++summary.written;
    }
    // Indexes go last, once every data offset is known.
    for (CDataSetWriter* set : {&normal, &large, &feedback}) {
        if (!set->WriteIndex()) {
            return Status::Error(ErrorKind::kUnwritable,
                                 "cannot write the index of '" + set->DataPath() + "'");
        }
    }
    return summary;
}

StrokeCoverage MeasureStrokeCoverage(const std::string& dataDir, unsigned first, unsigned last) {
    const SearchPath path{dataDir};
    // The reverse direction, Big5 to code points: a code that does not decode is not an assigned
    // character and is not counted.
    CEncodingConverter big5("BIG5", kUtf32);
    const std::string normalIndex = strokeformat::IndexFileName(strokeformat::kStrokeBaseName);
    const std::string largeIndex = strokeformat::IndexFileName(strokeformat::kLargeStrokeBaseName);
    const std::string feedbackIndex = strokeformat::IndexFileName(strokeformat::kFeedbackBaseName);
    StrokeCoverage coverage;
    for (unsigned code = first; code <= last; ++code) {
        // The code is split into its lead and trail bytes, 0xA440 into A4 40.
        const std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        if (!DecodeChar(big5, bytes)) {
            continue;
        }
        ++coverage.characters;
        // The large index is tried first; a code found there is not looked up again in the normal
        // index, and either counts once.
        if (FindIndexRecord(largeIndex, code, path) || FindIndexRecord(normalIndex, code, path)) {
            ++coverage.strokeOrder;
        }
        if (FindIndexRecord(feedbackIndex, code, path)) {
            ++coverage.feedback;
        }
    }
    return coverage;
}
