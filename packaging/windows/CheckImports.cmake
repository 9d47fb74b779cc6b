# Checks that no program imports a DLL of the cross toolchain (zlib1.dll, libstdc++-6.dll,
# libwinpthread-1.dll...): a user's Windows has none, though Wine has a zlib1.dll of its own.
# cmake -DOBJDUMP=objdump -DPROGRAMS=path;... -DTOOLCHAIN_DLLS=name;... -P CheckImports.cmake
cmake_minimum_required(VERSION 3.25)
foreach(program ${PROGRAMS})
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${program}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  if(NOT imports)
    message(FATAL_ERROR "${program} imports no DLL: not a Windows program's headers")
  endif()
  foreach(import ${imports})
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(dll IN_LIST TOOLCHAIN_DLLS)
      get_filename_component(name ${program} NAME)
      message(FATAL_ERROR "${name} needs ${dll}, which the toolchain has and Windows does not")
    endif()
  endforeach()
endforeach()
