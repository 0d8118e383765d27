// What the program's own zip-family packer lists of an archive, for the tests that drive ravlen.exe:
// the packer beside the program under test.
#pragma once

#include "filesources/archives/WcxModule.h"
#include "main/ProgramProcess.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace archivestest
{

// Every entry of the archive, '\'-separated (at most 100), or one line saying why there are none.
inline std::set<std::string> PackerListing(const std::filesystem::path& archive)
{
    filesources::TWcxModule module;
    if (!module.LoadModule(
            (maintest::TProgramProcesses::ProgramPath().parent_path() / "plugins" / "wcx" / "zip" / "zip.wcx64")
                .string()))
        return {"<no packer>"};
    int32_t result = 0;
    const filesources::wcx::THandle handle = module.OpenArchive(archive.string(), filesources::wcx::kOpenList, result);
    if (handle == nullptr)
        return {"<open error " + std::to_string(result) + ">"};
    std::set<std::string> names;
    std::unique_ptr<filesources::TWCXHeader> header;
    while (names.size() < 100 && module.ReadHeader(handle, header) == 0)
    {
        names.insert(header->FileName);
        module.ProcessFile(handle, filesources::wcx::kSkip, "", "");
    }
    module.CloseArchive(handle);
    return names;
}

} // namespace archivestest
