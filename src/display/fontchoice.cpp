/*
 * Maps a lesson type to its large and small bitmap font files and loads them. It gives each font
 * large glyphs in the chosen style and hands both to the card rows. ChooseFonts changes its state
 * only once at least one font has loaded, and it frees the former pair after the hand-out. The
 * free functions are the steps CFontChoice uses and can also be called alone.
 */
#include "display/fontchoice.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "common/diag.h"
#include "common/fonttable.h"
#include "display/comboeditdisplay.h"
#include "display/combojpndisplay.h"
#include "fonts/hbftouchablefont.h"
#include "lesson/lessontype.h"
#include "platform/devicecontext.h"
#include "resources/stringtable.h"
#include "window/windowfunctions.h"

namespace {

// Margins of a row above and below its glyphs.
constexpr int kRowMarginsY = 6;

void PostQuit() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace

FontFiles FontFilesFor(LessonType lessonType) {
    const auto file = [lessonType](fonttable::FontRole role) {
        const fonttable::Font* font = fonttable::FontFor(EncodingNameFor(lessonType), role);
        // When the encoding has no font for the role, the file name is empty and the loader gets
        // it as it is.
        return font != nullptr ? QString::fromStdString(fonttable::FontFileName(*font)) : QString();
    };
    return {file(fonttable::FontRole::kLarge), file(fonttable::FontRole::kSmall)};
}

bool GiveLargeGlyphs(CHBFTouchableFont& font, LessonType lessonType, LargeCharacters style,
                     const OutlineFontLookup& lookup) {
    Result<std::unique_ptr<CLargeGlyphs>> glyphs = CLargeGlyphs::Open(lessonType, style, lookup);
    if (glyphs) {
        font.SetLargeGlyphs(std::move(*glyphs));
        return true;
    }
    OutputDiagnostic("GiveLargeGlyphs: " + glyphs.Message() + "\n");
    // On failure the font still gets glyphs, here without outline faces, so glyphs from a former
    // type or style are replaced either way.
    font.SetLargeGlyphs(
        std::make_unique<CLargeGlyphs>(std::vector<std::unique_ptr<COutlineFont>>(), lessonType));
    return false;
}

CHBFTouchableFont* ReadingFontFor(int readingClientHeight, CHBFTouchableFont* largeFont,
                                  CHBFTouchableFont* smallFont) {
    // The test is strictly greater: with glyphs 24 high, a row 30 high gets the small font and one
    // 31 high the large.
    if (largeFont != nullptr && readingClientHeight > largeFont->GlyphHeight() + kRowMarginsY) {
        return largeFont;
    }
    return smallFont;
}

void HandOutFonts(CHBFTouchableFont* largeFont, CHBFTouchableFont* smallFont,
                  const CardRows& rows) {
    if (rows.hanzi != nullptr) {
        rows.hanzi->SetFont(largeFont);
    }
    if (rows.reading != nullptr) {
        const int height = GetClientRect(rows.reading->GetWindow()).Height();
        rows.reading->SetFont(ReadingFontFor(height, largeFont, smallFont));
    }
    if (rows.meaning != nullptr) {
        rows.meaning->SetFullTextFont(smallFont);
    }
}

void CFontChoice::Fonts::Destroy() {
    large.reset();
    small.reset();
}

CFontChoice::CFontChoice(Loader loader, Quit quit, OutlineFontLookup lookup)
    : loader_(std::move(loader)),
      quit_(std::move(quit)),
      lookup_(std::move(lookup)),
      fontType_(LessonType::kNone) {
    if (!loader_) {
        loader_ = [](const QString& fileName) { return LoadTouchableFont(fileName); };
    }
    if (!quit_) {
        quit_ = PostQuit;
    }
}

CFontChoice::~CFontChoice() {
    owned_.Destroy();
}

bool CFontChoice::ChooseFonts(LessonType lessonType, QWidget* owner, const HandOut& handOut) {
    // fontType_ starts at kNone, so asking for kNone before any lesson returns true with no fonts
    // loaded and nothing handed out.
    if (lessonType == fontType_) {
        return true;
    }
    const FontFiles files = FontFilesFor(lessonType);
    Fonts loaded;
    loaded.large = loader_(files.large);
    loaded.small = loader_(files.small);
    CHBFTouchableFont* large = loaded.large.get();
    CHBFTouchableFont* small = loaded.small.get();
    // Each missing font is replaced by the other; after both checks, large is null only when both
    // loads failed.
    if (large == nullptr) {
        large = small;
    }
    if (small == nullptr) {
        small = large;
    }
    if (large == nullptr) {
        QMessageBox box(QMessageBox::Warning, LoadString(StringId::kErrorMessage),
                        LoadString(StringId::kFontMissing), QMessageBox::Ok, owner);
        box.exec();
        quit_();
        return false;
    }
    large->SetBackgroundMode(TRANSPARENT);
    small->SetBackgroundMode(TRANSPARENT);

    // State changes only from here on, so the failure path above kept the former type and fonts.
    // The former pair waits in `former` until after the hand-out, so the rows switch before the
    // old fonts are destroyed.
    fontType_ = lessonType;
    Fonts former = std::move(owned_);
    owned_ = std::move(loaded);
    largeFont_ = large;
    smallFont_ = small;
    GiveLargeGlyphs();
    if (handOut) {
        handOut(largeFont_, smallFont_);
    }
    former.Destroy();
    return true;
}

void CFontChoice::SetLargeCharacters(LargeCharacters style) {
    if (style != style_) {
        style_ = style;
        GiveLargeGlyphs();
    }
}

void CFontChoice::GiveLargeGlyphs() {
    // When both pointers are the same font, the second slot becomes null and is skipped, so the
    // font is given glyphs once.
    for (CHBFTouchableFont* font : {largeFont_, smallFont_ != largeFont_ ? smallFont_ : nullptr}) {
        if (font == nullptr || ::GiveLargeGlyphs(*font, fontType_, style_, lookup_)) {
            continue;
        }
        // The family the program's package installs: the last one tried.
        const std::vector<std::string> families = OutlineFamiliesFor(fontType_, style_);
        // The insert runs before notice_ is tested, so a family is named at most once. A family
        // that fails while no notice is set is recorded, and a later SetNotice never reports it.
        if (!families.empty() && noticed_.insert(families.back()).second && notice_) {
            notice_(LoadString(StringId::kLargeCharactersMissing)
                        .arg(QString::fromStdString(families.back())));
        }
    }
}

bool CFontChoice::ChooseFonts(LessonType lessonType, QWidget* owner, const CardRows& rows) {
    return ChooseFonts(lessonType, owner,
                       [&rows](CHBFTouchableFont* large, CHBFTouchableFont* small) {
                           HandOutFonts(large, small, rows);
                       });
}
