# The manylinux wheel's build (scripts/build-wheel): the build machine's g++ compiles and links
# against the Debian 11 sysroot that scripts/sysroot makes, so that the module and the libraries the
# wheel carries need only what glibc 2.31 has. The module takes the C++ runtime into itself
# (MORVIK_STATIC_CXX_RUNTIME, see python-module/CMakeLists.txt), since glibc 2.31 systems have
# older C++ runtimes than the compiler's. FreeType and Clipper are the sysroot's.
#   cmake -DCMAKE_TOOLCHAIN_FILE=scripts/sysroot-toolchain.cmake -DMORVIK_SYSROOT=$(scripts/sysroot) ...
if(NOT MORVIK_SYSROOT OR NOT EXISTS "${MORVIK_SYSROOT}/usr/include/stdio.h")
  message(FATAL_ERROR "MORVIK_SYSROOT must name the sysroot that scripts/sysroot prints (got '${MORVIK_SYSROOT}')")
endif()
# The checks CMake compiles while it configures see the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVIK_SYSROOT)

set(CMAKE_SYSROOT "${MORVIK_SYSROOT}")
if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER gcc)
endif()
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER g++)
endif()

# The sysroot has no C++ compiler, so no C++ headers: the compiler's own are named, in the order the
# compiler searches them without a sysroot (it would look for them inside the sysroot otherwise).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -x c++ -E -v /dev/null
  OUTPUT_QUIET ERROR_VARIABLE _morvik_search RESULT_VARIABLE _morvik_status)
if(NOT _morvik_status EQUAL 0)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} -E -v failed: ${_morvik_search}")
endif()
string(REGEX MATCH "#include <...> search starts here:\n(.*)\nEnd of search list" _morvik_search "${_morvik_search}")
string(REPLACE "\n" ";" _morvik_search "${CMAKE_MATCH_1}")
set(_morvik_cxx_includes "")
foreach(_dir ${_morvik_search})
  string(STRIP "${_dir}" _dir)
  if(_dir MATCHES "/c\\+\\+/")
    string(APPEND _morvik_cxx_includes " -isystem ${_dir}")
  endif()
endforeach()
if(NOT _morvik_cxx_includes)
  message(FATAL_ERROR "found no C++ header folder in the search list of ${CMAKE_CXX_COMPILER}")
endif()
set(CMAKE_CXX_FLAGS_INIT "${_morvik_cxx_includes}")

# The compiler searches its own library folders, which hold the build machine's libc and libm, ahead
# of the sysroot's: the sysroot's library folders are named first. (The C++ runtime's static library
# still comes from the compiler's folder, as the sysroot has none.)
set(_morvik_libs "-L${MORVIK_SYSROOT}/usr/lib/x86_64-linux-gnu -L${MORVIK_SYSROOT}/lib/x86_64-linux-gnu")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_morvik_libs}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_morvik_libs}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_morvik_libs}")

# Libraries, headers and CMake packages only from the sysroot; programs from the build machine. The
# Python headers are the one exception: the build names their folder (Python_INCLUDE_DIR), as
# scikit-build-core does; only the interpreter's headers are read, no library of it is linked.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(MORVIK_STATIC_CXX_RUNTIME ON CACHE BOOL "Link the C++ runtime into the module" FORCE)
