# Installs the build into a fresh prefix and checks what a desktop needs there.
# cmake -DBUILD_DIR=... -DPREFIX=... -DWITH_GUI=ON|OFF -DWITH_DATA=ON|OFF
#       -DWITH_PROGRAM=ON|OFF -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE _rc OUTPUT_QUIET)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${_rc}")
endif()

set(_failures 0)
set(_checks 0)
# One check: fails with `_message` unless the condition in ${ARGN} holds.
macro(expect _message)
    math(EXPR _checks "${_checks} + 1")
    if(NOT (${ARGN}))
        message(SEND_ERROR "${_message}")
        math(EXPR _failures "${_failures} + 1")
    endif()
endmacro()

set(_files bin/taldoru-tool share/taldoru-cht/TaldoruCHT.html
    share/applications/taldoru.desktop share/mime/packages/taldoru-cht.xml)
if(WITH_PROGRAM)
    list(APPEND _files bin/taldoru)
endif()
if(WITH_DATA)
    foreach(_f dxib5p.hbf dxib5p.bin strokescht.ind strokescht.dat feedbkcht.ind lgstrokescht.dat
               cedict.dict licenses/cc-cedict.txt)
        list(APPEND _files share/taldoru-cht/${_f})
    endforeach()
endif()
if(WITH_GUI)
    foreach(_size 16 32 48 256)
        list(APPEND _files share/icons/hicolor/${_size}x${_size}/apps/taldoru.png)
    endforeach()
endif()
foreach(_file ${_files})
    expect("missing: ${_file}" EXISTS ${PREFIX}/${_file})
endforeach()

# The desktop entry starts the installed program with one file and names the
# icon and every lesson type; every lesson extension has a type.
file(READ ${PREFIX}/share/applications/taldoru.desktop _entry)
file(READ ${PREFIX}/share/mime/packages/taldoru-cht.xml _mime)
foreach(_line "Exec=taldoru %f" "Icon=taldoru" "Type=Application")
    string(FIND "${_entry}" "${_line}" _at)
    expect("taldoru.desktop lacks ${_line}" NOT _at EQUAL -1)
endforeach()
foreach(_ext b5 gb euk jis kf kg sjs euc)
    string(FIND "${_mime}" "pattern=\"*.${_ext}\"" _at)
    expect("no MIME type for .${_ext}" NOT _at EQUAL -1)
endforeach()
string(REGEX MATCHALL "type=\"(text/x-taldoru-[a-z0-9-]+)\"" _types "${_mime}")
foreach(_type ${_types})
    string(REGEX REPLACE "type=\"(.*)\"" "\\1" _type "${_type}")
    string(FIND "${_entry}" "${_type};" _at)
    expect("taldoru.desktop does not open ${_type}" NOT _at EQUAL -1)
endforeach()

# The system's own tools, where they are installed, must accept both files.
find_program(_validate desktop-file-validate)
if(_validate)
    execute_process(COMMAND ${_validate} ${PREFIX}/share/applications/taldoru.desktop
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    expect("desktop-file-validate: ${_out}" _rc EQUAL 0)
endif()
find_program(_mimedb update-mime-database)
if(_mimedb)
    execute_process(COMMAND ${_mimedb} ${PREFIX}/share/mime RESULT_VARIABLE _rc
                    OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    expect("update-mime-database did not take the lesson types: ${_out}"
           EXISTS ${PREFIX}/share/mime/text/x-taldoru-lesson-big5.xml)
endif()

# The installed tool finds the installed data from anywhere.
if(WITH_DATA)
    execute_process(COMMAND ${PREFIX}/bin/taldoru-tool glyph dxib5p.hbf a4a4
                    WORKING_DIRECTORY / RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
    expect("installed taldoru-tool does not find its data: ${_err}" _rc EQUAL 0)
    execute_process(COMMAND ${PREFIX}/bin/taldoru-tool make ${PREFIX}/made.b5 學生
                    WORKING_DIRECTORY / RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
    expect("installed taldoru-tool make does not find the dictionary: ${_err}" _rc EQUAL 0)
endif()

file(REMOVE_RECURSE ${PREFIX})
math(EXPR _passed "${_checks} - ${_failures}")
message(STATUS "install checks: ${_passed} passed, ${_failures} failed")
if(_failures GREATER 0)
    message(FATAL_ERROR "install into a fresh prefix is incomplete")
endif()
