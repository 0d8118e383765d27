// The configuration's file operations on the real file system.
#include "config/ConfigFiles.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SafeSave.h"

namespace config
{
namespace
{

class TSystemConfigFiles final : public IConfigFiles
{
public:
    bool FileExists(const std::string& name) const override { return foundation::FileExists(name); }
    bool DirectoryExists(const std::string& name) const override { return foundation::DirectoryExists(name); }
    std::string ReadFile(const std::string& name) const override
    {
        return foundation::ReadWholeFile(name, foundation::FileSharing::DenyNone);
    }
    bool WriteFile(const std::string& name, std::string_view bytes) override
    {
        return foundation::SafeSaveFile(name, bytes).Succeeded();
    }
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        return foundation::RenameFile(from, to);
    }
    bool DeleteFile(const std::string& name) override { return foundation::DeleteFile(name); }
};

} // namespace

IConfigFiles& SystemConfigFiles()
{
    static TSystemConfigFiles s_files;
    return s_files;
}

} // namespace config
