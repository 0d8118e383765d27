/*
 * Reads the disk for the icon themes through std::filesystem and ifstream. The one shared object
 * holds no state; failures come back as false or a shorter list, and the std::error_code overloads
 * keep missing entries from throwing.
 */
#include "fileviews/icons/IconThemeFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fileviews::icons
{
namespace
{

namespace fs = std::filesystem;

// Building from a std::u8string makes the path read the bytes as UTF-8; a plain std::string would
// be taken in the ANSI code page on Windows.
fs::path ToPath(std::string path)
{
#ifndef _WIN32
    for (char& c : path)
        if (c == '\\')
            c = '/';
#endif
    return fs::path(std::u8string(path.begin(), path.end()));
}

class SystemFiles final : public IIconThemeFiles
{
public:
    bool FileExists(const std::string& path) const override
    {
        std::error_code error;
        return fs::is_regular_file(ToPath(path), error);
    }

    bool DirectoryExists(const std::string& path) const override
    {
        std::error_code error;
        return fs::is_directory(ToPath(path), error);
    }

    bool ModificationTime(const std::string& path, int64_t& time) const override
    {
        std::error_code error;
        auto stamp = fs::last_write_time(ToPath(path), error);
        if (error)
            return false;
        // Raw ticks of the file clock: fit for comparing two files, not for showing as a date.
        time = static_cast<int64_t>(stamp.time_since_epoch().count());
        return true;
    }

    bool ReadFile(const std::string& path, std::string& bytes) const override
    {
        std::ifstream file(ToPath(path), std::ios::binary);
        if (!file)
            return false;
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return !file.bad();
    }

    std::vector<std::string> ListDirectory(const std::string& path) const override
    {
        std::vector<std::string> names;
        std::error_code error;
        // A folder that cannot be opened ends the loop before its first pass; a later error ends
        // it with the names read so far.
        for (fs::directory_iterator it(ToPath(path), error), end; !error && it != end; it.increment(error))
        {
            auto name = it->path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        return names;
    }
};

} // namespace

IIconThemeFiles& SystemIconThemeFiles()
{
    static SystemFiles files;
    return files;
}

} // namespace fileviews::icons
