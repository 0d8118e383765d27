// What the configuration needs of the file model and of the saved search templates, and no more:
// the real file record and search templates plug in behind these interfaces.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace filesources
{
class TFile;
}

namespace config
{

// One file of a file list, as file colouring and file associations look at it.
class IFileInfo
{
public:
    virtual ~IFileInfo() = default;

    // The name with its extension, without the path.
    virtual std::string GetName() const = 0;
    // The text after the last "." of the name; empty when there is none.
    virtual std::string GetExtension() const = 0;
    virtual bool IsDirectory() const = 0;
    virtual bool IsLinkToDirectory() const = 0;
    // The attributes property's text as the default formatter gives it; false when the file carries
    // no attributes property.
    virtual bool GetAttributesText(std::string& text) const = 0;
    // The file-model entry it stands for, which search templates test in full; null for none.
    virtual const filesources::TFile* GetFile() const { return nullptr; }
};

// A saved search: a template copy that file colouring owns and asks from any thread.
class ISearchTemplate
{
public:
    virtual ~ISearchTemplate() = default;

    virtual std::unique_ptr<ISearchTemplate> Clone() const = 0;
    // May run on several file-list workers at once: a template keeps what one call computes (the
    // limit of a relative age, for one) in that call, never in itself.
    virtual bool CheckFile(const IFileInfo& file) const = 0;
};

// A mask that names a saved search: not empty and beginning with ">".
constexpr bool IsMaskSearchTemplate(std::string_view mask) noexcept
{
    return !mask.empty() && mask.front() == '>';
}

class ISearchTemplateList
{
public:
    virtual ~ISearchTemplateList() = default;

    // The template whose name equals `name` without regard to case and a leading ">"; null when none.
    virtual const ISearchTemplate* TemplateByName(std::string_view name) const = 0;
};

} // namespace config
