// A folder in memory for the hot-key file's tests.
#pragma once

#include "main/hotkeys/HotkeyManager.h"
#include "platform/rtl/Exceptions.h"

#include <map>

namespace hotkeys::test
{

// Keeps whole files as strings under the name exactly as given, so names that differ in case are
// different files. The two switches make writes or reads fail on demand.
class MemoryHotkeyFiles final : public IHotkeyFiles
{
public:
    bool FileExists(const std::string& name) const override { return files.contains(name); }
    std::string ReadFile(const std::string& name) const override
    {
        const auto found = files.find(name);
        if (found == files.end() || unreadable)
            throw rtl::EFOpenError("Unable to open file \"" + name + "\"");
        return found->second;
    }
    bool WriteFile(const std::string& name, std::string_view bytes) override
    {
        // A failed write leaves the earlier content as it was.
        if (failWrites)
            return false;
        files[name] = std::string(bytes);
        return true;
    }
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        const auto found = files.find(from);
        // A rename never overwrites: the target must be free, so renaming a file to its own name
        // fails too.
        if (found == files.end() || files.contains(to))
            return false;
        files[to] = std::move(found->second);
        files.erase(from);
        return true;
    }

    std::map<std::string, std::string> files;
    bool failWrites = false;
    bool unreadable = false;
};

} // namespace hotkeys::test
