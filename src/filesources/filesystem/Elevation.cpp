#include "filesources/filesystem/Elevation.h"

#include "foundation/Environment.h"
#include "foundation/FileCopyEx.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HandleStream.h"

#include <atomic>

namespace filesources
{

namespace
{

std::atomic<TElevatedWorkerProvider> s_workerProvider{nullptr};
std::atomic<TPlainCallFault> s_plainCallFault{nullptr};

// The plain call, unless a fault is put in for the path.
template <class Result, class Call> Result Plain(const std::string& path, Result failure, Call&& call)
{
    if (const TPlainCallFault fault = s_plainCallFault.load())
    {
        if (const uint32_t error = fault(path); error != 0)
        {
            ::SetLastError(error);
            return failure;
        }
    }
    return call();
}

// The common path of every wrapper: `failed` says whether the plain call failed. When the worker may
// repeat it, `viaWorker` does so; otherwise the plain result and its error stand.
template <class Result, class ViaWorker>
Result Elevate(Result result, bool failed, const TResourceString& operationText, const std::string& path,
               ViaWorker&& viaWorker)
{
    if (!failed)
        return result;
    const DWORD error = ::GetLastError();
    const TElevatedWorkerProvider provider = s_workerProvider.load();
    if (provider == nullptr || !ElevationRequired(error))
        return result;
    if (RequestElevation(operationText, path))
    {
        if (IElevatedWorker* worker = provider())
            return viaWorker(*worker);
    }
    ::SetLastError(error);
    return result;
}

} // namespace

void SetElevatedWorkerProvider(TElevatedWorkerProvider provider) noexcept
{
    s_workerProvider.store(provider);
}

void SetPlainCallFault(TPlainCallFault fault) noexcept
{
    s_plainCallFault.store(fault);
}

void DetectElevation()
{
    SetIsElevated(foundation::QueryElevationState() != foundation::esCanElevate);
}

bool ElevationRequiredForLastError() noexcept
{
    return ElevationRequired(::GetLastError());
}

bool RequestElevation(const TResourceString& operationText, std::string_view path)
{
    const DWORD error = ::GetLastError();
    const bool allowed = RequestElevation(operationText, path, foundation::GetSystemErrorText(error));
    ::SetLastError(error);
    return allowed;
}

bool FileExistsUAC(const std::string& path)
{
    const bool result = Plain(path, false, [&] { return foundation::FileExists(path); });
    return Elevate(result, !result, rselevationrequiredgetattributes, path,
                   [&](IElevatedWorker& worker) { return worker.FileExists(path); });
}

bool DirectoryExistsUAC(const std::string& path)
{
    const bool result = Plain(path, false, [&] { return foundation::DirectoryExists(path); });
    return Elevate(result, !result, rselevationrequiredgetattributes, path,
                   [&](IElevatedWorker& worker) { return worker.DirectoryExists(path); });
}

uint32_t FileGetAttrUAC(const std::string& path, bool followLink)
{
    const uint32_t result = Plain(path, foundation::kInvalidFileAttributes,
                                  [&] {
                                      return followLink ? static_cast<uint32_t>(foundation::LinkTargetAttr(path))
                                                        : foundation::FileGetAttr(path);
                                  });
    return Elevate(result, result == foundation::kInvalidFileAttributes, rselevationrequiredgetattributes, path,
                   [&](IElevatedWorker& worker) { return worker.FileGetAttr(path, followLink); });
}

bool FileGetAttrExUAC(const std::string& path, foundation::TFileAttributeDataEx& data)
{
    const bool result = Plain(path, false, [&] { return foundation::FileGetAttrEx(path, data); });
    return Elevate(result, !result, rselevationrequiredgetattributes, path,
                   [&](IElevatedWorker& worker) { return worker.FileGetAttrEx(path, data); });
}

bool FileSetAttrUAC(const std::string& path, uint32_t attributes)
{
    const bool result = Plain(path, false, [&] { return foundation::FileSetAttr(path, attributes); });
    return Elevate(result, !result, rselevationrequiredsetattributes, path,
                   [&](IElevatedWorker& worker) { return worker.FileSetAttr(path, attributes); });
}

bool FileSetTimeUAC(const std::string& path, uint64_t modification, uint64_t creation, uint64_t lastAccess)
{
    const bool result =
        Plain(path, false, [&] { return foundation::FileSetTime(path, modification, creation, lastAccess); });
    return Elevate(result, !result, rselevationrequiredsetattributes, path,
                   [&](IElevatedWorker& worker)
                   { return worker.FileSetTime(path, modification, creation, lastAccess); });
}

bool FileSetReadOnlyUAC(const std::string& path, bool readOnly)
{
    const bool result = Plain(path, false, [&] { return foundation::FileSetReadOnly(path, readOnly); });
    return Elevate(result, !result, rselevationrequiredsetattributes, path,
                   [&](IElevatedWorker& worker) { return worker.FileSetReadOnly(path, readOnly); });
}

foundation::TAttrCopyOptions FileCopyAttrUAC(const std::string& source, const std::string& target,
                                             foundation::TAttrCopyOptions options, foundation::TAttrCopyErrors* errors)
{
    foundation::TAttrCopyErrors localErrors{};
    const foundation::TAttrCopyOptions failed = foundation::FileCopyAttr(source, target, options, &localErrors);
    if (errors != nullptr)
        *errors = localErrors;
    if (failed == 0)
        return failed;
    const TElevatedWorkerProvider provider = s_workerProvider.load();
    for (size_t bit = 0; bit < foundation::kAttrCopyErrorCount; ++bit)
    {
        if ((failed & (1u << bit)) == 0 || !ElevationRequired(localErrors[bit]))
            continue;
        // Only the first rights-related failure asks; the worker then repeats every failed part.
        ::SetLastError(localErrors[bit]);
        if (provider != nullptr && RequestElevation(rselevationrequiredsetattributes, target))
        {
            if (IElevatedWorker* worker = provider())
                return worker->FileCopyAttr(source, target, failed);
        }
        ::SetLastError(localErrors[bit]);
        break;
    }
    return failed;
}

HANDLE FileOpenUAC(const std::string& path, uint32_t mode)
{
    const HANDLE result = Plain(path, INVALID_HANDLE_VALUE, [&] { return foundation::FileOpen(path, mode); });
    return Elevate(result, result == INVALID_HANDLE_VALUE, rselevationrequiredopen, path,
                   [&](IElevatedWorker& worker) { return worker.FileOpen(path, mode); });
}

HANDLE FileCreateUAC(const std::string& path, uint32_t mode)
{
    const HANDLE result = Plain(path, INVALID_HANDLE_VALUE, [&] { return foundation::FileCreate(path, mode, 0666); });
    return Elevate(result, result == INVALID_HANDLE_VALUE, rselevationrequiredcreate, path,
                   [&](IElevatedWorker& worker) { return worker.FileCreate(path, mode); });
}

bool FileCopyUAC(const std::string& source, const std::string& target, uint32_t options,
                 foundation::TFileCopyProgress progress, void* data)
{
    const bool result =
        Plain(source, false, [&] { return foundation::FileCopyEx(source, target, options, progress, data); });
    return Elevate(result, !result, rselevationrequiredcopy, source,
                   [&](IElevatedWorker& worker) { return worker.FileCopy(source, target, options, progress, data); });
}

bool DeleteFileUAC(const std::string& path)
{
    const bool result = Plain(path, false, [&] { return foundation::DeleteFile(path); });
    return Elevate(result, !result, rselevationrequireddelete, path,
                   [&](IElevatedWorker& worker) { return worker.DeleteFile(path); });
}

bool RemoveDirectoryUAC(const std::string& path)
{
    const bool result = Plain(path, false, [&] { return foundation::RemoveDirectory(path); });
    return Elevate(result, !result, rselevationrequireddelete, path,
                   [&](IElevatedWorker& worker) { return worker.RemoveDirectory(path); });
}

bool RenameFileUAC(const std::string& oldPath, const std::string& newPath)
{
    const bool result = Plain(oldPath, false, [&] { return foundation::RenameFile(oldPath, newPath); });
    return Elevate(result, !result, rselevationrequiredrename, oldPath,
                   [&](IElevatedWorker& worker) { return worker.RenameFile(oldPath, newPath); });
}

bool CreateDirectoryUAC(const std::string& path)
{
    const bool result = Plain(path, false, [&] { return foundation::CreateDirectory(path); });
    return Elevate(result, !result, rselevationrequiredcreate, path,
                   [&](IElevatedWorker& worker) { return worker.CreateDirectory(path); });
}

bool CreateHardLinkUAC(const std::string& existingName, const std::string& linkName)
{
    const bool result = Plain(linkName, false, [&] { return foundation::CreateHardLink(existingName, linkName); });
    return Elevate(result, !result, rselevationrequiredhardlink, linkName,
                   [&](IElevatedWorker& worker) { return worker.CreateHardLink(existingName, linkName); });
}

bool CreateSymbolicLinkUAC(const std::string& target, const std::string& linkName, int32_t targetAttributes)
{
    const bool result =
        Plain(linkName, false, [&] { return foundation::CreateSymbolicLink(target, linkName, targetAttributes); });
    return Elevate(result, !result, rselevationrequiredsymlink, linkName,
                   [&](IElevatedWorker& worker)
                   { return worker.CreateSymbolicLink(target, linkName, targetAttributes); });
}

uint32_t FindFirstUAC(const std::string& pattern, uint32_t flags, foundation::TSearchRecEx& rec)
{
    rec.Name.clear();
    // A failed search answers its error.
    const TPlainCallFault fault = s_plainCallFault.load();
    const uint32_t injected = fault != nullptr ? fault(pattern) : 0;
    if (injected != 0)
        rec.Flags = flags;
    const uint32_t result = injected != 0 ? injected : foundation::FindFirst(pattern, flags, rec);
    const TElevatedWorkerProvider provider = s_workerProvider.load();
    if (result == 0 || provider == nullptr || !ElevationRequired(result))
        return result;
    ::SetLastError(result);
    if (RequestElevation(rselevationrequiredopen, pattern))
    {
        if (IElevatedWorker* worker = provider())
        {
            foundation::FindClose(rec);
            rec.Flags |= kFindServedByWorker;
            rec.Name.clear();
            return worker->FindFirst(pattern, flags, rec);
        }
    }
    ::SetLastError(result);
    return result;
}

uint32_t FindNextUAC(foundation::TSearchRecEx& rec)
{
    if ((rec.Flags & kFindServedByWorker) == 0)
        return foundation::FindNext(rec);
    const TElevatedWorkerProvider provider = s_workerProvider.load();
    IElevatedWorker* worker = provider != nullptr ? provider() : nullptr;
    return worker != nullptr ? worker->FindNext(rec) : ERROR_NO_MORE_FILES;
}

void FindCloseUAC(foundation::TSearchRecEx& rec)
{
    if ((rec.Flags & kFindServedByWorker) == 0)
    {
        foundation::FindClose(rec);
        return;
    }
    const TElevatedWorkerProvider provider = s_workerProvider.load();
    if (IElevatedWorker* worker = provider != nullptr ? provider() : nullptr)
        worker->FindClose(rec);
    rec.Flags &= ~kFindServedByWorker;
}

bool ForceDirectoriesUAC(const std::string& path)
{
    const std::vector<std::string> steps = ForceDirectoriesSteps(path);
    if (steps.empty())
        return false;
    for (const std::string& folder : steps)
    {
        if (!DirectoryExistsUAC(folder) && !CreateDirectoryUAC(folder))
            return false;
    }
    return true;
}

namespace
{

HANDLE OpenOrCreateUAC(const std::string& fileName, uint32_t mode)
{
    const bool create = (mode & foundation::kOpenCreate) != 0;
    const HANDLE handle = create ? FileCreateUAC(fileName, mode) : FileOpenUAC(fileName, mode);
    if (handle == INVALID_HANDLE_VALUE)
    {
        const std::string message = "\"" + fileName + "\"\r\n" + rtl::SysErrorMessage(::GetLastError());
        if (create)
            throw rtl::EFCreateError("Unable to create file " + message);
        throw rtl::EFOpenError("Unable to open file " + message);
    }
    return handle;
}

} // namespace

TFileStreamUAC::TFileStreamUAC(const std::string& fileName, uint32_t mode)
    : TFileStreamEx(OpenOrCreateUAC(fileName, mode), fileName)
{
}

void TStringListUAC::LoadFromFile(const std::string& fileName)
{
    TFileStreamUAC stream(fileName, 0x40);
    LoadFromStream(stream);
}

void TStringListUAC::SaveToFile(const std::string& fileName) const
{
    // Creating over an existing hidden or system file fails with "access denied", which would ask for
    // rights that don't help: an existing file is rewritten in place and cut at the new end.
    if (!FileExistsUAC(fileName))
    {
        TFileStreamUAC stream(fileName, foundation::kOpenCreate);
        SaveToStream(stream);
        return;
    }
    TFileStreamUAC stream(fileName, foundation::kOpenWrite | foundation::kShareRead);
    SaveToStream(stream);
    if (!foundation::FileTruncate(stream.Handle(), stream.GetPosition()))
        throw rtl::EWriteError(rtl::SysErrorMessage(::GetLastError()));
}

std::string ReadWholeFileUAC(const std::string& fileName)
{
    filesources::TFileStreamUAC stream(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone);
    const int64_t size = stream.GetSize();
    if (size < 0 || static_cast<uint64_t>(size) > std::string().max_size())
        throw std::bad_alloc();
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t done = 0;
    while (done < bytes.size())
    {
        const size_t read = stream.Read(bytes.data() + done, bytes.size() - done);
        if (read == 0)
            throw rtl::EReadError("The file ended before its size.");
        done += read;
    }
    return bytes;
}

void SaveFileElevated(const std::string& fileName, std::string_view bytes)
{
    const std::string temp = foundation::MakeTempFileName(fileName, "tmp");
    if (temp.empty())
        throw rtl::EFCreateError(fileName);
    try
    {
        {
            filesources::TFileStreamUAC stream(temp, rtl::fmCreate);
            if (stream.Write(bytes.data(), bytes.size()) != bytes.size() || !stream.Flush())
                throw rtl::EWriteError(temp);
        }
        if (filesources::FileExistsUAC(fileName))
            filesources::FileCopyAttrUAC(
                fileName, temp, foundation::acoAttributes | foundation::acoOwnerGroup | foundation::acoPermissions);
        if (!filesources::RenameFileUAC(temp, fileName))
            throw rtl::EWriteError(rtl::SysErrorMessage(::GetLastError()));
    }
    catch (...)
    {
        filesources::DeleteFileUAC(temp);
        throw;
    }
}

} // namespace filesources
