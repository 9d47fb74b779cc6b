# Libraries that Debian ships for Linux but not for mingw-w64, built for the Windows build from
# Debian's own source package, at the version pinned by the caller, inside the build tree. The
# source comes from `apt-get source` (scripts/install-deps adds the deb-src lines); it is fetched
# and built once, when the build tree is configured, so that find_package then finds it as it
# finds a system library.
set(LOOKALIKE_DEBIAN_SOURCES ${CMAKE_BINARY_DIR}/debian-sources)
set(LOOKALIKE_DEBIAN_PREFIX ${CMAKE_BINARY_DIR}/debian-prefix)
list(APPEND CMAKE_FIND_ROOT_PATH ${LOOKALIKE_DEBIAN_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${LOOKALIKE_DEBIAN_PREFIX})

# lookalike_debian_source(VAR PACKAGE VERSION): unpacks the source package, its Debian patches
# applied, and sets VAR to its folder.
function(lookalike_debian_source var package version)
  string(REGEX REPLACE "-[^-]*$" "" upstream ${version})
  string(REGEX REPLACE "^[0-9]+:" "" upstream ${upstream})
  set(folder ${LOOKALIKE_DEBIAN_SOURCES}/${package}-${upstream})
  if(NOT EXISTS ${folder}/.fetched-${version})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${LOOKALIKE_DEBIAN_SOURCES})
    message(STATUS "Fetching Debian's source of ${package} ${version}")
    execute_process(COMMAND apt-get source -qq ${package}=${version}
      WORKING_DIRECTORY ${LOOKALIKE_DEBIAN_SOURCES} RESULT_VARIABLE failed
      OUTPUT_QUIET ERROR_VARIABLE errors)
    if(failed OR NOT EXISTS ${folder})
      message(FATAL_ERROR "apt-get source ${package}=${version} failed (has scripts/install-deps "
        "added the deb-src lines?):\n${errors}")
    endif()
    file(TOUCH ${folder}/.fetched-${version})
  endif()
  set(${var} ${folder} PARENT_SCOPE)
endfunction()

# lookalike_build_cmake_source(NAME SOURCE_DIR ARGS...): builds a CMake project as a static
# library with this build's toolchain, in Release, and installs it where find_package looks.
function(lookalike_build_cmake_source name source)
  set(build ${LOOKALIKE_DEBIAN_SOURCES}/${name}-build)
  set(stamp ${LOOKALIKE_DEBIAN_PREFIX}/.built-${name})
  if(EXISTS ${stamp})
    return()
  endif()
  message(STATUS "Building ${name} for ${CMAKE_SYSTEM_NAME}")
  get_filename_component(toolchain ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  lookalike_run_build_step(${name} ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${CMAKE_GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=${LOOKALIKE_DEBIAN_PREFIX} -DBUILD_SHARED_LIBS=OFF ${ARGN})
  lookalike_run_build_step(${name} ${CMAKE_COMMAND} --build ${build} -j4)
  lookalike_run_build_step(${name} ${CMAKE_COMMAND} --install ${build})
  file(TOUCH ${stamp})
endfunction()

# lookalike_build_make_source(NAME SOURCE_DIR TARGET LIBRARY HEADER...): builds a static library
# with the project's own Makefile target, this build's C compiler and archiver, in its source
# folder, and installs the library and headers where find_library and find_path look.
function(lookalike_build_make_source name source target library)
  set(stamp ${LOOKALIKE_DEBIAN_PREFIX}/.built-${name})
  if(EXISTS ${stamp})
    return()
  endif()
  message(STATUS "Building ${name} for ${CMAKE_SYSTEM_NAME}")
  lookalike_run_build_step(${name} make -C ${source} ${target} CC=${CMAKE_C_COMPILER}
    AR=${CMAKE_AR})
  file(INSTALL ${source}/${library} DESTINATION ${LOOKALIKE_DEBIAN_PREFIX}/lib MESSAGE_NEVER)
  list(TRANSFORM ARGN PREPEND ${source}/)
  file(INSTALL ${ARGN} DESTINATION ${LOOKALIKE_DEBIAN_PREFIX}/include MESSAGE_NEVER)
  file(TOUCH ${stamp})
endfunction()

function(lookalike_run_build_step name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "Building ${name} failed:\n${output}")
  endif()
endfunction()
