#include "foundation/DirectoryEnumeration.h"

#include "foundation/FilePrimitives.h"
#include "foundation/FileTypes.h"
#include "platform/rtl/Utf8.h"

#include <string>
#include <string_view>

namespace foundation
{

namespace
{

void ConvertEntry(TSearchRecEx& rec)
{
    WIN32_FIND_DATAW& data = rec.FindData;
    const uint64_t written =
        (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    rec.Time = (rec.Flags & kFindUnixTime) != 0 ? static_cast<uint64_t>(FileTimeToUnixSeconds(written)) : written;
    data.dwFileAttributes = CorrectReparseAttribute(data.dwFileAttributes, data.dwReserved0);
    rec.Size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    // Into the name's own capacity: no heap block an entry.
    rtl::AssignUtf16ToUtf8(rec.Name, std::u16string_view(reinterpret_cast<const char16_t*>(data.cFileName),
                                                         std::char_traits<wchar_t>::length(data.cFileName)));
    rec.Attr = data.dwFileAttributes;
}

} // namespace

TSearchRecEx::~TSearchRecEx()
{
    FindClose(*this);
}

uint32_t FindFirst(std::string_view pattern, uint32_t flags, TSearchRecEx& rec)
{
    FindClose(rec);
    rec.Name.clear();
    rec.Flags = flags;
    rec.FindHandle = ::FindFirstFileExW(ToLongPathUtf16(pattern).c_str(), FindExInfoBasic, &rec.FindData,
                                        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (rec.FindHandle == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    ConvertEntry(rec);
    return 0;
}

uint32_t FindNext(TSearchRecEx& rec)
{
    if (!::FindNextFileW(rec.FindHandle, &rec.FindData))
        return ::GetLastError();
    ConvertEntry(rec);
    return 0;
}

void FindClose(TSearchRecEx& rec) noexcept
{
    if (rec.FindHandle == INVALID_HANDLE_VALUE)
        return;
    const DWORD error = ::GetLastError();
    ::FindClose(rec.FindHandle);
    rec.FindHandle = INVALID_HANDLE_VALUE;
    ::SetLastError(error);
}

} // namespace foundation
