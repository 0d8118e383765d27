// The Windows side of text comparison and GUIDs: CompareStringW under the user's locale, CoCreateGuid.
#include "foundation/TextCompare.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <objbase.h>

#include <string>

namespace foundation
{

namespace
{

bool ToWide(std::string_view text, std::wstring& wide)
{
    wide = rtl::Utf8ToWide(text);
    return true;
}

} // namespace

// Compares two UTF-8 texts under the user's locale and returns -1, 0 or 1, or nothing when the
// system can't compare them, so that the caller can tell failure from equality.
std::optional<int> SystemLocaleCompare(std::string_view a, std::string_view b, CollationOptions options)
{
    std::wstring wideA;
    std::wstring wideB;
    if (!ToWide(a, wideA) || !ToWide(b, wideB))
        return std::nullopt;
    DWORD flags = 0;
    if (options.ignoreCase)
        flags |= NORM_IGNORECASE;
    // With this flag "file2" sorts before "file10", since runs of digits compare by value.
    if (options.digitsAsNumbers)
        flags |= SORT_DIGITSASNUMBERS;
    if (options.stringSort)
        flags |= SORT_STRINGSORT;
    const int result = ::CompareStringW(LOCALE_USER_DEFAULT, flags, wideA.data(), static_cast<int>(wideA.size()),
                                        wideB.data(), static_cast<int>(wideB.size()));
    // Zero means failure, not equality, which is CSTR_EQUAL (2); it must be caught before the
    // subtraction or it would come out as -2.
    if (result == 0)
        return std::nullopt;
    return result - CSTR_EQUAL;
}

bool SystemNewGuid(Guid& guid) noexcept
{
    // Filled locally first, so the caller's guid stays untouched on failure.
    GUID system;
    if (FAILED(::CoCreateGuid(&system)))
        return false;
    guid.data1 = system.Data1;
    guid.data2 = system.Data2;
    guid.data3 = system.Data3;
    for (int i = 0; i < 8; ++i)
        guid.data4[i] = system.Data4[i];
    return true;
}

} // namespace foundation
