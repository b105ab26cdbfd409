# Precompiled headers: the Qt, GoogleTest and standard headers nearly every file includes are
# parsed once per build, not once per file. One header per kind of target (core library, widget
# library, core test program, widget test program), made by the first target of that
# kind and reused by the others (olv_use_pch). ccache caches no compilation that uses one unless
# told to (CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime).
option(OLV_PRECOMPILED_HEADERS "Precompile the common Qt and GoogleTest headers" ON)

set(OLV_PCH_CORE
  <algorithm> <functional> <memory> <optional> <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject> <QPointer>
  <QRegularExpression> <QSettings> <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord> <QString>
  <QStringList> <QTimer> <QVariant>)
set(OLV_PCH_WIDGETS ${OLV_PCH_CORE}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDateTimeEdit> <QDialog>
  <QGroupBox> <QHeaderView> <QImage> <QLabel> <QLineEdit> <QListWidget> <QMainWindow> <QMenu>
  <QMessageBox> <QPainter> <QPixmap> <QPlainTextEdit> <QPushButton> <QRadioButton> <QStatusBar>
  <QTabWidget> <QTableWidget> <QTextEdit> <QToolBar> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(OLV_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <QSignalSpy> <QTest>)

# Unity build of the test programs: a test program's sources are compiled a few at a time as one
# translation unit (CMake's UNITY_BUILD), so the precompiled header is loaded and the Qt and
# GoogleTest templates are instantiated once per batch instead of once per file. Each test file
# keeps its helpers in names of its own so that it can share a unit with the others.
option(OLV_UNITY_BUILD "Compile the test programs' sources in batches (unity build)" ON)
set(OLV_UNITY_BATCH_SIZE 16 CACHE STRING "Test sources per unity batch")
# The libraries' sources likewise, eight at a time: a library source loads a precompiled header of
# 185 MB (5.6 s of processor time for an empty file on this machine, half of it page faults) and
# instantiates the same Qt templates as its neighbours. Eight foundation sources took 12 s of
# processor time as one unit against 45 s one at a time. A source whose file-scope names clash
# with another's of its library is compiled on its own (olv_no_unity).
option(OLV_UNITY_LIBRARIES "Compile the libraries' sources in batches (unity build)" ON)
set(OLV_UNITY_LIBRARY_BATCH_SIZE 8 CACHE STRING "Library sources per unity batch")

# olv_no_unity(<source>...)
# The sources of the current folder's library (names relative to the folder) that are compiled
# on their own rather than in a batch: call before olv_subsystem.
function(olv_no_unity)
  set_property(DIRECTORY APPEND PROPERTY OLV_NO_UNITY ${ARGN})
endfunction()

# olv_use_pch(<target> <kind> [MOC] <headers>...)
# <target> uses the precompiled header of <kind> (core, widgets, test_core, test_widgets): the
# first target of a kind makes it from <headers>, the others reuse that one.
# MOC: the target's moc output takes it too.
function(olv_use_pch target kind)
  if(NOT OLV_PRECOMPILED_HEADERS)
    return()
  endif()
  cmake_parse_arguments(ARG "MOC" "" "" ${ARGN})
  # A test program's moc output (mocs_compilation.cpp) is small, often empty: it compiles in a
  # moment on its own, where loading the header takes a second and a half. A library's holds the
  # moc code of every window of the library, each including its window's header and so Qt's
  # widget headers: with the header it took 3.5-5.5 s of processor time against 5.8-6.7 s
  # without (messaging's).
  if(NOT ARG_MOC)
    get_target_property(_bin ${target} BINARY_DIR)
    set_source_files_properties(${_bin}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  get_property(_donor GLOBAL PROPERTY OLV_PCH_DONOR_${kind})
  if(_donor)
    target_precompile_headers(${target} REUSE_FROM ${_donor})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
    set_property(GLOBAL PROPERTY OLV_PCH_DONOR_${kind} ${target})
  endif()
endfunction()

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
    if(OLV_UNITY_LIBRARIES)
      set_target_properties(${name} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${OLV_UNITY_LIBRARY_BATCH_SIZE})
      # Sources whose file-scope names are also another source's of the library (olv_no_unity).
      get_property(_alone DIRECTORY PROPERTY OLV_NO_UNITY)
      foreach(_s IN LISTS _alone)
        set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${_s} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endforeach()
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    # A library with widgets: one that links Qt6::Widgets or a library with widgets.
    set(_widgets FALSE)
    foreach(_d IN LISTS ARG_DEPENDS)
      if(_d STREQUAL "Qt6::Widgets")
        set(_widgets TRUE)
      elseif(TARGET ${_d})
        get_target_property(_dw ${_d} OLV_WIDGETS)
        if(_dw)
          set(_widgets TRUE)
        endif()
      endif()
    endforeach()
    set_target_properties(${name} PROPERTIES OLV_WIDGETS ${_widgets})
    # The moc output takes the header where the library has classes for moc.
    set(_moc "")
    foreach(_s IN LISTS _srcs)
      if(_s MATCHES "\\.h$")
        file(STRINGS ${_s} _q REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
        if(_q)
          set(_moc MOC)
          break()
        endif()
      endif()
    endforeach()
    if(_widgets)
      olv_use_pch(${name} widgets ${_moc} ${OLV_PCH_WIDGETS})
    else()
      olv_use_pch(${name} core ${_moc} ${OLV_PCH_CORE})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# olv_forbid_links(<target> <forbidden targets>...)
# Fails the configuration when <target> links any of the forbidden targets, directly or through
# the libraries it links. The check runs once the whole project is read, so a link added later
# is caught as well.
function(olv_forbid_links target)
  # A deferred call reads its arguments when it runs: spell them out now.
  string(REPLACE ";" " " _names "${target};${ARGN}")
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL _olv_check_links ${_names})")
endfunction()

function(_olv_real_target name out)
  set(_real ${name})
  if(TARGET ${name})
    get_target_property(_aliased ${name} ALIASED_TARGET)
    if(_aliased)
      set(_real ${_aliased})
    endif()
  endif()
  set(${out} ${_real} PARENT_SCOPE)
endfunction()

function(_olv_check_links target)
  set(_forbidden "")
  foreach(_f IN LISTS ARGN)
    _olv_real_target(${_f} _r)
    list(APPEND _forbidden ${_r})
  endforeach()
  # _via_<id>: how the walk reached a target, for the message.
  string(MAKE_C_IDENTIFIER "${target}" _id)
  set(_via_${_id} ${target})
  set(_queue ${target})
  set(_seen "")
  while(_queue)
    list(POP_FRONT _queue _item)
    _olv_real_target(${_item} _item)
    if(_item IN_LIST _seen OR NOT TARGET ${_item})
      continue()
    endif()
    list(APPEND _seen ${_item})
    string(MAKE_C_IDENTIFIER "${_item}" _id)
    if(_item IN_LIST _forbidden)
      message(FATAL_ERROR "${target} must not link ${_item} (link path: ${_via_${_id}})")
    endif()
    get_target_property(_libs ${_item} INTERFACE_LINK_LIBRARIES)
    if(NOT _libs)
      set(_libs "")
    endif()
    get_target_property(_imported ${_item} IMPORTED)
    if(NOT _imported)
      get_target_property(_own ${_item} LINK_LIBRARIES)
      if(_own)
        list(APPEND _libs ${_own})
      endif()
    endif()
    foreach(_lib IN LISTS _libs)
      # Inside a generator expression, every name that looks like a target counts (whatever
      # its condition): the check errs on the strict side.
      set(_names ${_lib})
      if(_lib MATCHES "\\$<")
        string(REGEX MATCHALL "[A-Za-z0-9_.+-]+::[A-Za-z0-9_.+-]+" _names "${_lib}")
      endif()
      foreach(_n IN LISTS _names)
        _olv_real_target(${_n} _rn)
        string(MAKE_C_IDENTIFIER "${_rn}" _nid)
        if(NOT DEFINED _via_${_nid})
          set(_via_${_nid} "${_via_${_id}} -> ${_rn}")
        endif()
        list(APPEND _queue ${_rn})
      endforeach()
    endforeach()
  endwhile()
endfunction()

# olv_test_folder(<label> [CORE] [PROGRAM <name>] [DEPENDS <targets>...])
# One test program per tests/<folder>, made of every *.cpp there and the shared test main;
# each GoogleTest case becomes a CTest test labelled with the subsystem.
# Files named e2e_*.cpp go into a second program whose tests also carry the label e2e.
# CORE: the program runs on the core test main (a QCoreApplication, no widgets linked).
# PROGRAM: the program's name when it is not <label> (<name>_tests, <name>_e2e_tests).
function(olv_test_folder label)
  cmake_parse_arguments(ARG "CORE" "PROGRAM" "DEPENDS" ${ARGN})
  set(_program ${label})
  if(ARG_PROGRAM)
    set(_program ${ARG_PROGRAM})
  endif()
  if(ARG_CORE)
    set(_support olv_testmain_core)
  else()
    set(_support olv_testsupport)
  endif()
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
      set(_target ${_program}_tests)
    else()
      set(_files ${_e2e})
      set(_target ${_program}_e2e_tests)
    endif()
    set(_has FALSE)
    foreach(_s IN LISTS _files)
      if(_s MATCHES "\\.cpp$")
        set(_has TRUE)
      endif()
    endforeach()
    if(_has)
      add_executable(${_target} ${_files})
      if(OLV_UNITY_BUILD)
        set_target_properties(${_target} PROPERTIES
          UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${OLV_UNITY_BATCH_SIZE})
        # GCC takes each test file included into a batch for a header, and warns for every
        # TEST_F whose fixture lives in the file's anonymous namespace.
        target_compile_options(${_target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
      endif()
      target_link_libraries(${_target} PRIVATE ${_support} ${ARG_DEPENDS})
      if(ARG_CORE)
        olv_use_pch(${_target} test_core ${OLV_PCH_CORE} ${OLV_PCH_TEST})
      else()
        olv_use_pch(${_target} test_widgets ${OLV_PCH_WIDGETS} ${OLV_PCH_TEST})
      endif()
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
