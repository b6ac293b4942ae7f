#pragma once
// CEUCTextBlitter: cuts the full-text viewer's text into words, measures them,
// places them in lines and draws them.
//
// The text is read as 8-bit bytes in the EUC style: a pair of bytes from 0xA0
// up is one glyph word drawn with the bitmap font; printable ASCII bytes are
// text words drawn as platform text (converted through Windows-1252). Reading
// stops for good at the first line feed, carriage return or zero byte, and
// when the 2048-byte word buffer is full. Each character of a text word takes
// two bytes of the buffer (one UTF-16 unit), a glyph word its two bytes.
//
// A row of lesson characters is cut by its cells instead (SplitCells): every
// two-byte cell is a glyph word whatever its bytes, so characters of every
// lesson encoding show as the row shows them; runs of one-byte cells are read
// as above. The glyphs of one Zhuyin syllable (its letters, its tone mark or
// neutral-tone dot, its erhua ending) are kept on one line: a line breaks
// only between syllables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ptrarray.h"
#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"
#include "platform/wintypes.h"

class CDeviceContext;
class CHBFTouchableFont;

enum class WordKind {
    kText = 0,   // data: UTF-16 units
    kGlyph = 1,  // data: the two bytes of one character
};

struct TextWord {
    std::size_t offset = 0;  // of the word's data in the word buffer
    int length = 0;          // bytes of data
    int width = 0;           // pixels, from MeasureWords
    int height = 0;
    int x = 0;  // in the text window, from LayoutWords
    int y = 0;
    WordKind kind = WordKind::kText;
    // No line starts with this word: it stays on the line of the word before
    // (a glyph inside a Zhuyin syllable).
    bool joinsPrevious = false;
};

class CEUCTextBlitter {
  public:
    static constexpr std::size_t kWordBufferSize = 2048;

    CEUCTextBlitter();
    virtual ~CEUCTextBlitter();
    CEUCTextBlitter(const CEUCTextBlitter&) = delete;
    CEUCTextBlitter& operator=(const CEUCTextBlitter&) = delete;

    // Draws every word where LayoutWords put it.
    virtual void DrawTextLine(CDeviceContext& dc);
    // Text words as platform text under the font's background mode; glyph
    // words at natural size, laid over what is there (SRCAND).
    virtual void DrawWord(CDeviceContext& dc, const TextWord& word);

    // The font is borrowed; null draws no glyphs (and the viewer lays nothing
    // out).
    void SetFont(CHBFTouchableFont* font) { font_ = font; }
    CHBFTouchableFont* GetFont() const { return font_; }

    // Cuts `text` into words, replacing any former ones. `text` is borrowed
    // until the next call (the words keep their own copies of their data).
    void SplitWords(std::string_view text);
    // Cuts a row of cells of a lesson of type `lessonType` into words,
    // replacing any former ones; the type tells Zhuyin apart.
    void SplitCells(const JpnCharList& cells, LessonType lessonType);
    // Measures text words with DT_CALCRECT on `dc` (its current font) and glyph
    // words by the font's glyph size; also the space that separates lines.
    void MeasureWords(CDeviceContext& dc);
    // Places the words in lines within rect's left and right, from its top,
    // with a margin m of half a space's width: a word starts a new line when
    // its right edge, or that of the last word that joins it, would pass
    // right - m - 1; a word that joins the one before never does. Sets
    // rect.bottom to the bottom of the text (top + m without words).
    void LayoutWords(Rect& rect);

    void Clear();

    const CPtrArray<TextWord>& Words() const { return words_; }
    // Bytes of the word buffer in use.
    std::size_t BufferUsed() const { return used_; }
    // The characters of a text word.
    std::u16string WordText(const TextWord& word) const;
    // The character of a glyph word.
    JpnChar WordGlyph(const TextWord& word) const;
    // Half a space's width, as measured by MeasureWords.
    int Margin() const { return spaceWidth_ / 2; }
    // The distance from one line of text to the next, for scrolling by lines.
    int LineStep() const;

  private:
    // Appends the words of `text`; false once reading stopped for good (a
    // line end or zero byte in it, or a full buffer).
    bool SplitBytes(std::string_view text);
    // Appends a glyph word; false when there is no room.
    bool AppendGlyph(std::uint8_t first, std::uint8_t second);
    bool HasRoom(std::size_t bytes) const { return used_ + bytes <= kWordBufferSize; }
    // Converts one byte into the buffer as a text character; false when there
    // is no room.
    bool AppendTextByte(std::uint8_t byte);
    void AddWord(std::size_t offset, WordKind kind);

    CHBFTouchableFont* font_ = nullptr;
    std::array<std::uint8_t, kWordBufferSize> buffer_{};
    std::size_t used_ = 0;
    CPtrArray<TextWord> words_;
    int spaceWidth_ = 0;
    int spaceHeight_ = 0;
};
