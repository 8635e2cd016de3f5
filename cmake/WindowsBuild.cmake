# The Windows build (MinGW-w64, cmake/mingw-w64-x86_64.cmake): the programs'
# resources, and the tests run under Wine when cross-compiled.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsResources.cmake)

# Windows 10 and later, as Qt 6 needs; the wide and UTF-8 calls of that version.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
# The C++ and GCC runtimes go into each program, so only the libraries' DLLs ship.
add_link_options(-static-libgcc -static-libstdc++)

if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  # Each test program runs under Wine in a prefix of this build tree, finding
  # the libraries' DLLs through WINEPATH.
  find_program(TAVRIN_WINE wine REQUIRED)
  set(TAVRIN_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
  # The MinGW runtime DLLs: GCC's own folder and the target's library folder.
  set(TAVRIN_MINGW_DLL_DIRS "")
  foreach(dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${found}")
      get_filename_component(found "${found}" REALPATH)
      get_filename_component(folder "${found}" DIRECTORY)
      list(APPEND TAVRIN_MINGW_DLL_DIRS "${folder}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES TAVRIN_MINGW_DLL_DIRS)
  configure_file(${PROJECT_SOURCE_DIR}/scripts/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
endif()

# After every target is defined: the resources of each program, the version
# resource of the command line program (the window's comes from its stamp).
function(tavrin_windows_programs)
  tavrin_windows_resources_below(${PROJECT_SOURCE_DIR})
  if(TARGET tavrin-cli)
    tavrin_stamp_version(tavrin-cli ${PROJECT_VERSION})
  endif()
endfunction()
