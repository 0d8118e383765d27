// A GTK "icon-theme.cache" of a theme folder: which icons each sub-folder holds, read once instead of
// listing the folders. The file is checked whole before it is used: every offset, count and name lies
// inside it, every chain walk is bounded, and a damaged file is simply not used.
#pragma once

#include "foundation/StringHashListUtf8.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fileviews::icons
{

class IIconThemeFiles;

class TIconCache
{
public:
    // The cache of `themeFolder`, or null when it is missing, older than the folder, or malformed.
    static std::unique_ptr<TIconCache> Load(const IIconThemeFiles& files, const std::string& themeFolder);
    // The cache in `bytes`, or null when they are malformed.
    static std::unique_ptr<TIconCache> FromBytes(std::string bytes);

    // Icon name → extension kind (in the data pointer) for the sub-folder, compared exactly; null when
    // the cache does not list it. Only kinds below `extensionCount` (the icon file extensions known)
    // are listed.
    std::unique_ptr<foundation::TStringHashListUtf8> GetDirectoryIcons(std::string_view subFolder,
                                                                       int extensionCount) const;

private:
    explicit TIconCache(std::string bytes)
        : m_bytes(std::move(bytes))
    {
    }
    bool Validate() const;
    uint16_t U16(uint64_t offset) const;
    uint32_t U32(uint64_t offset) const;
    bool Inside(uint64_t offset, uint64_t length) const noexcept;
    // The NUL-terminated text at `offset`, or false when its NUL is not inside the file.
    bool Text(uint64_t offset, std::string_view& text) const;

    std::string m_bytes;
};

} // namespace fileviews::icons
