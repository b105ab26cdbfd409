# olv_subsystem(<name> [DEPENDS <targets>...])
# Builds every *.cpp (and *.ui) of the current folder into a static library named <name>.
# A subsystem with no sources yet is an interface library, so dependants link either way.
function(olv_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(_has_cpp FALSE)
  foreach(_s IN LISTS _srcs)
    if(_s MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(_has_cpp)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# olv_test_folder(<label> [DEPENDS <targets>...])
# One test program per tests/<folder>, made of every *.cpp there and the shared test main;
# each GoogleTest case becomes a CTest test labelled with the subsystem.
# Files named e2e_*.cpp go into a second program whose tests also carry the label e2e.
function(olv_test_folder label)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(_unit "")
  set(_e2e "")
  foreach(_s IN LISTS _all)
    get_filename_component(_n ${_s} NAME)
    if(_n MATCHES "^e2e_")
      list(APPEND _e2e ${_s})
    else()
      list(APPEND _unit ${_s})
    endif()
  endforeach()
  foreach(_kind unit e2e)
    if(_kind STREQUAL "unit")
      set(_files ${_unit})
      set(_target ${label}_tests)
    else()
      set(_files ${_e2e})
      set(_target ${label}_e2e_tests)
    endif()
    set(_has FALSE)
    foreach(_s IN LISTS _files)
      if(_s MATCHES "\\.cpp$")
        set(_has TRUE)
      endif()
    endforeach()
    if(_has)
      add_executable(${_target} ${_files})
      target_link_libraries(${_target} PRIVATE olv_testsupport ${ARG_DEPENDS})
      target_compile_definitions(${_target} PRIVATE
        OLV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" OLV_BINARY_DIR="${PROJECT_BINARY_DIR}")
      gtest_discover_tests(${_target}
        PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
      if(_kind STREQUAL "e2e")
        # A list of labels does not survive gtest_discover_tests' argument passing: give the
        # discovered tests both labels once CTest has read them.
        set(_label_script ${CMAKE_CURRENT_BINARY_DIR}/${_target}_labels.cmake)
        file(WRITE ${_label_script}
          "foreach(_t IN LISTS ${_target}_TESTS)\n"
          "  set_tests_properties(\"\${_t}\" PROPERTIES LABELS \"${label};e2e\")\n"
          "endforeach()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_label_script})
      endif()
    endif()
  endforeach()
endfunction()
