# The search path and the drill are Qt-free and go to the core; main.cpp is the
# program's own; the rest of app/ is GUI.
file(GLOB _app_all CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
foreach(_f ${_app_all})
    get_filename_component(_name ${_f} NAME)
    if(_name STREQUAL "searchpath.cpp" OR _name STREQUAL "drill.cpp")
        list(APPEND TALDORU_CORE_SOURCES ${_f})
    elseif(NOT _name STREQUAL "main.cpp")
        list(APPEND TALDORU_GUI_SOURCES ${_f})
    endif()
endforeach()
