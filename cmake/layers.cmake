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
      set_property(TARGET ${target} APPEND PROPERTY RW_HEADERS ${prefix}/${name})
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Every target of ours checks its quoted includes before it compiles (cmake/checkincludes.cmake):
# only the headers it can reach through the targets it links, or its own beside the including file.
# The include folders above keep out "layer/name.h" of a layer not linked; this keeps out what the
# compiler finds beside the including file, "../ui/startup.h" and the like. It runs again only
# when one of the target's sources changes.

# The targets whose headers `target` sees: itself, what it links, and what those pass on.
function(rw_include_closure target out)
  set(closure ${target})
  set(pending ${target})
  set(first TRUE)
  while(pending)
    list(POP_FRONT pending current)
    if(first)
      get_target_property(links ${current} LINK_LIBRARIES)
      set(first FALSE)
    else()
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      # What a static library links privately is passed on for the link only, not its headers.
      if(NOT link OR link MATCHES "^\\$<" OR NOT TARGET ${link} OR link IN_LIST closure)
        continue()
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        list(APPEND closure ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

function(rw_check_includes target)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(listed ${target} SOURCES)
  set(sources "")
  foreach(source IN LISTS listed)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(h|cpp|inc)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE absolute)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${absolute} ours)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${absolute} generated)
    if(ours AND NOT generated)
      list(APPEND sources ${absolute})
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  rw_include_closure(${target} closure)
  set(allowed "")
  foreach(linked IN LISTS closure)
    get_target_property(headers ${linked} RW_HEADERS)
    if(headers)
      list(APPEND allowed ${headers})
    endif()
  endforeach()

  set(dir ${CMAKE_BINARY_DIR}/includecheck)
  set(list ${dir}/${target}.cmake)
  set(stamp ${dir}/${target}.stamp)
  # Written only when it changes, so that a new configure does not run every check again.
  file(GENERATE OUTPUT ${list} CONTENT
       "set(target \"${target}\")\nset(stamp \"${stamp}\")\nset(sources \"${sources}\")\nset(allowed \"${allowed}\")\n")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list} -P ${PROJECT_SOURCE_DIR}/cmake/checkincludes.cmake
    DEPENDS ${sources} ${list} ${PROJECT_SOURCE_DIR}/cmake/checkincludes.cmake
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

function(rw_check_includes_in directory)
  get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      rw_check_includes(${target})
    endif()
  endforeach()
  get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    rw_check_includes_in(${subdirectory})
  endforeach()
endfunction()

# Links can be added from any folder: check once the whole project is configured.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL rw_check_includes_in ${PROJECT_SOURCE_DIR})

# rw_without_qt(TARGET): the target builds without Qt: the engine and the statistics, the forms
# interface and the windows written against it. Qt's headers are reachable only through a Qt
# target, so a target that links none cannot include them either; what it links is checked, with
# everything that passes links on, once the whole project is configured.
function(rw_without_qt target)
  set_property(GLOBAL APPEND PROPERTY RW_WITHOUT_QT ${target})
  # Nothing for Qt's code generators to do.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# The first link to Qt in what `target` links, and what those link in turn, as "A links B"; empty
# when there is none.
function(rw_find_qt_link target out)
  set(visited ${target})
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libraries ${current} ${property})
      if(NOT libraries)
        continue()
      endif()
      foreach(library IN LISTS libraries)
        if(library MATCHES "(^|[^A-Za-z])Qt[0-9]*(::|[A-Z]|$)")
          set(${out} "${current} links ${library}" PARENT_SCOPE)
          return()
        endif()
        if(TARGET ${library} AND NOT library IN_LIST visited)
          list(APPEND visited ${library})
          list(APPEND pending ${library})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(rw_check_without_qt)
  get_property(targets GLOBAL PROPERTY RW_WITHOUT_QT)
  foreach(target IN LISTS targets)
    rw_find_qt_link(${target} found)
    if(found)
      message(FATAL_ERROR "${target} must build without Qt, but ${found}")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL rw_check_without_qt)
