#include "lesson/jpninputstream.h"

#include "lesson/big5inputstream.h"
#include "lesson/eucinputstream.h"
#include "lesson/euckinputstream.h"
#include "lesson/gbinputstream.h"
#include "lesson/jisinputstream.h"
#include "lesson/lessontype.h"

void JpnInputStream::StepBack(int n) {
    // Like a relative seek that would land before the start: the position stays.
    file_.StepBack(n);
}

std::unique_ptr<JpnInputStream> MakeInputStream(CFile& file, int type) {
    switch (type) {
        case kLessonTypeJis:
            return std::make_unique<JISInputStream>(file);
        case kLessonTypeBig5:
            return std::make_unique<BIG5InputStream>(file);
        case kLessonTypeGb:
            return std::make_unique<GBInputStream>(file);
        case kLessonTypeEucKr:
            return std::make_unique<EUCKInputStream>(file);
        default:
            return std::make_unique<EUCInputStream>(file);
    }
}
