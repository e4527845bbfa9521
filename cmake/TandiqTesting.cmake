# tandiq_add_gtest(<target> AREA <area> SOURCES ... [LIBS ...] [TIMEOUT s]
#                  [FIXTURES fixture...] [ENVIRONMENT VAR=value...])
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
else()
  find_package(GTest REQUIRED)
  set(TANDIQ_GTEST_LIBS GTest::gtest GTest::gmock GTest::gtest_main)
endif()

# Environment every Linux test runs with: headless Qt, pixel-stable rendering.
set(TANDIQ_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    QT_QUICK_BACKEND=software
    QT_QUICK_CONTROLS_STYLE=Basic)

function(tandiq_add_gtest target)
  cmake_parse_arguments(ARG "" "AREA;TIMEOUT" "SOURCES;LIBS;FIXTURES;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  tandiq_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${TANDIQ_GTEST_LIBS})
  if(WIN32)
    add_test(NAME win.${ARG_AREA}.${target} COMMAND ${target})
    set_tests_properties(win.${ARG_AREA}.${target} PROPERTIES
      TIMEOUT ${ARG_TIMEOUT}
      FIXTURES_REQUIRED "wine_prefix;${ARG_FIXTURES}"
      ENVIRONMENT "WINEPREFIX=${TANDIQ_WINEPREFIX};WINEDEBUG=-all;${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${target}
      TEST_PREFIX "${ARG_AREA}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        FIXTURES_REQUIRED "${ARG_FIXTURES}"
        ENVIRONMENT "${TANDIQ_TEST_ENVIRONMENT};${ARG_ENVIRONMENT}")
  endif()
endfunction()
