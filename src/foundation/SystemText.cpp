#include "foundation/SystemText.h"

#include <windows.h>

namespace foundation::detail
{

void AppendWideFromUtf8(std::wstring& out, std::string_view text)
{
    if (text.empty())
        return;
    // A UTF-8 text never needs more UTF-16 units than it has bytes: convert once into that room.
    const size_t start = out.size();
    out.resize(start + text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data() + start,
                                             static_cast<int>(text.size()));
    out.resize(start + static_cast<size_t>(length > 0 ? length : 0));
}

std::wstring WideFromUtf8(std::string_view text)
{
    std::wstring result;
    AppendWideFromUtf8(result, text);
    return result;
}

std::string Utf8FromWide(std::wstring_view text)
{
    std::string result;
    if (text.empty())
        return result;
    result.resize(text.size() * 3);
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                                             static_cast<int>(result.size()), nullptr, nullptr);
    result.resize(static_cast<size_t>(length > 0 ? length : 0));
    return result;
}

} // namespace foundation::detail
