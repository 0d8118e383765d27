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
    if (found == files.end() || unreadable.contains(name))
        throw rtl::EFOpenError("Unable to open file \"" + name + "\"");
    return found->second;
}

bool TMemoryConfigFiles::Refused(const std::string& name)
{
    const bool refused = failWrites || !CanWrite(name);
    m_lastError = refused ? "Access denied." : "";
    return refused;
}

bool TMemoryConfigFiles::WriteFile(const std::string& name, std::string_view bytes)
{
    if (Refused(name))
        return false;
    files[name] = std::string(bytes);
    changes.push_back("write " + name);
    return true;
}

bool TMemoryConfigFiles::RenameFile(const std::string& from, const std::string& to)
{
    const auto found = files.find(from);
    if (found == files.end() || files.contains(to) || Refused(from) || Refused(to))
        return false;
    files[to] = std::move(found->second);
    files.erase(from);
    changes.push_back("rename " + from);
    return true;
}

bool TMemoryConfigFiles::DeleteFile(const std::string& name)
{
    if (Refused(name) || files.erase(name) == 0)
        return false;
    changes.push_back("delete " + name);
    return true;
}

bool TMemoryConfigFiles::CanRead(const std::string& name) const
{
    return files.contains(name) && !unreadable.contains(name);
}

bool TMemoryConfigFiles::CanWrite(const std::string& name) const
{
    for (const std::string& folder : readOnlyFolders)
        if (name.starts_with(folder) || name + "\\" == folder)
            return false;
    return true;
}

bool TMemoryConfigFiles::ForceDirectories(const std::string& name)
{
    std::string folder = name;
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    if (directories.contains(folder))
        return true;
    if (Refused(folder))
        return false;
    directories[folder] = true;
    return true;
}

bool TMemoryConfigFiles::CopyFileReplacing(const std::string& from, const std::string& to)
{
    const auto found = files.find(from);
    if (found == files.end())
    {
        m_lastError = "The system cannot find the file specified.";
        return false;
    }
    return WriteFile(to, std::string(found->second));
}

std::vector<std::string> TMemoryConfigFiles::ListFiles(const std::string& folder) const
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        if (name.starts_with(folder))
            names.push_back(name.substr(folder.size()));
    return names;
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
