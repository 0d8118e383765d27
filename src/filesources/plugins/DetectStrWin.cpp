// The detect strings' file access through the program's file primitives (long paths, UTF-8 names).
#include "filesources/File.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/plugins/DetectStr.h"
#include "foundation/FilePrimitives.h"

#include <windows.h>

namespace filesources
{

int32_t ReadDetectFileHead(const std::string& fullPath, uint8_t* buffer, int32_t size)
{
    const HANDLE handle = foundation::FileOpen(fullPath, foundation::kOpenRead | foundation::kShareAll);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    int32_t total = 0;
    while (total < size)
    {
        DWORD read = 0;
        if (!::ReadFile(handle, buffer + total, static_cast<DWORD>(size - total), &read, nullptr))
        {
            total = -1;
            break;
        }
        if (read == 0)
            break;
        total += static_cast<int32_t>(read);
    }
    ::CloseHandle(handle);
    return total;
}

bool TParserControl::TestFileName(const std::string& fileName)
{
    const std::unique_ptr<TFile> file = TFileSystemFileSource::CreateFileFromDisk(fileName);
    return TestFile(*file);
}

} // namespace filesources
