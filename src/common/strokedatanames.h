#pragma once
// The names of the stroke data files: three data sets, each an index file
// (base name + ".ind") and a data file (base name + ".dat"), made twice, once
// in each stroke order. Kept below every user, so that the readers
// (strokes/), the string table (resources/) and the data generator
// (tools/mkstrokes) take the same names from one place. The record layout is
// in strokes/strokeformat.h.

#include <string>

// Which stroke order the data sets teach: the mainland source's as it is, or
// Taiwan's (Ministry of Education) order.
enum class StrokeOrder { kMainland, kTaiwan };

namespace strokeformat {

// The mainland order's names (the string table's texts 40113-40115).
inline constexpr const char* kStrokeBaseName = "strokescht";         // normal cells
inline constexpr const char* kLargeStrokeBaseName = "lgstrokescht";  // strokes of wide cells
inline constexpr const char* kFeedbackBaseName = "feedbkcht";        // expected directions
// The same three data sets in Taiwan order.
inline constexpr const char* kTaiwanStrokeBaseName = "strokestw";
inline constexpr const char* kTaiwanLargeStrokeBaseName = "lgstrokestw";
inline constexpr const char* kTaiwanFeedbackBaseName = "feedbktw";
inline constexpr const char* kIndexExtension = ".ind";
inline constexpr const char* kDataExtension = ".dat";

// The base names of the three data sets of one stroke order.
struct DataSetNames {
    const char* stroke;       // normal cells
    const char* largeStroke;  // strokes of wide cells
    const char* feedback;     // expected directions
};

inline constexpr DataSetNames DataSetNamesFor(StrokeOrder order) {
    return order == StrokeOrder::kTaiwan
               ? DataSetNames{kTaiwanStrokeBaseName, kTaiwanLargeStrokeBaseName,
                              kTaiwanFeedbackBaseName}
               : DataSetNames{kStrokeBaseName, kLargeStrokeBaseName, kFeedbackBaseName};
}

inline std::string IndexFileName(const std::string& base) {
    return base + kIndexExtension;
}
inline std::string DataFileName(const std::string& base) {
    return base + kDataExtension;
}

}  // namespace strokeformat
