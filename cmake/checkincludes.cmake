# cmake -DLIST=FILE -P checkincludes.cmake
# Refuses a quoted #include that reaches past what its target links. LIST (written by
# rw_check_includes in layers.cmake) sets `target`, `sources` (absolute paths), `allowed` (the
# "prefix/name.h" headers of the target and of every target it links) and `stamp`.
#
# The compiler alone cannot refuse it: a quoted include is looked up first in the including file's
# own folder, so "../ui/startup.h" reaches any layer from any other. Here a quoted include must be
# one of the allowed headers, or a bare name of the target's own source in the same folder.
cmake_minimum_required(VERSION 3.25)
include(${LIST})

set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  if(NOT lines)
    continue()
  endif()
  cmake_path(GET source PARENT_PATH folder)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(header IN_LIST allowed)
      continue()
    endif()
    if(NOT header MATCHES "[/\\\\]" AND "${folder}/${header}" IN_LIST sources)
      continue()
    endif()
    if(header MATCHES "(^|/)\\.\\.(/|$)" OR header MATCHES "^/")
      set(why "a path relative to the file, or absolute, gets round the layers")
    else()
      set(why "not a header of ${target} or of a target it links")
    endif()
    # The line's number, for editors that jump to "file:line:"; read only when there is a fault.
    file(READ ${source} text)
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks number)
    math(EXPR number "${number} + 1")
    string(APPEND faults "\n  ${source}:${number}: #include \"${header}\": ${why}")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "${target} includes what it does not link:${faults}\n"
                      "Include another target's header as \"folder/name.h\" and link that target.")
endif()
file(TOUCH ${stamp})
