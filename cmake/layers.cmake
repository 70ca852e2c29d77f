# What every target of ours links, and how each layer exposes its headers.

# Warnings, assertions and sanitizers, for every target of the project, tests and tools included.
add_library(rw_options INTERFACE)
target_compile_features(rw_options INTERFACE cxx_std_20)
target_compile_options(rw_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                            $<$<BOOL:${RANDOMWALK_WERROR}>:-Werror>)
if(RANDOMWALK_ASSERTIONS)
  # Placed after the build type's -DNDEBUG on the command line, so it wins.
  target_compile_options(rw_options INTERFACE -UNDEBUG)
  target_compile_definitions(rw_options INTERFACE QT_FORCE_ASSERTS)
endif()
if(RANDOMWALK_SANITIZE STREQUAL "address")
  target_compile_options(rw_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=all)
  target_link_options(rw_options INTERFACE -fsanitize=address,undefined)
elseif(RANDOMWALK_SANITIZE STREQUAL "thread")
  target_compile_options(rw_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(rw_options INTERFACE -fsanitize=thread)
elseif(NOT RANDOMWALK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "RANDOMWALK_SANITIZE must be empty, address or thread, not '${RANDOMWALK_SANITIZE}'")
endif()

# The same for targets that use Qt: Qt's signals/slots/emit macros stay out of our code.
add_library(rw_qt_options INTERFACE)
target_link_libraries(rw_qt_options INTERFACE rw_options)
target_compile_definitions(rw_qt_options INTERFACE QT_NO_KEYWORDS)

# rw_expose_headers(TARGET PREFIX)
# Gives the target's own headers (the .h files among its sources), and only those, to the target
# and to whoever links it, as "PREFIX/name.h". The project root is never an include folder, so a
# file can include a header only of a target it links: a layer cannot reach the layers above it,
# and the engine cannot reach Qt.
#
# The headers are symbolic links in a folder of the target's own in the build tree.
function(rw_expose_headers target prefix)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${prefix})
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE absolute)
      cmake_path(GET absolute FILENAME name)
      file(CREATE_LINK ${absolute} ${root}/${prefix}/${name} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
