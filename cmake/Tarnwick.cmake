# Shared build helpers: warnings, sanitizers, libraries and tests.

if(TARNWICK_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TARNWICK_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TARNWICK_SANITIZE STREQUAL "none" AND NOT TARNWICK_SANITIZE STREQUAL "OFF" AND NOT TARNWICK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TARNWICK_SANITIZE must be none, address or thread")
endif()

# Warnings are errors in our own code; system headers are included as SYSTEM.
function(tarnwick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
endfunction()

# add_subdirectory for every listed folder that has a CMakeLists.txt.
function(tarnwick_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Every direct subfolder that has a CMakeLists.txt.
function(tarnwick_add_all_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tarnwick_test(NAME name LABELS subsystem [core] SOURCES ... LIBS ...)
# One GoogleTest executable, built into the program folder, its cases registered with CTest.
function(tarnwick_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  tarnwick_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # gtest_discover_tests cannot carry a list of labels, so each executable gets one: its first
  # label, prefixed with "core-" when the conversion core's sanitizer run must include it.
  list(GET T_LABELS 0 label)
  if("core" IN_LIST T_LABELS AND NOT label STREQUAL "core")
    set(label "core-${label}")
  endif()
  # Caches that libraries write on first use (GStreamer's plugin registry, fontconfig) go below the
  # temporary folder, never into the user's home.
  if(DEFINED ENV{TMPDIR})
    set(temp "$ENV{TMPDIR}")
  else()
    set(temp "/tmp")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${TARNWICK_PROGRAM_DIR}
    PROPERTIES LABELS "${label}" TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "XDG_CACHE_HOME=${temp}/tarnwick-test-cache")
endfunction()
