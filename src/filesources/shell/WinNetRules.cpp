#include "filesources/shell/WinNetRules.h"

#include "foundation/PathUtils.h"

#include <algorithm>

namespace filesources::shell
{
namespace
{

constexpr uint32_t kAttributeHidden = 0x2;
constexpr uint32_t kAttributeSystem = 0x4;
constexpr uint32_t kAttributeDirectory = 0x10;

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

bool IsNetworkPath(std::string_view path)
{
    const std::string stripped = foundation::StripTrailingDelimiter(path);
    return std::count(stripped.begin(), stripped.end(), '\\') < 3;
}

std::string WinNetParentWithoutBrowsing(std::string_view path)
{
    if (!path.starts_with("\\\\"))
        return "\\";
    std::string parent = foundation::ParentFolderOf(path);
    if (IsNetworkPath(path) && parent.starts_with("\\"))
        parent.erase(0, 1);
    return parent.empty() ? "\\" : parent;
}

std::string WinNetRemoteName(std::string_view path)
{
    if (IsNetworkPath(path))
        return foundation::StripTrailingDelimiter(path);
    const size_t serverEnd = path.find('\\', 2);
    const size_t shareEnd = serverEnd == std::string_view::npos ? serverEnd : path.find('\\', serverEnd + 1);
    return std::string(shareEnd == std::string_view::npos ? path : path.substr(0, shareEnd));
}

std::string WinNetExecutePath(std::string_view fullPath)
{
    return foundation::EnsureLeadingBackslash(fullPath);
}

uint32_t ShareAttributes(std::string_view name, uint32_t type)
{
    uint32_t attributes = 0;
    switch (type & 0xFF)
    {
    case kShareDisk:
        attributes = kAttributeDirectory;
        break;
    case kShareIpc:
        attributes = kAttributeSystem;
        break;
    default:
        break;
    }
    if ((type & kShareSpecial) != 0 || EqualsIgnoringAsciiCase(name, "FAX$") || EqualsIgnoringAsciiCase(name, "PRINT$"))
        attributes |= kAttributeHidden;
    return attributes;
}

} // namespace filesources::shell
