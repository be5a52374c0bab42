# Copies the source skins tree into the build's runnable tree and removes the
# files an earlier copy put there that the source no longer has. Files the
# user added to the build's skins tree (downloaded skins) are left alone:
# only what is named in the manifest of the last copy is ever removed.
#   cmake -D SOURCE=<src>/skins -D DESTINATION=<runtime>/skins -P sync_skins.cmake
cmake_minimum_required(VERSION 3.25)
set(manifest "${DESTINATION}/.copied-from-source")

file(GLOB_RECURSE current RELATIVE "${SOURCE}" "${SOURCE}/*")
if(EXISTS "${manifest}")
  file(STRINGS "${manifest}" previous)
  foreach(file IN LISTS previous)
    if(NOT file IN_LIST current)
      file(REMOVE "${DESTINATION}/${file}")
    endif()
  endforeach()
endif()

foreach(file IN LISTS current)
  get_filename_component(directory "${DESTINATION}/${file}" DIRECTORY)
  file(COPY "${SOURCE}/${file}" DESTINATION "${directory}")
endforeach()

# Directories left empty by the removals go too.
file(GLOB_RECURSE directories LIST_DIRECTORIES true "${DESTINATION}/*")
list(REVERSE directories)
foreach(directory IN LISTS directories)
  if(IS_DIRECTORY "${directory}")
    file(GLOB entries "${directory}/*")
    if(NOT entries)
      file(REMOVE_RECURSE "${directory}")
    endif()
  endif()
endforeach()

list(JOIN current "\n" lines)
file(WRITE "${manifest}" "${lines}\n")
