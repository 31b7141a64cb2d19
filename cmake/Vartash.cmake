# Precompiled Qt headers. Every translation unit of the project parses the same Qt headers again; each library and
# test can reuse one precompiled set instead, one set for each combination of Qt modules a target reaches. The
# compiler takes a set only when every definition it was built with is defined alike where it is used, so a set is
# built with the fewest modules its users all have, and none of the per-test definitions (the test library's
# QT_TESTCASE_BUILDDIR differs from folder to folder: <QTest> stays out); CMake adds -Winvalid-pch, so a set the
# compiler refuses shows as a warning rather than as a slow build.
# Off by default: on top of the unity batches a set saved nothing measurable on a batch of windows or tests (each set
# is 170-260 MB to map for every batch), and the small generated units (resources, empty moc units) went from a
# fifth of a second to three and a half. Larger batches (below) are what saves the header parsing.
option(VARTASH_PCH "Precompile the Qt headers for the libraries and tests" OFF)

# Line tables and function names only in the optimised build with debug info: backtraces keep file:line, and each
# object costs a fraction of full debug info to write and to link. -DVARTASH_FULL_DEBUG_INFO=ON puts full debug info
# back (a Debug build always has it).
option(VARTASH_FULL_DEBUG_INFO "Full debug info in the RelWithDebInfo build" OFF)
if(NOT VARTASH_FULL_DEBUG_INFO)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
endif()

# The tests' own code is compiled without optimisation: the code under test keeps the build's optimisation, the
# tests' work is in it, and a batch of tests compiles in about 60 % of the time. -DVARTASH_OPTIMISE_TESTS=ON
# optimises them like the rest.
option(VARTASH_OPTIMISE_TESTS "Optimise the tests' own code like the libraries" OFF)
if(VARTASH_OPTIMISE_TESTS)
  set(VARTASH_TEST_COMPILE_OPTIONS)
else()
  set(VARTASH_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>)
endif()

# The LLVM linker links an executable that carries most of the project's libraries in a third of the GNU linker's
# time; scripts/setup installs it, and where the compiler cannot use it the default linker stays.
option(VARTASH_LLD "Link with lld where the compiler can use it" ON)
if(VARTASH_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VARTASH_HAS_LLD)
  if(VARTASH_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

set(VARTASH_PCH_CORE
  <QString> <QStringList> <QVariant> <QVariantMap> <QList> <QVector> <QHash> <QMap> <QSet> <QObject> <QPointer>
  <QTimer> <QFile> <QDir> <QFileInfo> <QRegularExpression> <QDate> <QTime>
  <optional> <functional> <algorithm> <memory> <array> <vector>)
set(VARTASH_PCH_SQL <QSqlDatabase> <QSqlQuery> <QSqlError> <QSqlRecord>)
set(VARTASH_PCH_WIDGETS
  <QWidget> <QApplication> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QCheckBox> <QRadioButton> <QComboBox>
  <QGroupBox> <QGridLayout> <QHBoxLayout> <QVBoxLayout> <QMessageBox> <QTableView> <QKeyEvent> <QAction>
  <QPainter> <QImage>)
set(VARTASH_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <QTemporaryDir>)

# Unity build. Each library and test is compiled a batch of its files at a time, so the Qt, gtest and kit headers are
# parsed, and their inline functions and templates compiled, once a batch instead of once a file: that is most of a
# fresh build's CPU time. Thirty-two files a batch took a seventh less than sixteen (64 no less than 32, most targets
# being one batch by then); editing one file recompiles its whole batch, which is why the batches stay no larger.
option(VARTASH_UNITY "Compile each library and test in batches of files" ON)
set(VARTASH_UNITY_BATCH 32 CACHE STRING "Files compiled together in one batch of a unity build")

# The moc output of a header's Q_OBJECT classes is included at the end of its .cpp file (#include "moc_<name>.cpp"), so
# it is compiled in that file's batch; otherwise each target compiles its moc output in one more unit that parses the
# Qt headers again.
# APART names files (relative to the target's folder) compiled on their own: they hold file-local helpers whose names
# other files of the same target use too.
function(_vartash_unity name)
  cmake_parse_arguments(ARG "" "" "APART" ${ARGN})
  if(VARTASH_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VARTASH_UNITY_BATCH})
    list(TRANSFORM ARG_APART PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_source_files_properties(${ARG_APART} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# The target that holds the precompiled set for one combination ("core", "core-sql", "widgets", "widgets-sql",
# "test"), made the first time a target asks for it.
function(_vartash_pch_host kind out)
  set(_host vartash_pch_${kind})
  string(REPLACE "-" "_" _host ${_host})
  if(NOT TARGET ${_host})
    set(_deps Qt6::Core)
    set(_headers ${VARTASH_PCH_CORE})
    if(kind MATCHES "widgets|test")
      list(APPEND _deps Qt6::Gui Qt6::Widgets)
      list(APPEND _headers ${VARTASH_PCH_WIDGETS})
    endif()
    if(kind MATCHES "sql|test")
      list(APPEND _deps Qt6::Sql)
      list(APPEND _headers ${VARTASH_PCH_SQL})
    endif()
    if(kind STREQUAL "test")
      list(APPEND _deps GTest::gtest GTest::gmock)
      list(APPEND _headers ${VARTASH_PCH_TEST})
    endif()
    set(_cpp ${PROJECT_BINARY_DIR}/pch/${_host}.cpp)
    file(CONFIGURE OUTPUT ${_cpp} CONTENT "// Holds the precompiled headers that other targets reuse.\n")
    add_library(${_host} STATIC ${_cpp})
    set_target_properties(${_host} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${_host} PRIVATE ${_deps})
    target_precompile_headers(${_host} PRIVATE ${_headers})
  endif()
  set(${out} ${_host} PARENT_SCOPE)
endfunction()

# Which Qt modules a library reaches, through its own dependencies and theirs.
function(_vartash_qt_reach name deps)
  set(_reach)
  foreach(d ${deps})
    if(d STREQUAL "Qt6::Widgets")
      list(APPEND _reach widgets)
    elseif(d STREQUAL "Qt6::Sql")
      list(APPEND _reach sql)
    elseif(TARGET ${d})
      get_property(_their TARGET ${d} PROPERTY VARTASH_QT_REACH)
      list(APPEND _reach ${_their})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _reach)
  set_property(TARGET ${name} PROPERTY VARTASH_QT_REACH ${_reach})
  if(VARTASH_PCH)
    if("widgets" IN_LIST _reach)
      set(_kind widgets)
    else()
      set(_kind core)
    endif()
    if("sql" IN_LIST _reach)
      string(APPEND _kind -sql)
    endif()
    _vartash_pch_host(${_kind} _host)
    target_precompile_headers(${name} REUSE_FROM ${_host})
  endif()
endfunction()

# The window side of a folder: files named *_window.cpp, *_windows.cpp or *_registration.cpp, those named in a
# folder's WINDOWS list, and the header beside each. Every other file (rules, sums, row builders, lookups, texts,
# templates) is on the rules side, which needs no widget.
set(VARTASH_WINDOW_NAMES "_window\\.(cpp|h)$|_windows\\.(cpp|h)$|_registration\\.(cpp|h)$")

# What a rules library links instead of a dependency: the rules half of a split library, nothing for the widgets and
# the kit, the dependency itself otherwise. A folder is added after the folders it links, so each is known here.
function(_vartash_rules_deps deps out)
  set(_kept)
  foreach(d ${deps})
    if(d MATCHES "^vartash_" AND NOT TARGET ${d})
      message(FATAL_ERROR "${d} is linked before its folder is added: add its folder earlier")
    elseif(TARGET ${d}_rules)
      list(APPEND _kept ${d}_rules)
    elseif(d MATCHES "^Qt6::(Widgets|PrintSupport|OpenGLWidgets)$")
    elseif(TARGET ${d})
      get_property(_side TARGET ${d} PROPERTY VARTASH_SIDE)
      if(NOT _side STREQUAL "widgets")
        list(APPEND _kept ${d})
      endif()
    else()
      list(APPEND _kept ${d})
    endif()
  endforeach()
  set(${out} ${_kept} PARENT_SCOPE)
endfunction()

function(_vartash_add name side sources deps apart)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${deps})
  set_property(TARGET ${name} PROPERTY VARTASH_SIDE ${side})
  if(side STREQUAL "rules")
    set_property(GLOBAL APPEND PROPERTY VARTASH_RULES_LIBRARIES ${name})
  endif()
  _vartash_qt_reach(${name} "${deps}")
  _vartash_unity(${name} APART ${apart})
endfunction()

# The libraries of a folder: every .cpp of the folder (and its templates/*.qrc), and those of the feature folders
# named in FEATURES. A folder that holds both windows and rules gives two: `name_rules` with the rules side, linking
# only what lies below the kit (the rules halves of DEPS), and `name` with the windows, linking `name_rules` and DEPS.
# A folder of one side gives `name` alone. WIDGETS puts every file on the window side (the kit itself).
function(vartash_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS;FEATURES;WINDOWS;UNITY_APART" ${ARGN})
  set(_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(f ${ARG_FEATURES})
    list(APPEND _dirs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  set(_listed)
  foreach(w ${ARG_WINDOWS})
    get_filename_component(_w ${w} NAME_WLE)
    get_filename_component(_d ${w} DIRECTORY)
    foreach(ext cpp h)
      set(_f ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/${_w}.${ext})
      cmake_path(NORMAL_PATH _f)
      list(APPEND _listed ${_f})
    endforeach()
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${w})
      message(FATAL_ERROR "${name}: the window file ${w} is not in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
  endforeach()
  set(_rules)
  set(_windows)
  foreach(d ${_dirs})
    file(GLOB _found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.qrc ${d}/templates/*.qrc)
    foreach(f ${_found})
      if(ARG_WIDGETS OR f MATCHES "${VARTASH_WINDOW_NAMES}" OR f IN_LIST _listed)
        list(APPEND _windows ${f})
      else()
        list(APPEND _rules ${f})
      endif()
    endforeach()
  endforeach()
  if(_rules AND _windows)
    _vartash_rules_deps("${ARG_DEPS}" _rules_deps)
    _vartash_add(${name}_rules rules "${_rules}" "${_rules_deps}" "${ARG_UNITY_APART}")
    _vartash_add(${name} widgets "${_windows}" "${name}_rules;${ARG_DEPS}" "${ARG_UNITY_APART}")
  elseif(_windows)
    _vartash_add(${name} widgets "${_windows}" "${ARG_DEPS}" "${ARG_UNITY_APART}")
  else()
    _vartash_add(${name} rules "${_rules}" "${ARG_DEPS}" "${ARG_UNITY_APART}")
  endif()
endfunction()

# The line a test executable prints when no case passed and none failed: every case it ran skipped, or its filter
# chose none (tests/support/no_case_ran.h). Every ctest entry that runs a test executable is declared with this line
# as its SKIP_REGULAR_EXPRESSION, the suites' entries by SuiteTests.cmake and the others by vartash_test_entry: ctest
# reports such an entry as skipped, not passed, whatever its suite or screen; an entry that runs a case reports as
# before.
set(VARTASH_NO_CASE_RAN "No case ran here: every case skipped or none was chosen")

# One ctest entry `name` running the cases of the test executable `exe` that `filter` chooses, in the environment
# `env` (a list of NAME=value).
function(vartash_test_entry name exe filter env)
  add_test(NAME ${name} COMMAND ${exe} --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" SKIP_REGULAR_EXPRESSION "${VARTASH_NO_CASE_RAN}")
endfunction()

# One test executable a folder of tests/, every .cpp in it. ctest runs it one test suite at a time (see
# SuiteTests.cmake): a process per suite, not per case.
function(vartash_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;UNITY_APART" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                   ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_options(${name} PRIVATE ${VARTASH_TEST_COMPILE_OPTIONS})
  # In a batch every test file is an included file, which GCC takes for a header: it then warns of each test class
  # derived from a fixture in the file's anonymous namespace, as it would in a header. The same file compiled alone
  # is its own unit and draws no warning. Libraries keep the warning.
  if(VARTASH_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vartash_testmain Qt6::Test GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VARTASH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VARTASH_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  _vartash_unity(${name} APART ${ARG_UNITY_APART})
  if(VARTASH_PCH)
    _vartash_pch_host(test _host)
    target_precompile_headers(${name} REUSE_FROM ${_host})
  endif()
  vartash_suite_tests(${name} "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
endfunction()

# One ctest entry per test suite of the test executable `name`, each run in the environment `env` (a list of
# NAME=value), found when ctest starts (see SuiteTests.cmake).
function(vartash_suite_tests name env)
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
"if(NOT EXISTS [==[${_list}]==] OR [==[$<TARGET_FILE:${name}>]==] IS_NEWER_THAN [==[${_list}]==] OR
   [==[${_include}]==] IS_NEWER_THAN [==[${_list}]==] OR
   [==[${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake]==] IS_NEWER_THAN [==[${_list}]==])
  include([==[${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake]==])
  vartash_write_suite_tests([==[$<TARGET_FILE:${name}>]==] [==[${_list}]==] [==[${env}]==]
                            [==[${VARTASH_NO_CASE_RAN}]==] [==[$<TARGET_PROPERTY:${name},VARTASH_CASES_APART>]==])
endif()
include([==[${_list}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()

# Gives each of the cases (Suite.case) of the test executable `name` a ctest entry of its own, named after it, that
# its suite's entry leaves out: a case that skips where it cannot run (one that needs root, run by a user) is then
# reported as skipped, not passed inside its suite's entry.
function(vartash_cases_apart name)
  foreach(_case ${ARGN})
    vartash_test_entry(${_case} $<TARGET_FILE:${name}> ${_case} "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
  endforeach()
  set_property(TARGET ${name} APPEND PROPERTY VARTASH_CASES_APART ${ARGN})
endfunction()

# Runs the tests of `name` that `filter` picks once more on a virtual screen of each of a laptop's two sizes under a
# window manager (tests/support/under_window_manager.sh); the ctest entries are named <label>.<screen>. On a machine
# without one the cases skip, and ctest reports the entries as skipped.
function(vartash_window_manager_tests name label filter)
  foreach(_screen 1024x768 1366x768)
    add_test(NAME ${label}.${_screen}
             COMMAND sh ${PROJECT_SOURCE_DIR}/tests/support/under_window_manager.sh ${_screen} $<TARGET_FILE:${name}>
                     --gtest_filter=${filter})
    # The window manager answers in its own time: the entry runs with no other test beside it, so what it checks is
    # the program's order of events and not how loaded the machine is.
    set_tests_properties(${label}.${_screen} PROPERTIES ENVIRONMENT "LANG=C.UTF-8"
                                                        SKIP_REGULAR_EXPRESSION "${VARTASH_NO_CASE_RAN}" RUN_SERIAL TRUE)
  endforeach()
endfunction()

# Runs the tests of `name` that `filter` picks once more on each of a laptop's two screens, 1024x768 and 1366x768,
# the offscreen platform given that screen; the ctest entries are named <label>.<screen>.
function(vartash_laptop_screen_tests name label filter)
  foreach(_screen 1024x768 1366x768)
    string(REPLACE "x" ";" _size ${_screen})
    list(GET _size 0 _width)
    list(GET _size 1 _height)
    set(_config ${CMAKE_CURRENT_BINARY_DIR}/${label}-screen-${_screen}.json)
    file(WRITE ${_config} "{\"screens\": [{\"name\": \"screen-${_screen}\", \"x\": 0, \"y\": 0, \"width\": ${_width}, "
                          "\"height\": ${_height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
    vartash_test_entry(${label}.${_screen} ${name} ${filter}
                       "QT_QPA_PLATFORM=offscreen:configfile=${_config};LANG=C.UTF-8")
  endforeach()
endfunction()
