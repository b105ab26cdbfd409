# cmake -DPROGRAM=<file> -DFORBIDDEN=<name;...> -P CheckNoLibraries.cmake
# Fails when the program, or any library it loads, needs a shared library whose file name
# starts with lib<name> for one of the forbidden names.
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "no program at ${PROGRAM}")
endif()
# The dynamic loader's own list (ldd): every library the program loads, its libraries' libraries
# included, as the loader resolves them; one not found is listed by its name. CMake's
# file(GET_RUNTIME_DEPENDENCIES) reads the same with objdump, a run or more per library, which
# took 12-14 s on a busy machine against a second for ldd; it serves where ldd is missing.
find_program(_ldd ldd)
set(_resolved "")
set(_unresolved "")
if(_ldd)
  execute_process(COMMAND ${_ldd} "${PROGRAM}" OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed (${_rc}): ${_err}")
  endif()
  string(REPLACE "\n" ";" _lines "${_out}")
  foreach(_line IN LISTS _lines)
    # "libX.so.6 => /path/libX.so.6 (0x...)", "libX.so.6 => not found", "/lib64/ld-linux... (0x...)"
    if(_line MATCHES "^[ \t]*([^ \t]+) => not found")
      list(APPEND _unresolved "${CMAKE_MATCH_1}")
    elseif(_line MATCHES "^[ \t]*[^ \t]+ => ([^ \t]+) \\(")
      list(APPEND _resolved "${CMAKE_MATCH_1}")
    elseif(_line MATCHES "^[ \t]*(/[^ \t]+) \\(")
      list(APPEND _resolved "${CMAKE_MATCH_1}")
    endif()
  endforeach()
else()
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${PROGRAM}"
    RESOLVED_DEPENDENCIES_VAR _resolved
    UNRESOLVED_DEPENDENCIES_VAR _unresolved)
endif()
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
if(_count EQUAL 0)
  message(FATAL_ERROR "no library of ${PROGRAM} was read: the check would pass on anything")
endif()
message(STATUS "${PROGRAM}: ${_count} libraries, none of ${FORBIDDEN}")
