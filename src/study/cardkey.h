#pragma once
// A card's identity in the study store: its characters and its reading as
// Unicode text (UTF-8) in normalization form C. Not its lesson, position or
// encoding: a renamed, copied or edited lesson keeps its cards' memory, and a
// word in two lessons (even of two encodings) is one card.

#include <string>
#include <string_view>
#include <vector>

#include "lesson/card.h"
#include "lesson/lesson.h"
#include "lesson/lessontype.h"

class CEncodingConverter;

struct CardKey {
    std::string characters;
    std::string reading;

    bool operator==(const CardKey&) const = default;
    auto operator<=>(const CardKey&) const = default;
};

// UTF-8 text in normalization form C (libutf8proc); text that is not valid
// UTF-8 comes back as it is.
std::string ToNfc(std::string_view utf8);

// The key of a card read from a lesson file of type `lessonType`.
CardKey CardKeyOf(const CCard& card, LessonType lessonType);
// The same through a converter made by MakeCellConverter(lessonType), for
// many cards.
CardKey CardKeyOf(const CCard& card, LessonType lessonType, CEncodingConverter& converter);

// The keys of cards first .. first + count - 1 of the lesson, all of one
// lesson type.
std::vector<CardKey> CardKeysOf(const CLesson& lesson, int first, int count, LessonType lessonType);
