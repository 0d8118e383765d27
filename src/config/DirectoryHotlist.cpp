/*
 * Keeps a flat list of hot-list entries in which submenus are start and end markers, and converts
 * it to and from XML, another file manager's INI menu, popup menus and an editable tree. Both
 * readers drop end markers that close nothing and append the missing ones, so what they add is
 * balanced. Menu building walks the list recursively, and a menu item's tag leads back to its list
 * index. Tree nodes point straight at the list's entries, so an entry must not be destroyed while
 * a node still shows it. After edits in the tree, the list is rebuilt from copies in tree order
 * and the tree is filled again.
 */
#include "config/DirectoryHotlist.h"

#include "config/Crc32.h"
#include "config/ForeignManager.h"
#include "config/TextHelpers.h"
#include "foundation/PathUtils.h"
#include "platform/framework/TreeModel.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <stdexcept>

namespace config
{
namespace
{

// No path equals it, so nothing counts as "the selected directory is listed".
constexpr std::string_view kNoSelectedPath = ":-<#/?*+*?\\#>-:";

std::string WithoutTrailingDelimiter(const std::string& path)
{
    return path.find("://") != std::string::npos ? path : foundation::StripTrailingDelimiter(path);
}

// Either slash counts as a delimiter already present. An empty path becomes a single backslash.
std::string WithTrailingDelimiter(const std::string& path)
{
    return !path.empty() && (path.back() == '\\' || path.back() == '/') ? path : path + "\\";
}

// Removing one item is enough, because Fill does not put two separators next to each other.
void DropTrailingSeparator(TMenuItemModel& container)
{
    if (!container.items.empty() && container.items.back().IsSeparator())
        container.items.pop_back();
}

// Collects the state of one menu build. The two references must outlive the builder, and
// PopulateMenu initialises the first four members by position, so their order matters. The flags
// are valid once the outermost Fill has returned.
struct MenuBuilder
{
    const std::vector<std::unique_ptr<THotDir>>& entries;
    const HotlistMenuContext& context;
    std::string activePath;
    std::string selectedPath;
    bool anyAdded = false;
    bool currentListed = false;
    bool selectedListed = false;

    // Both sides of a comparison pass through here, so paths match after variable expansion and
    // regardless of case. Without an expandPath callback the text is upper-cased as given.
    std::string Normalised(const std::string& path) const
    {
        return rtl::Utf8UpperCase(context.expandPath ? context.expandPath(path) : path);
    }

    TMenuItemModel EntryItem(size_t index, std::string caption) const
    {
        TMenuItemModel item;
        item.caption = std::move(caption);
        // The tag carries the position in the whole list, not in the menu, so hidden entries and
        // separators leave gaps. With tagBase 100, the entry at index 7 gets tag 107 even if it is
        // the third item shown.
        item.tag = context.tagBase + static_cast<int32_t>(index);
        item.handler = MenuHandler::Entry;
        return item;
    }

    // Fills `container` from `index` up to the end of the submenu at `depth`; returns past its end.
    size_t Fill(TMenuItemModel& container, size_t index, int depth)
    {
        while (index < entries.size())
        {
            const THotDir& entry = *entries[index];
            switch (entry.kind)
            {
            case hdkChangePath:
                // A folder found missing is left out of the menu. It also does not count as
                // listed, so the extra item for that folder keeps its "add" caption rather than
                // the "re-add" one.
                if (entry.existenceState != 2)
                {
                    container.items.push_back(
                        EntryItem(index, context.showPathInPopup ? entry.name + " (" + entry.path + ")" : entry.name));
                    anyAdded = true;
                    const std::string path = Normalised(entry.path);
                    currentListed = currentListed || path == activePath;
                    selectedListed = selectedListed || path == selectedPath;
                }
                break;
            case hdkCommand:
            case hdkNone:
                // In mode 2 commands and kindless entries appear at the top level but are left out
                // inside submenus, at whatever depth.
                if (depth == 0 || context.mode != 2)
                {
                    container.items.push_back(EntryItem(index, entry.name));
                    anyAdded = true;
                }
                break;
            case hdkSeparator:
                // A separator needs a visible item before it. This drops leading ones and merges
                // neighbours, including those that become neighbours because the entries between
                // them were hidden: item, separator, missing folder, separator gives one
                // separator.
                if (!container.items.empty() && !container.items.back().IsSeparator())
                    container.items.push_back(MenuSeparator());
                break;
            case hdkSubmenuStart:
            {
                TMenuItemModel submenu;
                submenu.kind = MenuItemKind::Submenu;
                submenu.caption = entry.name;
                submenu.imageIndex = context.iconsInMenus ? 0 : -1;
                // The recursive call consumes the content and the matching end marker. For start,
                // x, end, z at indexes 0 to 3 it begins at 1 and returns 3, the index of z.
                index = Fill(submenu, index + 1, depth + 1);
                // A submenu whose entries were all hidden is dropped whole, while index has
                // already moved past its content.
                if (!submenu.items.empty())
                {
                    container.items.push_back(std::move(submenu));
                    anyAdded = true;
                }
                // Goes back to the loop test without the increment below, since index already
                // stands on the next unread entry and another step would skip it.
                continue;
            }
            case hdkSubmenuEnd:
                // At depth 0 there is no submenu to close, so a surplus end marker is stepped over
                // and the menu goes on.
                if (depth > 0)
                {
                    DropTrailingSeparator(container);
                    return index + 1;
                }
                break;
            }
            ++index;
        }
        // Reached when the list runs out, which also closes a submenu that has no end marker.
        DropTrailingSeparator(container);
        return index;
    }
};

// Nodes carry an untyped pointer. The cast relies on the tree having been filled through AddNode,
// which stores the entry's address; a node without an entry yields null, which callers check.
THotDir* EntryOf(const framework::TreeNode& node)
{
    return static_cast<THotDir*>(node.Data());
}

// The name "--" is the same marker the XML and INI forms use for the end of a submenu.
std::unique_ptr<THotDir> SubmenuEnd()
{
    auto end = std::make_unique<THotDir>();
    end->kind = hdkSubmenuEnd;
    end->name = "--";
    return end;
}

bool IsSubmenuFrame(const THotDir& entry)
{
    return entry.kind == hdkSubmenuStart || entry.kind == hdkSubmenuEnd;
}

// A node for `entry` at the end of `parent`'s children, with the text and image the tree shows.
framework::TreeNode& AddNode(framework::TreeModel& tree, framework::TreeNode* parent, THotDir& entry)
{
    // The node keeps the address of the entry, not a copy, so the entry must stay alive and in
    // place for as long as the node exists.
    framework::TreeNode& node =
        tree.Add(parent, entry.kind == hdkSeparator ? std::string(kHotlistSeparatorText) : entry.name, &entry);
    const bool missing = entry.existenceState == kHotDirMissing;
    if (entry.kind == hdkSubmenuStart)
        node.SetImageIndex(missing ? kHotlistImageSubmenuWithMissing : kHotlistImageSubmenu);
    else if (missing)
        node.SetImageIndex(kHotlistImageMissing);
    return node;
}

// Copies the entries of `first` and its following siblings into `items` in tree order, noting the
// position of the copy of `selected`.
void CopyFromTree(const framework::TreeNode* first, const framework::TreeNode* selected,
                  std::vector<std::unique_ptr<THotDir>>& items, ptrdiff_t& selectedIndex)
{
    // Turns nesting back into markers. A node A with children x and y, followed by z, gives start
    // A, x, y, end, z, and if z was selected its index is 4.
    for (const framework::TreeNode* node = first; node != nullptr; node = node->NextSibling())
    {
        const THotDir* entry = EntryOf(*node);
        // A node without an entry is skipped together with its children.
        if (entry == nullptr)
            continue;
        // A start or end marker without children would be an empty submenu, so it is left out. If
        // that node was the selected one, selectedIndex keeps its previous value.
        if (node->Count() == 0 && IsSubmenuFrame(*entry))
            continue;
        if (node == selected)
            selectedIndex = static_cast<ptrdiff_t>(items.size());
        items.push_back(std::make_unique<THotDir>(*entry));
        if (node->Count() > 0)
        {
            // Having children decides the kind: whatever the entry was before, its copy becomes a
            // submenu start, so that the end marker added below has a partner.
            items.back()->kind = hdkSubmenuStart;
            CopyFromTree(node->FirstChild(), selected, items, selectedIndex);
            items.push_back(SubmenuEnd());
        }
    }
}

// Marks the descendants but not the parent itself, which the caller marks separately.
void MarkSubtree(const framework::TreeNode& parent)
{
    for (const framework::TreeNode* child = parent.FirstChild(); child != nullptr; child = child->NextSibling())
    {
        if (THotDir* entry = EntryOf(*child))
            entry->groupNumber = 1;
        MarkSubtree(*child);
    }
}

// Appends copies of marked entries to the list and, if a destination tree is given, shows those
// same copies in it. It reads the marks in groupNumber, so they must be set before Copy runs,
// unless all is true.
struct SelectionCopier
{
    TDirectoryHotlist& list;
    framework::TreeModel* destination;
    bool all;
    size_t added = 0;

    // The returned reference stays valid while more entries are added, because the vector holds
    // pointers and moving them does not move the entries. The destination nodes rely on this too.
    THotDir& Append(const THotDir& entry)
    {
        list.Add(std::make_unique<THotDir>(entry));
        return list.GetHotDir(list.Count() - 1);
    }

    // An unmarked submenu gives nothing of its own; its marked content joins the level above.
    void Copy(const framework::TreeNode* first, framework::TreeNode* destinationParent)
    {
        for (const framework::TreeNode* node = first; node != nullptr; node = node->NextSibling())
        {
            const THotDir* entry = EntryOf(*node);
            if (entry == nullptr)
                continue;
            const bool marked = all || entry->groupNumber == 1;
            if (node->Count() > 0)
            {
                if (!marked)
                {
                    // Passing the same destinationParent on is what lifts the content. If only y
                    // is marked in a submenu A, y is added at A's own level, without start or end
                    // markers.
                    Copy(node->FirstChild(), destinationParent);
                    continue;
                }
                THotDir& start = Append(*entry);
                start.kind = hdkSubmenuStart;
                ++added;
                framework::TreeNode* mirror =
                    destination != nullptr ? &AddNode(*destination, destinationParent, start) : nullptr;
                // Without a destination tree mirror is null, and it is then not used further down.
                Copy(node->FirstChild(), mirror);
                list.Add(SubmenuEnd());
            }
            else if (marked && !IsSubmenuFrame(*entry))
            {
                THotDir& copy = Append(*entry);
                ++added;
                if (destination != nullptr)
                    AddNode(*destination, destinationParent, copy);
            }
        }
    }
};

} // namespace

// The table starts at action 1, so 4 gives "config" and 6 gives "addsel", matching the tags of the
// extra menu items. Other values give null, which the caller must handle.
const char* HotlistActionWord(int32_t action) noexcept
{
    static const char* const s_words[] = {"add", "addsrconly", "addboth", "config", "show", "addsel", "directconfig"};
    return action >= 1 && action <= 7 ? s_words[action - 1] : nullptr;
}

// Codes come in pairs, one pair for each column. The direction is not the same across pairs: 1 is
// name ascending, but 5 is size descending and 7 is datetime descending. For a code outside 1 to 8
// both strings are left untouched.
bool HotlistSortParameters(int32_t code, std::string& column, std::string& order)
{
    static const char* const s_columns[] = {"name", "name", "ext", "ext", "size", "size", "datetime", "datetime"};
    static const bool s_ascending[] = {true, false, true, false, false, true, false, true};
    if (code < 1 || code > 8)
        return false;
    column = std::string("column=") + s_columns[code - 1];
    order = s_ascending[code - 1] ? "order=ascending" : "order=descending";
    return true;
}

// Removes a single entry and shifts the later indexes down by one. Deleting a submenu start does
// not remove its content or its end marker, so the caller has to keep the markers paired.
// References and tree nodes that point at the deleted entry become invalid.
void TDirectoryHotlist::DeleteHotDir(size_t index)
{
    if (index >= m_items.size())
        throw std::out_of_range("TDirectoryHotlist::DeleteHotDir");
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(index));
}

void TDirectoryHotlist::CopyTo(TDirectoryHotlist& other) const
{
    // Copying onto itself must stop here, as the Clear below would empty the source before it is
    // read.
    if (&other == this)
        return;
    other.Clear();
    for (const auto& entry : m_items)
        other.Add(std::make_unique<THotDir>(*entry));
}

void TDirectoryHotlist::LoadFromConfig(const foundation::TXmlConfig& config, const xml::Element* parent)
{
    // Clearing comes first, so a null parent or an absent DirectoryHotList element leaves the list
    // empty rather than unchanged.
    Clear();
    const xml::Element* list = parent != nullptr ? config.LocateNode(parent, "DirectoryHotList", false) : nullptr;
    if (list == nullptr)
        return;
    // Counts submenus opened but not yet closed. Reading "-Work", "Docs" and nothing more leaves
    // it at 1, and the loop at the end then adds the one missing end marker.
    int openSubmenus = 0;
    for (const xml::Node* node = list->FirstChild(); node != nullptr; node = node->NextSibling())
    {
        const xml::Element* element = node->AsElement();
        if (element == nullptr || element->Name() != "HotDir")
            continue;
        const std::string* name = element->FindAttribute("Name");
        const std::string* path = element->FindAttribute("Path");
        // Both attributes must be present for an element to count, though either may be empty.
        // Separators are therefore saved with an empty Path.
        if (name == nullptr || path == nullptr)
            continue;
        auto entry = std::make_unique<THotDir>();
        if (*name == "-")
        {
            entry->kind = hdkSeparator;
            entry->name = "-";
        }
        else if (*name == "--")
        {
            // An end marker with no open submenu is dropped, which keeps the count from going
            // negative.
            if (openSubmenus == 0)
                continue;
            --openSubmenus;
            entry->kind = hdkSubmenuEnd;
            entry->name = "--";
        }
        else if (rtl::Utf8Length(*name) > 1 && (*name)[0] == '-' && (*name)[1] != '-')
        {
            // The leading dash is the submenu mark and not part of the name, so "-Work" becomes a
            // submenu called "Work". The second character must not be a dash, so "--x" is read as
            // an ordinary entry.
            entry->kind = hdkSubmenuStart;
            entry->name = name->substr(1);
            ++openSubmenus;
        }
        else
        {
            entry->name = *name;
            if (StartsWithAscii(*path, "cm_"))
            {
                entry->kind = hdkCommand;
                entry->path = *path;
            }
            else
            {
                entry->kind = hdkChangePath;
                entry->path = WithoutTrailingDelimiter(*path);
                // Zero is the default on reading, which is why SaveToConfig can leave out sort
                // codes of zero.
                entry->pathSort = config.ReadAttrInteger(element, "PathSort", 0);
                entry->target = WithoutTrailingDelimiter(config.ReadAttr(element, "Target", ""));
                entry->targetSort = config.ReadAttrInteger(element, "TargetSort", 0);
            }
        }
        Add(std::move(entry));
    }
    for (; openSubmenus > 0; --openSubmenus)
        Add(SubmenuEnd());
}

void TDirectoryHotlist::SaveToConfig(foundation::TXmlConfig& config, xml::Element* parent, bool reset) const
{
    xml::Element* list = config.LocateNode(parent, "DirectoryHotList", true);
    // Without a reset the entries are added behind those already in the element, so saving the
    // same list twice would store it twice.
    if (reset)
        config.EmptyNode(list);
    for (const auto& entry : m_items)
    {
        xml::Element* element = config.AppendNode(list, "HotDir");
        switch (entry->kind)
        {
        case hdkNone:
            config.WriteAttr(element, "Name", "");
            config.WriteAttr(element, "Path", "");
            break;
        case hdkChangePath:
        case hdkCommand:
            config.WriteAttr(element, "Name", entry->name);
            config.WriteAttr(element, "Path", entry->path);
            if (!entry->target.empty())
                config.WriteAttr(element, "Target", entry->target);
            if (entry->kind == hdkChangePath && entry->pathSort != 0)
                config.WriteAttrInteger(element, "PathSort", entry->pathSort);
            if (entry->kind == hdkChangePath && entry->targetSort != 0)
                config.WriteAttrInteger(element, "TargetSort", entry->targetSort);
            break;
        case hdkSeparator:
            config.WriteAttr(element, "Name", "-");
            config.WriteAttr(element, "Path", "");
            break;
        case hdkSubmenuStart:
            // Puts back the dash that LoadFromConfig takes off the name of a submenu.
            config.WriteAttr(element, "Name", "-" + entry->name);
            config.WriteAttr(element, "Path", "");
            break;
        case hdkSubmenuEnd:
            config.WriteAttr(element, "Name", "--");
            config.WriteAttr(element, "Path", "");
            break;
        }
    }
}

bool TDirectoryHotlist::ImportXmlFile(const IConfigFiles& files, const std::string& fileName)
{
    foundation::TXmlConfig config;
    // The file is loaded into a separate configuration first, because LoadFromConfig clears the
    // list. Once the file loads, the old entries are replaced even if it holds no hot list.
    if (!TryLoadXmlFile(files, config, fileName))
        return false;
    LoadFromConfig(config, config.GetRootNode());
    return true;
}

bool TDirectoryHotlist::ExportXmlFile(IConfigFiles& files, const std::string& fileName, bool reset) const
{
    foundation::TXmlConfig config;
    // An existing file is loaded before writing so that its other content is kept; reset empties
    // the hot-list element alone. A file that does not exist yet starts from an empty
    // configuration.
    if (files.FileExists(fileName) && !TryLoadXmlFile(files, config, fileName))
        return false;
    SaveToConfig(config, config.GetRootNode(), reset);
    return SaveXmlFile(files, config, fileName);
}

// Fills the entries first and then, in mode 1, adds the extra items. The captions of those depend
// on the flags Fill has set, so the order cannot be swapped. The captions are indexed from 0 to 5
// without a check, so a caller that replaces them must supply at least six.
TMenuItemModel TDirectoryHotlist::PopulateMenu(const HotlistMenuContext& context) const
{
    MenuBuilder builder{m_items, context, {}, std::string(kNoSelectedPath)};
    builder.activePath = builder.Normalised(context.activeLocation);
    // With none or several directories selected, selectedPath keeps the value no entry can match,
    // and selectedListed stays false.
    if (context.selectedDirectories.size() == 1)
        builder.selectedPath = builder.Normalised(WithTrailingDelimiter(context.selectedDirectories.front()));

    TMenuItemModel menu;
    menu.kind = MenuItemKind::Submenu;
    builder.Fill(menu, 0, 0);
    if (context.mode != 1)
        return menu;

    const auto shorten = [&](const std::string& path)
    { return EscapeMenuCaption(context.shortenPath ? context.shortenPath(path) : path); };
    // These tags are action numbers without tagBase and can equal an entry's tag. The handler kind
    // is what tells the two apart.
    const auto extra = [](std::string caption, int32_t tag)
    {
        TMenuItemModel item;
        item.caption = std::move(caption);
        item.tag = tag;
        item.handler = MenuHandler::Extra;
        return item;
    };
    // Nothing precedes the special directories in an empty hot list, so the separator would
    // otherwise stand first in the menu.
    if (builder.anyAdded)
        menu.items.push_back(MenuSeparator());
    menu.items.push_back(context.specialDirectories);
    menu.items.push_back(MenuSeparator());
    const auto& selected = context.selectedDirectories;
    if (selected.size() == 1)
        menu.items.push_back(
            extra((builder.selectedListed ? context.captions[1] : context.captions[0]) + shorten(selected.front()),
                  kHotlistActionAddSelected));
    else if (selected.size() > 1)
    {
        std::string caption = context.captions[2];
        const size_t mark = caption.find("%d");
        // Replaces the two characters "%d" with the count, so three directories give "Add 3
        // selected dirs" with the default caption. A translated caption without the mark is shown
        // unchanged.
        if (mark != std::string::npos)
            caption.replace(mark, 2, std::to_string(selected.size()));
        menu.items.push_back(extra(caption, kHotlistActionAddSelected));
    }
    const std::string activeShown =
        context.expandPath ? context.expandPath(context.activeLocation) : context.activeLocation;
    menu.items.push_back(extra(
        (builder.currentListed ? context.captions[4] : context.captions[3]) + shorten(activeShown), kHotlistActionAdd));
    TMenuItemModel configure = extra(context.captions[5], kHotlistActionConfig);
    configure.shortcut = context.configurationShortcut;
    menu.items.push_back(std::move(configure));
    return menu;
}

// Feeds the entries in list order into a running checksum that begins with seed, so an empty list
// returns seed itself. The presence state and group number take part although they are not stored,
// so a presence check or a marking between two calls can change the result. Compare only values
// computed with the same seed.
uint32_t TDirectoryHotlist::ComputeSignature(uint32_t seed) const
{
    uint32_t crc = seed;
    for (const auto& entry : m_items)
    {
        crc = UpdateCrc32Byte(crc, static_cast<uint8_t>(entry->kind));
        if (!entry->name.empty())
            crc = UpdateCrc32(crc, entry->name);
        if (!entry->path.empty())
            crc = UpdateCrc32(crc, entry->path);
        crc = UpdateCrc32Int32(crc, entry->pathSort);
        if (!entry->target.empty())
            crc = UpdateCrc32(crc, entry->target);
        crc = UpdateCrc32Int32(crc, entry->targetSort);
        crc = UpdateCrc32Byte(crc, entry->existenceState);
        crc = UpdateCrc32Int32(crc, entry->groupNumber);
    }
    return crc;
}

// Keeps the open submenu in parent and hangs each new node below it. For start A, x, end, z, the
// node x goes below A, and the end marker moves parent back up so that z becomes a root.
framework::TreeNode* TDirectoryHotlist::FillTreeView(framework::TreeModel& tree, ptrdiff_t indexToSelect)
{
    tree.BeginUpdate();
    tree.Clear();
    framework::TreeNode* parent = nullptr;
    framework::TreeNode* wanted = nullptr;
    for (size_t index = 0; index < m_items.size(); ++index)
    {
        THotDir& entry = *m_items[index];
        if (entry.kind == hdkSubmenuEnd)
        {
            if (parent != nullptr)
                parent = parent->Parent();
            // End markers get no node, so asking for the index of one returns null. When parent is
            // already null, a surplus end marker changes nothing.
            continue;
        }
        framework::TreeNode& node = AddNode(tree, parent, entry);
        if (static_cast<ptrdiff_t>(index) == indexToSelect)
            wanted = &node;
        if (entry.kind == hdkSubmenuStart)
            parent = &node;
    }
    tree.EndUpdate();
    return wanted;
}

framework::TreeNode* TDirectoryHotlist::RebuildFromTreeView(framework::TreeModel& tree,
                                                            const framework::TreeNode* selected)
{
    if (tree.RootCount() == 0)
    {
        // With no nodes left, the user's list is empty too, so the remaining entries go.
        Clear();
        return nullptr;
    }
    // The copies are made before the list lets go of the entries that the nodes show.
    std::vector<std::unique_ptr<THotDir>> items;
    // The selection is remembered as an index, since the selected node does not survive the
    // clearing of the tree. It stays -1 if nothing that was copied was selected.
    ptrdiff_t selectedIndex = -1;
    CopyFromTree(tree.First(), selected, items, selectedIndex);
    // The tree must be cleared before m_items is replaced: the assignment destroys the old
    // entries, and the nodes would then point at freed memory.
    tree.Clear();
    m_items = std::move(items);
    framework::TreeNode* node = FillTreeView(tree, selectedIndex);
    return node != nullptr ? node : tree.First();
}

size_t TDirectoryHotlist::AddFromTreeViewSelection(framework::TreeModel& source,
                                                   const std::vector<framework::TreeNode*>& selected,
                                                   framework::TreeModel* destination, bool all)
{
    // Marks from an earlier use are wiped first, otherwise entries chosen then would be copied
    // again now.
    for (framework::TreeNode* node = source.First(); node != nullptr; node = node->Next())
        if (THotDir* entry = EntryOf(*node))
            entry->groupNumber = 0;
    for (const framework::TreeNode* node : selected)
    {
        if (THotDir* entry = EntryOf(*node))
            entry->groupNumber = 1;
        // Selecting a submenu takes in its whole content, even where its children are not selected
        // themselves.
        MarkSubtree(*node);
    }
    SelectionCopier copier{*this, destination, all};
    if (destination != nullptr)
        destination->BeginUpdate();
    // Starts from the source's first root, so copies follow tree order and not the order of
    // clicks, and a node selected along with its parent is copied once. A submenu with two entries
    // counts as 3 added, while the list grows by 4.
    copier.Copy(source.First(), nullptr);
    if (destination != nullptr)
        destination->EndUpdate();
    return copier.added;
}

// The other manager's directory menu

namespace
{

constexpr std::string_view kForeignMenuSection = "DirMenu";

// A foreign folder value without its "cd " prefix.
std::string WithoutChangeDirPrefix(std::string text)
{
    // A text that is just "cd " is left alone, since nothing would remain of it; "cd C:\Work"
    // becomes "C:\Work".
    if (text.size() > 3 && StartsWithAscii(text, "cd "))
        text.erase(0, 3);
    return text;
}

} // namespace

size_t TDirectoryHotlist::ImportForeignMenu(const TForeignManager& manager, const std::string& iniFileName)
{
    // The menu may stand in another file than the one named, so the redirection is resolved before
    // the INI is opened.
    const std::string fileName = manager.ResolveRedirectSection(iniFileName, kForeignMenuSection);
    const auto ini = manager.OpenIni(fileName);
    const auto read = [&](std::string_view key, size_t number)
    { return ReadForeignIniText(ini->ReadString(kForeignMenuSection, std::string(key) + std::to_string(number), "")); };
    const size_t countBefore = Count();
    // Counts submenus opened by this import alone, so a stray end marker in the INI cannot close
    // one that was already in the list.
    int openSubmenus = 0;
    // Numbering starts at 1 and ends at the first gap: with menu1, menu2 and menu4 present, menu4
    // is not read. Dropped end markers still use up their number.
    for (size_t number = 1; ini->ValueExists(kForeignMenuSection, "menu" + std::to_string(number)); ++number)
    {
        const std::string caption = read("menu", number);
        auto entry = std::make_unique<THotDir>();
        if (caption == "-")
        {
            entry->kind = hdkSeparator;
            entry->name = "-";
        }
        else if (caption == "--")
        {
            if (openSubmenus == 0)
                continue;
            --openSubmenus;
            entry->kind = hdkSubmenuEnd;
            entry->name = "--";
        }
        else if (rtl::Utf8Length(caption) > 1 && caption[0] == '-' && caption[1] != '-')
        {
            entry->kind = hdkSubmenuStart;
            entry->name = caption.substr(1);
            ++openSubmenus;
        }
        else
        {
            entry->name = caption;
            const std::string command =
                WithoutChangeDirPrefix(manager.ReplaceForeignPathVariables(read("cmd", number)));
            // Looks for "cm_" anywhere in the text, in either case, unlike the XML reader, which
            // tests the beginning of the path.
            if (AsciiLowerCase(command).find("cm_") != std::string::npos)
            {
                entry->kind = hdkCommand;
                entry->path = command;
            }
            else
            {
                entry->kind = hdkChangePath;
                entry->path = WithoutTrailingDelimiter(command);
                entry->target = WithoutTrailingDelimiter(
                    WithoutChangeDirPrefix(manager.ReplaceForeignPathVariables(read("path", number))));
            }
        }
        Add(std::move(entry));
    }
    for (; openSubmenus > 0; --openSubmenus)
        Add(SubmenuEnd());
    // The result includes separators and end markers, among them those just added to close
    // submenus, and leaves out dropped ones.
    return Count() - countBefore;
}

bool TDirectoryHotlist::ExportForeignMenu(const TForeignManager& manager, const std::string& iniFileName,
                                          bool replace) const
{
    // The section may live in another file; erasing it where only the redirection stands would cut
    // the other manager off its own menu.
    const std::string fileName = manager.ResolveRedirectSection(iniFileName, kForeignMenuSection);
    const auto& setBusy = manager.Services().setBusyCursor;
    // Shows the busy cursor for the lifetime of busy and resets it in the destructor, so it is
    // restored on every way out, including an exception. An unset callback is skipped.
    struct BusyCursor
    {
        const std::function<void(bool)>& set;
        explicit BusyCursor(const std::function<void(bool)>& setBusy)
            : set(setBusy)
        {
            if (set)
                set(true);
        }
        ~BusyCursor()
        {
            if (set)
                set(false);
        }
    } busy(setBusy);
    const auto ini = manager.OpenIni(fileName);
    // Holds the number of menu entries to keep. When appending behind menu1 to menu5 it becomes 5,
    // and the first entry written is menu6; when replacing it stays 0.
    size_t start = 0;
    if (replace)
        ini->EraseSection(kForeignMenuSection);
    else
        while (ini->ValueExists(kForeignMenuSection, "menu" + std::to_string(start + 1)))
            ++start;
    const auto write = [&](std::string_view key, size_t number, std::string_view value)
    { ini->WriteString(kForeignMenuSection, std::string(key) + std::to_string(number), value); };
    for (size_t index = 0; index < m_items.size(); ++index)
    {
        const THotDir& entry = *m_items[index];
        // Numbers follow the list index without a gap, and each kind below writes a menu key. This
        // matters because reading stops at the first missing number.
        const size_t number = start + index + 1;
        // Keys left by an older, longer menu would join this entry.
        ini->DeleteKey(kForeignMenuSection, "cmd" + std::to_string(number));
        ini->DeleteKey(kForeignMenuSection, "path" + std::to_string(number));
        switch (entry.kind)
        {
        case hdkChangePath:
            write("menu", number, EncodeForeignIniText(entry.name));
            // Puts back the "cd " prefix that the import removes and turns the path's variables
            // into the other manager's form. Commands below are written without either step.
            if (!entry.path.empty())
                write("cmd", number, EncodeForeignIniText("cd " + manager.ReplaceOwnPathVariables(entry.path)));
            if (!entry.target.empty())
                write("path", number, EncodeForeignIniText(manager.ReplaceOwnPathVariables(entry.target)));
            break;
        case hdkCommand:
            write("menu", number, EncodeForeignIniText(entry.name));
            if (!entry.path.empty())
                write("cmd", number, EncodeForeignIniText(entry.path));
            if (!entry.target.empty())
                write("path", number, EncodeForeignIniText(entry.target));
            break;
        case hdkSeparator:
            write("menu", number, "-");
            break;
        case hdkSubmenuStart:
            write("menu", number, EncodeForeignIniText("-" + entry.name));
            break;
        case hdkSubmenuEnd:
            write("menu", number, "--");
            break;
        default:
            // A kindless entry is written with its name alone, so it has no cmd or path key.
            write("menu", number, EncodeForeignIniText(entry.name));
            break;
        }
    }
    return manager.SaveIni(*ini);
}

bool ExportHotlistToForeignManager(const TDirectoryHotlist& hotlist, TForeignManager& manager, bool replace)
{
    // The readiness check runs first, and if it fails neither the configuration file name is asked
    // for nor anything exported.
    return manager.CheckForeignManagerReady() && hotlist.ExportForeignMenu(manager, manager.ConfigFile(), replace);
}

ptrdiff_t ImportHotlistFromForeignManager(TDirectoryHotlist& hotlist, TForeignManager& manager)
{
    // Returns -1 when the other manager is not ready, which callers can tell from 0, a menu that
    // added no entries.
    if (!manager.CheckForeignManagerReady())
        return -1;
    return static_cast<ptrdiff_t>(hotlist.ImportForeignMenu(manager, manager.ConfigFile()));
}

} // namespace config
