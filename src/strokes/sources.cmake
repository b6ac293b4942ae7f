# Stroke data and grading are Qt-free (core). Window classes of this folder
# (canvas, animation, feedback) are named in _strokes_gui and go to the GUI library.
set(_strokes_gui
    animatestrokes.cpp
    clearabledrawarea.cpp
    drawarea.cpp
    drawareawithtext.cpp
    strokefeedback.cpp
    strokeplayback.cpp
    strokewin.cpp)
file(GLOB _strokes_all CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
foreach(_f ${_strokes_all})
    get_filename_component(_name ${_f} NAME)
    if(_name IN_LIST _strokes_gui)
        list(APPEND TALDORU_GUI_SOURCES ${_f})
    else()
        list(APPEND TALDORU_CORE_SOURCES ${_f})
    endif()
endforeach()
