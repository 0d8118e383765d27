// The system's sort keys: LCMapStringEx under the user's default locale, with the flags that the
// text comparison gives CompareStringW.
#include "fileviews/SortKeys.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

namespace fileviews
{

bool HaveSystemSortKeys() noexcept
{
    return true;
}

bool SystemSortKey(std::string_view text, foundation::CollationOptions options, std::string& key)
{
    const std::wstring wide = rtl::Utf8ToWide(text);
    DWORD flags = LCMAP_SORTKEY;
    if (options.ignoreCase)
        flags |= NORM_IGNORECASE;
    if (options.digitsAsNumbers)
        flags |= SORT_DIGITSASNUMBERS;
    if (options.stringSort)
        flags |= SORT_STRINGSORT;
    // A key is a few bytes a character; try a buffer that usually fits before asking for the size.
    key.resize(wide.size() * 6 + 16);
    int length =
        ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), static_cast<int>(wide.size()),
                        reinterpret_cast<LPWSTR>(key.data()), static_cast<int>(key.size()), nullptr, nullptr, 0);
    if (length == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER)
    {
        length = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), static_cast<int>(wide.size()), nullptr,
                                 0, nullptr, nullptr, 0);
        if (length <= 0)
            return false;
        key.resize(static_cast<size_t>(length));
        length = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), static_cast<int>(wide.size()),
                                 reinterpret_cast<LPWSTR>(key.data()), length, nullptr, nullptr, 0);
    }
    if (length <= 0)
        return false;
    // The key ends in a zero byte, which compares below every other byte: dropping it keeps the order.
    key.resize(static_cast<size_t>(length) - 1);
    return true;
}

} // namespace fileviews
