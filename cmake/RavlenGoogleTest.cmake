# GoogleTest from Debian's source package, built with whatever toolchain this build uses (MinGW for
# Windows, the sanitizers natively), so no prebuilt library has to match our flags.
include(GoogleTest)

set(RAVLEN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${RAVLEN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

add_library(ravlen_gtest_main INTERFACE)
target_link_libraries(ravlen_gtest_main INTERFACE GTest::gmock GTest::gtest_main)
