# Run at ctest time (before the tests start): lists the test executable's suites and declares one ctest test per
# suite, each running all of the suite's cases in one process. Starting a process per case cost more than most
# cases themselves; a suite still fails on its own and names the failing case in its output.
#
# Inputs: EXE, LIST_FILE (the generated add_test lines), ENV (the tests' environment, ';' escaped as '\;'), SKIP (the
# line the executable prints when no case ran: the entry is then reported as skipped, see VARTASH_NO_CASE_RAN),
# APART (the cases, Suite.case, that have entries of their own: their suites' entries leave them out).
function(vartash_write_suite_tests exe list_file env skip apart)
  foreach(_pair IN LISTS env)
    string(REGEX REPLACE "=.*" "" _key "${_pair}")
    string(REGEX REPLACE "^[^=]*=" "" _value "${_pair}")
    set(ENV{${_key}} "${_value}")
  endforeach()
  execute_process(
    COMMAND "${exe}" --gtest_list_tests
    OUTPUT_VARIABLE _listing
    RESULT_VARIABLE _result
    TIMEOUT 60)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "cannot list the tests of ${exe}: ${_result}")
  endif()
  string(REPLACE ";" "\\;" _listing "${_listing}")
  string(REPLACE "\n" ";" _lines "${_listing}")
  set(_out "")
  foreach(_line IN LISTS _lines)
    # Suite lines start in column one and end with '.', optionally followed by a type parameter comment.
    if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(_suite "${CMAKE_MATCH_1}")
      set(_filter "${_suite}.*")
      set(_left_out "")
      foreach(_case IN LISTS apart)
        if(_case MATCHES "^${_suite}\\.")
          list(APPEND _left_out "${_case}")
        endif()
      endforeach()
      if(_left_out)
        list(JOIN _left_out ":" _left_out)
        string(APPEND _filter "-${_left_out}")
      endif()
      string(APPEND _out
        "add_test([=[${_suite}]=] [==[${exe}]==] [==[--gtest_filter=${_filter}]==])\n"
        "set_tests_properties([=[${_suite}]=] PROPERTIES ENVIRONMENT [==[${env}]==] "
        "SKIP_REGULAR_EXPRESSION [==[${skip}]==])\n")
    endif()
  endforeach()
  file(WRITE "${list_file}" "${_out}")
endfunction()
