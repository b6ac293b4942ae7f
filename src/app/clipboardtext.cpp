/*
 * Produces the texts of the three copy commands as optional QStrings, nullopt when there is no
 * card, and puts any present text on the clipboard. The characters and the reading go through
 * CellsToUtf8 for the lesson type and are then decoded from UTF-8. The meaning is the displayed
 * text, unchanged.
 */
#include "app/clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>

#include "lesson/card.h"
#include "lesson/lessontext.h"

namespace {

QString CellsText(const JpnCharList& cells, LessonType lessonType) {
    const std::string utf8 = CellsToUtf8(cells, lessonType);
    // The byte count is passed, so decoding covers every byte of the UTF-8 text, zero bytes
    // included.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

std::optional<QString> HanziClipboardText(const CCard* card, LessonType lessonType) {
    if (card == nullptr) {
        return std::nullopt;
    }
    return CellsText(card->characters, lessonType);
}

std::optional<QString> ReadingClipboardText(const CCard* card, LessonType lessonType) {
    if (card == nullptr) {
        return std::nullopt;
    }
    return CellsText(card->reading, lessonType);
}

std::optional<QString> MeaningClipboardText(const CCard* card, const QString& displayText) {
    if (card == nullptr) {
        return std::nullopt;
    }
    return displayText;
}

void SetClipboardText(const std::optional<QString>& text) {
    if (text) {
        QGuiApplication::clipboard()->setText(*text);
    }
}
