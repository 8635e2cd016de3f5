# The layer rule, checked on the include lines of the product folders:
#   support <- platform <- sources <- backup <- {webserver, update} <- {app, cli, installer}
# A file includes from its own folder and from lower layers only: never from a
# higher layer, a sibling or a folder that is no layer (testsites/, tests/, ...);
# only app/ includes Qt.
#   cmake -DROOT=<source dir> -P LayerCheck.cmake     checks the tree
#   cmake -DSELFTEST=<scratch dir> -P LayerCheck.cmake  checks the check on a made-up tree
cmake_minimum_required(VERSION 3.22)

set(layer_rank_support 0)
set(layer_rank_platform 1)
set(layer_rank_sources 2)
set(layer_rank_backup 3)
set(layer_rank_webserver 4)
set(layer_rank_update 4)
set(layer_rank_app 5)
set(layer_rank_cli 5)
set(layer_rank_installer 5)
set(layers support platform sources backup webserver update app cli installer)

set(allowed_includes "")

function(layer_violations root out)
  set(found "")
  foreach(folder ${layers})
    file(GLOB_RECURSE files RELATIVE "${root}" "${root}/${folder}/*.h" "${root}/${folder}/*.cpp")
    list(SORT files)
    foreach(file ${files})
      file(STRINGS "${root}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
      foreach(line ${lines})
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"/]+)/([^\"]*)\"")
          set(used "${CMAKE_MATCH_1}")
          set(header "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
          if(used STREQUAL folder OR "${folder}:${header}" IN_LIST allowed_includes)
            continue()
          endif()
          if(DEFINED layer_rank_${used})
            if(layer_rank_${used} LESS layer_rank_${folder})
              continue()
            endif()
          endif()
          list(APPEND found "${file} includes ${header}")
        elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)" AND NOT folder STREQUAL "app")
          list(APPEND found "${file} includes ${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(DEFINED SELFTEST)
  # One include per file: file, its include line, whether the check must name it.
  set(cases
    "support/A.h|#include \"platform/B.h\"|yes"
    "support/B.cpp|#include \"support/A.h\"|no"
    "platform/A.cpp|#include \"support/B.h\"|no"
    "platform/C.h|#  include \"backup/X.h\"|yes"
    "platform/D.cpp|#include \"testsites/X.h\"|yes"
    "sources/A.cpp|#include \"backup/B.h\"|yes"
    "sources/B.cpp|#include <QString>|yes"
    "sources/C.cpp|#include <string>|no"
    "backup/A.cpp|#include \"app/Uconfig.h\"|yes"
    "backup/B.cpp|#include \"app/Ufrmmain.h\"|yes"
    "webserver/A.cpp|#include \"update/B.h\"|yes"
    "webserver/B.cpp|#include \"backup/B.h\"|no"
    "update/A.cpp|#include \"webserver/B.h\"|yes"
    "update/B.cpp|#include \"app/Uconfig.h\"|yes"
    "cli/A.cpp|#include \"app/Uconfig.h\"|yes"
    "cli/B.cpp|#include \"installer/X.h\"|yes"
    "cli/C.cpp|#include \"webserver/X.h\"|no"
    "installer/A.cpp|#include \"platform/X.h\"|no"
    "installer/B.cpp|#include \"tests/support/X.h\"|yes"
    "app/A.cpp|#include \"cli/X.h\"|yes"
    "app/B.cpp|#include <QWidget>|no"
    "app/sub/C.h|#include \"update/X.h\"|no")
  file(REMOVE_RECURSE "${SELFTEST}")
  set(expected "")
  foreach(case ${cases})
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 line)
    list(GET parts 2 named)
    file(WRITE "${SELFTEST}/${file}" "// made up\n${line}\n")
    if(named STREQUAL "yes")
      if(line MATCHES "\"(.*)\"")
        list(APPEND expected "${file} includes ${CMAKE_MATCH_1}")
      elseif(line MATCHES "<(.*)>")
        list(APPEND expected "${file} includes ${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
  layer_violations("${SELFTEST}" found)
  list(SORT expected)
  list(SORT found)
  if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n  " found "${found}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "The layer check named:\n  ${found}\nbut should have named:\n  ${expected}")
  endif()
  file(REMOVE_RECURSE "${SELFTEST}")
  return()
endif()

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source dir> -P LayerCheck.cmake")
endif()
layer_violations("${ROOT}" found)
if(found)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "Includes against the layer rule:\n  ${found}")
endif()
