// What the icon themes read from the disk, behind an interface so that the theme engine, its cache
// validator and the zip reader stay portable and their tests can hand them any folder tree. Paths use
// "\" between their parts, as the themes build them; the system reader maps it where needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fileviews::icons
{

class IIconThemeFiles
{
public:
    virtual ~IIconThemeFiles() = default;
    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool DirectoryExists(const std::string& path) const = 0;
    // In any unit that orders times; false when the entry does not exist.
    virtual bool ModificationTime(const std::string& path, int64_t& time) const = 0;
    virtual bool ReadFile(const std::string& path, std::string& bytes) const = 0;
    // The names in the folder, without "." and ".."; empty when it cannot be listed.
    virtual std::vector<std::string> ListDirectory(const std::string& path) const = 0;
};

// The disk of this system (std::filesystem; on POSIX every "\" becomes "/").
IIconThemeFiles& SystemIconThemeFiles();

} // namespace fileviews::icons
