// Listing a folder: FindFirst, FindNext and FindClose fill a TSearchRecEx per entry with its UTF-8
// name, 64-bit size and a link test that knows which reparse points stand for another name.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation
{

// Flag of FindFirst: Time holds seconds since 1970 (0 for earlier times) instead of a file time.
constexpr uint32_t kFindUnixTime = 0x80000000;

// One entry plus the state of the running search. The search lives from FindFirst to FindClose; the
// record can't be copied meanwhile, and closes a search left open when it goes.
struct TSearchRecEx
{
    TSearchRecEx() = default;
    TSearchRecEx(const TSearchRecEx&) = delete;
    TSearchRecEx& operator=(const TSearchRecEx&) = delete;
    ~TSearchRecEx();

    uint64_t Time = 0;
    int64_t Size = 0;
    uint32_t Attr = 0; // REPARSE_POINT only for links (name-surrogate tags)
    std::string Name;
    uint32_t Flags = 0;
    HANDLE FindHandle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW FindData{}; // as the system gave it, with the same REPARSE_POINT correction
};

// 0 on success, else the system error: ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND
// for a missing folder, ERROR_ACCESS_DENIED for a folder the user may not list. The entries "." and
// ".." come as the system lists them.
uint32_t FindFirst(std::string_view pattern, uint32_t flags, TSearchRecEx& rec);
// 0 on success; ERROR_NO_MORE_FILES at the end.
uint32_t FindNext(TSearchRecEx& rec);
// Always call it, also after FindFirst failed; a second call does nothing.
void FindClose(TSearchRecEx& rec) noexcept;

} // namespace foundation
