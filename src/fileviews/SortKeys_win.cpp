// The system's sort keys: LCMapStringEx under the user's default locale, with the flags that the
// text comparison gives CompareStringW.
#include "fileviews/SortKeys.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>

namespace fileviews
{

namespace
{

// The text as UTF-16 in a buffer kept for the thread: ASCII, the usual file name, is widened as it
// stands; anything else goes through the converter the text comparison uses.
const std::wstring& Widened(std::string_view text)
{
    thread_local std::wstring t_wide;
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        t_wide.assign(text.begin(), text.end());
    else
        t_wide = rtl::Utf8ToWide(text);
    return t_wide;
}

} // namespace

bool HaveSystemSortKeys() noexcept
{
    return true;
}

bool AppendSystemSortKey(std::string_view text, foundation::CollationOptions options, std::string& keys)
{
    const std::wstring& wide = Widened(text);
    DWORD flags = LCMAP_SORTKEY;
    if (options.ignoreCase)
        flags |= NORM_IGNORECASE;
    if (options.digitsAsNumbers)
        flags |= SORT_DIGITSASNUMBERS;
    if (options.stringSort)
        flags |= SORT_STRINGSORT;
    const size_t start = keys.size();
    const auto map = [&](int room)
    {
        return ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), static_cast<int>(wide.size()),
                               room ? reinterpret_cast<LPWSTR>(keys.data() + start) : nullptr, room, nullptr, nullptr,
                               0);
    };
    // A key takes a few bytes a character: try room that usually fits before asking for the size.
    int room = static_cast<int>(wide.size() * 6 + 16);
    keys.resize(start + static_cast<size_t>(room));
    int length = map(room);
    if (length == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER)
    {
        room = map(0);
        if (room > 0)
        {
            keys.resize(start + static_cast<size_t>(room));
            length = map(room);
        }
    }
    if (length <= 0)
    {
        keys.resize(start);
        return false;
    }
    // The key ends in a zero byte, which compares below every other byte: dropping it keeps the order.
    keys.resize(start + static_cast<size_t>(length) - 1);
    return true;
}

} // namespace fileviews
