#pragma once
// CFontChoice: the pair of bitmap fonts for the open lesson's type and their
// hand-out to the card rows.
//
// Each lesson type has a large font (the hanzi row, and the reading row when
// it is tall enough) and a small font (the reading row otherwise, and the
// full-text viewer of the meaning), found along the data-file search path.
// ChooseFonts loads the pair whenever the type changes; a font that is missing
// is replaced by the other one; when both are missing the warning "Unable to
// open font file." is shown and the program ends. The former fonts are
// destroyed only after the new ones are handed out, so no row ever holds a
// destroyed font.
//
// Each font gets the outline faces of its large glyphs (fonts/largeglyphs.h)
// in the style chosen ("Large characters": Kai or Ming). When none of a
// style's families is installed, the fonts get large glyphs without faces
// (their bitmaps are enlarged smoothly) and the notice is given once for that
// family in the life of the choice.
//
// Ownership: the fonts belong to the CFontChoice; the rows borrow them. Make
// it outlive the rows that draw with its fonts.

#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "fonts/outlinefamilies.h"
#include "fonts/outlinefontfinder.h"
#include "lesson/lessontype.h"

class CComboEditDisplay;
class CComboJpnDisplay;
class CHBFTouchableFont;
class QWidget;

// The card rows of the drill window that borrow the fonts.
struct CardRows {
    CComboJpnDisplay* hanzi = nullptr;
    CComboJpnDisplay* reading = nullptr;
    CComboEditDisplay* meaning = nullptr;
};

// The font files of a lesson type ("dxib5p.hbf", ...), from the font table
// (common/fonttable.h) by the encoding of the type's lessons.
struct FontFiles {
    QString large;
    QString small;
};
FontFiles FontFilesFor(LessonType lessonType);

// The reading row's font: the large one when the row's client area is taller
// than its glyphs plus the row's margins (6 pixels), else the small one.
CHBFTouchableFont* ReadingFontFor(int readingClientHeight, CHBFTouchableFont* largeFont,
                                  CHBFTouchableFont* smallFont);

// Gives `font` the large glyphs of lesson type `lessonType` in `style`
// (CLargeGlyphs::Open through `lookup`, default fontconfig), as the font
// choice gives them to the fonts it loads: when none of the style's families
// is installed, large glyphs without faces (the bitmap enlarged smoothly), and
// false.
bool GiveLargeGlyphs(CHBFTouchableFont& font, LessonType lessonType, LargeCharacters style,
                     const OutlineFontLookup& lookup = {});

// The hanzi row gets the large font, the reading row the font ReadingFontFor
// chooses by its client height, the meaning row's viewer the small font.
void HandOutFonts(CHBFTouchableFont* largeFont, CHBFTouchableFont* smallFont, const CardRows& rows);

class CFontChoice {
  public:
    // Opens a font file found along the search path; null when none opens.
    using Loader = std::function<std::unique_ptr<CHBFTouchableFont>(const QString& fileName)>;
    // Ends the program once the warning is closed.
    using Quit = std::function<void()>;
    // Gives the new fonts to the rows that draw with them.
    using HandOut = std::function<void(CHBFTouchableFont* largeFont, CHBFTouchableFont* smallFont)>;
    // Shows the learner a short text (the status line).
    using Notice = std::function<void(const QString& text)>;

    // Defaults: LoadTouchableFont along the program's search path; a quit with
    // exit code 0 posted to the event loop (it takes effect once the loop runs,
    // also when the warning comes before the loop started); outline families
    // found through fontconfig (FindOutlineFont).
    explicit CFontChoice(Loader loader = {}, Quit quit = {}, OutlineFontLookup lookup = {});
    // Destroys the large font, then the small one if it is another.
    ~CFontChoice();
    CFontChoice(const CFontChoice&) = delete;
    CFontChoice& operator=(const CFontChoice&) = delete;

    // Loads and hands out the fonts of `lessonType` unless they are loaded
    // already. Returns false when neither font could be opened: the warning
    // (owned by `owner`) was shown, the quit called and the former fonts and
    // type kept.
    bool ChooseFonts(LessonType lessonType, QWidget* owner, const HandOut& handOut);
    // The same, handing the fonts to the card rows (HandOutFonts).
    bool ChooseFonts(LessonType lessonType, QWidget* owner, const CardRows& rows);

    // The style of the large glyphs; the fonts loaded take it at once. Kai
    // until set.
    void SetLargeCharacters(LargeCharacters style);
    LargeCharacters GetLargeCharacters() const { return style_; }
    // Where the notice of a missing family goes: "<family> is not installed:
    // large characters are enlarged" (StringId::kLargeCharactersMissing).
    // None until set.
    void SetNotice(Notice notice) { notice_ = std::move(notice); }

    // The lesson type whose fonts are loaded; 3000 before the first.
    LessonType FontType() const { return fontType_; }
    // Null before the first lesson. Both may be the same font.
    CHBFTouchableFont* LargeFont() const { return largeFont_; }
    CHBFTouchableFont* SmallFont() const { return smallFont_; }

  private:
    // What is owned: the large font and, when it is another, the small one.
    struct Fonts {
        std::unique_ptr<CHBFTouchableFont> large;
        std::unique_ptr<CHBFTouchableFont> small;
        void Destroy();
    };

    // Gives both fonts the large glyphs of the loaded type in the style.
    void GiveLargeGlyphs();

    Loader loader_;
    Quit quit_;
    OutlineFontLookup lookup_;
    Notice notice_;
    LargeCharacters style_ = LargeCharacters::kKai;
    std::set<std::string> noticed_;  // the families named by a notice
    LessonType fontType_;
    Fonts owned_;
    CHBFTouchableFont* largeFont_ = nullptr;
    CHBFTouchableFont* smallFont_ = nullptr;
};
