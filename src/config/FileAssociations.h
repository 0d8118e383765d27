// The user's file associations: file types, each a set of extensions with named actions, kept in
// "extassoc.xml"; the older text file "ravlen.ext" is converted once.
#pragma once

#include "config/ConfigFiles.h"
#include "config/FileServices.h"
#include "foundation/ResourceStrings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace config
{

inline const foundation::ResourceString rsMsgUserDidNotSetExtension{"ulng.rsmsguserdidnotsetextension", "<NO EXT>"};
inline const foundation::ResourceString rsMsgUserDidNotSetName{"ulng.rsmsguserdidnotsetname", "<NO NAME>"};

// The catalogue's texts as they are when the texts are made.
struct AssociationTexts
{
    std::string noExtension = rsMsgUserDidNotSetExtension.Str();
    std::string noName = rsMsgUserDidNotSetName.Str();
};

class TExtActionCommand
{
public:
    TExtActionCommand(std::string actionName, std::string command, std::string parameters, std::string startPath);

    std::unique_ptr<TExtActionCommand> Clone() const;
    bool IsSeparator() const noexcept;

    std::string actionName;
    std::string command;
    std::string parameters;
    std::string startPath;
    int32_t iconIndex = -1;
};

using TExtActionList = std::vector<std::unique_ptr<TExtActionCommand>>;

class TExtAction
{
public:
    std::string GetExtensionsText(const AssociationTexts& texts = {}) const;
    // Appends the "|"-separated pieces (empty ones too, but not an empty last one); a list left
    // empty gets the "<NO EXT>" text as its only extension.
    void SetExtensionsText(std::string_view text, const AssociationTexts& texts = {});
    // Without regard to ASCII case.
    bool HasExtension(std::string_view extension) const;

    std::string name;
    std::string iconFile;
    int32_t iconIndex = 0;
    std::vector<std::string> extensions;
    TExtActionList actions;
};

class TExts
{
public:
    static constexpr std::string_view kFileName = "extassoc.xml";
    static constexpr std::string_view kLegacyFileName = "ravlen.ext";

    // `log` receives the operation-log lines of the conversion (information).
    explicit TExts(std::function<void(const std::string&)> log = {});

    size_t Count() const noexcept { return m_items.size(); }
    TExtAction& GetItem(size_t index) { return *m_items.at(index); }
    const TExtAction& GetItem(size_t index) const { return *m_items.at(index); }
    void AddItem(std::unique_ptr<TExtAction> item) { m_items.push_back(std::move(item)); }
    void DeleteItem(size_t index);
    void MoveItem(size_t from, size_t to);
    void Clear() { m_items.clear(); }

    bool FindFileAction(const IFileInfo& file, std::string_view actionName, std::string& command,
                        std::string& parameters, std::string& startPath) const;
    // Appends copies of the matching actions; `typeIndex` (when given) gets the first matching type
    // or -1.
    bool CollectFileActions(const IFileInfo& file, TExtActionList& actions, int32_t* typeIndex, bool allTypes) const;

    // The start-up step, names in `configDir` (with its trailing separator). Converts "ravlen.ext"
    // when there is no "extassoc.xml" yet. False with `errorText` when a file could not be read or
    // converted; what was read before the fault stays in the list, and the start goes on.
    bool LoadFromFile(IConfigFiles& files, const std::string& configDir, std::string& errorText);
    // Raises the store's errors.
    void LoadFromXmlFile(const IConfigFiles& files, const std::string& fileName);
    bool SaveToXmlFile(IConfigFiles& files, const std::string& fileName, std::string_view versionText) const;
    // Raises foundation::EInvalidQuoting for a command with an unclosed quote.
    void ImportLegacyFile(const IConfigFiles& files, const std::string& fileName);

    uint32_t ComputeSignature(uint32_t seed) const;

    AssociationTexts texts;
    std::string versionText;

private:
    std::vector<std::unique_ptr<TExtAction>> m_items;
    std::function<void(const std::string&)> m_log;
};

// "folder" for directories and links to them, else the extension in ASCII lower case.
std::string FileAssociationKey(const IFileInfo& file);

} // namespace config
