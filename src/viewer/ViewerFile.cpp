/*
 * Picks one of three ways to hand a file's bytes to the viewer: a buffer filled at once, a cache
 * that reads on demand, or a read-only mapping. The size is tested first, then the requested
 * access and the kind of volume; mapping is what remains. ReadAt does the reading for the first
 * two ways. A buffered file is closed again on return, while the other two objects keep what they
 * need open for as long as they live.
 */
#include "viewer/ViewerFile.h"

#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SystemHandles.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace viewer
{
namespace
{

using foundation::UniqueHandle;

std::string LastErrorText()
{
    return foundation::GetSystemErrorText(::GetLastError());
}

struct ViewUnmapper
{
    void operator()(const void* view) const noexcept { ::UnmapViewOfFile(view); }
};

// The mapped bytes stay valid while the view, the mapping and the file are open.
class TViewerMappedFile : public TViewerMemoryData
{
public:
    TViewerMappedFile(UniqueHandle file, UniqueHandle mapping, const void* view, int64_t size)
        : TViewerMemoryData(TViewerDataKind::Mapped, static_cast<const uint8_t*>(view), size)
        , m_file(std::move(file))
        , m_mapping(std::move(mapping))
        , m_view(view)
    {
    }

private:
    // Members are destroyed in reverse order of declaration: the view is unmapped first, then the
    // mapping and the file are closed. Keep m_view last.
    UniqueHandle m_file;
    UniqueHandle m_mapping;
    std::unique_ptr<const void, ViewUnmapper> m_view;
};

// Loops until `count` bytes are there; on failure `buffer` may be partly filled. The position
// travels in the OVERLAPPED, so no seek is needed before a call. A count of 0 succeeds without
// reading.
bool ReadAt(HANDLE file, int64_t offset, void* buffer, size_t count, std::string& error)
{
    auto* bytes = static_cast<char*>(buffer);
    while (count > 0)
    {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        // An offset of 5 GiB, 0x140000000, splits into Offset 0x40000000 and OffsetHigh 1.
        at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
        // ReadFile counts in a DWORD; asking for at most 1 GiB at a time keeps a 64-bit count from
        // being cut off.
        const DWORD ask = static_cast<DWORD>(std::min<size_t>(count, 1 << 30));
        DWORD got = 0;
        if (!::ReadFile(file, bytes, ask, &got, &at))
        {
            error = LastErrorText();
            return false;
        }
        if (got == 0)
        {
            // The file became shorter than when it was opened.
            error = foundation::GetSystemErrorText(ERROR_HANDLE_EOF);
            return false;
        }
        bytes += got;
        count -= got;
        offset += got;
    }
    return true;
}

} // namespace

bool IsOnVolatileVolume(const std::string& name)
{
    const std::wstring wide = foundation::ToLongPathUtf16(name);
    wchar_t root[MAX_PATH + 1]{};
    if (!::GetVolumePathNameW(wide.c_str(), root, MAX_PATH))
    {
        // A UNC path is a share; anything else unknown is taken for local.
        const std::u16string plain = foundation::Utf8ToUtf16(name);
        // `\\server\share` passes; a `\\?\` path does not, as that prefix also stands before local
        // drives.
        return plain.size() > 2 && plain[0] == u'\\' && plain[1] == u'\\' && plain[2] != u'?';
    }
    switch (::GetDriveTypeW(root))
    {
    case DRIVE_REMOTE:
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<IViewerData> OpenViewerFile(const std::string& name, TFileOpenFunction opener, std::string& error,
                                            TViewerFileAccess access)
{
    error.clear();
    const uint32_t mode = foundation::kOpenRead | foundation::kShareAll;
    UniqueHandle file = foundation::AdoptFileHandle(opener ? opener(name, mode) : foundation::FileOpen(name, mode));
    if (!file)
    {
        error = LastErrorText();
        return nullptr;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0)
    {
        error = LastErrorText();
        return nullptr;
    }
    const int64_t fileSize = size.QuadPart;
    // An empty file has to end here, since CreateFileMappingW fails for a file of length zero.
    if (fileSize <= kMaxBufferedFileSize)
    {
        std::string bytes(static_cast<size_t>(fileSize), '\0');
        if (!ReadAt(file.get(), 0, bytes.data(), bytes.size(), error))
            return nullptr;
        return std::make_unique<TViewerMemoryData>(TViewerDataKind::Buffered, std::move(bytes));
    }
    if (access == TViewerFileAccess::ReadCache || IsOnVolatileVolume(name))
    {
        // The reader lambda shares ownership of the handle, so it can be copied; the last copy to
        // go closes the file.
        std::shared_ptr<void> shared(file.release(), [](HANDLE handle) { ::CloseHandle(handle); });
        return std::make_unique<TViewerReadCache>(
            fileSize, [shared](int64_t offset, void* buffer, size_t count, std::string& readError)
            { return ReadAt(shared.get(), offset, buffer, count, readError); });
    }
    UniqueHandle mapping(::CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping)
    {
        error = LastErrorText();
        return nullptr;
    }
    const void* view = ::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
    if (!view)
    {
        error = LastErrorText();
        return nullptr;
    }
    return std::make_unique<TViewerMappedFile>(std::move(file), std::move(mapping), view, fileSize);
}

} // namespace viewer
