// Owners of the system handles that the file units open. Each closer keeps the thread's last error,
// because the primitives report their failures through it and close on the way out.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace foundation
{

// Keeps the thread's last error across a cleanup on a failure path.
class LastErrorKeeper
{
public:
    LastErrorKeeper() noexcept
        : m_error(::GetLastError())
    {
    }
    ~LastErrorKeeper() { ::SetLastError(m_error); }
    LastErrorKeeper(const LastErrorKeeper&) = delete;
    LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;

private:
    DWORD m_error;
};

struct HandleCloser
{
    void operator()(HANDLE handle) const noexcept
    {
        LastErrorKeeper keep;
        ::CloseHandle(handle);
    }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct FindCloser
{
    void operator()(HANDLE handle) const noexcept
    {
        LastErrorKeeper keep;
        ::FindClose(handle);
    }
};
using UniqueFindHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

// INVALID_HANDLE_VALUE becomes an empty owner.
inline UniqueHandle AdoptFileHandle(HANDLE handle) noexcept
{
    return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

inline UniqueFindHandle AdoptFindHandle(HANDLE handle) noexcept
{
    return UniqueFindHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

} // namespace foundation
