# Installs the build into a fresh prefix and checks what a desktop needs.
# cmake -DBUILD=<build dir> -DPREFIX=<empty folder> -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/tavrin bin/tavrin-cli share/applications/tavrin.desktop share/icons/hicolor/scalable/apps/tavrin.svg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(EXISTS "${BUILD}/installer" AND NOT EXISTS "${PREFIX}/bin/update")
  message(FATAL_ERROR "not installed: bin/update")
endif()
file(STRINGS "${PREFIX}/share/applications/tavrin.desktop" entry)
foreach(line "Type=Application" "Exec=tavrin" "Icon=tavrin")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
# The installed programs keep their files in the user's data folder, not in bin/,
# though the user may write there.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TAVRIN_HOME "XDG_DATA_HOME=${PREFIX}/data"
                        "${PREFIX}/bin/tavrin-cli" --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
string(FIND "${help}" "${PREFIX}/data/tavrin/\n" found)
if(NOT status EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "the installed tavrin-cli does not use the data folder:\n${help}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
