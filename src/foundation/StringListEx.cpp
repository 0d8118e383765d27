/*
 * Loads and saves a string list through file streams and compares its entries in the user's locale
 * order. The file methods own the stream for one call and leave the text format to LoadFromStream
 * and SaveToStream. Saving creates a missing file but reopens an existing one in place, which is
 * why only that path truncates.
 */
#include "foundation/StringListEx.h"

#include "foundation/FilePrimitives.h"
#include "foundation/FileStreamEx.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace foundation
{

void TStringListEx::LoadFromFile(const std::string& fileName)
{
    TFileStreamEx stream(fileName, 0x40);
    LoadFromStream(stream);
}

void TStringListEx::SaveToFile(const std::string& fileName) const
{
    if (!FileExists(fileName))
    {
        TFileStreamEx stream(fileName, kOpenCreate);
        SaveToStream(stream);
        return;
    }
    TFileStreamEx stream(fileName, 0x21);
    SaveToStream(stream);
    // The stream position now marks the end of the new text. Writing 60 bytes over a 100-byte file
    // would otherwise leave 40 old bytes behind it.
    if (!FileTruncate(stream.Handle(), stream.GetPosition()))
        throw rtl::EWriteError(rtl::SysErrorMessage(::GetLastError()));
}

int TStringListEx::DoCompareText(std::string_view a, std::string_view b) const
{
    const std::u16string wideA = rtl::Utf8ToUtf16(a);
    const std::u16string wideB = rtl::Utf8ToUtf16(b);
    const DWORD flags = CaseSensitive() ? 0 : NORM_IGNORECASE;
    const int result = ::CompareStringW(LOCALE_USER_DEFAULT, flags, reinterpret_cast<const wchar_t*>(wideA.data()),
                                        static_cast<int>(wideA.size()), reinterpret_cast<const wchar_t*>(wideB.data()),
                                        static_cast<int>(wideB.size()));
    // The system refuses nothing that UTF-16 can hold; should it fail, code points still give an order.
    if (result == 0)
        return CaseSensitive() ? rtl::CompareStr(a, b) : rtl::CompareText(a, b);
    // CompareStringW answers 1, 2 or 3, so subtracting CSTR_EQUAL (2) gives -1, 0 or 1.
    if (result != CSTR_EQUAL || !CaseSensitive())
        return result - CSTR_EQUAL;
    const size_t common = std::min(wideA.size(), wideB.size()) * sizeof(char16_t);
    const int bytes = std::memcmp(wideA.data(), wideB.data(), common);
    if (bytes != 0)
        return bytes;
    return wideA.size() < wideB.size() ? -1 : wideA.size() > wideB.size() ? 1 : 0;
}

} // namespace foundation
