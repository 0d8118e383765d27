// The few file operations that the companion files of the configuration need, behind one small
// interface, so that the formats stay portable and tests run them on a folder held in memory.
#pragma once

#include "foundation/JsonConfig.h"
#include "foundation/XmlConfig.h"

#include <map>
#include <string>
#include <string_view>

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

    std::map<std::string, std::string> files;
    std::map<std::string, bool> directories;
    bool failWrites = false;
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
