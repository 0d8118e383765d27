// The few file operations that the companion files of the configuration need, behind one small
// interface, so that the formats stay portable and tests run them on a folder held in memory.
#pragma once

#include "foundation/JsonConfig.h"
#include "foundation/XmlConfig.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace config
{

class IConfigFiles
{
public:
    virtual ~IConfigFiles() = default;

    virtual bool FileExists(const std::string& name) const = 0;
    virtual bool DirectoryExists(const std::string& name) const = 0;
    // Raises rtl::EFOpenError when the file cannot be read.
    virtual std::string ReadFile(const std::string& name) const = 0;
    // Replaces the file whole so that a failure leaves the old one intact; false on failure.
    virtual bool WriteFile(const std::string& name, std::string_view bytes) = 0;
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
    virtual bool DeleteFile(const std::string& name) = 0;

    // What the load and save chain asks besides. The defaults suit a store that never refuses.
    // Whether the file opens for reading while others may only read it.
    virtual bool CanRead(const std::string& name) const { return FileExists(name); }
    // Whether the file or folder opens for writing.
    virtual bool CanWrite(const std::string& /*name*/) const { return true; }
    // Creates the folder with its missing parents; true when it exists afterwards.
    virtual bool ForceDirectories(const std::string& /*name*/) { return true; }
    // The file's size; -1 for a missing file or a folder.
    virtual int64_t FileSize(const std::string& name) const
    {
        return FileExists(name) ? static_cast<int64_t>(ReadFile(name).size()) : -1;
    }
    // Replaces `to` by a copy of `from`; false on failure.
    virtual bool CopyFileReplacing(const std::string& from, const std::string& to)
    {
        return FileExists(from) && WriteFile(to, ReadFile(from));
    }
    // The files below `folder` (with its trailing separator), sub-folders included, as names relative
    // to it.
    virtual std::vector<std::string> ListFiles(const std::string& /*folder*/) const { return {}; }
    // Why the last write, copy or folder creation of this thread failed, in the system's words.
    virtual std::string LastErrorMessage() const { return {}; }
};

// The real file system (Windows only).
IConfigFiles& SystemConfigFiles();

// A folder in memory for tests and tools; names are compared exactly.
class TMemoryConfigFiles : public IConfigFiles
{
public:
    bool FileExists(const std::string& name) const override;
    bool DirectoryExists(const std::string& name) const override;
    std::string ReadFile(const std::string& name) const override;
    bool WriteFile(const std::string& name, std::string_view bytes) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    bool DeleteFile(const std::string& name) override;

    bool CanRead(const std::string& name) const override;
    bool CanWrite(const std::string& name) const override;
    bool ForceDirectories(const std::string& name) override;
    bool CopyFileReplacing(const std::string& from, const std::string& to) override;
    std::vector<std::string> ListFiles(const std::string& folder) const override;
    std::string LastErrorMessage() const override { return m_lastError; }

    std::map<std::string, std::string> files;
    std::map<std::string, bool> directories;
    bool failWrites = false;
    // Folders (with their trailing separator) in which nothing may be written, created or removed.
    std::set<std::string> readOnlyFolders;
    // Files that exist but may not be read.
    std::set<std::string> unreadable;
    // Every write, copy, rename and delete in order, so tests can tell that nothing was touched.
    std::vector<std::string> changes;

private:
    bool Refused(const std::string& name);
    std::string m_lastError;
};

// Loads an XML store from a file as the store itself does: raises foundation::EXmlConfigNotFound,
// EFOpenError, EXmlConfigEmpty or xml::EXMLReadError (also for a root that isn't the application's);
// the document stays as it was when anything fails.
void LoadXmlFile(const IConfigFiles& files, foundation::TXmlConfig& document, const std::string& name);
// LoadXmlFile with every failure written to the debug log; false then, and the document untouched.
bool TryLoadXmlFile(const IConfigFiles& files, foundation::TXmlConfig& document, const std::string& name);
// Saves the document; a failure is logged as "Cannot save configuration file <name>" and answers false.
bool SaveXmlFile(IConfigFiles& files, const foundation::TXmlConfig& document, const std::string& name);

void LoadJsonFile(const IConfigFiles& files, foundation::TJsonConfig& document, const std::string& name);

} // namespace config
