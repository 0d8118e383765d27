// What the file operations need of a search template: how deep it searches and the tests it prepares
// for directory names and files. The search subsystem implements both.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

class TFile;

// The prepared tests of one template, made once per build.
class TFindFileChecks
{
public:
    virtual ~TFindFileChecks() = default;
    virtual bool CheckDirectoryName(std::string_view name) const = 0;
    // `rootDir` is the base of relative excluded-directory masks.
    virtual bool CheckDirectoryNameEx(std::string_view fullPath, std::string_view rootDir) const = 0;
    virtual bool CheckFile(const TFile& file) const = 0;
};

class TSearchTemplate
{
public:
    virtual ~TSearchTemplate() = default;
    // -1 for unlimited; 0 lists the selected directories' contents and enters nothing found in them.
    virtual int SearchDepth() const = 0;
    virtual std::unique_ptr<TFindFileChecks> PrepareChecks() const = 0;
    // The name the user gave it; empty for an unnamed one.
    virtual std::string TemplateName() const { return {}; }
};

} // namespace filesources
