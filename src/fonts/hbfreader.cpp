#include "fonts/hbfreader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <string_view>
#include <unordered_map>

#include "common/hexdigit.h"
#include "fonts/hbfformat.h"

namespace {

// Characters kept of one definition line; the rest up to the line end is dropped.
constexpr std::size_t kMaxLine = 1024;
// Scanned integers saturate here, so that sums and products of a few of them
// stay far inside 64 bits (and the 128-bit checks below).
constexpr std::int64_t kIntLimit = std::int64_t{1} << 62;
// The wait before the one retry of a failed seek, milliseconds.
constexpr std::uint32_t kSeekRetryDelayMs = 250;

using Wide = __int128;

// One call into the reader: its environment, which takes the diagnostics,
// and the first diagnostic, which becomes the message of an open's error.
// Calls nest (one at a time per thread).
class CCallScope {
  public:
    explicit CCallScope(const Environment& environment)
        : environment_(environment), outer_(current_) {
        current_ = this;
    }
    ~CCallScope() { current_ = outer_; }
    CCallScope(const CCallScope&) = delete;
    CCallScope& operator=(const CCallScope&) = delete;

    // The call under way; null outside any.
    static CCallScope* Current() { return current_; }
    const Environment& Env() const { return environment_; }

    void Note(const std::string& text) {
        if (first_.empty()) {
            first_ = text;
        }
    }
    // The first diagnostic, or `otherwise` when there was none.
    std::string FirstOr(std::string otherwise) const {
        return first_.empty() ? std::move(otherwise) : first_;
    }

  private:
    static thread_local CCallScope* current_;
    const Environment& environment_;
    CCallScope* outer_;
    std::string first_;
};

thread_local CCallScope* CCallScope::current_ = nullptr;

// Every reader function runs inside a call, so its environment is at hand.
const Environment& CallEnvironment() {
    const CCallScope* call = CCallScope::Current();
    return call != nullptr ? call->Env() : ProcessEnvironment();
}

void Diag(const std::string& text) {
    if (CCallScope* call = CCallScope::Current()) {
        call->Note(text);
    }
    CallEnvironment().OutputDiagnostic(std::string_view(text));
}

[[gnu::format(printf, 1, 2)]] void Diag(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length >= 0) {
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
        Diag(text);
    }
    va_end(again);
}

void ReportOutOfMemory() {
    if (CCallScope* call = CCallScope::Current()) {
        call->Note("out of memory");
    }
    CallEnvironment().HbfOutOfMemory();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// White space as the C library's scanning skips it.
bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True when `line` begins with `keyword` followed by the end of the line or a blank.
bool KeywordMatch(std::string_view line, std::string_view keyword) {
    return line.substr(0, keyword.size()) == keyword &&
           (line.size() == keyword.size() || IsBlank(line[keyword.size()]));
}

// A bounded scanner with the semantics of the few sscanf formats the definition
// file uses: literals match exactly, a blank in the format skips any white space,
// integers in the %i forms (decimal, 0x hex, leading-0 octal, optional sign).
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool Literal(std::string_view literal) {
        if (text_.substr(pos_, literal.size()) != literal) {
            return false;
        }
        pos_ += literal.size();
        return true;
    }

    void SkipSpace() {
        while (pos_ < text_.size() && IsScanSpace(text_[pos_])) {
            ++pos_;
        }
    }

    // Saturates at +-kIntLimit. False when no digit follows.
    bool Int(std::int64_t& value) {
        SkipSpace();
        bool negative = false;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            negative = text_[pos_] == '-';
            ++pos_;
        }
        int base = 10;
        if (Peek(0) == '0' && (Peek(1) == 'x' || Peek(1) == 'X') && DigitValue(Peek(2), 16) >= 0) {
            base = 16;
            pos_ += 2;
        } else if (Peek(0) == '0') {
            base = 8;
        }
        std::int64_t magnitude = 0;
        std::size_t digits = 0;
        for (int d; pos_ < text_.size() && (d = DigitValue(text_[pos_], base)) >= 0; ++pos_) {
            magnitude = magnitude > (kIntLimit - d) / base ? kIntLimit : magnitude * base + d;
            ++digits;
        }
        if (digits == 0) {
            return false;
        }
        value = negative ? -magnitude : magnitude;
        return true;
    }

    // A run of at least one non-space character, after skipping white space.
    bool Word(std::string& word) {
        SkipSpace();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsScanSpace(text_[pos_])) {
            ++pos_;
        }
        if (pos_ == start) {
            return false;
        }
        word.assign(text_.substr(start, pos_ - start));
        return true;
    }

  private:
    char Peek(std::size_t ahead) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    static int DigitValue(char c, int base) {
        const int d = HexDigitValue(c);
        return d < base ? d : -1;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Reads the definition file line by line under its line rules.
class LineReader {
  public:
    explicit LineReader(CFile& file) : file_(file) {}

    // One line without its end and trailing blanks. False, with "unexpected end
    // of file", when the file ends or a read fails before a line end.
    bool ReadLine(std::string& line) {
        line.clear();
        for (;;) {
            const int c = file_.ReadByte();
            if (c < 0) {
                Diag("unexpected end of file");
                return false;
            }
            if (c == '\n' || c == '\r') {
                break;
            }
            if (line.size() < kMaxLine) {
                line.push_back(static_cast<char>(c));
            }
        }
        while (!line.empty() && IsBlank(line.back())) {
            line.pop_back();
        }
        return true;
    }

    // The next line that is neither empty nor a comment.
    bool Next(std::string& line) {
        for (;;) {
            if (!ReadLine(line)) {
                return false;
            }
            if (!line.empty() && !IsComment(line)) {
                return true;
            }
        }
    }

  private:
    static bool IsComment(std::string_view line) {
        constexpr std::string_view kComment = hbfformat::kComment;
        return line.substr(0, kComment.size()) == kComment &&
               (line.size() == kComment.size() || line[kComment.size()] == ' ' ||
                line[kComment.size()] == '\t');
    }

    CFile& file_;
};

void AddProperty(HbfFontDef& font, std::string_view line) {
    std::size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) {
        ++pos;
    }
    const std::size_t nameStart = pos;
    while (pos < line.size() && !IsBlank(line[pos])) {
        ++pos;
    }
    FontProperty property;
    property.name.assign(line.substr(nameStart, pos - nameStart));
    while (pos < line.size() && IsBlank(line[pos])) {
        ++pos;
    }
    if (pos < line.size() && line[pos] == '"') {
        // Up to the next lone quote; "" stands for one quote.
        for (++pos; pos < line.size(); ++pos) {
            if (line[pos] == '"') {
                if (pos + 1 < line.size() && line[pos + 1] == '"') {
                    ++pos;
                } else {
                    break;
                }
            }
            property.value.push_back(line[pos]);
        }
    } else {
        bool inBlank = false;
        for (; pos < line.size(); ++pos) {
            if (IsBlank(line[pos])) {
                inBlank = true;
                continue;
            }
            if (inBlank) {
                property.value.push_back(' ');
                inBlank = false;
            }
            property.value.push_back(line[pos]);
        }
    }
    font.properties.push_front(std::move(property));
}

// A box line: keyword and four integers; width and height 1..65535.
bool ReadBox(std::string_view line, const char* keyword, HbfBox& box) {
    std::int64_t v[4];
    bool ok = KeywordMatch(line, keyword);
    if (ok) {
        Scanner scan(line.substr(std::strlen(keyword)));
        for (std::int64_t& value : v) {
            ok = ok && scan.Int(value);
        }
    }
    if (!ok) {
        Diag("%s expected", keyword);
        return false;
    }
    // A dimension that does not fit the 16-bit box would wrap, possibly to 0.
    if (v[0] <= 0 || v[1] <= 0 || v[0] > 0xFFFF || v[1] > 0xFFFF) {
        Diag("illegal %s dimensions %lldx%lld", keyword, static_cast<long long>(v[0]),
             static_cast<long long>(v[1]));
        return false;
    }
    box = HbfBox{static_cast<std::uint16_t>(v[0]), static_cast<std::uint16_t>(v[1]),
                 static_cast<std::uint16_t>(v[2]), static_cast<std::uint16_t>(v[3])};
    return true;
}

std::int64_t LinearIndex(const HbfFontDef& font, unsigned code, std::int64_t byteTwoIndex) {
    return static_cast<std::int64_t>(code >> 8) * font.byteTwoCount + byteTwoIndex;
}

// The inverse of LinearIndex; 0 when n names no slot.
std::int64_t CodeForLinearIndex(const HbfFontDef& font, std::int64_t n) {
    if (font.byteTwoCount <= 0 || n < 0) {
        return 0;
    }
    const std::int64_t q = n / font.byteTwoCount;
    std::int64_t r = n % font.byteTwoCount;
    for (const ByteTwoRange& range : font.byteTwoRanges) {
        if (r + range.first <= range.last) {
            return q * 256 + r + range.first;
        }
        r -= range.last - range.first + 1;
    }
    return 0;
}

std::int64_t BytesPerGlyph(const HbfFontDef& font, bool transposed) {
    const std::int64_t w = font.bitmapBox.width;
    const std::int64_t h = font.bitmapBox.height;
    return transposed ? w * ((h + 7) / 8) : h * ((w + 7) / 8);
}

// Absolute names stand as they are; others are taken relative to the directory
// of the definition file.
std::string ResolveBitmapPath(const std::string& definitionPath, const std::string& name) {
    if (!name.empty() && name.front() == '/') {
        return name;
    }
    const auto slash = definitionPath.rfind('/');
    return (slash == std::string::npos ? std::string() : definitionPath.substr(0, slash + 1)) +
           name;
}

// What the code range block keeps on the side while it is read, so that a
// definition of many ranges or many bitmap files costs n log n, not n^2: the
// ranges by start code (sorted and disjoint, as they go into the font at the
// end) and the open bitmap files by resolved path.
struct CodeRangeIndex {
    std::map<std::uint16_t, CodeRange> ranges;
    std::unordered_map<std::string, BitmapFileEntry*> files;
};

BitmapFileEntry* FindOrOpenBitmapFile(HbfFontDef& font, CodeRangeIndex& index,
                                      const std::string& name) {
    const std::string path = ResolveBitmapPath(font.definitionPath, name);
    if (const auto known = index.files.find(path); known != index.files.end()) {
        return known->second;
    }
    std::unique_ptr<BitmapFileEntry> entry(new (std::nothrow) BitmapFileEntry());
    if (!entry) {
        ReportOutOfMemory();
        return nullptr;
    }
    entry->path = path;
    entry->file = CFile::OpenRead(path);
    entry->size = entry->file.IsOpen() ? entry->file.Size() : -1;
    if (entry->size < 0) {
        Diag("can't open bitmap file '%s'", path.c_str());
        return nullptr;
    }
    font.bitmapFiles.push_back(std::move(entry));
    index.files.emplace(path, font.bitmapFiles.back().get());
    return font.bitmapFiles.back().get();
}

bool LengthCheck(const HbfFontDef& font, const CodeRange& range, std::int64_t finishIndex) {
    const std::int64_t perGlyph = BytesPerGlyph(font, range.transposed);
    const Wide size = range.file->size;
    const Wide needed = Wide{range.offset} + Wide{finishIndex - range.startIndex + 1} * perGlyph;
    if (size >= needed) {
        return true;
    }
    const char* path = range.file->path.c_str();
    const auto offset = static_cast<unsigned long long>(range.offset);
    if (size < range.offset) {
        Diag("bitmap file '%s' is shorter than offset 0x%04llx", path, offset);
    } else if (size - range.offset < perGlyph) {
        Diag("bitmap file '%s' too short: no room for any bitmaps at offset 0x%04llx", path,
             offset);
    } else {
        // The glyphs that fit are fewer than the range's, so this stays an int64.
        const auto fit = static_cast<std::int64_t>((size - range.offset) / perGlyph);
        Diag("bitmap file '%s' is too short - code range appears to be 0x%04x-0x%04llx", path,
             static_cast<unsigned>(range.startCode),
             static_cast<unsigned long long>(CodeForLinearIndex(font, range.startIndex + fit - 1)));
    }
    return false;
}

bool AddCodeRange(HbfFontDef& font, CodeRangeIndex& index, std::string_view line) {
    Scanner scan(line);
    std::int64_t start = 0, finish = 0, offset = 0;
    std::string name;
    const bool scanned = scan.Literal(hbfformat::kCodeRange) && scan.Int(start) &&
                         scan.Literal(hbfformat::kRangeDash) && scan.Int(finish) &&
                         scan.Word(name) && scan.Int(offset);
    if (!scanned) {
        Diag("syntax error in %s", hbfformat::kCodeRange);
        return false;
    }
    CodeRange range;
    range.startCode = static_cast<std::uint16_t>(start);
    range.finishCode = static_cast<std::uint16_t>(finish);
    range.offset = offset;
    range.file = FindOrOpenBitmapFile(font, index, name);
    if (range.file == nullptr) {
        return false;
    }

    // Flags: the words after the fourth.
    int word = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
            ++pos;
        }
        if (pos == line.size()) {
            break;
        }
        if (++word > 4) {
            const char c = line[pos];
            range.inverted = range.inverted || c == 'I' || c == 'i';
            range.transposed = range.transposed || c == 'S' || c == 's' || c == 'T' || c == 't';
        }
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') {
            ++pos;
        }
    }

    // The first range whose finish is not below the new start: the one before
    // the first that starts at or after it, if that one reaches it.
    auto at = index.ranges.lower_bound(range.startCode);
    if (at != index.ranges.begin() && std::prev(at)->second.finishCode >= range.startCode) {
        --at;
    }
    if (at != index.ranges.end() && at->second.startCode <= range.finishCode) {
        Diag("code ranges overlap");
        return false;
    }
    if (range.startCode > range.finishCode) {
        Diag("illegal code range 0x%04x-0x%04x", static_cast<unsigned>(range.startCode),
             static_cast<unsigned>(range.finishCode));
        return false;
    }
    const std::int64_t startSlot = ByteTwoIndex(font, range.startCode & 0xFFu);
    if (startSlot < 0) {
        Diag("illegal start code 0x%04x", static_cast<unsigned>(range.startCode));
        return false;
    }
    range.startIndex = LinearIndex(font, range.startCode, startSlot);
    const std::int64_t finishSlot = ByteTwoIndex(font, range.finishCode & 0xFFu);
    if (finishSlot < 0) {
        Diag("illegal finish code 0x%04x", static_cast<unsigned>(range.finishCode));
        return false;
    }
    if (!LengthCheck(font, range, LinearIndex(font, range.finishCode, finishSlot))) {
        return false;
    }
    index.ranges.emplace(range.startCode, range);
    return true;
}

bool AddByteTwoRange(HbfFontDef& font, std::string_view line) {
    Scanner scan(line);
    std::int64_t first = 0, last = 0;
    if (!(scan.Literal(hbfformat::kByte2Range) && scan.Int(first) &&
          scan.Literal(hbfformat::kRangeDash) && scan.Int(last))) {
        Diag("%s expected", hbfformat::kByte2Range);
        return false;
    }
    const ByteTwoRange range{static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)};
    // A reversed range would count negative slots and break every index after it.
    if (range.first > range.last) {
        Diag("illegal byte 2 range 0x%02x-0x%02x", static_cast<unsigned>(range.first),
             static_cast<unsigned>(range.last));
        return false;
    }
    const auto at = std::find_if(font.byteTwoRanges.begin(), font.byteTwoRanges.end(),
                                 [&](const ByteTwoRange& r) { return r.first >= range.first; });
    font.byteTwoRanges.insert(at, range);
    return true;
}

// Hands each line up to the one that begins with `end` to `take`. False when
// the file ends first or `take` refuses a line.
template <typename Take>
bool ReadBlock(LineReader& in, const char* end, Take take) {
    std::string line;
    for (;;) {
        if (!in.Next(line)) {
            return false;
        }
        if (KeywordMatch(line, end)) {
            return true;
        }
        if (!take(line)) {
            return false;
        }
    }
}

bool Parse(HbfFontDef& font, LineReader& in) {
    const auto addProperty = [&font](std::string_view text) {
        AddProperty(font, text);
        return true;
    };
    std::string line;
    for (const char* keyword :
         {hbfformat::kStartFont, hbfformat::kCodeScheme, hbfformat::kFont, hbfformat::kSize}) {
        if (!in.Next(line)) {
            return false;
        }
        if (!KeywordMatch(line, keyword)) {
            Diag("%s expected", keyword);
            return false;
        }
        AddProperty(font, line);
    }
    if (!in.Next(line) || !ReadBox(line, hbfformat::kBitmapBoundingBox, font.bitmapBox)) {
        return false;
    }
    // Glyphs are drawn with width / 8 bytes per row.
    if (font.bitmapBox.width % 8 != 0) {
        Diag("illegal %s width %d: not a multiple of 8", hbfformat::kBitmapBoundingBox,
             static_cast<int>(font.bitmapBox.width));
        return false;
    }
    if (!in.Next(line) || !ReadBox(line, hbfformat::kFontBoundingBox, font.fontBox)) {
        return false;
    }
    if (!in.Next(line)) {
        return false;
    }
    if (KeywordMatch(line, hbfformat::kStartProperties)) {
        if (!ReadBlock(in, hbfformat::kEndProperties, addProperty) || !in.Next(line)) {
            return false;
        }
    }
    if (KeywordMatch(line, hbfformat::kChars) && !in.Next(line)) {
        return false;
    }
    if (KeywordMatch(line, hbfformat::kStartByte2Ranges)) {
        const auto addRange = [&font](std::string_view text) {
            return AddByteTwoRange(font, text);
        };
        if (!ReadBlock(in, hbfformat::kEndByte2Ranges, addRange) || !in.Next(line)) {
            return false;
        }
    } else {
        font.byteTwoRanges.push_back(ByteTwoRange{0, 255});
    }
    font.byteTwoCount = 0;
    for (const ByteTwoRange& r : font.byteTwoRanges) {
        font.byteTwoCount += r.last - r.first + 1;
    }
    if (!KeywordMatch(line, hbfformat::kStartCodeRanges)) {
        Diag("%s expected", hbfformat::kStartCodeRanges);
        return false;
    }
    CodeRangeIndex index;
    const auto addCodeRange = [&font, &index](std::string_view text) {
        return AddCodeRange(font, index, text);
    };
    if (!ReadBlock(in, hbfformat::kEndCodeRanges, addCodeRange)) {
        return false;
    }
    font.codeRanges.reserve(index.ranges.size());
    for (const auto& [start, range] : index.ranges) {
        font.codeRanges.push_back(range);
    }
    return ReadBlock(in, hbfformat::kEndFont, addProperty);
}

// The bytes of one glyph, one at a time, fetched in chunks: a small glyph costs
// one read, and a short file ends the bytes exactly where it ends.
class GlyphBytes {
  public:
    GlyphBytes(CFile& file, std::int64_t count) : file_(file), remaining_(count) {}

    // The next byte, or -1 when the file has no more.
    int Next() {
        if (at_ == have_) {
            const auto want = static_cast<std::size_t>(
                std::min<std::int64_t>(remaining_, static_cast<std::int64_t>(sizeof chunk_)));
            have_ = want == 0 ? 0 : file_.Read(chunk_, want);
            at_ = 0;
            remaining_ -= static_cast<std::int64_t>(have_);
            if (have_ == 0) {
                return -1;
            }
        }
        return chunk_[at_++];
    }

  private:
    CFile& file_;
    std::int64_t remaining_;
    std::uint8_t chunk_[512];
    std::size_t have_ = 0;
    std::size_t at_ = 0;
};

bool SeekTo(CFile& file, Wide position) {
    return position >= 0 && position <= INT64_MAX && file.Seek(static_cast<std::int64_t>(position));
}

}  // namespace

std::int64_t ByteTwoIndex(const HbfFontDef& font, unsigned low) {
    std::int64_t total = 0;
    for (const ByteTwoRange& r : font.byteTwoRanges) {
        if (r.first <= low && low <= r.last) {
            return total + (low - r.first);
        }
        total += r.last - r.first + 1;
    }
    return -1;
}

Result<std::unique_ptr<HbfFontDef>> OpenHbfFont(const std::string& path,
                                                const Environment& environment) {
    CCallScope call(environment);
    const auto failed = [&call, &path](ErrorKind kind) {
        return Status::Error(kind, call.FirstOr("can't parse font file '" + path + "'"));
    };
    try {
        std::unique_ptr<HbfFontDef> font(new (std::nothrow) HbfFontDef());
        if (!font) {
            Diag("can't allocate HBF structure");
            return failed(ErrorKind::kInternal);
        }
        CFile definition = CFile::OpenRead(path);
        if (!definition.IsOpen()) {
            return Status::Error(ErrorKind::kNotFound, "can't open font file '" + path + "'");
        }
        font->definitionPath = path;
        font->environment = &environment;
        LineReader in(definition);
        if (!Parse(*font, in)) {
            return failed(ErrorKind::kMalformed);
        }
        return font;
    } catch (const std::bad_alloc&) {
        Diag("out of memory");
        return failed(ErrorKind::kInternal);
    }
}

void CloseHbfFont(std::unique_ptr<HbfFontDef> font) {
    font.reset();
}

std::size_t HbfGlyphBytes(const HbfFontDef& font) {
    return static_cast<std::size_t>(BytesPerGlyph(font, false));
}

const std::uint8_t* ReadGlyphBitmap(HbfFontDef& font, std::uint16_t code, std::uint8_t* buffer) {
    CCallScope call(font.environment != nullptr ? *font.environment : ProcessEnvironment());
    const std::int64_t slot = ByteTwoIndex(font, code & 0xFFu);
    if (slot < 0) {
        return nullptr;
    }
    // Ranges are sorted and disjoint: the first whose finish is not below the
    // code is the only one that can hold it.
    const auto range =
        std::partition_point(font.codeRanges.begin(), font.codeRanges.end(),
                             [code](const CodeRange& r) { return r.finishCode < code; });
    if (range == font.codeRanges.end() || range->startCode > code) {
        Diag("code 0x%04x out of range", static_cast<unsigned>(code));
        return nullptr;
    }
    const std::size_t glyphBytes = HbfGlyphBytes(font);
    if (buffer == nullptr) {
        if (!font.glyphBuffer) {
            font.glyphBuffer.reset(new (std::nothrow) std::uint8_t[glyphBytes]);
            if (!font.glyphBuffer) {
                Diag("out of memory");
                return nullptr;
            }
        }
        buffer = font.glyphBuffer.get();
    }

    const std::int64_t perGlyph = BytesPerGlyph(font, range->transposed);
    const Wide position =
        Wide{range->offset} + Wide{perGlyph} * (LinearIndex(font, code, slot) - range->startIndex);
    CFile& file = range->file->file;
    if (!SeekTo(file, position)) {
        call.Env().Sleep(kSeekRetryDelayMs);
        if (!SeekTo(file, position)) {
            Diag("seek error on code 0x%04x", static_cast<unsigned>(code));
            return nullptr;
        }
    }

    if (!range->transposed) {
        if (file.Read(buffer, glyphBytes) != glyphBytes) {
            Diag("read error on code 0x%04x", static_cast<unsigned>(code));
            return nullptr;
        }
    } else {
        // Column by column, top pixel in the most significant bit; the low bits
        // left over in a column's last byte are ignored.
        const unsigned width = font.bitmapBox.width;
        const unsigned height = font.bitmapBox.height;
        const std::size_t rowBytes = (width + 7) / 8;
        std::memset(buffer, 0, glyphBytes);
        GlyphBytes in(file, perGlyph);
        for (unsigned column = 0; column < width; ++column) {
            const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (column % 8));
            std::uint8_t* cell = buffer + column / 8;
            for (unsigned row = 0; row < height;) {
                const int bits = in.Next();
                if (bits < 0) {
                    Diag("read error on code 0x%04x", static_cast<unsigned>(code));
                    return nullptr;
                }
                for (unsigned bit = 0x80; bit != 0 && row < height; bit >>= 1, ++row) {
                    if ((bits & bit) != 0) {
                        cell[row * rowBytes] |= mask;
                    }
                }
            }
        }
    }
    if (!range->inverted) {
        for (std::size_t i = 0; i < glyphBytes; ++i) {
            buffer[i] = static_cast<std::uint8_t>(~buffer[i]);
        }
    }
    return buffer;
}
