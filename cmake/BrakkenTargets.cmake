# Shared compile settings and the two helpers every folder uses.

add_library(brakken_options INTERFACE)
target_compile_options(brakken_options INTERFACE
  -Wall -Wextra -ffp-contract=off -fno-fast-math
  $<$<CXX_COMPILER_ID:GNU>:-msse2>)
target_include_directories(brakken_options INTERFACE ${PROJECT_SOURCE_DIR})
if(CMAKE_UNITY_BUILD)
  # GCC takes a source put into a batch for a header, and a test fixture of a source's anonymous
  # namespace for one a header would share between sources.
  target_compile_options(brakken_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()
if(BRAKKEN_SANITIZE)
  target_compile_options(brakken_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(brakken_options INTERFACE -fsanitize=address,undefined)
else()
  # Frame pointers stay: crash reports walk the stack along them.
  target_compile_options(brakken_options INTERFACE -fno-omit-frame-pointer)
endif()

# The platform boundary: code outside platform/ (and tests/, bench/, tools/) gets a header that
# turns the C library's and POSIX's file, time, environment and process calls into compile
# errors, and headers that stop SDL, <filesystem> and the like, each naming what to use instead.
# A target whose precompiled header starts with the boundary (BRAKKEN_BOUNDARY_PRECOMPILED) gets it
# from there: a header forced in before the precompiled one would keep the compiler from using it.
set(BRAKKEN_BOUNDARY_HEADER ${PROJECT_SOURCE_DIR}/platform/boundary/PlatformBoundary.h)
add_library(brakken_boundary INTERFACE)
target_compile_options(brakken_boundary INTERFACE
  "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:BRAKKEN_BOUNDARY_PRECOMPILED>>>:SHELL:-include ${BRAKKEN_BOUNDARY_HEADER}>")
target_include_directories(brakken_boundary BEFORE INTERFACE ${PROJECT_SOURCE_DIR}/platform/boundary/include)

# The headers nearly every source parses, most of its compile time (boost's smart pointers and
# function wrappers alone are some 470 headers): each library and test program compiles them once
# as a precompiled header. BRAKKEN_PRECOMPILED_HEADERS=OFF (or CMake's own
# CMAKE_DISABLE_PRECOMPILE_HEADERS) compiles every source on its own, as a check of its includes.
option(BRAKKEN_PRECOMPILED_HEADERS "Precompile the headers every source uses" ON)
if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(BRAKKEN_PRECOMPILED_HEADERS OFF)
endif()
set(BRAKKEN_COMMON_HEADERS
  <boost/function.hpp> <boost/make_shared.hpp> <boost/shared_ptr.hpp> <boost/weak_ptr.hpp>
  <algorithm> <cstdint> <functional> <map> <memory> <string> <vector>)
# brakken_precompile(TARGET KIND): TARGET uses the precompiled header of KIND, built once by a
# small host target and shared by every target of that kind (one per target would take some 150 MB
# each in a sanitized debug build). KIND is BOUNDARY (the boundary header, then the common ones),
# PLAIN (the common headers) or TESTS (the common headers and GoogleTest's). A target that links
# SDL itself gets a header of its own: SDL's flags define _REENTRANT, which a shared header must not
# see. The choice waits for the end of the folder, once the target's links are all known.
function(brakken_precompile target kind)
  if(BRAKKEN_PRECOMPILED_HEADERS)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL brakken_precompile_now [[${target}]] [[${kind}]])")
  endif()
endfunction()

function(brakken_precompile_now target kind)
  set(first "")
  set(last "")
  if(kind STREQUAL "BOUNDARY")
    set(first ${BRAKKEN_BOUNDARY_HEADER})
  elseif(kind STREQUAL "TESTS")
    set(last <gmock/gmock.h> <gtest/gtest.h>)
  endif()
  if(kind STREQUAL "BOUNDARY")
    set_target_properties(${target} PROPERTIES BRAKKEN_BOUNDARY_PRECOMPILED ON)
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  if("PkgConfig::SDL2" IN_LIST links)
    target_precompile_headers(${target} PRIVATE ${first} ${BRAKKEN_COMMON_HEADERS} ${last})
    return()
  endif()
  string(TOLOWER "brakken_precompiled_${kind}" host)
  if(NOT TARGET ${host})
    add_library(${host} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaderHost.cpp)
    target_link_libraries(${host} PRIVATE brakken_options)
    if(kind STREQUAL "BOUNDARY")
      target_link_libraries(${host} PRIVATE brakken_boundary)
      set_target_properties(${host} PROPERTIES BRAKKEN_BOUNDARY_PRECOMPILED ON)
    elseif(kind STREQUAL "TESTS")
      target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
    endif()
    target_precompile_headers(${host} PRIVATE ${first} ${BRAKKEN_COMMON_HEADERS} ${last})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# brakken_library(NAME DIR [DEPS ...]): a static library of the .cpp files directly in DIR.
function(brakken_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
  if(NOT folder MATCHES "^platform(/|$)")
    target_link_libraries(${name} PRIVATE brakken_boundary)
  endif()
  target_link_libraries(${name} PUBLIC brakken_options ${ARGN})
  if(folder MATCHES "^platform(/|$)")
    brakken_precompile(${name} PLAIN)
  else()
    brakken_precompile(${name} BOUNDARY)
  endif()
endfunction()

# What every test runs with, so that CTest alone runs them in any build folder: no audio device,
# and sanitizers that report where a fault happened and stop there.
set(BRAKKEN_TEST_ENVIRONMENT
  "SDL_AUDIODRIVER=dummy"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# brakken_test_suite(NAME DIR [DEPS ...] [ENVIRONMENT VAR=VALUE ...] [DISPLAY]): one GoogleTest
# program of the .cpp files in DIR. ENVIRONMENT adds to (or overrides) BRAKKEN_TEST_ENVIRONMENT;
# DISPLAY runs each test with DISPLAY set to the virtual X server of the test fixture
# "virtual_display" (tests/CMakeLists.txt).
function(brakken_test_suite name dir)
  cmake_parse_arguments(PARSE_ARGV 2 SUITE "DISPLAY" "" "ENVIRONMENT")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "The test folder ${dir} of ${name} holds no sources")
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE brakken_options GTest::gtest GTest::gmock GTest::gtest_main test_support
    ${SUITE_UNPARSED_ARGUMENTS})
  target_compile_definitions(${name} PRIVATE BRAKKEN_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  brakken_precompile(${name} TESTS)
  # Each test runs through `env` with its settings: test discovery flattens list-valued
  # properties, so the environment travels as the tests' launcher instead.
  set(launcher env ${BRAKKEN_TEST_ENVIRONMENT} ${SUITE_ENVIRONMENT})
  # Tests that replay whole sessions of the sanitized game take minutes on a busy machine; the
  # limit is there to end a hung test, not to time a slow one.
  set(properties PROPERTIES TIMEOUT 900)
  if(SUITE_DISPLAY)
    set(launcher ${BRAKKEN_VIRTUAL_DISPLAY_RUN} ${launcher})
    list(APPEND properties FIXTURES_REQUIRED virtual_display)
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  # The tests are listed when CTest runs, not by a step after the link that runs the program it
  # has just built: that step makes each test program depend on itself in the target graph.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${properties})
endfunction()
