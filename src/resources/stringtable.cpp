#include "resources/stringtable.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/strokedatanames.h"

namespace {

struct StringEntry {
    unsigned id;
    std::u16string_view text;
};

// Sorted by id.
constexpr std::array kStrings = {
    StringEntry{130,
                u"Tip #1/7\r\n\r\nThe top row shows the meaning.\r\n\r\nThe middle rows show the "
                u"reading and hanzi.\r\n\r\nThe bottom area is where you draw the hanzi."},
    StringEntry{131,
                u"Tip #2/7\r\n\r\nAfter drawing the characters, press the Show button to see the "
                u"answer then press the Right or Wrong button accordingly."},
    StringEntry{132,
                u"Tip #3/7\r\n\r\nTap any character to see its stroke animation. Hold longer for "
                u"slower animation."},
    StringEntry{133,
                u"Tip #4/7\r\n\r\nFeedback is given every time a stroke is drawn.\r\n\r\nBlack = "
                u"correct\r\n\r\nBlue = unsure\r\n\r\nRed =  incorrect"},
    StringEntry{134,
                u"Tip #5/7\r\n\r\nIf you receive negative stroke order feedback, tap the character "
                u"to see the animation and verify."},
    StringEntry{135,
                u"Tip #6/7\r\n\r\nYou can change the order that hanzi, readings, and meanings are "
                u"displayed in the Options dialog."},
    StringEntry{136,
                u"Tip #7/7\r\n\r\nTry the following settings to gradually increase "
                u"difficulty.\r\n\r\nLevel 1: Show the hanzi and reading and guess the "
                u"meaning.\r\n\r\nLevel 2: Show the hanzi and guess the reading and "
                u"meaning.\r\n\r\nLevel 3: Show the reading and meaning and draw the "
                u"hanzi.\r\n\r\nLevel 4: Show the meaning and guess the reading and draw the "
                u"hanzi."},
    StringEntry{40100, u"Taldoru CHT"},
    StringEntry{40101,
                u"Welcome to Taldoru!\nSelect File-Open... from the menu to start a lesson."},
    StringEntry{40102, u"Right"},
    StringEntry{40103, u"Wrong"},
    StringEntry{40104, u"Show"},
    StringEntry{40105, u"Restart"},
    StringEntry{40106, u"Unable to open font file."},
    StringEntry{40107, u"Error Message"},
    StringEntry{40109, u"Normal"},
    StringEntry{40110, u"Quiz 25"},
    StringEntry{40111, u"Quiz 50"},
    StringEntry{40112, u"Review"},
    StringEntry{40119, u"Multi"},
    StringEntry{40124, u"Software\\TaldoruCHT"},
    StringEntry{40127, u"TaldoruCHTWnd"},
    StringEntry{40131, u"dxib5p.hbf"},
    StringEntry{40132, u"dxib5p.hbf"},
    StringEntry{40133, u"dxi24.hbf"},
    StringEntry{40134, u"dxi24.hbf"},
    StringEntry{40135, u"uwksc-16.hbf"},
    StringEntry{40136, u"uwksc-16.hbf"},
    StringEntry{40137, u"jis16.hbf"},
    StringEntry{40138, u"kanji24.hbf"},
    StringEntry{40139, u"Clear"},
    StringEntry{40140, u"Undo"},
    StringEntry{40144, u"KF Files (*.KF)"},
    StringEntry{40145, u"*.kf"},
    StringEntry{40146, u"EUC Files (*.EUC)"},
    StringEntry{40147, u"*.euc"},
    StringEntry{40148, u"JIS Files (*.JIS)"},
    StringEntry{40149, u"*.jis"},
    StringEntry{40150, u"BIG5 Files (*.B5)"},
    StringEntry{40151, u"*.b5"},
    StringEntry{40152, u"GB Files (*.GB)"},
    StringEntry{40153, u"*.gb"},
    StringEntry{40154, u"EUC-K Files (*.EUK)"},
    StringEntry{40155, u"*.euk"},
    StringEntry{40156, u"All Files (*.*)"},
    StringEntry{40157, u"*.*"},
    StringEntry{40160, u"b5"},
    StringEntry{40200, u"Taldoru CHT Help"},
    StringEntry{40201,
                u"The help book %1 was not found. It is looked for in these folders, in this "
                u"order:\n%2"},
    StringEntry{40202, u"The lessons are in %1"},
    StringEntry{40203, u"Kai"},
    StringEntry{40204, u"Ming"},
    StringEntry{40206, u"%1 is not installed: large characters are enlarged"},
};

static_assert(std::is_sorted(kStrings.begin(), kStrings.end(),
                             [](const StringEntry& a, const StringEntry& b) {
                                 return a.id < b.id;
                             }));

// The stroke data names, from the data format's own header so that the program
// and the data generator cannot disagree: base name plus extension.
struct DataFileEntry {
    unsigned id;
    const char* base;
    const char* extension;
};

constexpr DataFileEntry kDataFileNames[] = {
    {40113, strokeformat::kStrokeBaseName, ""},
    {40114, strokeformat::kLargeStrokeBaseName, ""},
    {40115, strokeformat::kFeedbackBaseName, ""},
    {40120, strokeformat::kFeedbackBaseName, strokeformat::kIndexExtension},
    {40121, strokeformat::kFeedbackBaseName, strokeformat::kDataExtension},
    {40176, strokeformat::kStrokeBaseName, strokeformat::kDataExtension},
    {40177, strokeformat::kStrokeBaseName, strokeformat::kIndexExtension},
};

}  // namespace

QString LoadString(unsigned id) {
    for (const DataFileEntry& entry : kDataFileNames) {
        if (entry.id == id) {
            return QString::fromLatin1(entry.base) + QString::fromLatin1(entry.extension);
        }
    }
    const auto found =
        std::lower_bound(kStrings.begin(), kStrings.end(), id,
                         [](const StringEntry& entry, unsigned key) { return entry.id < key; });
    if (found == kStrings.end() || found->id != id) {
        return QString();
    }
    return QString::fromUtf16(found->text.data(), static_cast<qsizetype>(found->text.size()));
}
