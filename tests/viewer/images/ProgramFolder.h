// The folder of the running test program, beside which the build puts the stand-in libraries.
#pragma once

#include <windows.h>

#include <filesystem>

namespace viewer::image_tests
{

inline std::filesystem::path ProgramFolder()
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path();
}

} // namespace viewer::image_tests
