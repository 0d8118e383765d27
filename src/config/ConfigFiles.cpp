#include "config/ConfigFiles.h"

#include "foundation/AppName.h"
#include "foundation/DebugLog.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xml/XmlReader.h"

namespace config
{

bool TMemoryConfigFiles::FileExists(const std::string& name) const
{
    return files.contains(name);
}

bool TMemoryConfigFiles::DirectoryExists(const std::string& name) const
{
    return directories.contains(name);
}

std::string TMemoryConfigFiles::ReadFile(const std::string& name) const
{
    const auto found = files.find(name);
    if (found == files.end())
        throw rtl::EFOpenError("Unable to open file \"" + name + "\"");
    return found->second;
}

bool TMemoryConfigFiles::WriteFile(const std::string& name, std::string_view bytes)
{
    if (failWrites)
        return false;
    files[name] = std::string(bytes);
    return true;
}

bool TMemoryConfigFiles::RenameFile(const std::string& from, const std::string& to)
{
    const auto found = files.find(from);
    if (found == files.end() || files.contains(to))
        return false;
    files[to] = std::move(found->second);
    files.erase(from);
    return true;
}

bool TMemoryConfigFiles::DeleteFile(const std::string& name)
{
    return files.erase(name) != 0;
}

void LoadXmlFile(const IConfigFiles& files, foundation::TXmlConfig& document, const std::string& name)
{
    if (!files.FileExists(name))
        throw foundation::EXmlConfigNotFound();
    const std::string bytes = files.ReadFile(name);
    if (bytes.empty())
        throw foundation::EXmlConfigEmpty();
    // Parsed once for the root test so that a foreign document never replaces the current one.
    const std::unique_ptr<xml::Document> parsed = xml::ReadXml(bytes);
    if (parsed->Root()->Name() != foundation::GetAppName())
        throw xml::EXMLReadError("Root element is not <" + std::string(foundation::GetAppName()) + ">.");
    document.LoadFromString(bytes);
    document.SetFileName(name);
}

bool TryLoadXmlFile(const IConfigFiles& files, foundation::TXmlConfig& document, const std::string& name)
{
    try
    {
        LoadXmlFile(files, document, name);
        return true;
    }
    catch (const std::exception& e)
    {
        foundation::LogDebug("Error loading configuration file ", name, ": ", e.what());
        return false;
    }
}

bool SaveXmlFile(IConfigFiles& files, const foundation::TXmlConfig& document, const std::string& name)
{
    bool saved = false;
    try
    {
        saved = files.WriteFile(name, document.SaveToString());
    }
    catch (const std::exception& e)
    {
        foundation::LogDebug("Cannot save configuration file ", name, ": ", e.what());
        return false;
    }
    if (!saved)
        foundation::LogDebug("Cannot save configuration file ", name);
    return saved;
}

void LoadJsonFile(const IConfigFiles& files, foundation::TJsonConfig& document, const std::string& name)
{
    document.LoadFromString(files.ReadFile(name));
}

} // namespace config
