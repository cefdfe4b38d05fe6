# trivelo_warnings: the compiler warnings of the programs and libraries (installer, tools, stand-in)
# and of the test programs, their support libraries, the benchmarks and the fuzz targets;
# each links it PRIVATE.
include_guard(GLOBAL)
add_library(trivelo_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(trivelo_warnings INTERFACE -Wall -Wextra)
endif()
