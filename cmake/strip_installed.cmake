# A package's binaries are stripped as dh_strip does it: the compiler's
# comment and note sections go too, not only the symbols. CPack asks for
# stripping (CPACK_STRIP_FILES) through CMAKE_INSTALL_DO_STRIP, as does
# `cmake --install --strip`; a plain install keeps everything.
#
# ostrel_strip_installed(RELATIVE_PATH): call after the install() of the file,
# with its path below the installation prefix.
function(ostrel_strip_installed relative_path)
  set(code [[
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                              --strip-unneeded "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@relative_path@"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
  ]])
  string(CONFIGURE "${code}" code @ONLY)
  install(CODE "${code}")
endfunction()
