# The Qt-free parts of app/ (the drill, the drill window's layout, the
# settings and placement values, the help book and lessons folder lookups, the
# command line) go to the core; main.cpp is the program's own; the rest of app/
# is GUI.
set(_app_core_files drill.cpp drilllayout.cpp settings.cpp placement.cpp
    helpbook.cpp commandline.cpp lessonsfolder.cpp)
file(GLOB _app_all CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
foreach(_f ${_app_all})
    get_filename_component(_name ${_f} NAME)
    if(_name IN_LIST _app_core_files)
        list(APPEND TALDORU_CORE_SOURCES ${_f})
    elseif(NOT _name STREQUAL "main.cpp")
        list(APPEND TALDORU_GUI_SOURCES ${_f})
    endif()
endforeach()
