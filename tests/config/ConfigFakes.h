// Stand-ins for the file model and the search templates, and fixture access, for the config tests.
#pragma once

#include "config/FileServices.h"
#include "config/WindowColor.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>

namespace config::test
{

// A file described by plain fields, which a test can change after construction.
struct FakeFile final : IFileInfo
{
    std::string name;
    bool directory = false;
    bool linkToDirectory = false;
    bool hasAttributes = true;
    std::string attributes;

    FakeFile(std::string fileName, std::string attributeText = "-a--", bool isDirectory = false)
        : name(std::move(fileName))
        , directory(isDirectory)
        , attributes(std::move(attributeText))
    {
    }

    std::string GetName() const override { return name; }
    std::string GetExtension() const override
    {
        // The last dot counts and is not returned: "a.tar.gz" gives "gz", "a." gives an empty
        // text, and ".profile" gives "profile".
        const size_t dot = name.rfind('.');
        return dot == std::string::npos ? std::string() : name.substr(dot + 1);
    }
    bool IsDirectory() const override { return directory; }
    bool IsLinkToDirectory() const override { return linkToDirectory; }
    bool GetAttributesText(std::string& text) const override
    {
        // Without attributes the text is cleared too, so a caller never sees what an earlier call
        // left in it.
        text = hasAttributes ? attributes : std::string();
        return hasAttributes;
    }
};

// Accepts the files for which its predicate holds.
struct FakeTemplate final : ISearchTemplate
{
    // Must not be empty, since calling an empty std::function throws. A clone copies it, so
    // anything captured by reference is shared with the original and has to outlive both.
    std::function<bool(const IFileInfo&)> accepts;

    explicit FakeTemplate(std::function<bool(const IFileInfo&)> predicate)
        : accepts(std::move(predicate))
    {
    }
    std::unique_ptr<ISearchTemplate> Clone() const override { return std::make_unique<FakeTemplate>(accepts); }
    bool CheckFile(const IFileInfo& file) const override { return accepts(file); }
};

struct FakeTemplateList final : ISearchTemplateList
{
    // Keys have to be entered in lower case by the test; the map does not convert them.
    std::map<std::string, FakeTemplate> templates; // lower-case names

    const ISearchTemplate* TemplateByName(std::string_view name) const override;
};

// Sets the window colour's answer for the life of the object.
class ScopedDarkMode
{
public:
    explicit ScopedDarkMode(bool dark);
    ~ScopedDarkMode();
    // Changes the answer in mid-test without a new object; the flag is atomic, so a read from
    // another thread at that moment is well defined.
    void Set(bool dark) { m_state->store(dark); }

private:
    std::shared_ptr<std::atomic<bool>> m_state;
};

std::string ReadFixture(const std::string& name);

} // namespace config::test
