# The version block of a Windows program, which Explorer's Properties and installers show: the
# project's version, who makes it, and what the program is.
set(LOOKALIKE_VENDOR "lookalike developers")
set(LOOKALIKE_COPYRIGHT "© 2026 the lookalike authors; MIT License")
set(LOOKALIKE_PRODUCT_NAME "Латиница в кириллице")

# lookalike_add_version_info(TARGET target DESCRIPTION text)
function(lookalike_add_version_info)
  cmake_parse_arguments(ARG "" "TARGET;DESCRIPTION" "" ${ARGN})
  set(description ${ARG_DESCRIPTION})
  set(configured ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_version.rc.in)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${configured} @ONLY)
  # A second pass for the file's name, which only the generator knows.
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_version.rc)
  file(GENERATE OUTPUT ${rc} INPUT ${configured} TARGET ${ARG_TARGET})
  target_sources(${ARG_TARGET} PRIVATE ${rc})
endfunction()
