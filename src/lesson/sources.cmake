file(GLOB _lesson_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(APPEND TALDORU_CORE_SOURCES ${_lesson_sources})
