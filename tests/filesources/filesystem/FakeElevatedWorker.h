// An elevated worker that records the calls reaching it and answers success, for the tests of the
// elevation-aware calls and of the windows that use them.
#pragma once

#include "filesources/filesystem/Elevation.h"
#include "foundation/FilePrimitives.h"

#include <windows.h>

#include <string>
#include <vector>

namespace filesources::elevation_testing
{

// Records what reaches the worker and answers success.
class FakeWorker final : public IElevatedWorker
{
public:
    std::vector<std::string> calls;
    // What the last symbolic link was to point to, as the caller gave it.
    std::string symbolicLinkTarget;
    // Opens files for real, as a worker with the rights would (else no handle is given).
    bool opensFiles = false;

    bool FileExists(const std::string& path) override { return Record("FileExists " + path); }
    bool DirectoryExists(const std::string& path) override { return Record("DirectoryExists " + path); }
    uint32_t FileGetAttr(const std::string& path, bool) override { return Record("FileGetAttr " + path) ? 0x20 : 0; }
    bool FileGetAttrEx(const std::string& path, foundation::TFileAttributeDataEx&) override
    {
        return Record("FileGetAttrEx " + path);
    }
    bool FileSetAttr(const std::string& path, uint32_t) override { return Record("FileSetAttr " + path); }
    bool FileSetTime(const std::string& path, uint64_t, uint64_t, uint64_t) override
    {
        return Record("FileSetTime " + path);
    }
    bool FileSetReadOnly(const std::string& path, bool) override { return Record("FileSetReadOnly " + path); }
    foundation::TAttrCopyOptions FileCopyAttr(const std::string&, const std::string& target,
                                              foundation::TAttrCopyOptions) override
    {
        Record("FileCopyAttr " + target);
        return 0;
    }
    HANDLE FileOpen(const std::string& path, uint32_t mode) override
    {
        Record("FileOpen " + path);
        return opensFiles ? foundation::FileOpen(path, mode) : INVALID_HANDLE_VALUE;
    }
    HANDLE FileCreate(const std::string& path, uint32_t) override
    {
        Record("FileCreate " + path);
        return INVALID_HANDLE_VALUE;
    }
    bool FileCopy(const std::string& source, const std::string&, uint32_t, foundation::TFileCopyProgress,
                  void*) override
    {
        return Record("FileCopy " + source);
    }
    bool DeleteFile(const std::string& path) override { return Record("DeleteFile " + path); }
    bool RemoveDirectory(const std::string& path) override { return Record("RemoveDirectory " + path); }
    bool RenameFile(const std::string& oldPath, const std::string&) override { return Record("RenameFile " + oldPath); }
    bool CreateDirectory(const std::string& path) override { return Record("CreateDirectory " + path); }
    bool CreateHardLink(const std::string&, const std::string& linkName) override
    {
        return Record("CreateHardLink " + linkName);
    }
    bool CreateSymbolicLink(const std::string& target, const std::string& linkName, int32_t) override
    {
        symbolicLinkTarget = target;
        return Record("CreateSymbolicLink " + linkName);
    }
    uint32_t FindFirst(const std::string& pattern, uint32_t, foundation::TSearchRecEx& rec) override
    {
        Record("FindFirst " + pattern);
        rec.Name = "served";
        return 0;
    }
    uint32_t FindNext(foundation::TSearchRecEx&) override
    {
        Record("FindNext");
        return ERROR_NO_MORE_FILES;
    }
    void FindClose(foundation::TSearchRecEx&) override { Record("FindClose"); }

private:
    bool Record(std::string call)
    {
        calls.push_back(std::move(call));
        ::SetLastError(0);
        return true;
    }
};

} // namespace filesources::elevation_testing
