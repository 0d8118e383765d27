/*
 * Keeps an ordered list of file types, matches a file against them by a text key, and reads and
 * writes the list as XML. FileAssociationKey turns a file into its key, which FindFileAction uses
 * to resolve one named action and CollectFileActions to gather whole action lists. List order
 * matters throughout: where several types claim a key, earlier ones are tried first. LoadFromFile
 * is the start-up path: it converts an older text file when there is no XML file yet, and
 * otherwise reads the XML. The loaders append to the list and don't clear it first.
 */
#include "config/FileAssociations.h"

#include "config/Crc32.h"
#include "config/TextHelpers.h"
#include "foundation/Quoting.h"
#include "platform/rtl/Exceptions.h"

#include <stdexcept>

namespace config
{

TExtActionCommand::TExtActionCommand(std::string actionName, std::string command, std::string parameters,
                                     std::string startPath)
    : actionName(std::move(actionName))
    , command(std::move(command))
    , parameters(std::move(parameters))
    , startPath(std::move(startPath))
{
}

// Carries over the four texts alone; CollectFileActions sets the icon index on the copy itself.
std::unique_ptr<TExtActionCommand> TExtActionCommand::Clone() const
{
    return std::make_unique<TExtActionCommand>(actionName, command, parameters, startPath);
}

// A "-" that also has a command, parameters or start path counts as an ordinary action.
// CollectFileActions puts exactly this form between the types it joins.
bool TExtActionCommand::IsSeparator() const noexcept
{
    return actionName == "-" && command.empty() && parameters.empty() && startPath.empty();
}

// Joins the extensions with bars, so "txt" and "log" give "txt|log". An empty list gives the
// placeholder text instead, which SaveToXmlFile then writes to the file.
std::string TExtAction::GetExtensionsText(const AssociationTexts& texts) const
{
    if (extensions.empty())
        return texts.noExtension;
    std::string text;
    for (size_t index = 0; index < extensions.size(); ++index)
    {
        if (index > 0)
            text += '|';
        text += extensions[index];
    }
    return text;
}

// Splits at the bars and appends to whatever the list already holds. "txt|log" adds two entries,
// and "a||b" adds "a", an empty entry and "b". The list is never left empty: if nothing was added
// and it held nothing, it gets the placeholder.
void TExtAction::SetExtensionsText(std::string_view text, const AssociationTexts& texts)
{
    size_t start = 0;
    for (;;)
    {
        const size_t bar = text.find('|', start);
        if (bar == std::string_view::npos)
        {
            // No piece is added after a closing bar: "txt|" gives just "txt".
            if (start < text.size())
                extensions.emplace_back(text.substr(start));
            break;
        }
        extensions.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    if (extensions.empty())
        extensions.push_back(texts.noExtension);
}

bool TExtAction::HasExtension(std::string_view extension) const
{
    for (const std::string& own : extensions)
        if (SameTextAscii(own, extension))
            return true;
    return false;
}

// Folders and links to them share the key "folder", whatever their names end in. A file without an
// extension can give an empty key, which the searches must test before using it.
std::string FileAssociationKey(const IFileInfo& file)
{
    if (file.IsDirectory() || file.IsLinkToDirectory())
        return "folder";
    return AsciiLowerCase(file.GetExtension());
}

TExts::TExts(std::function<void(const std::string&)> log)
    : m_log(std::move(log))
{
}

void TExts::DeleteItem(size_t index)
{
    if (index >= m_items.size())
        throw std::out_of_range("TExts::DeleteItem");
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(index));
}

// The target is the index the item has after the move. With A, B, C, moving 0 to 2 first leaves B,
// C and then inserts at 2, giving B, C, A. Both indexes must be below the count, which keeps the
// insert position within the shortened list.
void TExts::MoveItem(size_t from, size_t to)
{
    if (from >= m_items.size() || to >= m_items.size())
        throw std::out_of_range("TExts::MoveItem");
    // Ownership is taken out before the erase, which would otherwise destroy the item along with
    // its slot.
    std::unique_ptr<TExtAction> item = std::move(m_items[from]);
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(from));
    m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(to), std::move(item));
}

bool TExts::FindFileAction(const IFileInfo& file, std::string_view actionName, std::string& command,
                           std::string& parameters, std::string& startPath) const
{
    // The outputs are emptied first, so a failed search leaves no text from an earlier call.
    command.clear();
    parameters.clear();
    startPath.clear();
    const auto search = [&](std::string_view key)
    {
        // A type that has the key but no suitable action doesn't end the search; later types with
        // the same key still get their turn.
        for (const auto& type : m_items)
        {
            if (!type->HasExtension(key))
                continue;
            // "Open with notepad.exe", as the options page names an action with a chosen program,
            // opens too when no action is named "Open" alone.
            const std::string withPrefix = std::string(actionName) + " with ";
            const TExtActionCommand* with = nullptr;
            for (const auto& action : type->actions)
            {
                if (SameTextAscii(action->actionName, actionName))
                {
                    // An exact name replaces any "with" match found earlier in the same type and
                    // ends the scan.
                    with = action.get();
                    break;
                }
                // The first prefixed action is kept, and it needs at least one character after the
                // prefix: for "Open", the name must be longer than the ten characters of "Open
                // with ".
                if (with == nullptr && action->actionName.size() > withPrefix.size() &&
                    SameTextAscii(std::string_view(action->actionName).substr(0, withPrefix.size()), withPrefix))
                    with = action.get();
            }
            if (with != nullptr)
            {
                command = with->command;
                parameters = with->parameters;
                startPath = with->startPath;
                return true;
            }
        }
        return false;
    };
    const std::string key = FileAssociationKey(file);
    // The "default" types are tried when the file has no key and also when its own types lack the
    // action. A "txt" type without the wanted action therefore doesn't hide the one under
    // "default".
    return (!key.empty() && search(key)) || search("default");
}

// Appends copies to the caller's list: first from types with the file's own key, then from "file"
// types, which folders don't get. Without allTypes, the first matching type for each of these two
// keys is used. The type index reports the first type matched, or -1 when there is none. The
// result tells whether a type matched, even one without actions.
bool TExts::CollectFileActions(const IFileInfo& file, TExtActionList& actions, int32_t* typeIndex, bool allTypes) const
{
    if (typeIndex != nullptr)
        *typeIndex = -1;
    bool found = false;
    const auto collect = [&](std::string_view key)
    {
        for (size_t index = 0; index < m_items.size(); ++index)
        {
            const TExtAction& type = *m_items[index];
            if (!type.HasExtension(key))
                continue;
            // The test looks at the whole list, so entries the caller passed in are also set apart
            // by a separator.
            if (!actions.empty())
                actions.push_back(std::make_unique<TExtActionCommand>("-", "", "", ""));
            for (const auto& action : type.actions)
            {
                actions.push_back(action->Clone());
                // The actions take the icon of their type, so a menu built from several types can
                // show which one each came from.
                actions.back()->iconIndex = type.iconIndex;
            }
            if (typeIndex != nullptr && *typeIndex == -1)
                *typeIndex = static_cast<int32_t>(index);
            found = true;
            if (!allTypes)
                break;
        }
    };
    const std::string key = FileAssociationKey(file);
    if (!key.empty())
        collect(key);
    if (key != "folder")
        collect("file");
    return found;
}

// Appends the stored types in file order. Other elements and nodes are passed over, and a document
// without the association list adds nothing.
void TExts::LoadFromXmlFile(const IConfigFiles& files, const std::string& fileName)
{
    foundation::TXmlConfig config;
    LoadXmlFile(files, config, fileName);
    const xml::Element* list = config.LocateNode(config.GetRootNode(), "ExtensionAssociation", false);
    if (list == nullptr)
        return;
    for (const xml::Node* node = list->FirstChild(); node != nullptr; node = node->NextSibling())
    {
        const xml::Element* fileType = node->AsElement();
        if (fileType == nullptr || fileType->Name() != "FileType")
            continue;
        // The placeholder serves as the default, so a missing name and a stored placeholder look
        // the same, and both skip the type.
        const std::string name = config.ReadString(fileType, "Name", texts.noName);
        if (name == texts.noName)
            continue;
        auto type = std::make_unique<TExtAction>();
        type->name = name;
        type->iconFile = config.ReadString(fileType, "IconFile", "");
        type->SetExtensionsText(config.ReadString(fileType, "ExtensionList", texts.noExtension), texts);
        if (const xml::Element* actions = config.LocateNode(fileType, "Actions", false))
            for (const xml::Node* child = actions->FirstChild(); child != nullptr; child = child->NextSibling())
            {
                const xml::Element* action = child->AsElement();
                if (action == nullptr || action->Name() != "Action")
                    continue;
                type->actions.push_back(std::make_unique<TExtActionCommand>(
                    config.ReadString(action, "Name", texts.noName), config.ReadString(action, "Command", ""),
                    config.ReadString(action, "Params", ""), config.ReadString(action, "StartPath", "")));
            }
        m_items.push_back(std::move(type));
    }
}

// Builds a new document from the list and returns whether it was saved.
bool TExts::SaveToXmlFile(IConfigFiles& files, const std::string& fileName, std::string_view version) const
{
    foundation::TXmlConfig config;
    xml::Element* root = config.GetRootNode();
    config.WriteAttr(root, "RVVersion", version);
    xml::Element* list = config.LocateNode(root, "ExtensionAssociation", true);
    config.EmptyNode(list);
    for (const auto& type : m_items)
    {
        xml::Element* fileType = config.AppendNode(list, "FileType");
        config.WriteString(fileType, "Name", type->name);
        config.WriteString(fileType, "IconFile", type->iconFile);
        config.WriteString(fileType, "ExtensionList", type->GetExtensionsText(texts));
        xml::Element* actions = config.LocateNode(fileType, "Actions", true);
        for (const auto& action : type->actions)
        {
            xml::Element* element = config.AppendNode(actions, "Action");
            config.WriteString(element, "Name", action->actionName);
            // Empty texts are left out because LoadFromXmlFile reads a missing one as empty. The
            // name is always written, since its default there is the placeholder.
            if (!action->command.empty())
                config.WriteString(element, "Command", action->command);
            if (!action->parameters.empty())
                config.WriteString(element, "Params", action->parameters);
            if (!action->startPath.empty())
                config.WriteString(element, "StartPath", action->startPath);
        }
    }
    return SaveXmlFile(files, config, fileName);
}

// Reads the older line format: a bracketed header starts a type, and the key=value lines below it
// fill that type. Blank lines and lines starting with "#" are skipped. Types are added as they are
// read, so those before an exception stay in the list.
void TExts::ImportLegacyFile(const IConfigFiles& files, const std::string& fileName)
{
    const std::string content = files.ReadFile(fileName);
    TExtAction* current = nullptr;
    size_t start = 0;
    while (start <= content.size())
    {
        size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = content.size();
        std::string_view line = TrimText(std::string_view(content).substr(start, end - start));
        start = end + 1;
        // A CR followed by LF is passed as one line end; a lone CR or LF ends a line too.
        if (end < content.size() && content[end] == '\r' && start < content.size() && content[start] == '\n')
            ++start;
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[')
        {
            m_items.push_back(std::make_unique<TExtAction>());
            current = m_items.back().get();
            const size_t close = line.find(']');
            if (close == std::string_view::npos)
            {
                if (m_log)
                    m_log("\"]\" not found in line " + std::string(line));
            }
            else
                line = line.substr(0, close + 1);
            // The bracketed header, such as "[txt|log]", is the type's name until a name line
            // replaces it.
            current->name = std::string(line);
            const std::string_view inner = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string_view();
            // The added bar lets the loop end each piece at a bar, the last one included:
            // "txt|log" becomes "txt|log|" and gives "txt" and "log".
            std::string pieces = std::string(inner) + "|";
            size_t piece = 0;
            for (size_t bar = pieces.find('|'); bar != std::string::npos; bar = pieces.find('|', piece))
            {
                current->extensions.push_back(pieces.substr(piece, bar - piece));
                piece = bar + 1;
            }
            continue;
        }
        if (current == nullptr)
        {
            if (m_log)
                m_log("No extension defined before command \"" + std::string(line) + "\". It will be ignored.");
            continue;
        }
        const size_t equals = line.find('=');
        // Without an equals sign the whole line is the key and the value is empty.
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        if (StartsWithAscii(key, "name"))
            current->name = std::string(value);
        else if (StartsWithAscii(key, "icon"))
            current->iconFile = std::string(value);
        else
        {
            // Any other key becomes an action of that name, its value split into program and
            // parameters. The start path stays empty.
            const foundation::ProgramAndArgs split = foundation::SplitProgramAndArgs(value);
            current->actions.push_back(std::make_unique<TExtActionCommand>(
                std::string(key), std::string(TrimText(split.program)), std::string(TrimText(split.parameters)), ""));
        }
    }
}

// Returns false with an error text when reading or converting throws; a missing file counts as
// success.
bool TExts::LoadFromFile(IConfigFiles& files, const std::string& configDir, std::string& errorText)
{
    const std::string fileName = configDir + std::string(kFileName);
    const std::string legacyName = configDir + std::string(kLegacyFileName);
    // Tracks the file being worked on, so that the error text names the right one.
    std::string current = fileName;
    try
    {
        if (files.FileExists(legacyName) && !files.FileExists(fileName))
        {
            current = legacyName;
            ImportLegacyFile(files, legacyName);
            // The older file is renamed once the XML file has been saved. If saving fails, the
            // imported types are still in use and the older file remains, so the next start
            // converts it again.
            if (SaveToXmlFile(files, fileName, versionText))
                files.RenameFile(legacyName, legacyName + ".obsolete");
            return true;
        }
        if (files.FileExists(fileName))
            LoadFromXmlFile(files, fileName);
        return true;
    }
    catch (const foundation::EXmlConfigEmpty&)
    {
        // An empty file holds no types: nothing to report.
        return true;
    }
    catch (const std::exception& e)
    {
        // A damaged older file is reported with the other load errors; the start goes on with the
        // types read before the fault, and the older file stays for another try.
        errorText = current + ": " + e.what();
        return false;
    }
}

// Chains the texts of all types through the CRC, starting from the seed, so a caller can continue
// a checksum from other data. Order counts: swapping two different types normally changes the
// result. Icon indexes aren't included.
uint32_t TExts::ComputeSignature(uint32_t seed) const
{
    uint32_t crc = seed;
    for (const auto& type : m_items)
    {
        crc = UpdateCrc32(crc, type->name);
        if (!type->iconFile.empty())
            crc = UpdateCrc32(crc, type->iconFile);
        for (const std::string& extension : type->extensions)
            if (!extension.empty())
                crc = UpdateCrc32(crc, extension);
        for (const auto& action : type->actions)
            for (const std::string* text :
                 {&action->actionName, &action->command, &action->parameters, &action->startPath})
                if (!text->empty())
                    crc = UpdateCrc32(crc, *text);
    }
    return crc;
}

} // namespace config
