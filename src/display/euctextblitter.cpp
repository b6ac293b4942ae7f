/*
 * Turns text bytes or a row of cells into words in a fixed 2048-byte buffer, then sizes, places
 * and draws them. Calls must come in order. SplitWords or SplitCells fills buffer_, used_ and
 * words_. MeasureWords sets each word's size and the space size behind Margin and LineStep.
 * LayoutWords sets each word's x and y from those sizes. DrawTextLine then draws at those
 * positions. Text words keep converted UTF-16 units in the buffer, and glyph words keep their two
 * raw bytes. Each word records its offset and length, so WordText and WordGlyph read its data back
 * from the buffer.
 */
#include "display/euctextblitter.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "common/codepage.h"
#include "common/diag.h"
#include "common/encodingconverter.h"
#include "fonts/hbftouchablefont.h"
#include "lesson/lessontext.h"
#include "lesson/zhuyin.h"
#include "platform/devicecontext.h"

namespace {

constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kSingleShift2 = 0x8E;  // a half-width character follows
constexpr std::uint8_t kSingleShift3 = 0x8F;  // a character of the supplementary set follows
// Subtracted from both bytes that follow kSingleShift3 to make the glyph pair.
constexpr std::uint8_t kSupplementaryOffset = 0x7F;
// Every text character and every glyph takes two bytes of the buffer.
constexpr std::size_t kUnitBytes = 2;

// Each separator becomes a one-character text word of its own.
bool IsSeparator(std::uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '/' || byte == '[' || byte == ']';
}

// Bytes from 0xA0 up are taken as the lead or trail byte of a glyph.
bool IsHighByte(std::uint8_t byte) {
    return byte >= 0xA0;
}

// A byte of a run of text: printable ASCII (and the control bytes from 11 up)
// that separates nothing and ends no line.
bool IsRunByte(std::uint8_t byte) {
    // Accepts bytes from 11 to 126 except 13 and the separators, so control bytes 11, 12 and 14 to
    // 31 join runs too.
    return byte > kLineFeed && byte <= 126 && byte != kCarriageReturn && !IsSeparator(byte);
}

bool EndsReading(std::uint8_t byte) {
    // Zero also stands for the end of the text, because the reader in SplitBytes returns 0 past
    // the end.
    return byte == 0 || byte == kLineFeed || byte == kCarriageReturn;
}

// One character per cell (U+FFFD for a cell that is no one character).
std::u32string CellCharacters(const JpnCharList& cells, LessonType lessonType) {
    // Each cell is converted on its own, so the result has exactly one character per cell. The
    // line-break vector can then be indexed by cell. U+FFFD keeps the count when a cell decodes to
    // no character or to several.
    CEncodingConverter converter = MakeCellConverter(lessonType);
    std::u32string text;
    for (const JpnChar& cell : cells) {
        JpnCharList one;
        one.Add(cell);
        const std::optional<std::u32string> decoded =
            Utf8ToUtf32(CellsToUtf8(one, lessonType, converter));
        text += decoded && decoded->size() == 1 ? (*decoded)[0] : U'\uFFFD';
    }
    return text;
}

}  // namespace

CEUCTextBlitter::CEUCTextBlitter() = default;

CEUCTextBlitter::~CEUCTextBlitter() = default;

void CEUCTextBlitter::Clear() {
    // The buffer bytes are not zeroed; resetting used_ lets later words overwrite them.
    used_ = 0;
    words_ = CPtrArray<TextWord>();
}

bool CEUCTextBlitter::AppendTextByte(std::uint8_t byte) {
    if (!HasRoom(kUnitBytes)) {
        return false;
    }
    const char raw = static_cast<char>(byte);
    // The byte is converted through Windows-1252, and only a single UTF-16 unit is kept. That unit
    // is stored as two bytes in native order, which WordText reads back the same way.
    const std::u16string unit = Cp1252ToUtf16(std::string_view(&raw, 1));
    if (unit.size() != 1) {
        return false;
    }
    std::memcpy(buffer_.data() + used_, unit.data(), kUnitBytes);
    used_ += kUnitBytes;
    return true;
}

void CEUCTextBlitter::AddWord(std::size_t offset, WordKind kind) {
    // Nothing appended since `offset` means no word, for example a separator that found no room.
    if (used_ == offset) {
        return;
    }
    TextWord word;
    word.offset = offset;
    // Bytes, not characters: a three-letter text word has length 6.
    word.length = static_cast<int>(used_ - offset);
    word.kind = kind;
    words_.Add(word);
}

bool CEUCTextBlitter::AppendGlyph(std::uint8_t first, std::uint8_t second) {
    if (!HasRoom(kUnitBytes)) {
        return false;
    }
    const std::size_t start = used_;
    // Glyph bytes are stored as they are, with no conversion.
    buffer_[used_++] = first;
    buffer_[used_++] = second;
    AddWord(start, WordKind::kGlyph);
    return true;
}

void CEUCTextBlitter::SplitWords(std::string_view text) {
    // The result of SplitBytes is not needed here; the words read so far stay.
    Clear();
    SplitBytes(text);
}

void CEUCTextBlitter::SplitCells(const JpnCharList& cells, LessonType lessonType) {
    Clear();
    // One flag per cell. False marks a cell that continues the Zhuyin syllable before it.
    const std::vector<bool> breaks = ZhuyinLineBreaks(CellCharacters(cells, lessonType));
    std::string run;  // one-byte cells since the last glyph
    for (std::size_t i = 0; i < cells.GetCount(); ++i) {
        const JpnChar& cell = cells[i];
        if (cell.IsSingleByte()) {
            // One-byte cells gather into a run that SplitBytes reads when the next glyph or the
            // end comes, so separators inside the run still split words.
            run += static_cast<char>(cell.second);
            continue;
        }
        // False means reading stopped for good (a line end, a zero byte or a full buffer), so the
        // rest of the row is dropped.
        if (!run.empty() && !SplitBytes(run)) {
            return;
        }
        run.clear();
        if (!AppendGlyph(cell.first, cell.second)) {
            return;
        }
        // The glyph just appended is the last word. Only glyphs from two-byte cells can join; text
        // words keep joinsPrevious false.
        words_[words_.GetCount() - 1].joinsPrevious = !breaks[i];
    }
    SplitBytes(run);
}

bool CEUCTextBlitter::SplitBytes(std::string_view text) {
    std::size_t i = 0;
    // Lookahead at i + 1 and i + 2 never reads past the text; it sees 0 there instead.
    const auto at = [&text](std::size_t index) {
        return index < text.size() ? static_cast<std::uint8_t>(text[index]) : std::uint8_t{0};
    };
    while (!EndsReading(at(i)) && used_ < kWordBufferSize) {
        const std::uint8_t byte = at(i);
        const std::size_t start = used_;
        if (IsSeparator(byte)) {
            AppendTextByte(byte);
            AddWord(start, WordKind::kText);
            ++i;
        } else if (IsRunByte(byte)) {
            // The run ends at the first byte that is not a run byte, or when the buffer has no
            // room. Every word takes an even number of bytes, so a full buffer has used_ at
            // exactly 2048 and the outer loop ends.
            while (IsRunByte(at(i)) && AppendTextByte(at(i))) {
                ++i;
            }
            AddWord(start, WordKind::kText);
        } else if (IsHighByte(byte)) {
            if (IsHighByte(at(i + 1))) {
                // For example, 0xB0 0xA1 becomes one glyph word with exactly those two bytes.
                AppendGlyph(byte, at(i + 1));
                i += 2;
            } else {
                ++i;  // a lead byte without its trail byte
            }
        } else if (byte == kSingleShift3) {
            // An incomplete sequence skips only the bytes that were checked: 0x8F alone, or 0x8F
            // and one high byte.
            if (!IsHighByte(at(i + 1))) {
                i += 1;
            } else if (!IsHighByte(at(i + 2))) {
                i += 2;
            } else {
                // For example, 0x8F 0xB0 0xC1 gives the glyph bytes 0x31 0x42.
                AppendGlyph(static_cast<std::uint8_t>(at(i + 1) - kSupplementaryOffset),
                            static_cast<std::uint8_t>(at(i + 2) - kSupplementaryOffset));
                i += 3;
            }
        } else if (byte == kSingleShift2) {
            // Half-width characters are not shown.
            i += IsHighByte(at(i + 1)) ? 2 : 1;
        } else {
            ++i;  // a control byte or one the encodings leave unused
        }
    }
    // True only when the whole text was consumed and room is left. Stopping at a line end leaves i
    // short of the end and gives false.
    return i >= text.size() && used_ < kWordBufferSize;
}

std::u16string CEUCTextBlitter::WordText(const TextWord& word) const {
    if (word.kind != WordKind::kText) {
        return {};
    }
    // Two buffer bytes make one UTF-16 unit, so length / 2 characters are copied.
    std::u16string text(static_cast<std::size_t>(word.length) / kUnitBytes, u'\0');
    std::memcpy(text.data(), buffer_.data() + word.offset, text.size() * kUnitBytes);
    return text;
}

JpnChar CEUCTextBlitter::WordGlyph(const TextWord& word) const {
    if (word.kind != WordKind::kGlyph) {
        return {};
    }
    // Text words give a default JpnChar.
    return JpnChar::Double(buffer_[word.offset], buffer_[word.offset + 1]);
}

void CEUCTextBlitter::MeasureWords(CDeviceContext& dc) {
    const auto measure = [&dc](const std::u16string& text) {
        Rect rect{0, 0, 1, 1};
        dc.DrawTextW(QString::fromStdU16String(text), rect, DT_CALCRECT);
        return rect;
    };
    // The space is measured first: its width sets Margin, and its height sets LineStep.
    const Rect space = measure(u" ");
    spaceWidth_ = space.right;
    spaceHeight_ = space.bottom;
    for (TextWord& word : words_) {
        if (word.kind == WordKind::kText) {
            const Rect rect = measure(WordText(word));
            word.width = rect.right;
            word.height = rect.bottom;
        } else if (font_ != nullptr) {
            // A glyph word holds one glyph, so length / 2 is 1. Without a font, glyph words keep
            // their former size, which is zero when never measured.
            word.width = font_->GlyphWidth() * (word.length / 2);
            word.height = font_->GlyphHeight();
        }
    }
}

void CEUCTextBlitter::LayoutWords(Rect& rect) {
    const int m = Margin();
    const int x0 = rect.left + m;
    int x = x0;
    int y = rect.top + m;
    int lineHeight = 0;
    for (std::size_t i = 0; i < words_.GetCount(); ++i) {
        TextWord& word = words_[i];
        // The word with the words that join it move to a new line together.
        int right = x + word.width;
        // Sums the widths of the words that join this one, so a whole syllable moves to the next
        // line together. For example, three 16-pixel glyphs give right = x + 48.
        for (std::size_t j = i + 1; j < words_.GetCount() && words_[j].joinsPrevious; ++j) {
            right += words_[j].width;
        }
        // A joining word never starts a line, even when it passes the right limit.
        if (!word.joinsPrevious && right > rect.right - m - 1) {
            x = x0;
            // Lines are separated by the margin, as well as by the tallest word of the line
            // before.
            y += lineHeight + m;
            lineHeight = 0;
        }
        word.x = x;
        word.y = y;
        x += word.width;
        lineHeight = std::max(lineHeight, word.height);
    }
    // With no words, y is still top + m and lineHeight is 0.
    rect.bottom = y + lineHeight;
}

int CEUCTextBlitter::LineStep() const {
    const int glyphHeight = font_ != nullptr ? font_->GlyphHeight() : 0;
    // For example, a space 16 high, glyphs 24 high and a margin of 4 give a step of 28. The step
    // is at least 1, so scrolling always moves.
    return std::max(1, std::max(spaceHeight_, glyphHeight) + Margin());
}

void CEUCTextBlitter::DrawTextLine(CDeviceContext& dc) {
    OutputDiagnostic("CEUCTextBlitter::DrawTextLine\n");
    for (const TextWord& word : words_) {
        DrawWord(dc, word);
    }
}

void CEUCTextBlitter::DrawWord(CDeviceContext& dc, const TextWord& word) {
    OutputDiagnostic("CEUCTextBlitter::DrawWord\n");
    if (word.kind == WordKind::kText) {
        Rect rect{word.x, word.y, word.x + word.width, word.y + word.height};
        // The font's background mode applies only while the text is drawn and is restored
        // afterwards; without a font, the context's mode is used.
        const int formerMode = font_ != nullptr ? dc.SetBkMode(font_->GetBackgroundMode()) : 0;
        dc.DrawTextW(QString::fromStdU16String(WordText(word)), rect, 0);
        if (font_ != nullptr) {
            dc.SetBkMode(formerMode);
        }
        return;
    }
    if (font_ == nullptr) {
        return;
    }
    const std::uint32_t formerRop = font_->GetRasterOperation();
    // SRCAND applies only to this glyph; the font's former operation is restored afterwards for
    // its other users.
    font_->SetRasterOperation(SRCAND);
    font_->DrawChar(dc, word.x, word.y, word.height, word.height, WordGlyph(word));
    font_->SetRasterOperation(formerRop);
}
