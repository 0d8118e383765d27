# The build stamp: today's date and the checkout's commit, "Unknown" outside git, and the file left
# alone (its time too) when its text would not change, so that nothing recompiles.
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch folder> -P BuildStamp_test.cmake
set(stamp_script ${SOURCE_DIR}/cmake/BuildStamp.cmake)
set(output ${WORK_DIR}/BuildStamp.cpp)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/outside-git)

function(stamp source_dir)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env GIT_CEILING_DIRECTORIES=${WORK_DIR}
                            ${CMAKE_COMMAND} -DSOURCE_DIR=${source_dir} -DOUTPUT=${output} -P ${stamp_script}
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the stamp failed: ${result}")
    endif()
endfunction()

function(expect_line line)
    file(READ ${output} text)
    string(FIND "${text}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no line \"${line}\" in:\n${text}")
    endif()
endfunction()

string(TIMESTAMP today "%Y/%m/%d" UTC)
execute_process(COMMAND git rev-parse --short HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE in_git ERROR_QUIET)
if(NOT in_git EQUAL 0)
    set(head "Unknown")
endif()

stamp(${SOURCE_DIR})
expect_line("kCommitText = \"${head}\";")
expect_line("kBuildDate = \"${today}\";")

# Unchanged text: not written again, so its time stays where the test put it.
execute_process(COMMAND touch -d "2001-01-01 00:00:00" ${output})
stamp(${SOURCE_DIR})
file(TIMESTAMP ${output} kept "%Y" UTC)
if(NOT kept STREQUAL "2001")
    message(FATAL_ERROR "the unchanged stamp was written again (${kept})")
endif()

# Outside a checkout the commit is unknown, and the changed text is written.
stamp(${WORK_DIR}/outside-git)
expect_line("kCommitText = \"Unknown\";")
file(TIMESTAMP ${output} rewritten "%Y" UTC)
if(rewritten STREQUAL "2001")
    message(FATAL_ERROR "the changed stamp was not written")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
