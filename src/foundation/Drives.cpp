#include "foundation/Drives.h"

namespace foundation
{

std::string LabelFromDisplayName(std::string_view displayName)
{
    const size_t bracket = displayName.find('(');
    if (bracket == std::string_view::npos || bracket == 0)
        return std::string(displayName);
    size_t end = bracket;
    if (displayName[end - 1] == ' ')
        --end;
    return std::string(displayName.substr(0, end));
}

std::wstring ExtractBracedGuid(std::wstring_view text)
{
    const size_t open = text.find(L'{');
    if (open == std::wstring_view::npos)
        return {};
    const size_t close = text.find(L'}', open);
    if (close == std::wstring_view::npos)
        return {};
    return std::wstring(text.substr(open, close - open + 1));
}

bool IsLockedByDriveEncryption(uint32_t error) noexcept
{
    return error == 0x80310000u || error == 0x80310017u;
}

std::string AccountText(std::string_view domain, std::string_view account)
{
    if (domain.empty())
        return std::string(account);
    std::string text(domain);
    text += '\\';
    text += account;
    return text;
}

std::string ServerOfUncPath(std::string_view path)
{
    if (path.size() < 3 || path[0] != '\\' || path[1] != '\\')
        return {};
    const std::string_view rest = path.substr(2);
    return std::string(rest.substr(0, rest.find('\\')));
}

bool WaitWhileDisplayNameUnchanged(std::string_view noted, const std::function<std::string()>& displayName,
                                   const std::function<std::chrono::milliseconds()>& now,
                                   const std::function<void(std::chrono::milliseconds)>& sleep,
                                   const LabelWaitLimits& limits)
{
    while (!noted.empty() && static_cast<unsigned char>(noted.front()) <= 32)
        noted.remove_prefix(1);
    const std::chrono::milliseconds start = now();
    for (;;)
    {
        if (displayName() != noted)
            return true;
        if (now() - start >= limits.timeLimit)
            return false;
        sleep(limits.pause);
    }
}

} // namespace foundation
