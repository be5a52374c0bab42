# The Windows executables' resources: every program gets a manifest (UTF-8 as
# its code page, so narrow paths carry any character, and per-monitor DPI
# awareness); ostrel.exe gets its icon and version information too.
set(OSTREL_WINDOWS_VERSION "${PROJECT_VERSION}.0")
string(REPLACE "." "," OSTREL_WINDOWS_VERSION_COMMAS "${OSTREL_WINDOWS_VERSION}")
set(OSTREL_ICON_FILE "${CMAKE_SOURCE_DIR}/resources/icon.ico")
set(ostrel_windows_dir "${CMAKE_CURRENT_LIST_DIR}")
set(ostrel_windows_out "${CMAKE_BINARY_DIR}/windows-resources")

function(ostrel_windows_manifest_rc name out_var)
  set(OSTREL_MANIFEST_NAME "${name}")
  set(OSTREL_MANIFEST_FILE "${ostrel_windows_out}/${name}.manifest")
  configure_file(${ostrel_windows_dir}/ostrel.manifest.in ${OSTREL_MANIFEST_FILE} @ONLY)
  set(${out_var} "${OSTREL_MANIFEST_FILE}" PARENT_SCOPE)
endfunction()

# ostrel_windows_resources(TARGET [PROGRAM]): PROGRAM adds the icon and the
# version information of ostrel.exe.
function(ostrel_windows_resources target)
  cmake_parse_arguments(R "PROGRAM" "" "" ${ARGN})
  ostrel_windows_manifest_rc(${target} OSTREL_MANIFEST_FILE)
  if(R_PROGRAM)
    set(template ostrel.rc.in)
  else()
    set(template manifest.rc.in)
  endif()
  configure_file(${ostrel_windows_dir}/${template} ${ostrel_windows_out}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${ostrel_windows_out}/${target}.rc)
endfunction()

# The programs' main is their own: SDL's header would rename it to SDL_main
# for an SDL2main that is not linked (the UTF-8 code page gives main its
# arguments in UTF-8).
add_compile_definitions(SDL_MAIN_HANDLED)
