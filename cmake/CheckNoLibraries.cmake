# cmake -DPROGRAM=<file> -DFORBIDDEN=<name;...> -P CheckNoLibraries.cmake
# Fails when the program, or any library it loads, needs a shared library whose file name
# starts with lib<name> for one of the forbidden names.
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "no program at ${PROGRAM}")
endif()
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${PROGRAM}"
  RESOLVED_DEPENDENCIES_VAR _resolved
  UNRESOLVED_DEPENDENCIES_VAR _unresolved)
set(_found "")
foreach(_lib IN LISTS _resolved _unresolved)
  get_filename_component(_name "${_lib}" NAME)
  foreach(_f IN LISTS FORBIDDEN)
    if(_name MATCHES "^lib${_f}\\.")
      list(APPEND _found "${_name}")
    endif()
  endforeach()
endforeach()
if(_found)
  message(FATAL_ERROR "${PROGRAM} loads ${_found}")
endif()
list(LENGTH _resolved _count)
message(STATUS "${PROGRAM}: ${_count} libraries, none of ${FORBIDDEN}")
