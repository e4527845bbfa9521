# tandiq_add_gtest(<target> AREA <area> SOURCES ... [LIBS ...] [TIMEOUT s]
#                  [FIXTURES fixture...] [RESOURCE_LOCK lock...] [ENVIRONMENT VAR=value...] [NO_GTEST_MAIN])
#
# NO_GTEST_MAIN leaves out GoogleTest's own main(), for programs that bring
# theirs in LIBS (tandiq_test_main runs the tests inside a QCoreApplication).
#
# Builds one GoogleTest program. On Linux every test case becomes its own
# CTest test named "<area>.<Suite>.<Case>"; in the Windows cross-build the
# whole program is one CTest test "win.<area>.<target>" run under Wine.
include(GoogleTest)

if(WIN32)
  if(NOT TARGET gtest_main)
    # Debian ships GoogleTest as source; build it with the cross-compiler.
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  set(TANDIQ_GTEST_LIBS gtest gmock gtest_main)
  set(TANDIQ_GTEST_LIBS_NO_MAIN gtest gmock)
  # The private Wine prefix and Xvfb display of the "wine_prefix" fixture
  # (tests/fixtures/wine). Windows tests run through the script's "run", which
  # starts Wine on the display the fixture opened.
  set(TANDIQ_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
  set(TANDIQ_WINEPREFIX ${TANDIQ_WINE_DIR}/prefix)
  set(TANDIQ_WINE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../scripts/services/wine-prefix.sh)
  cmake_path(NORMAL_PATH TANDIQ_WINE_SCRIPT)
else()
  find_package(GTest REQUIRED)
  set(TANDIQ_GTEST_LIBS GTest::gtest GTest::gmock GTest::gtest_main)
  set(TANDIQ_GTEST_LIBS_NO_MAIN GTest::gtest GTest::gmock)
endif()

# Environment every Linux test runs with: headless Qt, pixel-stable rendering.
set(TANDIQ_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    QT_QUICK_BACKEND=software
    QT_QUICK_CONTROLS_STYLE=Basic)
if(TANDIQ_SANITIZE)
  # Any error, undefined behaviour or leak fails the test; leaks inside the
  # system libraries we link (not ours to fix) are listed in lsan.supp.
  list(APPEND TANDIQ_TEST_ENVIRONMENT
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0)
endif()

function(tandiq_add_gtest target)
  cmake_parse_arguments(ARG "NO_GTEST_MAIN" "AREA;TIMEOUT" "SOURCES;LIBS;FIXTURES;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TANDIQ_TEST_TARGETS ${target})
  tandiq_target_defaults(${target})
  if(ARG_NO_GTEST_MAIN)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${TANDIQ_GTEST_LIBS_NO_MAIN})
  else()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${TANDIQ_GTEST_LIBS})
  endif()
  if(WIN32)
    set_target_properties(${target} PROPERTIES
      CROSSCOMPILING_EMULATOR "bash;${TANDIQ_WINE_SCRIPT};run;${TANDIQ_WINE_DIR}")
    add_test(NAME win.${ARG_AREA}.${target} COMMAND ${target})
    set_tests_properties(win.${ARG_AREA}.${target} PROPERTIES
      TIMEOUT ${ARG_TIMEOUT}
      FIXTURES_REQUIRED "wine_prefix;${ARG_FIXTURES}"
      RESOURCE_LOCK "${ARG_RESOURCE_LOCK}"
      ENVIRONMENT "WINEPREFIX=${TANDIQ_WINEPREFIX};WINEDEBUG=-all;${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${target}
      TEST_PREFIX "${ARG_AREA}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    # gtest_discover_tests (CMake 3.25) flattens list values of PROPERTIES, so
    # a second fixture or environment entry would be lost: set the list-valued
    # properties from a file CTest reads after the discovered tests.
    set(TANDIQ_FIXTURES "${ARG_FIXTURES}")
    set(TANDIQ_RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    set(TANDIQ_ENVIRONMENT "${TANDIQ_TEST_ENVIRONMENT};${ARG_ENVIRONMENT}")
    set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
    file(CONFIGURE OUTPUT ${properties_file} CONTENT [[
foreach(test IN LISTS @target@_TESTS)
  set_tests_properties("${test}" PROPERTIES
    FIXTURES_REQUIRED "@TANDIQ_FIXTURES@"
    RESOURCE_LOCK "@TANDIQ_RESOURCE_LOCK@"
    ENVIRONMENT "@TANDIQ_ENVIRONMENT@")
endforeach()
]] @ONLY)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
  endif()
endfunction()
