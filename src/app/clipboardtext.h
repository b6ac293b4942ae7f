#pragma once
// The texts of the copy commands, as Unicode whatever the lesson's encoding,
// and the clipboard they go to.

#include <QString>
#include <optional>

#include "lesson/lessontype.h"

struct CCard;

// The card's characters (Copy Hanzi) or reading (Copy Reading) decoded from
// the encoding of lesson type `lessonType`; nullopt without a card.
std::optional<QString> HanziClipboardText(const CCard* card, LessonType lessonType);
std::optional<QString> ReadingClipboardText(const CCard* card, LessonType lessonType);

// Copy Meaning: the text the meaning display holds (the card's meaning once it
// has been shown); nullopt without a card.
std::optional<QString> MeaningClipboardText(const CCard* card, const QString& displayText);

// Puts `text` on the clipboard as plain text; nothing for nullopt.
void SetClipboardText(const std::optional<QString>& text);
