# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, so std::thread and std::mutex work). TAVRIN_WINDOWS_DEPS names the
# folder scripts/windows-deps.sh installed the libraries into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TAVRIN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVRIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVRIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVRIN_MINGW_TRIPLE}-windres)

if(NOT TAVRIN_WINDOWS_DEPS AND DEFINED ENV{TAVRIN_WINDOWS_DEPS})
  set(TAVRIN_WINDOWS_DEPS "$ENV{TAVRIN_WINDOWS_DEPS}")
endif()
set(TAVRIN_WINDOWS_DEPS "${TAVRIN_WINDOWS_DEPS}" CACHE PATH "Folder holding the cross-built libraries")
# try_compile projects read this file again without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVRIN_WINDOWS_DEPS)
set(ENV{TAVRIN_WINDOWS_DEPS} "${TAVRIN_WINDOWS_DEPS}")

set(CMAKE_FIND_ROOT_PATH /usr/${TAVRIN_MINGW_TRIPLE})
if(TAVRIN_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${TAVRIN_WINDOWS_DEPS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the Windows libraries only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${TAVRIN_WINDOWS_DEPS}/lib/pkgconfig:/usr/${TAVRIN_MINGW_TRIPLE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
