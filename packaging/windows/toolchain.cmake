# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads, so
# std::thread and std::mutex work as on Linux).
#
# The libraries come from the sysroot that packaging/windows/sysroot builds;
# its folder arrives as OSTREL_WINDOWS_SYSROOT, on the command line or in the
# environment, and is searched together with MinGW's own folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT DEFINED OSTREL_WINDOWS_SYSROOT AND DEFINED ENV{OSTREL_WINDOWS_SYSROOT})
  set(OSTREL_WINDOWS_SYSROOT "$ENV{OSTREL_WINDOWS_SYSROOT}")
endif()
# try_compile projects read this file again and need the same folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSTREL_WINDOWS_SYSROOT)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(OSTREL_WINDOWS_SYSROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH "${OSTREL_WINDOWS_SYSROOT}/prefix" "${OSTREL_WINDOWS_SYSROOT}/qt")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
