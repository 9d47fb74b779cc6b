# lookalike_add_warnings(FOLDER...): the project's warnings, as errors with LOOKALIKE_WERROR, on
# every target that the folders and the folders inside them define. Given per target, so that
# what the build compiles of others' code (GoogleTest from source on Windows) keeps its own.
set(LOOKALIKE_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  $<$<BOOL:${LOOKALIKE_WERROR}>:-Werror>)

function(lookalike_add_warnings)
  foreach(folder IN LISTS ARGN)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$")
        target_compile_options(${target} PRIVATE ${LOOKALIKE_WARNINGS})
      endif()
    endforeach()
    get_property(inside DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    lookalike_add_warnings(${inside})
  endforeach()
endfunction()
