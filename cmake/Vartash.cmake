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

# One test executable a folder of tests/, every .cpp in it. ctest runs it one test suite at a time (see
# SuiteTests.cmake): a process per suite, not per case.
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
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
"if(NOT EXISTS [==[${_list}]==] OR [==[$<TARGET_FILE:${name}>]==] IS_NEWER_THAN [==[${_list}]==])
  include([==[${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake]==])
  vartash_write_suite_tests([==[$<TARGET_FILE:${name}>]==] [==[${_list}]==] [==[QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8]==])
endif()
include([==[${_list}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()
