file(GLOB _window_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(APPEND TALDORU_GUI_SOURCES ${_window_sources})
