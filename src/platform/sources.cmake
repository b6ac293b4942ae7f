file(GLOB _platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(APPEND TALDORU_GUI_SOURCES ${_platform_sources})
