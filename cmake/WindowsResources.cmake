# The resources of every Windows program: the manifest (UTF-8 active code page,
# per-monitor DPI awareness, long paths, common controls) and the icon. The test
# programs carry the manifest too, since Korean file names and arguments reach
# them through the narrow calls as they reach the programs.
function(tavrin_windows_program_resources target)
  set(TAVRIN_RC_NAME "${target}")
  set(TAVRIN_RC_MANIFEST "${PROJECT_SOURCE_DIR}/resources/tavrin.manifest")
  set(TAVRIN_RC_ICON "${PROJECT_SOURCE_DIR}/resources/tavrin.ico")
  set(rc "${CMAKE_BINARY_DIR}/resources/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/resources/ProgramResources.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_property(SOURCE "${rc}" TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
               "${TAVRIN_RC_MANIFEST}" "${TAVRIN_RC_ICON}")
endfunction()

# Every executable below DIR, the test programs included.
function(tavrin_windows_resources_below dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      tavrin_windows_program_resources(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tavrin_windows_resources_below("${subdir}")
  endforeach()
endfunction()
