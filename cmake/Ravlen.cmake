# Helpers that every folder uses to declare its libraries and tests.
#
# A unit is either portable (no Windows header: it also builds natively under the sanitizers and
# fuzzers) or Windows-only. ravlen_library and ravlen_test take both lists and drop the Windows
# sources from native builds, so a folder's CMakeLists.txt is the same for all three builds.

set(RAVLEN_WARNINGS
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override
    -Wimplicit-fallthrough -Werror=return-type)

function(ravlen_target_defaults target)
    target_compile_options(${target} PRIVATE ${RAVLEN_WARNINGS})
    if(RAVLEN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # GCC 12 reports overlapping copies inside std::string at -O3 where there are none (its bug 105329).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
    endif()
    if(WIN32)
        target_compile_definitions(${target} PUBLIC UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00
                                                    NTDDI_VERSION=0x0A000000 WIN32_LEAN_AND_MEAN NOMINMAX)
    endif()
endfunction()

# The sources a target builds from here: its portable ones, and its Windows ones in the Windows build.
macro(ravlen_sources out)
    set(${out} ${ARG_PORTABLE})
    if(WIN32)
        list(APPEND ${out} ${ARG_WINDOWS})
    endif()
endmacro()

# ravlen_delay_import(<target> <import library>): <target> links the DLL that <import library> names
# so that the DLL loads at the first call into it (MinGW's delay-load helper), not at the start.
function(ravlen_delay_import target import_library)
    set(folder ${CMAKE_BINARY_DIR}/delay-import)
    get_filename_component(stem ${import_library} NAME_WE)
    execute_process(COMMAND ${CMAKE_DLLTOOL} --identify ${import_library} OUTPUT_VARIABLE dll
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE identified)
    execute_process(COMMAND ${CMAKE_NM} -g ${import_library} OUTPUT_VARIABLE symbols RESULT_VARIABLE listed)
    if(NOT identified EQUAL 0 OR NOT listed EQUAL 0 OR NOT dll)
        message(FATAL_ERROR "${import_library}: dlltool or nm could not read the import library")
    endif()
    string(REGEX MATCHALL "[^\n]* I __imp_[^\n]*" imports "${symbols}")
    set(def "LIBRARY ${dll}\nEXPORTS\n")
    foreach(line IN LISTS imports)
        string(REGEX REPLACE ".* I __imp_" "" function "${line}")
        string(APPEND def "${function}\n")
    endforeach()
    file(WRITE ${folder}/${stem}.def "${def}")
    execute_process(COMMAND ${CMAKE_DLLTOOL} -d ${folder}/${stem}.def -y ${folder}/${stem}_delay.a -D ${dll}
                    RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "${import_library}: dlltool could not make its delay-load library")
    endif()
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${folder}/${stem}_delay.a
                                               INTERFACE_LINK_LIBRARIES delayimp)
endfunction()

# System libraries few sessions call: a start neither loads them (nor what they load in turn: the
# print spooler, the network and sound stacks) nor runs their initialisation.
set(RAVLEN_DELAY_LOADED comdlg32 mpr netapi32 winmm)
if(WIN32 AND MINGW)
    foreach(library IN LISTS RAVLEN_DELAY_LOADED)
        find_library(RAVLEN_IMPORT_LIBRARY_${library} NAMES ${library} REQUIRED NO_CACHE)
        ravlen_delay_import(ravlen_delayed_${library} ${RAVLEN_IMPORT_LIBRARY_${library}})
    endforeach()
endif()

# The libraries a target names, the delay-loaded ones through their delay-load library.
function(ravlen_windows_libraries out)
    set(libraries)
    foreach(library IN LISTS ARGN)
        if(MINGW AND library IN_LIST RAVLEN_DELAY_LOADED)
            set(library ravlen_delayed_${library})
        endif()
        list(APPEND libraries ${library})
    endforeach()
    set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# ravlen_library(name [PORTABLE src...] [WINDOWS src...] [DEPS lib...] [WINDOWS_DEPS lib...])
function(ravlen_library name)
    cmake_parse_arguments(ARG "" "" "PORTABLE;WINDOWS;DEPS;WINDOWS_DEPS" ${ARGN})
    ravlen_sources(sources)
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    ravlen_target_defaults(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(WIN32)
        ravlen_windows_libraries(windows_deps ${ARG_WINDOWS_DEPS})
        target_link_libraries(${name} PUBLIC ${windows_deps})
    endif()
endfunction()

# ravlen_test(name [TIMEOUT seconds] [PORTABLE src...] [WINDOWS src...] [DEPS lib...])
#
# One test executable a folder. Tests whose suite or name contains "Gui" create windows: they get the
# label "gui" and one "display" resource each, so each has a display to itself. The windows test preset
# names one display (cmake/one-display.json: the current one, window tests one at a time); scripts/test
# starts several virtual displays and names them all. Each test may take
# TIMEOUT seconds (default 60, about ten times the slowest ordinary test on a loaded machine), so a
# hang fails fast and names itself; a folder whose tests are slower by nature gives its own.
function(ravlen_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "PORTABLE;WINDOWS;DEPS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    ravlen_sources(sources)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    ravlen_target_defaults(${name})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} ravlen_gtest_main)
    target_precompile_headers(${name} REUSE_FROM ravlen_test_headers)
    # GCC 12 forgets, for headers read from a precompiled header, that they are system headers, and
    # then reports its false bounds and overflow warnings inside std::string's inlined copies.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
    set(common WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES)
    # The time-out also goes to scripts/wine-run, which shows the stacks of a process about to meet it.
    set(timeout TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT_MODIFICATION RAVLEN_TEST_TIMEOUT=set:${ARG_TIMEOUT})
    gtest_discover_tests(${name} ${common} TEST_FILTER "-*Gui*" PROPERTIES ${timeout})
    # Windows of tests in parallel processes would overlap on one display and take each other's focus
    # and cursor: tests that show windows share no display (scripts/wine-run maps the one they get).
    gtest_discover_tests(${name} ${common} TEST_FILTER "*Gui*"
        PROPERTIES LABELS gui RESOURCE_GROUPS display:1 ENVIRONMENT RAVLEN_WINDOW_TEST=1 ${timeout})
endfunction()

# ravlen_bench(name [PORTABLE src...] [WINDOWS src...] [DEPS lib...])
#
# A benchmark is a plain program in bin/ that prints its measurements; it is built with everything
# else but never run by ctest (timings belong in benchmarks, not in tests).
function(ravlen_bench name)
    cmake_parse_arguments(ARG "" "" "PORTABLE;WINDOWS;DEPS" ${ARGN})
    ravlen_sources(sources)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    ravlen_target_defaults(${name})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
