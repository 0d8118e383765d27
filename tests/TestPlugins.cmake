# ravlen_test_plugin(name KIND extension DEF file.def SOURCES src... [DEPS lib...] FOR test...)
#
# One of our own plug-in libraries for the tests, built with the MinGW toolchain like everything else
# (and statically, so it needs no run-time DLL): its exports are exactly the undecorated names of its
# .def file, its file name is `name` with the kind's extension ("wcx64", "wfx64", "wdx64", "wlx64",
# ...), and it lands in bin/testplugins/ beside the tests, which load it from there or copy it into a
# folder of their own. Windows builds only.
function(ravlen_test_plugin name)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(ARG "" "KIND;DEF" "SOURCES;DEPS;FOR" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES} ${ARG_DEF})
    ravlen_target_defaults(${name})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        SUFFIX ".${ARG_KIND}"
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/testplugins
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/testplugins)
    foreach(test ${ARG_FOR})
        add_dependencies(${test} ${name})
    endforeach()
endfunction()
