# Included by CTest before it runs anything, once per test executable (see tarnwick_test): lists
# the executable's cases and registers them in groups of up to TG_GROUP_SIZE cases of one suite,
# each group one process. Starting a process of a sanitizer build costs about half a second, which
# per case was a third of the whole suite's time. A group's name is its GoogleTest filter, so that
# `ctest -R` still finds a case by its name. The list is kept in TG_LIST until the executable
# changes.
# Cases whose full name matches TG_REPEAT (TARNWICK_TEST_REPEAT) are registered once more, each
# alone under the label "repeat", for runs that repeat only them (tools/sanitize-thread.sh).
# Each run fails when its filter selects no case (TG_NOTHING_RAN: GoogleTest 1.12 passes then).
# An executable a partial build left out (the thread-sanitizer build makes only the conversion
# path's) stands as one case that fails when it is run, under the label its cases would have had.
if(NOT EXISTS "${TG_EXECUTABLE}")
  get_filename_component(name "${TG_EXECUTABLE}" NAME)
  add_test([==[${name}_NOT_BUILT]==] [==[${TG_EXECUTABLE}]==])
  set_tests_properties([==[${name}_NOT_BUILT]==] PROPERTIES LABELS [==[${TG_LABEL}]==])
  return()
endif()
set(header "# repeated: ${TG_REPEAT}; properties: ${TG_PROPERTIES}; nothing ran: ${TG_NOTHING_RAN}")
set(stale TRUE)
if(EXISTS "${TG_LIST}" AND NOT "${TG_EXECUTABLE}" IS_NEWER_THAN "${TG_LIST}")
  file(STRINGS "${TG_LIST}" first LIMIT_COUNT 1)
  if(first STREQUAL header)
    set(stale FALSE)
  endif()
endif()
if(stale)
  execute_process(COMMAND ${TG_EMULATOR} "${TG_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TG_WORKING_DIRECTORY}" TIMEOUT 120
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TG_EXECUTABLE} could not list its tests (${result}):\n${listing}${errors}")
  endif()
  set(launcher "")
  if(TG_EMULATOR)
    set(launcher "[=[${TG_EMULATOR}]=]")
  endif()
  # Appends to `script` one test named `name` that runs the cases `filter` selects.
  macro(tg_register name filter label timeout)
    string(APPEND script
      "add_test([==[${name}]==] ${launcher} [==[${TG_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TG_WORKING_DIRECTORY}]==] "
      "LABELS [==[${label}]==] TIMEOUT ${timeout} ENVIRONMENT [==[${TG_ENVIRONMENT}]==] "
      "FAIL_REGULAR_EXPRESSION [==[${TG_NOTHING_RAN}]==] ${TG_PROPERTIES})\n")
  endmacro()
  # Parameters printed after a case's name may hold list separators.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "${header}\n")
  set(suite "")
  set(cases "")
  # A sentinel suite line flushes the last suite.
  foreach(line IN LISTS lines ITEMS "@end.")
    if(line MATCHES "^([A-Za-z_@][A-Za-z0-9_/]*)\\.( .*)?$")
      set(next_suite "${CMAKE_MATCH_1}")
      list(LENGTH cases count)
      set(index 0)
      while(index LESS count)
        list(SUBLIST cases ${index} ${TG_GROUP_SIZE} group)
        list(LENGTH group size)
        list(TRANSFORM group PREPEND "${suite}.")
        list(JOIN group ":" filter)
        math(EXPR timeout "${TG_TIMEOUT} * ${size}")
        tg_register("${filter}" "${filter}" "${TG_LABEL}" ${timeout})
        math(EXPR index "${index} + ${TG_GROUP_SIZE}")
      endwhile()
      foreach(case IN LISTS cases)
        if(TG_REPEAT AND "${suite}.${case}" MATCHES "${TG_REPEAT}")
          tg_register("repeat:${suite}.${case}" "${suite}.${case}" repeat ${TG_TIMEOUT})
        endif()
      endforeach()
      set(suite "${next_suite}")
      set(cases "")
    elseif(line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)( .*)?$")
      list(APPEND cases "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${TG_LIST}" "${script}")
endif()
include("${TG_LIST}")
