/*
 * Holds the items of a tool bar, from separators to nested menus, stores them as XML and also
 * reads them from ini bar files. For XML, a loader picks the item class by element name, the item
 * reads its own fields, and a callback takes it over; a menu passes the same loader on for its
 * sub-items. Saving goes the other way through SaveToParent. Clone makes a new object and fills it
 * through the chain of Assign methods. Menus hand their tool owner down to their sub-items.
 */
#include "main/toolbar/ToolItems.h"

#include "foundation/AppName.h"
#include "foundation/TextUtils.h"
#include "main/commands/IFormCommands.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace toolbar
{
namespace
{

// The braced form takes 38 characters and the terminating zero, which fits `text`. When the system
// gives no GUID, a random decimal number is used, so code that reads IDs can't count on the
// braces.
std::string NewID()
{
    foundation::Guid guid{};
    if (foundation::SystemNewGuid(guid))
    {
        char text[40];
        std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      static_cast<unsigned>(guid.data1), guid.data2, guid.data3, guid.data4[0], guid.data4[1],
                      guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6], guid.data4[7]);
        return text;
    }
    std::random_device device;
    return std::to_string(std::uniform_int_distribution<int32_t>(0, 2147483646)(device));
}

// Children of `node` in document order, elements only.
template <typename F> void ForEachChildElement(const xml::Element* node, F&& f)
{
    // Nodes that aren't elements are passed over. `node` itself must not be null.
    for (const xml::Node* child = node->FirstChild(); child != nullptr; child = child->NextSibling())
        if (const xml::Element* element = child->AsElement())
            f(*element);
}

void AppendIfNotEmpty(foundation::TXmlConfig& config, xml::Element* node, std::string_view name, std::string_view value)
{
    if (!value.empty())
        config.AppendValue(node, name, value);
}

// The highest button number any key of the section names: a damaged count beyond it would make
// millions of empty buttons.
// The button numbers the section's keys name, ascending and each once. A bar file names every button
// it has (buttonN at least, empty for a separator), so walking these reads a real file as counting from
// 1 would, while a count of millions with a key or two costs only those keys.
std::vector<int32_t> ButtonNumbers(const rtl::TMemIniFile& ini, std::string_view section)
{
    rtl::TStringList keys;
    ini.ReadSection(section, keys);
    std::vector<int32_t> numbers;
    for (int i = 0; i < keys.Count(); ++i)
    {
        const std::string& key = keys[i];
        for (std::string_view prefix : {"cmd", "menu", "button", "param", "path", "misk"})
        {
            if (key.size() <= prefix.size() || !rtl::EqualsIgnoringAsciiCase(key.substr(0, prefix.size()), prefix))
                continue;
            int32_t number = 0;
            const std::string digits = key.substr(prefix.size());
            // The digit test turns away keys such as Buttoncount, which starts with "button" as
            // well, and numbers with a sign.
            if (digits.find_first_not_of("0123456789") == std::string::npos &&
                foundation::TryParseInteger(digits, number) && number > 0)
                numbers.push_back(number);
        }
    }
    // std::unique drops only equal neighbours, so the sort has to come first: cmd2, menu1 and
    // button2 give 2, 1, 2, then 1, 2, 2 and at last 1, 2.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// The caller creates the object and so fixes its class; Assign only fills it. That is why the item
// classes have a Clone of their own.
template <typename T> TToolItemPtr CloneOf(const T& item, std::unique_ptr<T> copy)
{
    copy->Assign(item);
    return copy;
}

} // namespace

// CreateItem later picks the class by this element name, so ConfigNodeName and the loaders have to
// agree on it.
void TLUXToolItem::SaveToParent(foundation::TXmlConfig& config, xml::Element* parent) const
{
    Save(config, config.AppendNode(parent, ConfigNodeName()));
}

// Separator

void TLUXSeparatorItem::Assign(const TLUXToolItem& other)
{
    TLUXToolItem::Assign(other);
    if (const auto* separator = dynamic_cast<const TLUXSeparatorItem*>(&other))
        Style = separator->Style;
}

TToolItemPtr TLUXSeparatorItem::Clone() const
{
    return CloneOf(*this, std::make_unique<TLUXSeparatorItem>());
}

void TLUXSeparatorItem::Load(const foundation::TXmlConfig& config, const xml::Element* node, const TLUXToolBarLoader&)
{
    // Older versions stored the gap flag as a Boolean.
    const std::string text = config.ReadString(node, "Style", "");
    bool flag = false;
    int32_t style = 0;
    // The integer is tried before the Boolean, where true becomes style 1. Missing or unreadable
    // text gives style 0.
    if (foundation::TryParseInteger(text, style))
        Style = style;
    else if (foundation::TryParseBool(text, flag))
        Style = flag ? 1 : 0;
    else
        Style = 0;
}

void TLUXSeparatorItem::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    config.AppendInteger(node, "Style", Style);
}

// Normal

const std::string& TLUXNormalItem::GetID() const
{
    // The ID is made at the first request and then kept, so later calls return the same one. Even
    // this const method can therefore change the item.
    if (m_id.empty())
        m_id = NewID();
    return m_id;
}

// An item of another class gives only the fields both have. m_id isn't copied here, so a clone
// gets an ID of its own and CheckExecute can tell the two apart.
void TLUXNormalItem::Assign(const TLUXToolItem& other)
{
    TLUXToolItem::Assign(other);
    if (const auto* normal = dynamic_cast<const TLUXNormalItem*>(&other))
    {
        Icon = normal->Icon;
        Text = normal->Text;
        Hint = normal->Hint;
    }
}

// True means that the ID matched, even when there is no owner to run the item, so a search through
// several items can stop.
bool TLUXNormalItem::CheckExecute(std::string_view id)
{
    if (GetID() != id)
        return false;
    if (ToolOwner())
        ToolOwner()->ExecuteToolItem(*this);
    return true;
}

TToolItemPtr TLUXNormalItem::Clone() const
{
    return CloneOf(*this, std::make_unique<TLUXNormalItem>());
}

// Hint "Copy" and shortcut "Ctrl+C" give "Copy (Ctrl+C)"; without a hint the result is "(Ctrl+C)".
// Each call also renews m_shortcutsHintEmpty.
std::string TLUXNormalItem::GetEffectiveHint()
{
    const std::string shortcuts = ToolOwner() ? ToolOwner()->GetToolItemShortcutsHint(*this) : std::string();
    m_shortcutsHintEmpty = shortcuts.empty();
    if (shortcuts.empty())
        return Hint;
    return Hint.empty() ? "(" + shortcuts + ")" : Hint + " (" + shortcuts + ")";
}

// The elements can come in any order. Of repeated ones the last counts, and a field without an
// element keeps its value.
void TLUXNormalItem::Load(const foundation::TXmlConfig& config, const xml::Element* node, const TLUXToolBarLoader&)
{
    ForEachChildElement(node,
                        [&](const xml::Element& child)
                        {
                            if (child.Name() == "ID")
                                m_id = config.ReadNodeText(&child);
                            else if (child.Name() == "Text")
                                Text = config.ReadNodeText(&child);
                            else if (child.Name() == "Icon")
                                Icon = config.ReadNodeText(&child);
                            else if (child.Name() == "Hint")
                                Hint = config.ReadNodeText(&child);
                        });
}

void TLUXNormalItem::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    // An item never asked for its ID gets it now, so that what is stored names it for good.
    config.AppendValue(node, "ID", GetID());
    SaveText(config, node);
    SaveIcon(config, node);
    SaveHint(config, node);
}

void TLUXNormalItem::SaveHint(foundation::TXmlConfig& config, xml::Element* node) const
{
    AppendIfNotEmpty(config, node, "Hint", Hint);
}

void TLUXNormalItem::SaveIcon(foundation::TXmlConfig& config, xml::Element* node) const
{
    AppendIfNotEmpty(config, node, "Icon", Icon);
}

void TLUXNormalItem::SaveText(foundation::TXmlConfig& config, xml::Element* node) const
{
    AppendIfNotEmpty(config, node, "Text", Text);
}

// Item list

size_t TLUXToolBarItems::Add(TToolItemPtr item)
{
    m_items.push_back(std::move(item));
    return m_items.size() - 1;
}

// An index past the end appends the item.
void TLUXToolBarItems::Insert(size_t index, TToolItemPtr item)
{
    m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(std::min(index, m_items.size())), std::move(item));
}

// `to` is the index the item has afterwards: moving 0 to 2 in A B C D gives B C A D. An index out
// of range leaves the list as it is.
void TLUXToolBarItems::Move(size_t from, size_t to)
{
    if (from >= m_items.size() || to >= m_items.size() || from == to)
        return;
    TToolItemPtr item = std::move(m_items[from]);
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(from));
    m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(to), std::move(item));
}

// Ownership passes to the caller. An index out of range gives null and changes nothing.
TToolItemPtr TLUXToolBarItems::Remove(size_t index)
{
    if (index >= m_items.size())
        return nullptr;
    TToolItemPtr item = std::move(m_items[index]);
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(index));
    return item;
}

// The item count, one past the last index, means that the item isn't in the list. Items are
// compared by address, not by content.
size_t TLUXToolBarItems::IndexOf(const TLUXToolItem* item) const noexcept
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return i;
    return m_items.size();
}

// Menu

void TLUXMenuItem::Assign(const TLUXToolItem& other)
{
    TLUXNormalItem::Assign(other);
    const auto* menu = dynamic_cast<const TLUXMenuItem*>(&other);
    // A menu assigned to itself has to stop here, because Clear would destroy the sub-items that
    // are to be copied.
    if (!menu || menu == this)
        return;
    SubItems.Clear();
    for (size_t i = 0; i < menu->SubItems.Count(); ++i)
    {
        // Clone keeps the class of each sub-item and copies nested menus with all they contain.
        // The copies get the owner of this menu, not that of the source.
        TToolItemPtr copy = menu->SubItems[i].Clone();
        copy->SetToolOwner(ToolOwner());
        SubItems.Add(std::move(copy));
    }
}

// The menu's own ID is tried first, then its sub-items in order, nested menus included. The first
// match ends the search.
bool TLUXMenuItem::CheckExecute(std::string_view id)
{
    if (TLUXNormalItem::CheckExecute(id))
        return true;
    for (size_t i = 0; i < SubItems.Count(); ++i)
        if (SubItems[i].CheckExecute(id))
            return true;
    return false;
}

TToolItemPtr TLUXMenuItem::Clone() const
{
    return CloneOf(*this, std::make_unique<TLUXMenuItem>());
}

void TLUXMenuItem::Load(const foundation::TXmlConfig& config, const xml::Element* node, const TLUXToolBarLoader& loader)
{
    TLUXNormalItem::Load(config, node, loader);
    // The old sub-items go even when the element has no MenuItems, so loading again doesn't add to
    // them.
    SubItems.Clear();
    if (const xml::Element* items = config.LocateNode(node, "MenuItems", false))
        loader.Load(config, items,
                    [this](TToolItemPtr item)
                    {
                        // The menu may have no owner yet while it is loaded; SetToolOwner then
                        // hands it down to these items later.
                        item->SetToolOwner(ToolOwner());
                        SubItems.Add(std::move(item));
                    });
}

void TLUXMenuItem::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    TLUXNormalItem::Save(config, node);
    // An empty menu gets no MenuItems element, and Load turns that back into an empty list.
    if (SubItems.Count() == 0)
        return;
    xml::Element* items = config.AppendNode(node, "MenuItems");
    for (size_t i = 0; i < SubItems.Count(); ++i)
        SubItems[i].SaveToParent(config, items);
}

// Sub-items hold the owner themselves, so a new one has to be passed to each; a nested menu
// repeats this for its own.
void TLUXMenuItem::SetToolOwner(IToolOwner* owner)
{
    TLUXNormalItem::SetToolOwner(owner);
    for (size_t i = 0; i < SubItems.Count(); ++i)
        SubItems[i].SetToolOwner(owner);
}

// Label

TToolItemPtr TLUXLabelItem::Clone() const
{
    return CloneOf(*this, std::make_unique<TLUXLabelItem>());
}

// Command

void TLUXCommandItem::SetCommand(std::string_view command)
{
    if (command == m_command)
        return;
    // The name and its action change together, so Action belongs to the stored command. Without
    // form commands it is null.
    m_command = command;
    Action = m_formCommands ? m_formCommands->GetCommandAction(m_command) : nullptr;
}

std::string TLUXCommandItem::CommandHint() const
{
    return m_formCommands ? m_formCommands->GetCommandCaption(m_command, commands::cctLong) : std::string();
}

// A command with parameters doesn't use the action's hint, whatever the base class answers.
bool TLUXCommandItem::UseActionHint()
{
    return TLUXNormalItem::UseActionHint() && Params.empty();
}

// The command goes through SetCommand instead of being copied, so that Action is looked up in this
// item's own form commands.
void TLUXCommandItem::Assign(const TLUXToolItem& other)
{
    TLUXNormalItem::Assign(other);
    if (const auto* command = dynamic_cast<const TLUXCommandItem*>(&other))
    {
        SetCommand(command->m_command);
        Params = command->Params;
    }
}

TToolItemPtr TLUXCommandItem::Clone() const
{
    // The new item needs the form commands from the start, because Assign calls SetCommand, which
    // finds the action through them.
    return CloneOf(*this, std::make_unique<TLUXCommandItem>(m_formCommands));
}

void TLUXCommandItem::Load(const foundation::TXmlConfig& config, const xml::Element* node,
                           const TLUXToolBarLoader& loader)
{
    // Parameters are added one element at a time, so those of an earlier load have to be removed
    // first.
    Params.clear();
    TLUXNormalItem::Load(config, node, loader);
    ForEachChildElement(node,
                        [&](const xml::Element& child)
                        {
                            if (child.Name() == "Command")
                                SetCommand(config.ReadNodeText(&child));
                            else if (child.Name() == "Param")
                                Params.push_back(config.ReadNodeText(&child));
                        });
    // This has to wait until all elements are read: the caption depends on the command, which can
    // come after the hint in the document.
    if (Hint.empty())
        Hint = CommandHint();
}

void TLUXCommandItem::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    TLUXNormalItem::Save(config, node);
    config.AppendValue(node, "Command", m_command);
    for (const std::string& param : Params)
        AppendIfNotEmpty(config, node, "Param", param);
}

// A hint equal to the command's caption isn't stored. Load then fills it from the caption valid at
// that time, so such a hint follows a changed caption, while a different one is kept as it is.
void TLUXCommandItem::SaveHint(foundation::TXmlConfig& config, xml::Element* node) const
{
    if (Hint != CommandHint())
        TLUXNormalItem::SaveHint(config, node);
}

// Program

void TLUXProgramItem::Assign(const TLUXToolItem& other)
{
    TLUXNormalItem::Assign(other);
    if (const auto* program = dynamic_cast<const TLUXProgramItem*>(&other))
    {
        Command = program->Command;
        Params = program->Params;
        StartPath = program->StartPath;
    }
}

TToolItemPtr TLUXProgramItem::Clone() const
{
    return CloneOf(*this, std::make_unique<TLUXProgramItem>());
}

void TLUXProgramItem::Load(const foundation::TXmlConfig& config, const xml::Element* node,
                           const TLUXToolBarLoader& loader)
{
    TLUXNormalItem::Load(config, node, loader);
    ForEachChildElement(node,
                        [&](const xml::Element& child)
                        {
                            if (child.Name() == "Command")
                                Command = config.ReadNodeText(&child);
                            else if (child.Name() == "Params")
                                Params = config.ReadNodeText(&child);
                            else if (child.Name() == "StartPath")
                                StartPath = config.ReadNodeText(&child);
                        });
}

// A program's parameters are one string in a single "Params" element, unlike a command's, which
// are a list with one "Param" element each.
void TLUXProgramItem::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    TLUXNormalItem::Save(config, node);
    AppendIfNotEmpty(config, node, "Command", Command);
    AppendIfNotEmpty(config, node, "Params", Params);
    AppendIfNotEmpty(config, node, "StartPath", StartPath);
}

// Drive

void TLUXDriveItem::Assign(const TLUXToolItem& other)
{
    TLUXNormalItem::Assign(other);
    if (const auto* drive = dynamic_cast<const TLUXDriveItem*>(&other))
        Drive = drive->Drive;
}

TToolItemPtr TLUXDriveItem::Clone() const
{
    return CloneOf(*this, std::make_unique<TLUXDriveItem>());
}

// Loaders

TToolItemPtr TLUXToolBarLoader::CreateItem(const xml::Element& element) const
{
    const std::string_view name = element.Name();
    if (name == "Menu")
        return std::make_unique<TLUXMenuItem>();
    if (name == "Normal")
        return std::make_unique<TLUXNormalItem>();
    if (name == "Separator")
        return std::make_unique<TLUXSeparatorItem>();
    // Null makes Load skip an element it doesn't know, children included, and go on with the next
    // one.
    return nullptr;
}

void TLUXToolBarLoader::Load(const foundation::TXmlConfig& config, const xml::Element* parent,
                             const TOnLoadToolItem& onLoad) const
{
    ForEachChildElement(parent,
                        [&](const xml::Element& child)
                        {
                            TToolItemPtr item = CreateItem(child);
                            if (!item)
                                return;
                            // The item is loaded before the callback gets it, so the callback
                            // receives a menu with its sub-items already in place. Without a
                            // callback the item is destroyed again.
                            item->Load(config, &child, *this);
                            if (onLoad)
                                onLoad(std::move(item));
                        });
}

TToolItemPtr TLUXToolBarExtendedLoader::CreateItem(const xml::Element& element) const
{
    const std::string_view name = element.Name();
    if (name == "Command")
        return std::make_unique<TLUXCommandItem>(m_formCommands);
    if (name == "Program")
        return std::make_unique<TLUXProgramItem>();
    if (name == "Drive")
        return std::make_unique<TLUXDriveItem>();
    // Names not handled here go to the base loader, so separators, menus and normal items are
    // still created.
    return TLUXToolBarLoader::CreateItem(element);
}

// Serializer

std::string TLUXToolBarSerializer::Serialize(const TLUXToolItem& item)
{
    foundation::TXmlConfig config;
    item.SaveToParent(config, config.GetRootNode());
    return config.SaveToString();
}

TToolItemPtr TLUXToolBarSerializer::Deserialize(std::string_view text, const TLUXToolBarLoader& loader)
{
    foundation::TXmlConfig config;
    try
    {
        config.LoadFromString(text);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
    // Well-formed XML with another root name isn't taken for an item. Text that can't be parsed
    // gives null in the same way, so callers have one result to test.
    if (config.GetRootNode()->Name() != foundation::GetAppName())
        return nullptr;
    TToolItemPtr last;
    // Of several items under the root the last one is returned; with none the result is null.
    loader.Load(config, config.GetRootNode(), [&last](TToolItemPtr item) { last = std::move(item); });
    return last;
}

// INI import

void TLUXToolBarIniLoader::Load(const std::string& fileName, IToolButtonSink* bar, TLUXMenuItem* menu,
                                const TOnLoadIniItem& onLoad)
{
    // The limit counts calls nested through onLoad, which gets this loader and can load a sub-bar
    // with it, so a file that leads back to itself comes to an end. A refused call returns before
    // the depth is raised.
    if (m_depth >= kMaxDepth || !m_readFile)
        return;
    const std::optional<std::string> bytes = m_readFile(fileName);
    if (!bytes)
        return;
    rtl::TMemIniFile ini;
    rtl::TStringStream stream(*bytes);
    ini.LoadFromStream(stream);

    // Lowers the depth on every way out, also when the callback throws.
    struct DepthGuard
    {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{++m_depth};

    constexpr std::string_view kSection = "Buttonbar";
    // Without a Buttoncount the count is 0 and no button is loaded, whatever keys the section has.
    const int32_t count = ini.ReadInteger(kSection, "Buttoncount", 0);
    for (const int32_t n : ButtonNumbers(ini, kSection))
    {
        // The numbers ascend, so the first one above the count ends the loop.
        if (n > count)
            break;
        const std::string number = std::to_string(n);
        const std::string cmd = ini.ReadString(kSection, "cmd" + number, "");
        const std::string hint = ini.ReadString(kSection, "menu" + number, "");
        const std::string icon = ini.ReadString(kSection, "button" + number, "");
        const std::string param = ini.ReadString(kSection, "param" + number, "");
        const std::string path = ini.ReadString(kSection, "path" + number, "");
        const std::string misk = ini.ReadString(kSection, "misk" + number, "");

        TToolItemPtr item;
        // A hint of "-" makes a separator whatever the command is. Otherwise a command needs "cm_"
        // in lower case and at least one character more; the bare prefix or "CM_Copy" becomes a
        // program.
        if (hint == "-")
            item = std::make_unique<TLUXSeparatorItem>();
        else if (cmd.size() < 4 || !cmd.starts_with("cm_"))
        {
            auto program = std::make_unique<TLUXProgramItem>();
            program->Command = cmd;
            program->Hint = hint;
            program->Icon = icon;
            program->Params = param;
            program->StartPath = path;
            item = std::move(program);
        }
        else
        {
            auto command = std::make_unique<TLUXCommandItem>(m_formCommands);
            command->SetCommand(cmd);
            command->Hint = hint;
            command->Icon = icon;
            if (!param.empty())
                command->Params.push_back(param);
            item = std::move(command);
        }
        if (onLoad)
            onLoad(*this, item, misk);
        // Each branch above sets the item, so it is null here only when the callback has taken or
        // cleared it.
        if (!item)
            continue;
        // An item has a single owner, so with both targets the menu gets a clone and the bar the
        // original. With a menu alone the original is moved into it.
        if (menu)
            menu->SubItems.Add(bar ? item->Clone() : std::move(item));
        if (bar)
            bar->AppendItem(std::move(item));
    }
}

} // namespace toolbar
