# cmake --install: the programs, and a desktop entry with its icon so the
# program shows in the desktop's menu.
include(GNUInstallDirs)
foreach(program tavrin update tavrin-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET tavrin)
  install(FILES ${PROJECT_SOURCE_DIR}/app/tavrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/app/tavrin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
