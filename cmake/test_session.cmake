# Every test runs in a session of its own, whatever desktop its command is
# typed in. It sees no display but the private X server that tests/run-xvfb
# starts, and no message bus: with DISPLAY set and no bus address, libdbus
# tries to start a session bus through X11 when SDL's video starts, and what
# it keeps of that attempt meets the leak check; with the desktop's address
# it would reach the desktop's own bus. "disabled:" is an address no
# connection is attempted to, so every library takes the path it takes in
# CI, where there is neither a display nor a bus. (An address of a socket
# that does not exist is not the same: with one, the frame loop's unplug
# test was seen to miss one of its reopen lines.)
#
# The changes are in the form of ctest's ENVIRONMENT_MODIFICATION;
# ostrel_test_session_env() gives them as `env` arguments for launchers.
set(OSTREL_TEST_SESSION
    "DISPLAY=unset:"
    "WAYLAND_DISPLAY=unset:"
    "DBUS_SESSION_BUS_ADDRESS=set:disabled:"
    "DBUS_SYSTEM_BUS_ADDRESS=set:disabled:")

function(ostrel_test_session_env out)
  set(arguments)
  foreach(change ${OSTREL_TEST_SESSION})
    string(REGEX MATCH "^([^=]+)=(unset|set):(.*)$" matched "${change}")
    if(CMAKE_MATCH_2 STREQUAL "unset")
      list(APPEND arguments -u ${CMAKE_MATCH_1})
    else()
      list(APPEND arguments "${CMAKE_MATCH_1}=${CMAKE_MATCH_3}")
    endif()
  endforeach()
  set(${out} ${arguments} PARENT_SCOPE)
endfunction()
