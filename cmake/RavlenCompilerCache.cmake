# Every compile goes through ccache where it is installed, its cache in the user's cache folder, so a
# new clone on the same machine compiles only what changed. Paths inside the clone are hashed relative
# to it and the debug information names them relative to it too, so two clones share their objects.
# A machine without ccache, or RAVLEN_CCACHE=OFF, compiles as before.
option(RAVLEN_CCACHE "Compile through ccache when it is installed" ON)
if(NOT RAVLEN_CCACHE)
    return()
endif()
find_program(RAVLEN_CCACHE_PROGRAM ccache)
find_program(RAVLEN_ENV_PROGRAM env)
if(NOT RAVLEN_CCACHE_PROGRAM OR NOT RAVLEN_ENV_PROGRAM)
    return()
endif()

# The precompiled headers are made with the same definitions as the sources that use them, and no
# source reads __DATE__ or __TIME__.
set(launcher ${RAVLEN_ENV_PROGRAM} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_SLOPPINESS=pch_defines,time_macros
             ${RAVLEN_CCACHE_PROGRAM})
set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
