// Any bytes as the hot-key file: loading either succeeds or raises the store's errors, and once loaded
// the hot keys save, load back and save again to the same bytes.
#include "foundation/Keyboard.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/rtl/Exceptions.h"

#include <cstdlib>
#include <map>

namespace
{

class Files final : public hotkeys::IHotkeyFiles
{
public:
    bool FileExists(const std::string& name) const override { return files.contains(name); }
    std::string ReadFile(const std::string& name) const override { return files.at(name); }
    bool WriteFile(const std::string& name, std::string_view bytes) override
    {
        files[name] = std::string(bytes);
        return true;
    }
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        if (!files.contains(from) || files.contains(to))
            return false;
        files[to] = files[from];
        files.erase(from);
        return true;
    }

    std::map<std::string, std::string> files;
};

const std::string kName = "shortcuts.scf";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Files files;
    files.files[kName] = std::string(reinterpret_cast<const char*>(data), size);
    hotkeys::THotKeyManager manager(files, "1.0");
    try
    {
        manager.Load(kName);
    }
    catch (const rtl::Exception&)
    {
        return 0;
    }
    if (!manager.Save(kName))
        std::abort();
    const std::string first = files.files[kName];
    hotkeys::THotKeyManager again(files, "1.0");
    again.Load(kName);
    if (!again.Save(kName) || files.files[kName] != first)
        std::abort();
    return 0;
}
