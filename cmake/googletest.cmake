# GoogleTest (targets gtest and gtest_main), built from Debian's sources (package googletest) in
# every build, native and cross, so the same tests run natively, under Wine and under qemu.
include_guard(GLOBAL)
set(TRIVELO_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
if(NOT EXISTS ${TRIVELO_GOOGLETEST_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${TRIVELO_GOOGLETEST_DIR} "
                      "(Debian package googletest; scripts/setup.sh installs it)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${TRIVELO_GOOGLETEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
