# Writes the copyright file of the Debian package from the project's own
# statement, NOTICE and every licence text, and fails when NOTICE and the
# licence texts disagree: a text that NOTICE does not name, or a "Text:
# licenses/NAME" line of NOTICE without its file. So a data source added with
# its licence text cannot be left out of the package's copyright.
#
#   cmake -DHEAD=copyright.head -DNOTICE=NOTICE "-DLICENSE_DIRS=DIR;DIR" \
#         -DOUT=copyright -P copyright.cmake
#
# LICENSE_DIRS are the folders holding licence texts (the installed
# share/taldoru-cht/licenses, the source tree's licenses/); missing ones are
# skipped, and a name found in two is taken from the first.
cmake_minimum_required(VERSION 3.25)
foreach(_var HEAD NOTICE OUT)
    if(NOT DEFINED ${_var})
        message(FATAL_ERROR "copyright.cmake: -D${_var}=... is missing")
    endif()
endforeach()

file(READ ${NOTICE} _notice)
string(REGEX MATCHALL "\n[ \t]*Text: licenses/[^ \t\n]+" _lines "\n${_notice}")
set(_named)
foreach(_line ${_lines})
    string(REGEX REPLACE ".*Text: licenses/" "" _name "${_line}")
    list(APPEND _named ${_name})
endforeach()
list(REMOVE_DUPLICATES _named)

set(_present)
set(_dirs)
foreach(_dir ${LICENSE_DIRS})
    get_filename_component(_dir ${_dir} ABSOLUTE)
    list(APPEND _dirs ${_dir})
    if(IS_DIRECTORY ${_dir})
        file(GLOB _texts LIST_DIRECTORIES false RELATIVE ${_dir} ${_dir}/*)
        foreach(_name ${_texts})
            if(NOT _name IN_LIST _present)
                list(APPEND _present ${_name})
                set(_path_${_name} ${_dir}/${_name})
            endif()
        endforeach()
    endif()
endforeach()
list(SORT _present)

list(JOIN _dirs ", " _dirs)
set(_problems)
foreach(_name ${_named})
    if(NOT _name IN_LIST _present)
        list(APPEND _problems "NOTICE names licenses/${_name}, which is in none of ${_dirs}")
    endif()
endforeach()
foreach(_name ${_present})
    if(NOT _name IN_LIST _named)
        list(APPEND _problems "licenses/${_name} is named by no \"Text:\" line of NOTICE")
    endif()
endforeach()
if(NOT _named)
    list(APPEND _problems "NOTICE names no licence text")
endif()
if(_problems)
    list(JOIN _problems "\n  " _text)
    message(FATAL_ERROR "NOTICE and the licence texts disagree:\n  ${_text}")
endif()

file(READ ${HEAD} _copyright)
string(APPEND _copyright "\n\n${_notice}")
foreach(_name ${_present})
    file(READ ${_path_${_name}} _text)
    string(APPEND _copyright "\n\n==== licenses/${_name} ====\n\n${_text}")
endforeach()
file(WRITE ${OUT} "${_copyright}")
