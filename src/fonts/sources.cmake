# The HBF reader (hbfreader*.cpp) and the outline fonts (outline*.cpp:
# FreeType, fontconfig and the families) are Qt-free and go to the core; the font classes
# that draw go to the GUI library.
file(GLOB _fonts_all CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
file(GLOB _fonts_core CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hbfreader*.cpp
     ${CMAKE_CURRENT_LIST_DIR}/outline*.cpp)
foreach(_f ${_fonts_all})
    if(_f IN_LIST _fonts_core)
        list(APPEND TALDORU_CORE_SOURCES ${_f})
    else()
        list(APPEND TALDORU_GUI_SOURCES ${_f})
    endif()
endforeach()
