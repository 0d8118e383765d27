# GoogleTest from Debian's source package, built with whatever toolchain this build uses (MinGW for
# Windows, the sanitizers natively), so no prebuilt library has to match our flags.
include(GoogleTest)

set(RAVLEN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${RAVLEN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The tests find their fixtures through the one object that names the source tree (tests/TestData.h).
configure_file(${CMAKE_CURRENT_LIST_DIR}/SourceDirectory.cpp.in ${CMAKE_BINARY_DIR}/generated/SourceDirectory.cpp @ONLY)
add_library(ravlen_source_directory STATIC ${CMAKE_BINARY_DIR}/generated/SourceDirectory.cpp)

add_library(ravlen_gtest_main INTERFACE)
target_link_libraries(ravlen_gtest_main INTERFACE GTest::gmock GTest::gtest_main ravlen_source_directory)

# Reading GoogleTest's headers took three quarters of a small test source's compile time (1.5 of 2 s):
# they are precompiled once, here, and every test executable reuses the result, which needs the same
# flags everywhere (so the tests' settings come from ravlen_target_defaults alone).
file(WRITE ${CMAKE_BINARY_DIR}/generated/TestHeaders.cpp "")
add_library(ravlen_test_headers STATIC ${CMAKE_BINARY_DIR}/generated/TestHeaders.cpp)
ravlen_target_defaults(ravlen_test_headers)
target_link_libraries(ravlen_test_headers PRIVATE GTest::gmock GTest::gtest)
target_precompile_headers(ravlen_test_headers PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
