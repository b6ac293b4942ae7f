/*
 * Builds study-store keys for cards. It converts their characters and reading cells to UTF-8 with
 * the lesson type's converter, then normalizes both to NFC through utf8proc.
 */
#include "study/cardkey.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "common/encodingconverter.h"
#include "lesson/lessontext.h"

std::string ToNfc(std::string_view utf8) {
    // Plain ASCII is its own normal form; most readings are.
    bool ascii = true;
    for (const char c : utf8) {
        // Any byte of 0x80 or above belongs to a multibyte UTF-8 sequence, so the shortcut applies
        // only to pure 7-bit text.
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return std::string(utf8);
    }
    utf8proc_uint8_t* normalized = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &normalized,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // A negative length is a utf8proc error, such as invalid UTF-8, and the input comes back
    // unchanged.
    if (length < 0) {
        return std::string(utf8);
    }
    // utf8proc_map allocates the result with malloc; the unique_ptr frees it after the string has
    // copied it.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(normalized, &std::free);
    return std::string(reinterpret_cast<const char*>(normalized), static_cast<std::size_t>(length));
}

CardKey CardKeyOf(const CCard& card, LessonType lessonType, CEncodingConverter& converter) {
    return {ToNfc(CellsToUtf8(card.characters, lessonType, converter)),
            ToNfc(CellsToUtf8(card.reading, lessonType, converter))};
}

CardKey CardKeyOf(const CCard& card, LessonType lessonType) {
    CEncodingConverter converter = MakeCellConverter(lessonType);
    return CardKeyOf(card, lessonType, converter);
}

std::vector<CardKey> CardKeysOf(const CLesson& lesson, int first, int count,
                                LessonType lessonType) {
    // One converter serves the whole range instead of one per card, as the two-argument CardKeyOf
    // would make.
    CEncodingConverter converter = MakeCellConverter(lessonType);
    std::vector<CardKey> keys;
    // A negative count reserves nothing and the loop runs zero times.
    keys.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = first; i < first + count; ++i) {
        keys.push_back(CardKeyOf(*lesson.GetCard(i), lessonType, converter));
    }
    return keys;
}
