# Shared build helpers: warnings, sanitizers, libraries and tests.

# The fuzz configurations: libFuzzer needs Clang; every library is instrumented for coverage and
# checked by the address and undefined-behaviour sanitizers, and the fuzz targets link the fuzzer.
# Alone (TARNWICK_SANITIZE none) only the fuzz targets and what they link are built, optimised, for
# long runs by hand; with TARNWICK_SANITIZE=address (CI) the whole tree and its tests are built
# once under the sanitizers and the fuzz targets come with it, instead of a tree of their own.
set(TARNWICK_FUZZ_ONLY OFF)
set(TARNWICK_COVERAGE_FLAGS)
if(TARNWICK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TARNWICK_FUZZ needs Clang (-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  if(TARNWICK_SANITIZE STREQUAL "none")
    set(TARNWICK_FUZZ_ONLY ON)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  elseif(TARNWICK_SANITIZE STREQUAL "address")
    # Only the fuzz targets and the libraries they name (tarnwick_cover): coverage elsewhere made
    # the tests of the sanitizer build spend two fifths more CPU, and guides no fuzz target.
    set(TARNWICK_COVERAGE_FLAGS -fsanitize=fuzzer-no-link)
  else()
    message(FATAL_ERROR "TARNWICK_FUZZ goes with the address sanitizer only: leave TARNWICK_SANITIZE at none or address")
  endif()
endif()

# GCC names the sanitizer a build runs under with these macros and Clang 14 does not: the code asks
# one way under both.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  if(TARNWICK_FUZZ OR TARNWICK_SANITIZE STREQUAL "address")
    add_compile_definitions(__SANITIZE_ADDRESS__=1)
  elseif(TARNWICK_SANITIZE STREQUAL "thread")
    add_compile_definitions(__SANITIZE_THREAD__=1)
  endif()
endif()

# Link option for shared libraries that must not leave a symbol undefined. In the fuzz
# configuration the coverage hooks are defined only by the fuzz target that loads the library, and
# Clang links a sanitizer's runtime into the executables only.
if(TARNWICK_FUZZ OR (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT TARNWICK_SANITIZE STREQUAL "none"))
  set(TARNWICK_NO_UNDEFINED)
else()
  set(TARNWICK_NO_UNDEFINED -Wl,--no-undefined)
endif()

if(TARNWICK_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TARNWICK_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TARNWICK_SANITIZE STREQUAL "none")
  message(FATAL_ERROR "TARNWICK_SANITIZE must be none, address or thread, not \"${TARNWICK_SANITIZE}\"")
endif()

# LLVM's linker links the sanitizer builds' test programs two to three times faster than the
# system's default one, and linking is a sixth of a sanitizer build's CPU time: used with Clang
# wherever it is installed.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  find_program(TARNWICK_LLD NAMES ld.lld)
  if(TARNWICK_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Warnings are errors only where asked for (CI's builds, and a developer's with
# -DTARNWICK_WERROR=ON): a user's or packager's build never fails on a compiler's new or false
# warning.
option(TARNWICK_WERROR "Treat warnings in our code as errors" OFF)

set(TARNWICK_WARNING_FLAGS -Wall -Wextra -Wno-unused-parameter)
if(TARNWICK_WERROR)
  list(APPEND TARNWICK_WARNING_FLAGS -Werror)
endif()
# GCC 12 raises false alarms inside libstdc++'s std::string and std::vector code once the optimiser
# inlines it (-Wrestrict, GCC bug 105651, and its kin on bounds and string operations, mended in
# GCC 13). Which unit trips them changes with the optimisation level, the fortify level and
# precompiled headers (which lose the note that the standard headers are system headers), so they
# are off at every level.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TARNWICK_WARNING_FLAGS -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow
       -Wno-stringop-overread)
endif()

# Precompiled standard headers: parsing them is most of a translation unit's compile time under
# Clang, whose build from scratch (CI) takes about half the compile time with them. GCC 12 is
# slower with them than without: every unit maps its large header. Off by default: compiler
# caches hit less.
option(TARNWICK_PCH "Precompile the standard headers (and GoogleTest for the tests)" OFF)
set(TARNWICK_PCH_HEADERS <algorithm> <atomic> <chrono> <cstdint> <cstring> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <string> <vector>)
# -pthread defines _REENTRANT, and a precompiled header made without a macro is refused where it is
# defined: every target compiles with it, as nearly all link threads anyway.
if(TARNWICK_PCH)
  add_compile_options(-pthread)
endif()
# A library's units are mostly the same headers over again: compiled TARNWICK_UNITY_BATCH at a time
# in one unit, a library builds in a fraction of the CPU time. Libraries join with
# tarnwick_warnings(<target> UNITY); their files then share units, so a name in a file's anonymous
# namespace must be unique in its library (a file's logger is k<File>Log) and a helper that several
# files need lives in one private header. On in Release builds (CI's first step and every build
# before landing, so that a clash shows there); off by default in the others, so that editing a
# file recompiles it alone.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(tarnwick_unity_default ON)
else()
  set(tarnwick_unity_default OFF)
endif()
option(TARNWICK_UNITY_LIBS "Compile the files of libraries marked UNITY TARNWICK_UNITY_BATCH at a time in one unit" ${tarnwick_unity_default})
set(TARNWICK_UNITY_BATCH 8 CACHE STRING "Source files per unit of a library's unity build (0: the whole library)")

# The fuzzer's coverage for a fuzz target or a library one names, once; nothing outside the fuzz
# configurations.
function(tarnwick_cover target)
  if(NOT TARNWICK_COVERAGE_FLAGS OR NOT TARGET ${target})
    return()
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  get_target_property(covered ${target} TARNWICK_COVERED)
  if(type STREQUAL "INTERFACE_LIBRARY" OR imported OR covered)
    return()
  endif()
  target_compile_options(${target} PRIVATE ${TARNWICK_COVERAGE_FLAGS})
  set_target_properties(${target} PROPERTIES TARNWICK_COVERED ON)
endfunction()

# Warnings in our own code; system headers are included as SYSTEM. Every target of ours goes
# through here, so it also takes the precompiled headers and the unity build (UNITY).
function(tarnwick_warnings target)
  target_compile_options(${target} PRIVATE ${TARNWICK_WARNING_FLAGS})
  if(TARNWICK_UNITY_LIBS AND "UNITY" IN_LIST ARGN)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARNWICK_UNITY_BATCH})
    # GCC takes the included files for headers and warns of types of their anonymous namespaces.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(TARNWICK_PCH)
    set_property(GLOBAL APPEND PROPERTY TARNWICK_PCH_TARGETS ${target})
  endif()
endfunction()

# Called once every target exists. A precompiled header is valid only under the position-
# independence and visibility flags it was made with, so targets share one per such flavour (and
# one more with GoogleTest for the tests): made once by a small carrier target, not once per target.
function(tarnwick_share_precompiled_headers)
  if(NOT TARNWICK_PCH)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY TARNWICK_PCH_TARGETS)
  set(carrier_dir ${CMAKE_BINARY_DIR}/pch)
  file(WRITE ${carrier_dir}/carrier.cpp "int main() { return 0; }\n")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    get_target_property(inlines ${target} VISIBILITY_INLINES_HIDDEN)
    get_target_property(gtest ${target} TARNWICK_PCH_GTEST)
    get_target_property(covered ${target} TARNWICK_COVERED)
    if(type STREQUAL "EXECUTABLE" AND pic)
      set(code pie)
    elseif(type MATCHES "^(SHARED|MODULE)_LIBRARY$" OR (pic AND NOT type STREQUAL "EXECUTABLE"))
      set(code pic)
    else()
      set(code plain)
    endif()
    if(NOT visibility)
      set(visibility default)
    endif()
    if(NOT inlines)
      set(inlines OFF)
    endif()
    if(NOT gtest)
      set(gtest OFF)
    endif()
    if(NOT covered)
      set(covered OFF)
    endif()
    set(carrier tarnwick_pch_${code}_${visibility}_${inlines}_${gtest}_${covered})
    if(NOT TARGET ${carrier})
      if(code STREQUAL "pie")
        add_executable(${carrier} ${carrier_dir}/carrier.cpp)
      else()
        add_library(${carrier} OBJECT ${carrier_dir}/carrier.cpp)
        if(code STREQUAL "pic")
          set_target_properties(${carrier} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        else()
          set_target_properties(${carrier} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        endif()
      endif()
      set_target_properties(${carrier} PROPERTIES CXX_VISIBILITY_PRESET ${visibility}
                            VISIBILITY_INLINES_HIDDEN ${inlines} RUNTIME_OUTPUT_DIRECTORY ${carrier_dir})
      target_compile_options(${carrier} PRIVATE ${TARNWICK_WARNING_FLAGS})
      target_precompile_headers(${carrier} PRIVATE ${TARNWICK_PCH_HEADERS})
      # A precompiled header is refused where the coverage flags differ.
      if(covered)
        target_compile_options(${carrier} PRIVATE ${TARNWICK_COVERAGE_FLAGS})
      endif()
      if(gtest)
        target_compile_options(${carrier} PRIVATE ${TARNWICK_TEST_CODE_FLAGS})
        target_link_libraries(${carrier} PRIVATE GTest::gtest GTest::gmock)
        target_precompile_headers(${carrier} PRIVATE <gtest/gtest.h>)
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${carrier})
  endforeach()
endfunction()

# add_subdirectory for every listed folder that has a CMakeLists.txt.
function(tarnwick_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# <program> depends on each of the named targets that this configuration makes.
function(tarnwick_runtime_dependencies program)
  if(NOT TARGET ${program})
    return()
  endif()
  foreach(runtime IN LISTS ARGN)
    if(TARGET ${runtime})
      add_dependencies(${program} ${runtime})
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

# The tests' own code compiles unoptimised in every build type: a build type is about the
# libraries they link, and optimising the tests' templates took half of a Release build's time.
set(TARNWICK_TEST_CODE_FLAGS -O0)
# A test file's own compile is mostly GoogleTest's templates and the precompiled header's load, the
# same in every file: compiled six at a time in one unit, the tests build in a third of the CPU time.
# Their helpers then share a unit with other files' helpers (keep file-specific ones in a named
# namespace of the file). CI builds this way; off by default, so that editing a test recompiles it alone.
option(TARNWICK_UNITY_TESTS "Compile each test executable's sources six at a time in one unit" OFF)
# Cases (a regular expression on "Suite.case") that CTest also lists one by one under the label
# "repeat", so that a run can repeat just them.
set(TARNWICK_TEST_REPEAT "" CACHE STRING "Cases also registered one by one under the label repeat")
# What GoogleTest prints when its filter selected no case (1.12 exits 0 then): a run registered
# with a filter fails on it, so that a renamed case cannot drop out of its run unnoticed.
set(TARNWICK_TEST_NOTHING_RAN [==[\] 0 tests from 0 test suites ran\.]==])

# tarnwick_test(NAME name LABELS subsystem [core] SOURCES ... LIBS ... [WRAPPER script] [SLOW]
#               [GROUP_SIZE n])
# One GoogleTest executable, built into the program folder, its cases registered with CTest.
# A WRAPPER runs each case (given the executable and its arguments), exiting 77 to skip it.
# SLOW cases (whole conversions) start first, so that a long group never runs alone at the end.
# CTest runs the cases GROUP_SIZE (default 16) at a time in one process.
function(tarnwick_test)
  cmake_parse_arguments(T "SLOW" "NAME;TIMEOUT;WRAPPER;GROUP_SIZE" "LABELS;SOURCES;LIBS" ${ARGN})
  if(NOT T_GROUP_SIZE)
    set(T_GROUP_SIZE 16)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  tarnwick_warnings(${T_NAME})
  target_compile_options(${T_NAME} PRIVATE ${TARNWICK_TEST_CODE_FLAGS})
  set_target_properties(${T_NAME} PROPERTIES TARNWICK_PCH_GTEST ON)
  if(TARNWICK_UNITY_TESTS)
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    # GCC takes the included files for headers and warns of fixtures in their anonymous namespaces.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Each executable's cases get one label: its first, prefixed with "core-" when the conversion
  # core's sanitizer run must include it.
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
  set(properties)
  if(T_WRAPPER)
    # The listing and every group run through the wrapper.
    set(properties "SKIP_RETURN_CODE 77")
  endif()
  if(T_SLOW)
    # CTest starts the costliest first; without a previous run's times every cost is 0.
    string(APPEND properties " COST 100")
  endif()
  if("core" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY TARNWICK_CORE_TESTS ${T_NAME})
  endif()
  # CTest lists the cases when it starts and runs them in groups (cmake/TestGroups.cmake).
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_groups_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(TG_EXECUTABLE [==[$<TARGET_FILE:${T_NAME}>]==])
set(TG_EMULATOR [==[${T_WRAPPER}]==])
set(TG_WORKING_DIRECTORY [==[${TARNWICK_PROGRAM_DIR}]==])
set(TG_LABEL [==[${label}]==])
set(TG_TIMEOUT ${T_TIMEOUT})
set(TG_ENVIRONMENT [==[XDG_CACHE_HOME=${temp}/tarnwick-test-cache]==])
set(TG_PROPERTIES [==[${properties}]==])
set(TG_GROUP_SIZE ${T_GROUP_SIZE})
set(TG_REPEAT [==[${TARNWICK_TEST_REPEAT}]==])
set(TG_NOTHING_RAN [==[${TARNWICK_TEST_NOTHING_RAN}]==])
set(TG_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_groups.cmake]==])
set(TG_RESULTS [==[${CMAKE_BINARY_DIR}/Testing/cases]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/TestGroups.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# tarnwick_add_fuzz_target(NAME name SOURCES ... LIBS ...)
# One fuzz target over LLVMFuzzerTestOneInput, its seed corpus in tests/fuzz/corpus/<name>/.
# The fuzz configurations (TARNWICK_FUZZ) link it with libFuzzer as fuzz_<name>; every other
# configuration links the replay driver instead. Every configuration but the fuzz targets' own
# registers fuzz.<name> with CTest, which feeds it every file of the corpus whole (libFuzzer's
# files named one by one: it would cut a folder's at 1 MB), so an input that once crashed stays a test.
function(tarnwick_add_fuzz_target)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${F_NAME})
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${F_NAME})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${F_NAME} has no seed corpus in ${corpus}")
  endif()
  add_executable(${target} ${F_SOURCES})
  tarnwick_warnings(${target})
  target_link_libraries(${target} PRIVATE ${F_LIBS} Threads::Threads)
  # The parsers live in the libraries a target names: they are what its coverage must guide.
  foreach(covered IN ITEMS ${target} ${F_LIBS})
    tarnwick_cover(${covered})
  endforeach()
  if(TARNWICK_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${target})
    set_property(GLOBAL APPEND PROPERTY TARNWICK_FUZZ_TARGETS ${F_NAME})
    file(GLOB inputs CONFIGURE_DEPENDS ${corpus}/*)
  else()
    # The replay driver is the same for every target: compiled once.
    if(NOT TARGET fuzzreplay)
      add_library(fuzzreplay STATIC ${PROJECT_SOURCE_DIR}/tests/fuzz/support/Replay.cpp)
      tarnwick_warnings(fuzzreplay)
    endif()
    target_link_libraries(${target} PRIVATE fuzzreplay)
    set(inputs ${corpus})
  endif()
  if(NOT TARNWICK_FUZZ_ONLY)
    add_test(NAME fuzz.${F_NAME} COMMAND ${target} ${inputs} WORKING_DIRECTORY ${TARNWICK_PROGRAM_DIR})
    set_tests_properties(fuzz.${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 300)
  endif()
endfunction()

# A demo, a program of its own for looking at controls by hand: it gets the program's dark colours
# (testsupport/DemoPalette.h), the measured contrast check
# (testsupport/DemoContrastCheck.h, made before its main) and, when the demos are built, the CTest
# test demo_contrast.<name> runs it on an Xvfb screen of its own with the check on, failing with the
# readings below their thresholds. ARGS are the demo's arguments for that run: a demo that stages
# dialogs by itself gets short stages.
function(tarnwick_demo target)
  cmake_parse_arguments(D "" "" "ARGS" ${ARGN})
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/measured/DemoContrastHook.cpp)
  target_link_libraries(${target} PRIVATE measuredcontrast demopalette)
  if(TARNWICK_BUILD_DEMOS)
    string(REGEX REPLACE "_demo$" "" name ${target})
    add_test(NAME demo_contrast.${name}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/platform/host/x11/run-under-xvfb.sh
                     python3 ${PROJECT_SOURCE_DIR}/tests/support/measured/measure-demo.py $<TARGET_FILE:${target}> ${D_ARGS})
    set_tests_properties(demo_contrast.${name} PROPERTIES LABELS "demo;x11" TIMEOUT 120 SKIP_RETURN_CODE 77)
  endif()
endfunction()

# Builds that do not build the demos leave them out of `all`; they still build when named.
function(tarnwick_demos_on_request dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(target MATCHES "_demo$")
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tarnwick_demos_on_request(${subdir})
  endforeach()
endfunction()
