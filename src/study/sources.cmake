# The study plan (scheduler, store, grading of answers) is Qt-free: all core.
file(GLOB _study_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(APPEND TALDORU_CORE_SOURCES ${_study_sources})
