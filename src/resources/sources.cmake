file(GLOB _resources_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp
     ${CMAKE_CURRENT_LIST_DIR}/*.qrc)
list(APPEND TALDORU_GUI_SOURCES ${_resources_sources})
