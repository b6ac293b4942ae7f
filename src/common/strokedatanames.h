#pragma once
// The names of the stroke data files: three data sets, each an index file
// (base name + ".ind") and a data file (base name + ".dat"). Kept below every
// user, so that the readers (strokes/), the string table (resources/) and the
// data generator (tools/mkstrokes) take the same names from one place. The
// record layout is in strokes/strokeformat.h.

#include <string>

namespace strokeformat {

inline constexpr const char* kStrokeBaseName = "strokescht";         // normal cells
inline constexpr const char* kLargeStrokeBaseName = "lgstrokescht";  // strokes of wide cells
inline constexpr const char* kFeedbackBaseName = "feedbkcht";        // expected directions
inline constexpr const char* kIndexExtension = ".ind";
inline constexpr const char* kDataExtension = ".dat";

inline std::string IndexFileName(const std::string& base) {
    return base + kIndexExtension;
}
inline std::string DataFileName(const std::string& base) {
    return base + kDataExtension;
}

}  // namespace strokeformat
