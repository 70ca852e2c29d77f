# Fails when a source in ENGINE_DIR includes a Qt header. Run at configure time (include) and again
# before a build of the engine whenever a source changed (cmake -P), so a Qt include never slips in.
# <queue> and friends start with q too, hence the narrow pattern: Qt's class headers (<QString>),
# module paths (<QtCore/...>) and lower-case headers (<qstring.h>).
file(GLOB _engine_sources "${ENGINE_DIR}/*.h" "${ENGINE_DIR}/*.cpp")
foreach(_source IN LISTS _engine_sources)
  file(STRINGS "${_source}" _qt_includes
    REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt|q[a-z0-9_]*\\.h[>\"])")
  if(_qt_includes)
    message(FATAL_ERROR "The engine must not include Qt: ${_source}: ${_qt_includes}")
  endif()
endforeach()
if(ENGINE_STAMP)
  file(TOUCH "${ENGINE_STAMP}")
endif()
