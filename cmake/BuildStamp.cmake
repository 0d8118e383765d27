# Stamps the build's date (UTC, or SOURCE_DATE_EPOCH when set) and commit into OUTPUT, a C++ source,
# rewriting it only when its text changes: a build later the same day at the same commit compiles
# nothing. The commit is "Unknown" outside a git checkout.
#   cmake -DSOURCE_DIR=<tree> -DOUTPUT=<file.cpp> -P BuildStamp.cmake
if(NOT SOURCE_DIR OR NOT OUTPUT)
    message(FATAL_ERROR "BuildStamp.cmake needs SOURCE_DIR and OUTPUT")
endif()

string(TIMESTAMP date "%Y/%m/%d" UTC)
set(commit "Unknown")
find_program(git_program git)
if(git_program)
    execute_process(COMMAND ${git_program} rev-parse --short HEAD
                    WORKING_DIRECTORY ${SOURCE_DIR}
                    RESULT_VARIABLE result
                    OUTPUT_VARIABLE head
                    OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    if(result EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
        set(commit ${head})
    endif()
endif()

set(text "// Written at every build by cmake/BuildStamp.cmake.
#include \"main/startup/VersionInfo.h\"

namespace startup
{

const char* const kCommitText = \"${commit}\";
const char* const kBuildDate = \"${date}\";

} // namespace startup
")

set(old "")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()
