# Debian's hardening flags for optimised builds (the ones that are packaged):
# fortified string and memory functions, stack protection, format checks and
# relocations bound at start-up. The compiler builds position-independent
# executables by default on Debian. Debug and sanitizer builds are left alone:
# _FORTIFY_SOURCE needs optimisation and would turn every -O0 file into a
# warning, an error under OSTREL_WERROR. The flags are for Debian's own
# (ELF) binaries: a Windows cross build keeps MinGW's linker defaults, which
# already ask for ASLR and a non-executable stack.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
set(hardened_types Release RelWithDebInfo MinSizeRel)
if(DPKG_BUILDFLAGS AND CMAKE_BUILD_TYPE IN_LIST hardened_types AND NOT OSTREL_SANITIZE
   AND NOT OSTREL_BUILD_FUZZ AND NOT WIN32)
  function(ostrel_buildflags name out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${name}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Optimisation, debug information and prefix maps stay the build type's.
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
  endfunction()
  ostrel_buildflags(CPPFLAGS cppflags)
  ostrel_buildflags(CXXFLAGS cxxflags)
  ostrel_buildflags(LDFLAGS ldflags)
  add_compile_options(${cppflags} ${cxxflags})
  add_link_options(${ldflags})
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  message(STATUS "Hardening flags: ${cppflags} ${cxxflags} ${ldflags}")
endif()
