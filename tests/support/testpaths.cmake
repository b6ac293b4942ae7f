# taldoru_test_paths: the one object that knows where this build tree and its
# sources are (tests/support/testpaths.h). Its source is generated at build
# generation time, with each program's path as CMake knows it; programs that
# this configuration does not build are "".
set(_testpaths_source ${CMAKE_BINARY_DIR}/testpaths/testpaths.cpp)
set(_testpaths_content [=[
#include "support/testpaths.h"

namespace testpaths {

const char* SourceDir() { return "@SOURCE@"; }
const char* TestData() { return "@SOURCE@/tests/data"; }
const char* DataDir() { return "@DATA@"; }
const char* Tool() { return "$<$<TARGET_EXISTS:taldoru-tool>:$<TARGET_FILE:taldoru-tool>>"; }
const char* Program() { return "$<$<TARGET_EXISTS:taldoru>:$<TARGET_FILE:taldoru>>"; }
const char* HandoverPeer() {
    return "$<$<TARGET_EXISTS:handover_peer>:$<TARGET_FILE:handover_peer>>";
}
const char* LaunchReference() {
    return "$<$<TARGET_EXISTS:launch_reference>:$<TARGET_FILE:launch_reference>>";
}

}  // namespace testpaths
]=])
string(REPLACE "@SOURCE@" "${PROJECT_SOURCE_DIR}" _testpaths_content "${_testpaths_content}")
string(REPLACE "@DATA@" "${TALDORU_DATA_DIR}" _testpaths_content "${_testpaths_content}")
file(GENERATE OUTPUT ${_testpaths_source} CONTENT "${_testpaths_content}")
add_library(taldoru_test_paths STATIC ${_testpaths_source})
target_include_directories(taldoru_test_paths PUBLIC ${PROJECT_SOURCE_DIR}/tests)
