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
