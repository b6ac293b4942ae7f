#include "fonts/outlinefamilies.h"

#include "lesson/lessontype.h"

std::vector<std::string> OutlineFamiliesFor(int lessonType, LargeCharacters style) {
    const bool kai = style == LargeCharacters::kKai;
    switch (lessonType) {
        case kLessonTypeBig5:
            if (kai) {
                return {"TW-Kai", "AR PL UKai TW"};
            }
            return {"AR PL UMing TW"};
        case kLessonTypeGb:
            return {kai ? "AR PL UKai CN" : "AR PL UMing CN"};
        case kLessonTypeEucKr:
            return {"Baekmuk Gulim"};
        default:
            return {"IPAMincho"};
    }
}
