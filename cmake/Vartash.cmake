# One static library a folder: every .cpp of the folder (and its templates/*.qrc) goes in, and those of the
# feature folders named in FEATURES.
function(vartash_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;FEATURES" ${ARGN})
  set(_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(f ${ARG_FEATURES})
    list(APPEND _dirs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  set(_src)
  foreach(d ${_dirs})
    file(GLOB _found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.qrc ${d}/templates/*.qrc)
    list(APPEND _src ${_found})
  endforeach()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One test executable a folder of tests/, every .cpp in it, run by ctest one test case at a time.
function(vartash_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                   ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vartash_testmain Qt6::Test GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VARTASH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VARTASH_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
endfunction()
