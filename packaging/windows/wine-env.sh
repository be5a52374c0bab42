# shellcheck shell=bash
# Sourced by the Windows test harness and by run-wine: the private Wine
# prefix under the build folder and the folders Windows programs find their
# DLLs in (the sysroot's, as the program's own folder holds them only once
# packed).
#
# Needs: OSTREL_WINDOWS_BUILD (the build folder) and OSTREL_WINDOWS_SYSROOT.
export WINEPREFIX=$OSTREL_WINDOWS_BUILD/wine
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here uses .NET or HTML, and Wine would offer to
# download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck disable=SC2034 # used by the scripts that source this file
wine_program=/usr/lib/wine/wine64

# The Windows form of a Linux path (Wine's Z: drive is the root).
windowsPath() { echo "Z:${1//\//\\}"; }

host=x86_64-w64-mingw32
WINEPATH="$(windowsPath "$OSTREL_WINDOWS_SYSROOT/prefix/bin");$(windowsPath "$OSTREL_WINDOWS_SYSROOT/prefix/lib");$(windowsPath "$OSTREL_WINDOWS_SYSROOT/qt/bin")"
WINEPATH+=";$(windowsPath "/usr/$host/lib");$(windowsPath "/usr/lib/gcc/$host/12-posix")"
export WINEPATH
export QT_PLUGIN_PATH
QT_PLUGIN_PATH=$(windowsPath "$OSTREL_WINDOWS_SYSROOT/qt/plugins")
