#pragma once
// The outline families the large glyphs of each lesson type are drawn from,
// as the fonts' table names them (common/fonts.def: the large font of the
// type's encoding). Qt-free.
//
// Chinese lessons have two styles: Kai, the regular script learners write by
// hand and the stroke animation shows, and Ming, the print form. Big5 in Kai
// is TW-Kai (the Ministry of Education's standard forms, Debian
// fonts-cns11643-kai) when installed, else AR PL UKai TW, the design the
// stroke data were drawn from; in Ming AR PL UMing TW. GB2312: AR PL UKai CN
// and AR PL UMing CN. The Japanese types draw from IPA Mincho, the design of
// their bitmap fonts, in either style; EUC-KR from Baekmuk Gulim, the design of
// its bitmap font, in Kai (Korean has no regular-script font in Debian) and
// from Baekmuk Batang, its print form, in Ming.

#include <string>
#include <vector>

#include "lesson/lessontype.h"

enum class LargeCharacters {
    kKai,   // handwriting (regular script); the default
    kMing,  // print
};

// The families for lesson type `lessonType` in `style`, in order of
// preference: a character comes from the first installed family that has it.
// None for a type without a large font.
std::vector<std::string> OutlineFamiliesFor(LessonType lessonType, LargeCharacters style);
