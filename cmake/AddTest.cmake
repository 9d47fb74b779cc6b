# One test executable per area. LIBS names the code under test and the main to link
# (GTest::gtest_main, or vcl_test_main for tests that need a running application).
if(WIN32)
  # Debian ships GoogleTest as sources for other targets; built here with the cross compiler.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Every Windows test runs under Wine, one executable per ctest entry, in a private prefix:
  # the shared one, or for a long test one of its own (see lookalike_add_wine_test).
  set(LOOKALIKE_WINE_RUNNER ${CMAKE_SOURCE_DIR}/scripts/run-wine)
  set(LOOKALIKE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  # For the tests that reach the shared prefix without scripts/run-wine.
  add_test(NAME wine_prefix COMMAND ${LOOKALIKE_WINE_RUNNER} --prepare ${LOOKALIKE_WINEPREFIX})
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix
    RESOURCE_LOCK ${LOOKALIKE_WINEPREFIX} LABELS slow)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# lookalike_add_wine_test(NAME name [PREFIX folder] COMMAND program.exe args...): the program
# under Wine, in the shared prefix or in PREFIX (a folder of the build) of its own. Runs that share
# a prefix take turns, so a long test has a prefix of its own to run beside the others.
function(lookalike_add_wine_test)
  cmake_parse_arguments(ARG "" "NAME;PREFIX" "COMMAND" ${ARGN})
  set(prefix ${LOOKALIKE_WINEPREFIX})
  if(ARG_PREFIX)
    set(prefix ${CMAKE_BINARY_DIR}/${ARG_PREFIX})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${LOOKALIKE_WINE_RUNNER} ${prefix} ${ARG_COMMAND})
  set_tests_properties(${ARG_NAME} PROPERTIES RESOURCE_LOCK ${prefix} TIMEOUT 300 LABELS slow)
endfunction()

# WINDOWS_SKIP names tests that cannot run on the Windows backend, with the reason beside them
# in the caller; WINEPREFIX gives a long one a prefix of its own. Every test under Wine is
# labelled "slow", so that `ctest -LE slow` runs the quick ones alone.
function(lookalike_add_test)
  cmake_parse_arguments(ARG "" "NAME;WINEPREFIX" "SOURCES;LIBS;ENVIRONMENT;WINDOWS_SKIP"
    ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest)
  if(WIN32)
    set(filter)
    if(ARG_WINDOWS_SKIP)
      list(JOIN ARG_WINDOWS_SKIP ":" skipped)
      set(filter --gtest_filter=-${skipped})
    endif()
    lookalike_add_wine_test(NAME ${ARG_NAME} PREFIX ${ARG_WINEPREFIX}
      COMMAND $<TARGET_FILE:${ARG_NAME}> ${filter})
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    set(properties)
    if(ARG_ENVIRONMENT)
      set(properties ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties})
  endif()
endfunction()
