# The layer rule, checked on the include lines of the product folders. Each
# folder (a build target) names the folders it stands on directly; it may
# include from itself and from everything below those, never from a higher
# folder, a sibling or a folder that is no layer (testsites/, tests/, ...);
# only app/ includes Qt. A file belongs to the deepest listed folder holding it.
#   cmake -DROOT=<source dir> -P LayerCheck.cmake     checks the tree
#   cmake -DSELFTEST=<scratch dir> -P LayerCheck.cmake  checks the check on a made-up tree
cmake_minimum_required(VERSION 3.22)

set(stands_on_support "")
set(stands_on_platform support)
set(stands_on_platform/http platform)
set(stands_on_sources platform/http)
set(stands_on_sources/naver2008 sources)
set(stands_on_sources/daum2008 sources)
set(stands_on_sources/navernow sources)
set(stands_on_sites sources/naver2008 sources/daum2008 sources/navernow)
set(stands_on_formats sites)
set(stands_on_formats/tattertools formats)
set(stands_on_formats/wordpress formats)
set(stands_on_formats/markdown formats)
set(stands_on_backup formats/tattertools formats/wordpress formats/markdown)
set(stands_on_webserver platform/http)
set(stands_on_update platform/http)
set(stands_on_app backup webserver update)
set(stands_on_cli backup webserver update)
set(stands_on_installer platform/http)
set(layers support platform platform/http sources sources/naver2008 sources/daum2008 sources/navernow sites
    formats formats/tattertools formats/wordpress formats/markdown backup webserver update app cli installer)

# Everything each folder stands on, directly or through another.
foreach(layer ${layers})
  set(below_${layer} "")
  set(todo ${stands_on_${layer}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST below_${layer})
      list(APPEND below_${layer} ${next})
      list(APPEND todo ${stands_on_${next}})
    endif()
  endwhile()
endforeach()

# The deepest listed folder that holds Path, or "" for none.
function(layer_of path out)
  set(best "")
  foreach(layer ${layers})
    string(LENGTH "${layer}" length)
    string(LENGTH "${best}" best_length)
    if(path MATCHES "^${layer}/" AND length GREATER best_length)
      set(best "${layer}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(layer_violations root out)
  set(found "")
  foreach(folder ${layers})
    file(GLOB_RECURSE files RELATIVE "${root}" "${root}/${folder}/*.h" "${root}/${folder}/*.cpp")
    list(SORT files)
    foreach(file ${files})
      layer_of("${file}" owner)
      if(NOT owner STREQUAL folder)
        continue()  # checked with the deeper folder that holds it
      endif()
      file(STRINGS "${root}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
      foreach(line ${lines})
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+/[^\"]*)\"")
          set(header "${CMAKE_MATCH_1}")
          layer_of("${header}" used)
          if(used STREQUAL folder OR (NOT used STREQUAL "" AND used IN_LIST below_${folder}))
            continue()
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
    "platform/E.cpp|#include \"platform/http/X.h\"|yes"
    "platform/http/A.cpp|#include \"platform/X.h\"|no"
    "platform/http/B.cpp|#include \"sources/X.h\"|yes"
    "sources/A.cpp|#include \"backup/B.h\"|yes"
    "sources/B.cpp|#include <QString>|yes"
    "sources/C.cpp|#include <string>|no"
    "sources/D.cpp|#include \"sources/navernow/X.h\"|yes"
    "sources/navernow/A.cpp|#include \"sources/X.h\"|no"
    "sources/navernow/B.cpp|#include \"platform/http/X.h\"|no"
    "sources/navernow/C.cpp|#include \"sources/naver2008/X.h\"|yes"
    "sources/navernow/D.cpp|#include \"sites/X.h\"|yes"
    "sites/A.cpp|#include \"sources/daum2008/X.h\"|no"
    "sites/B.cpp|#include \"formats/X.h\"|yes"
    "formats/A.cpp|#include \"sites/X.h\"|no"
    "formats/B.cpp|#include \"sources/SiteList.h\"|no"
    "formats/C.cpp|#include \"formats/wordpress/X.h\"|yes"
    "formats/D.cpp|#include \"backup/JobParameters.h\"|yes"
    "formats/wordpress/A.cpp|#include \"formats/X.h\"|no"
    "formats/wordpress/B.cpp|#include \"formats/tattertools/X.h\"|yes"
    "formats/wordpress/C.cpp|#include \"backup/X.h\"|yes"
    "formats/markdown/A.cpp|#include \"platform/X.h\"|no"
    "formats/markdown/B.cpp|#include \"formats/wordpress/X.h\"|yes"
    "formats/tattertools/A.cpp|#include \"sites/X.h\"|no"
    "formats/tattertools/B.cpp|#include \"webserver/X.h\"|yes"
    "backup/A.cpp|#include \"app/UserSettings.h\"|yes"
    "backup/B.cpp|#include \"app/MainWindow.h\"|yes"
    "backup/C.cpp|#include \"sources/navernow/X.h\"|no"
    "backup/D.cpp|#include \"formats/markdown/X.h\"|no"
    "backup/E.cpp|#include \"formats/X.h\"|no"
    "webserver/A.cpp|#include \"update/B.h\"|yes"
    "webserver/B.cpp|#include \"backup/B.h\"|yes"
    "webserver/C.cpp|#include \"platform/http/X.h\"|no"
    "webserver/D.cpp|#include \"formats/wordpress/X.h\"|yes"
    "update/A.cpp|#include \"webserver/B.h\"|yes"
    "update/B.cpp|#include \"sources/X.h\"|yes"
    "cli/A.cpp|#include \"app/X.h\"|yes"
    "cli/B.cpp|#include \"installer/X.h\"|yes"
    "cli/C.cpp|#include \"webserver/X.h\"|no"
    "installer/A.cpp|#include \"platform/X.h\"|no"
    "installer/B.cpp|#include \"tests/helpers/X.h\"|yes"
    "installer/C.cpp|#include \"backup/X.h\"|yes"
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
