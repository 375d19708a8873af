# Flags of the fuzzing build (MORVIK_FUZZ): every library is instrumented for libFuzzer's coverage
# and built with AddressSanitizer and UBSan; the fuzz targets link libFuzzer's driver.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "MORVIK_FUZZ needs clang (libFuzzer), not ${CMAKE_CXX_COMPILER_ID}")
endif()
# Debug information is line tables only: the sanitizers' and libFuzzer's stack traces name every
# function, file and line from them, while full debug information made every compile up to a
# tenth slower and the objects twice as large. The build type's own -g is dropped for that.
set(CMAKE_C_FLAGS_DEBUG "")
set(CMAKE_CXX_FLAGS_DEBUG "")
add_compile_options(-O1 -gline-tables-only -fno-omit-frame-pointer
                    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)

# The code returns std::expected. libstdc++ 12 offers it only when the compiler announces C++20
# concepts in full (__cpp_concepts >= 202002L); clang 16 implements what the header needs
# (conditionally trivial special members) but still announces 201907L. Announce it when that is
# all that is missing; refuse a clang that cannot compile the header at all.
include(CheckCXXSourceCompiles)
set(_morvik_expected_probe [=[
#include <expected>
#include <source_location>
#include <string>
std::expected<std::string, std::string> f() { return std::unexpected(std::string("x")); }
unsigned g(std::source_location w = std::source_location::current()) { return w.line(); }
int main() { return f().has_value() ? 1 : static_cast<int>(g() == 0); }
]=])
check_cxx_source_compiles("${_morvik_expected_probe}" MORVIK_FUZZ_STD_EXPECTED)
if(NOT MORVIK_FUZZ_STD_EXPECTED)
  set(CMAKE_REQUIRED_FLAGS "-D__cpp_concepts=202002L -Wno-macro-redefined")
  check_cxx_source_compiles("${_morvik_expected_probe}" MORVIK_FUZZ_STD_EXPECTED_ANNOUNCED)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT MORVIK_FUZZ_STD_EXPECTED_ANNOUNCED)
    message(FATAL_ERROR "MORVIK_FUZZ: ${CMAKE_CXX_COMPILER} cannot compile <expected> and "
                        "<source_location> (clang 16 or later is needed: scripts/install-deps)")
  endif()
  add_compile_options(-D__cpp_concepts=202002L -Wno-macro-redefined)
endif()
