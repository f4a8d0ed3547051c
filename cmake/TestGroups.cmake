# Included by CTest before it runs anything, once per test executable (see tarnwick_test): lists
# the executable's cases and registers them in groups of up to TG_GROUP_SIZE cases in listing
# order, across suites, each group one process. Starting and ending a process of a sanitizer build
# costs half a second to a second and a half (the media libraries' linking, the leak check at
# exit): a process per case took a third of the whole suite's time, and one per suite (most have
# fewer cases than a group) still some 570 CPU seconds of a sanitizer run. A group's name is its
# GoogleTest filter, so that `ctest -R` still finds a case by its name. The list is kept in
# TG_LIST until the executable changes.
# Cases whose full name matches TG_REPEAT (TARNWICK_TEST_REPEAT) are registered once more, each
# alone under the label "repeat", for runs that repeat only them (tools/sanitize-thread.sh).
# Each run fails when its filter selects no case (TG_NOTHING_RAN: GoogleTest 1.12 passes then).
# Each run writes GoogleTest's XML report into TG_RESULTS, one file per registered run, so that
# the cases it skipped are listed with their reasons after the suite (tools/skipped-tests.py): CTest
# sees a run of several cases as passed when some of them skipped.
# An executable a partial build left out (the thread-sanitizer build makes only the conversion
# path's) stands as one case that fails when it is run, under the label its cases would have had.
if(NOT EXISTS "${TG_EXECUTABLE}")
  get_filename_component(name "${TG_EXECUTABLE}" NAME)
  add_test([==[${name}_NOT_BUILT]==] [==[${TG_EXECUTABLE}]==])
  set_tests_properties([==[${name}_NOT_BUILT]==] PROPERTIES LABELS [==[${TG_LABEL}]==])
  return()
endif()
set(header "# repeated: ${TG_REPEAT}; properties: ${TG_PROPERTIES}; nothing ran: ${TG_NOTHING_RAN}; group: ${TG_GROUP_SIZE}; results: ${TG_RESULTS}")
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
  get_filename_component(executable_name "${TG_EXECUTABLE}" NAME)
  set(runs 0)
  # Appends to `script` one test named `name` that runs the cases `filter` selects.
  macro(tg_register name filter label timeout)
    math(EXPR runs "${runs} + 1")
    string(APPEND script
      "add_test([==[${name}]==] ${launcher} [==[${TG_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==] "
      "[==[--gtest_output=xml:${TG_RESULTS}/${executable_name}-${runs}.xml]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TG_WORKING_DIRECTORY}]==] "
      "LABELS [==[${label}]==] TIMEOUT ${timeout} ENVIRONMENT [==[${TG_ENVIRONMENT}]==] "
      "FAIL_REGULAR_EXPRESSION [==[${TG_NOTHING_RAN}]==] ${TG_PROPERTIES})\n")
  endmacro()
  # Parameters printed after a case's name may hold list separators.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  # Registers the cases gathered so far as one group.
  macro(tg_flush)
    list(LENGTH group size)
    if(size GREATER 0)
      list(JOIN group ":" filter)
      math(EXPR timeout "${TG_TIMEOUT} * ${size}")
      tg_register("${filter}" "${filter}" "${TG_LABEL}" ${timeout})
      set(group "")
    endif()
  endmacro()
  set(script "${header}\n")
  set(suite "")
  set(group "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(suite AND line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)( .*)?$")
      set(case "${suite}.${CMAKE_MATCH_1}")
      list(APPEND group "${case}")
      list(LENGTH group size)
      if(NOT size LESS TG_GROUP_SIZE)
        tg_flush()
      endif()
      if(TG_REPEAT AND "${case}" MATCHES "${TG_REPEAT}")
        tg_register("repeat:${case}" "${case}" repeat ${TG_TIMEOUT})
      endif()
    endif()
  endforeach()
  tg_flush()
  file(WRITE "${TG_LIST}" "${script}")
endif()
include("${TG_LIST}")
