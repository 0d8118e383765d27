# Cross compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RAVLEN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RAVLEN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RAVLEN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RAVLEN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RAVLEN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib goes into the executables: Windows has no zlib1.dll of its own (Wine does, which hid it). The
# library is named outright, so that a tree configured earlier drops the import library it cached.
set(ZLIB_USE_STATIC_LIBS ON)
set(ZLIB_LIBRARY_RELEASE /usr/${RAVLEN_MINGW_TRIPLE}/lib/libz.a CACHE FILEPATH "zlib, linked in" FORCE)

# Tests and tools built here run under Wine through our launcher.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
