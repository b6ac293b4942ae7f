# The search path is Qt-free and goes to the core; main.cpp is the program's own;
# the rest of app/ is GUI.
file(GLOB _app_all CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
foreach(_f ${_app_all})
    get_filename_component(_name ${_f} NAME)
    if(_name STREQUAL "searchpath.cpp")
        list(APPEND TALDORU_CORE_SOURCES ${_f})
    elseif(NOT _name STREQUAL "main.cpp")
        list(APPEND TALDORU_GUI_SOURCES ${_f})
    endif()
endforeach()
