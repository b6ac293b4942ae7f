/*
 * Turns a StringId into its text from three sources. Stroke data file names are built from the
 * data format's base names and extensions, font file names come from the font table by lesson
 * encoding and role, and every other text is a literal in kStrings, found by binary search.
 * Compile-time checks keep kStrings sorted and every font row present in the font table, so a bad
 * row stops the build. LoadString tries the sources in that order and gives a null QString for an
 * id none of them holds.
 */
#include "resources/stringtable.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/fonttable.h"
#include "common/strokedatanames.h"

namespace {

// One row of the literal table. The tips break lines with \r\n while the other texts use \n, and
// %1 and %2 are the placeholders stringid.h describes.
struct StringEntry {
    StringId id;
    std::u16string_view text;
};

// Sorted by id.
constexpr std::array kStrings = {
    StringEntry{StringId::kTip1,
                u"Tip #1/7\r\n\r\nThe top row shows the meaning.\r\n\r\nThe middle rows show the "
                u"reading and hanzi.\r\n\r\nThe bottom area is where you draw the hanzi."},
    StringEntry{StringId::kTip2,
                u"Tip #2/7\r\n\r\nAfter drawing the characters, press the Show button to see the "
                u"answer then press the Right or Wrong button accordingly."},
    StringEntry{StringId::kTip3,
                u"Tip #3/7\r\n\r\nTap any character to see its stroke animation. Hold longer for "
                u"slower animation."},
    StringEntry{StringId::kTip4,
                u"Tip #4/7\r\n\r\nFeedback is given every time a stroke is drawn.\r\n\r\nBlack = "
                u"correct\r\n\r\nBlue = unsure\r\n\r\nRed =  incorrect"},
    StringEntry{StringId::kTip5,
                u"Tip #5/7\r\n\r\nIf you receive negative stroke order feedback, tap the character "
                u"to see the animation and verify."},
    StringEntry{StringId::kTip6,
                u"Tip #6/7\r\n\r\nYou can change the order that hanzi, readings, and meanings are "
                u"displayed in the Options dialog."},
    StringEntry{StringId::kTip7,
                u"Tip #7/7\r\n\r\nTry the following settings to gradually increase "
                u"difficulty.\r\n\r\nLevel 1: Show the hanzi and reading and guess the "
                u"meaning.\r\n\r\nLevel 2: Show the hanzi and guess the reading and "
                u"meaning.\r\n\r\nLevel 3: Show the reading and meaning and draw the "
                u"hanzi.\r\n\r\nLevel 4: Show the meaning and guess the reading and draw the "
                u"hanzi."},
    StringEntry{StringId::kProgramName, u"Taldoru CHT"},
    StringEntry{StringId::kWelcome,
                u"Welcome to Taldoru!\nSelect File-Open... from the menu to start a lesson."},
    StringEntry{StringId::kRight, u"Right"},
    StringEntry{StringId::kWrong, u"Wrong"},
    StringEntry{StringId::kShow, u"Show"},
    StringEntry{StringId::kRestart, u"Restart"},
    StringEntry{StringId::kFontMissing, u"Unable to open font file."},
    StringEntry{StringId::kErrorMessage, u"Error Message"},
    StringEntry{StringId::kNormalModeName, u"Normal"},
    StringEntry{StringId::kQuiz25ModeName, u"Quiz 25"},
    StringEntry{StringId::kQuiz50ModeName, u"Quiz 50"},
    StringEntry{StringId::kReviewModeName, u"Review"},
    StringEntry{StringId::kMultiLessonName, u"Multi"},
    StringEntry{StringId::kSettingsKey, u"Software\\TaldoruCHT"},
    StringEntry{StringId::kWindowClassName, u"TaldoruCHTWnd"},
    StringEntry{StringId::kClear, u"Clear"},
    StringEntry{StringId::kUndo, u"Undo"},
    StringEntry{StringId::kKfFilter, u"KF Files (*.KF)"},
    StringEntry{StringId::kKfPattern, u"*.kf"},
    StringEntry{StringId::kEucFilter, u"EUC Files (*.EUC)"},
    StringEntry{StringId::kEucPattern, u"*.euc"},
    StringEntry{StringId::kJisFilter, u"JIS Files (*.JIS)"},
    StringEntry{StringId::kJisPattern, u"*.jis"},
    StringEntry{StringId::kBig5Filter, u"BIG5 Files (*.B5)"},
    StringEntry{StringId::kBig5Pattern, u"*.b5"},
    StringEntry{StringId::kGbFilter, u"GB Files (*.GB)"},
    StringEntry{StringId::kGbPattern, u"*.gb"},
    StringEntry{StringId::kEucKrFilter, u"EUC-K Files (*.EUK)"},
    StringEntry{StringId::kEucKrPattern, u"*.euk"},
    StringEntry{StringId::kAllFilesFilter, u"All Files (*.*)"},
    StringEntry{StringId::kAllFilesPattern, u"*.*"},
    StringEntry{StringId::kDefaultExtension, u"b5"},
    StringEntry{StringId::kHelpTitle, u"Taldoru CHT Help"},
    StringEntry{StringId::kHelpMissing,
                u"The help book %1 was not found. It is looked for in these folders, in this "
                u"order:\n%2"},
    StringEntry{StringId::kLessonsFolder, u"The lessons are in %1"},
    StringEntry{StringId::kNoSound, u"No sound device: the reading cannot be played"},
    StringEntry{StringId::kSpeechMissing,
                u"espeak-ng is not installed: install the package espeak-ng to hear the "
                u"readings"},
    StringEntry{StringId::kDueToday, u"Due today: %1, new: %2"},
    StringEntry{StringId::kSchedulePreview, u"Right: %1 \u00b7 Wrong: %2"},
    StringEntry{StringId::kIntervalDays, u"%1 d"},
    StringEntry{StringId::kIntervalMonths, u"%1 mo"},
    StringEntry{StringId::kIntervalYears, u"%1 y"},
    StringEntry{StringId::kPractiseOnly, u"Practise only"},
    StringEntry{StringId::kNothingDue,
                u"Nothing is due today: no card waits for a review, and the lessons you have "
                u"drilled have no new card left for today."},
    StringEntry{StringId::kLessonsMissing,
                u"These lessons have moved or been deleted; their cards were left out:\n\n%1"},
    StringEntry{StringId::kStatisticsTitle, u"Taldoru Statistics"},
    StringEntry{StringId::kForecastChart, u"Due in the next 30 days"},
    StringEntry{StringId::kReviewsChart, u"Reviews per day, last 90 days"},
    StringEntry{StringId::kRetentionChart, u"True retention, last 30 days: %1 %"},
    StringEntry{StringId::kNoRetention, u"True retention, last 30 days: no reviews yet"},
    StringEntry{StringId::kCardsChart, u"Cards by state"},
    StringEntry{StringId::kAgainRating, u"Again"},
    StringEntry{StringId::kHardRating, u"Hard"},
    StringEntry{StringId::kGoodRating, u"Good"},
    StringEntry{StringId::kEasyRating, u"Easy"},
    StringEntry{StringId::kNewCards, u"New"},
    StringEntry{StringId::kLearningCards, u"Learning"},
    StringEntry{StringId::kYoungCards, u"Young"},
    StringEntry{StringId::kMatureCards, u"Mature"},
    StringEntry{StringId::kPassedAnswers, u"Remembered"},
    StringEntry{StringId::kForgottenAnswers, u"Forgotten"},
    StringEntry{StringId::kLessonColumn, u"Lesson"},
    StringEntry{StringId::kCardsColumn, u"Cards"},
    StringEntry{StringId::kDueColumn, u"Due"},
    StringEntry{StringId::kMatureColumn, u"Mature"},
    StringEntry{StringId::kSavePicture, u"Save as PNG..."},
    StringEntry{StringId::kCloseWindow, u"Close"},
    StringEntry{StringId::kPictureNotSaved, u"The picture could not be saved to %1."},
    StringEntry{StringId::kToday, u"today"},
    StringEntry{StringId::kDaysAgo, u"-%1"},
    StringEntry{StringId::kDaysAhead, u"+%1"},
    StringEntry{StringId::kPngFilter, u"PNG pictures (*.png)"},
    StringEntry{StringId::kWeightsInvalid, u"The weights cannot be used: %1."},
    StringEntry{StringId::kKaiStyleName, u"Kai"},
    StringEntry{StringId::kMingStyleName, u"Ming"},
    StringEntry{StringId::kLargeCharactersMissing,
                u"%1 is not installed: large characters are enlarged"},
    StringEntry{StringId::kStrokeOrderByLessonType, u"By lesson type"},
    StringEntry{StringId::kStrokeOrderTaiwan, u"Taiwan"},
    StringEntry{StringId::kStrokeOrderMainland, u"Mainland China"},
    StringEntry{StringId::kStrokeOrderTip,
                u"Taiwan: the order of Taiwan's Ministry of Education.\nBy lesson type: Taiwan "
                u"for Big5 lessons, mainland China for the others."},
};

// LoadString's lower_bound needs kStrings in ascending id order; a row added out of place fails
// here at compile time instead of being silently missed. For example, kTip7 (136) must come before
// kProgramName (40100), and kDefaultExtension (40160) before kHelpTitle (40200).
static_assert(std::is_sorted(kStrings.begin(), kStrings.end(),
                             [](const StringEntry& a, const StringEntry& b) {
                                 // Compares the enum values directly; a scoped enum orders by its
                                 // underlying unsigned number.
                                 return a.id < b.id;
                             }));

// The stroke data names, from the data format's own header so that the program
// and the data generator cannot disagree: base name plus extension.
struct DataFileEntry {
    StringId id;
    // Base and extension are joined at lookup; the base-name rows give an empty extension, so they
    // yield the base name alone.
    const char* base;
    const char* extension;
};

// These ids are in no other table, so the first loop of LoadString is their only source. The large
// set has only its base name here; kLargeStrokeDataFile and kLargeStrokeIndexFile are in none of
// the three tables, so LoadString gives them a null string.
constexpr DataFileEntry kDataFileNames[] = {
    {StringId::kStrokeBaseName, strokeformat::kStrokeBaseName, ""},
    {StringId::kLargeStrokeBaseName, strokeformat::kLargeStrokeBaseName, ""},
    {StringId::kFeedbackBaseName, strokeformat::kFeedbackBaseName, ""},
    {StringId::kFeedbackIndexFile, strokeformat::kFeedbackBaseName, strokeformat::kIndexExtension},
    {StringId::kFeedbackDataFile, strokeformat::kFeedbackBaseName, strokeformat::kDataExtension},
    {StringId::kStrokeDataFile, strokeformat::kStrokeBaseName, strokeformat::kDataExtension},
    {StringId::kStrokeIndexFile, strokeformat::kStrokeBaseName, strokeformat::kIndexExtension},
};

// The font files of each lesson type, from the font table: the lessons'
// encoding and the font's role.
struct FontFileEntry {
    StringId id;
    // An encoding name as the font table knows it; the JIS ids use "EUC-JP", not a JIS name.
    const char* lessonEncoding;
    fonttable::FontRole role;
};

// Two rows per lesson type, small then large, matching the pairs of ids in StringId.
constexpr FontFileEntry kFontFileNames[] = {
    {StringId::kBig5SmallFont, "BIG5", fonttable::FontRole::kSmall},
    {StringId::kBig5LargeFont, "BIG5", fonttable::FontRole::kLarge},
    {StringId::kGbSmallFont, "GB2312", fonttable::FontRole::kSmall},
    {StringId::kGbLargeFont, "GB2312", fonttable::FontRole::kLarge},
    {StringId::kEucKrSmallFont, "EUC-KR", fonttable::FontRole::kSmall},
    {StringId::kEucKrLargeFont, "EUC-KR", fonttable::FontRole::kLarge},
    {StringId::kJisSmallFont, "EUC-JP", fonttable::FontRole::kSmall},
    {StringId::kJisLargeFont, "EUC-JP", fonttable::FontRole::kLarge},
};

// Needs fonttable::HasFont to be usable at compile time. Passing it here is what LoadString counts
// on when it dereferences FontFor's result without a check; a row naming an encoding or role the
// font table lacks stops the build.
static_assert(std::all_of(std::begin(kFontFileNames), std::end(kFontFileNames),
                          [](const FontFileEntry& entry) {
                              return fonttable::HasFont(entry.lessonEncoding, entry.role);
                          }),
              "every font name of the string table is in the font table");

}  // namespace

// Each id appears in at most one of the three tables, so the order of the lookups does not change
// the result; the two short tables are scanned linearly before the binary search. Each call builds
// a new QString.
QString LoadString(StringId id) {
    for (const DataFileEntry& entry : kDataFileNames) {
        if (entry.id == id) {
            // Both parts are read as Latin-1; with the base-name rows the empty extension adds
            // nothing.
            return QString::fromLatin1(entry.base) + QString::fromLatin1(entry.extension);
        }
    }
    for (const FontFileEntry& entry : kFontFileNames) {
        if (entry.id == id) {
            // The std::string from FontFileName is read as UTF-8 by fromStdString.
            return QString::fromStdString(
                fonttable::FontFileName(*fonttable::FontFor(entry.lessonEncoding, entry.role)));
        }
    }
    // Finds the first row whose id is not below the key. For kRight (40102) that is kRight's own
    // row; for kLargeStrokeDataFile (40174), which has no row, it lands on kHelpTitle (40200), the
    // next id up, and the check below turns that into a null string.
    const auto found =
        std::lower_bound(kStrings.begin(), kStrings.end(), id,
                         [](const StringEntry& entry, StringId key) { return entry.id < key; });
    // Both tests are needed: an id above every row gives end(), and an id between rows gives its
    // upper neighbour.
    if (found == kStrings.end() || found->id != id) {
        return QString();
    }
    // The view's length is passed explicitly, since a u16string_view need not end in a null
    // character.
    return QString::fromUtf16(found->text.data(), static_cast<qsizetype>(found->text.size()));
}
