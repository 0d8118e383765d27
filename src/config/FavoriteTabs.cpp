/*
 * Keeps a flat, ordered list of saved tab sets, separators and submenu markers, and moves it
 * between an XML file, menus, an editable tree and the panels. Nesting exists in the list only as
 * start and end markers: the menu and tree builders turn them into levels by recursion, and
 * BuildFromTree flattens the levels again. The file has one branch for the list and one for the
 * tabs, joined by each set's identifier. The tabs themselves are not held in the list, so saving
 * starts from the existing document through OpenFile; a document built from the list alone would
 * lose them.
 */
#include "config/FavoriteTabs.h"

#include "config/Crc32.h"
#include "config/TextHelpers.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace config
{

const char* const kTabsPanelWords[6] = {"left", "right", "active", "inactive", "both", "none"};

namespace
{

// These node names are the layout of the saved file. A changed name would leave the lists and tabs
// in existing files unfound.
constexpr std::string_view kListNode = "FavoriteTabsList";
constexpr std::string_view kEntryNode = "FavoriteTabs";
constexpr std::string_view kTabsNode = "ActualTabs";
// An XML name cannot begin with a digit, as the text of an identifier may, so the prefix comes
// first. SaveToConfig also uses it to recognise tab nodes.
constexpr std::string_view kTabsPrefix = "GUID";
// Only shown in the tree. The entry behind the node keeps its own name, and that is what
// BuildFromTree takes back.
constexpr std::string_view kTreeSeparator = "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7";

// The constructor has already given the entry a new identifier; a caller that read one from the
// file has to set it afterwards.
std::unique_ptr<TFavoriteTabs> MakeKind(TFavoriteTabsKind kind, std::string name)
{
    auto entry = std::make_unique<TFavoriteTabs>();
    entry->kind = kind;
    entry->name = std::move(name);
    return entry;
}

// Returns -1 for anything that is no hexadecimal digit, which ReadHex relies on to stop.
int HexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads `digits` hexadecimal digits at `text[position]`, skipping nothing.
bool ReadHex(std::string_view text, size_t& position, int digits, uint64_t& value) noexcept
{
    // Each digit shifts the earlier ones up by four bits: "1A2" gives 1, then 26, then 418. On
    // failure `value` and `position` are left part-way, so callers give up instead of reading on.
    value = 0;
    for (int i = 0; i < digits; ++i, ++position)
    {
        const int digit = position < text.size() ? HexDigit(text[position]) : -1;
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    return true;
}

// Makes a deep copy, which lets a branch go from one document into another while the source stays
// as it was.
std::unique_ptr<xml::Node> CloneNode(const xml::Node& node)
{
    if (const xml::Element* element = node.AsElement())
    {
        auto copy = std::make_unique<xml::Element>(element->Name());
        for (const xml::Attribute& attribute : element->Attributes())
            copy->SetAttribute(attribute.name, attribute.value);
        for (const xml::Node* child = element->FirstChild(); child != nullptr; child = child->NextSibling())
            copy->AppendChild(CloneNode(*child));
        return copy;
    }
    // Whatever is not an element is taken to be character data here. A node type that is not
    // derived from it would need a branch of its own before this cast.
    const auto& data = static_cast<const xml::CharacterData&>(node);
    if (node.Type() == xml::NodeType::Comment)
        return std::make_unique<xml::Comment>(data.Data());
    return std::make_unique<xml::Text>(data.Data());
}

// Copies `first` and every sibling after it to the end of `target`.
void CopyFromOn(const xml::Element* first, xml::Element* target)
{
    for (const xml::Node* node = first; node != nullptr; node = node->NextSibling())
        target->AppendChild(CloneNode(*node));
}

// A side node that exists but holds no "Tab" element counts as having no tabs. The lookup does not
// create the node, as the document is only read.
bool HasTabs(const foundation::TXmlConfig& config, const xml::Element* node, std::string_view side)
{
    const xml::Element* tabs = node != nullptr ? config.LocateNode(node, side, false) : nullptr;
    if (tabs == nullptr)
        return false;
    for (const xml::Node* child = tabs->FirstChild(); child != nullptr; child = child->NextSibling())
        if (child->IsElement() && child->AsElement()->Name() == "Tab")
            return true;
    return false;
}

// Fill adds a separator before it knows whether anything follows, so the last one may have to go
// when a level ends.
void DropTrailingSeparator(TMenuItemModel& container)
{
    if (!container.items.empty() && container.items.back().IsSeparator())
        container.items.pop_back();
}

TMenuItemModel ActionItem(std::string action)
{
    TMenuItemModel item;
    item.action = std::move(action);
    return item;
}

// Compares without regard to ASCII case. Of the numbered names, COM1 to COM9 and LPT1 to LPT9
// match; COM0 and COM10 do not.
bool IsReservedDeviceName(std::string_view base)
{
    static const char* const s_names[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* name : s_names)
        if (SameTextAscii(base, name))
            return true;
    return base.size() == 4 && (StartsWithAscii(base, "COM") || StartsWithAscii(base, "LPT")) && base[3] >= '1' &&
           base[3] <= '9';
}

// Turns a set's name into a file name by dropping control characters and the characters Windows
// forbids: "a/b:c" becomes "abc". The extension and the folder are added by the caller.
std::string ExportBaseName(const std::string& name)
{
    std::string base;
    // The cast keeps the bytes of UTF-8 sequences, which may be negative as plain char. The lower
    // bound also rules out a zero byte, for which strchr would find the terminator.
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 32 && c != 127 && std::strchr("\"*/:<>?\\|", c) == nullptr)
            base += c;
    if (base.empty())
        return "TabsExported";
    // A device name would send the file to the device instead of the folder.
    if (IsReservedDeviceName(base))
        base += '_';
    return base;
}

std::string FileBaseName(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of("\\/");
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Only the last extension goes, so "My.work.tab" gives "My.work". A dot in first place is part
    // of the name and stays.
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);
    return base;
}

// Builds menu levels from the flat list by recursion. It holds references only, so the list and
// the identifier have to outlive the call and stay unchanged during it.
struct MenuBuilder
{
    const std::vector<std::unique_ptr<TFavoriteTabs>>& entries;
    const foundation::Guid& lastLoaded;
    int32_t tagBase;

    // Fills `container` up to the end of the submenu at `depth`; returns past that end and whether a
    // checked item was added somewhere below.
    size_t Fill(TMenuItemModel& container, size_t index, int depth, bool& checked) const
    {
        while (index < entries.size())
        {
            const TFavoriteTabs& entry = *entries[index];
            switch (entry.kind)
            {
            case ftkEntry:
            {
                TMenuItemModel item;
                item.caption = EscapeMenuCaption(entry.name);
                // The tag carries the position in the flat list, not in the menu level, so it
                // leads back to the entry however deeply it is nested. It goes stale once the list
                // changes.
                item.tag = tagBase + static_cast<int32_t>(index);
                item.handler = MenuHandler::Entry;
                item.checked = SameGuid(entry.uniqueId, lastLoaded);
                checked = checked || item.checked;
                container.items.push_back(std::move(item));
                break;
            }
            case ftkSeparator:
                // A separator is added only after some other item, so a level neither begins with
                // one nor shows two in a row.
                if (!container.items.empty() && !container.items.back().IsSeparator())
                    container.items.push_back(MenuSeparator());
                break;
            case ftkSubmenuStart:
            {
                TMenuItemModel submenu;
                submenu.kind = MenuItemKind::Submenu;
                submenu.caption = EscapeMenuCaption(entry.name);
                bool inner = false;
                // The inner call returns the index past the submenu's end marker. For start, x,
                // end, y at 0 to 3, x gets tagBase + 1, the inner call returns 3, and this level
                // goes on with y.
                index = Fill(submenu, index + 1, depth + 1, inner);
                submenu.checked = inner;
                checked = checked || inner;
                // A submenu without visible items is left out of the menu; the tree keeps it, so
                // that it can still be edited.
                if (!submenu.items.empty())
                    container.items.push_back(std::move(submenu));
                // The index already stands on the next entry; falling through to the increment
                // would skip it.
                continue;
            }
            case ftkSubmenuEnd:
                // At the top level there is no submenu to close, so a stray end marker is passed
                // over instead of cutting the menu short.
                if (depth > 0)
                {
                    DropTrailingSeparator(container);
                    return index + 1;
                }
                break;
            case ftkNone:
                break;
            }
            ++index;
        }
        DropTrailingSeparator(container);
        return index;
    }
};

// `index` is shared by all levels: the inner call moves it past the submenu's end and the outer
// loop goes on from there. The nodes hold copies of the entries, so edits in the tree do not reach
// the list until RebuildFromTreeView.
void FillTree(const std::vector<std::unique_ptr<TFavoriteTabs>>& entries, size_t& index,
              std::vector<TFavoriteTabsTreeNode>& nodes, int depth)
{
    while (index < entries.size())
    {
        const TFavoriteTabs& entry = *entries[index++];
        switch (entry.kind)
        {
        case ftkSubmenuEnd:
            if (depth > 0)
                return;
            break;
        case ftkNone:
            break;
        case ftkSubmenuStart:
            nodes.push_back({entry.name, std::make_shared<TFavoriteTabs>(entry), false, {}});
            // The inner call adds to the children only and leaves `nodes` alone, so the reference
            // into its last element stays valid.
            FillTree(entries, index, nodes.back().children, depth + 1);
            break;
        case ftkSeparator:
            nodes.push_back({std::string(kTreeSeparator), std::make_shared<TFavoriteTabs>(entry), false, {}});
            break;
        case ftkEntry:
            nodes.push_back({entry.name, std::make_shared<TFavoriteTabs>(entry), false, {}});
            break;
        }
    }
}

// Appends the nodes in depth-first order and writes the end markers anew, so every submenu start
// gets its end. A submenu A holding x becomes the three items start A, x, end.
void BuildFromTree(const std::vector<TFavoriteTabsTreeNode>& nodes, std::vector<std::unique_ptr<TFavoriteTabs>>& items)
{
    for (const TFavoriteTabsTreeNode& node : nodes)
    {
        auto entry = std::make_unique<TFavoriteTabs>();
        // The identifier is kept, since it joins the set to its tabs in the file; with a new one
        // the next save would remove those tabs.
        if (node.entry)
            node.entry->CopyTo(*entry, true);
        else
            entry->name = node.text;
        // Children decide: a node that has any becomes a submenu, whatever kind its entry had
        // before.
        if (!node.children.empty())
        {
            entry->kind = ftkSubmenuStart;
            items.push_back(std::move(entry));
            BuildFromTree(node.children, items);
            items.push_back(MakeKind(ftkSubmenuEnd, "--"));
            continue;
        }
        // A submenu left without children is dropped here, together with markers and entries of no
        // kind.
        if (entry->kind == ftkSubmenuStart || entry->kind == ftkSubmenuEnd || entry->kind == ftkNone)
            continue;
        items.push_back(std::move(entry));
    }
}

// Finds the nodes by identifier, because the rebuilt tree has new nodes and positions may have
// shifted. Only sets are matched; other nodes keep the state FillTree gave them.
void SelectAgain(std::vector<TFavoriteTabsTreeNode>& nodes, const std::vector<foundation::Guid>& selected)
{
    for (TFavoriteTabsTreeNode& node : nodes)
    {
        if (node.entry && node.entry->kind == ftkEntry)
            node.selected =
                std::any_of(selected.begin(), selected.end(),
                            [&](const foundation::Guid& guid) { return SameGuid(guid, node.entry->uniqueId); });
        SelectAgain(node.children, selected);
    }
}

// Has to run before the tree is replaced, as the selection is kept nowhere else.
void RememberSelected(const std::vector<TFavoriteTabsTreeNode>& nodes, std::vector<foundation::Guid>& selected)
{
    for (const TFavoriteTabsTreeNode& node : nodes)
    {
        if (node.selected && node.entry && node.entry->kind == ftkEntry)
            selected.push_back(node.entry->uniqueId);
        RememberSelected(node.children, selected);
    }
}

} // namespace

// The result is a bit set, 1 for the left panel and 2 for the right. With panel 1 selected, the
// active code gives 2 and the inactive code 3 & ~2 = 1. Unknown codes give 0, no panel.
unsigned TabsPanelsOfCode(int32_t code, int selectedPanel) noexcept
{
    const unsigned active = selectedPanel == 1 ? 2u : 1u;
    switch (code)
    {
    case kTabsLeft:
        return 1;
    case kTabsRight:
        return 2;
    case kTabsActive:
        return active;
    case kTabsInactive:
        return 3u & ~active;
    case kTabsBoth:
        return 3;
    default:
        return 0;
    }
}

std::string GuidToString(const foundation::Guid& guid)
{
    // Room for 32 digits, four dashes, two braces and the terminating zero.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.data1), guid.data2, guid.data3, guid.data4[0], guid.data4[1],
                  guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6], guid.data4[7]);
    return text;
}

// Takes only the form GuidToString writes, with digits in either case. `guid` is assigned once the
// whole text has been read, so a failure leaves the caller's value alone.
bool TryStringToGuid(std::string_view text, foundation::Guid& guid) noexcept
{
    // The exact length also keeps the dash tests below in range: the last dash is looked for at 24
    // and the closing brace stands at 37.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    size_t position = 1;
    uint64_t value = 0;
    foundation::Guid result{};
    if (!ReadHex(text, position, 8, value) || text[position++] != '-')
        return false;
    result.data1 = static_cast<uint32_t>(value);
    if (!ReadHex(text, position, 4, value) || text[position++] != '-')
        return false;
    result.data2 = static_cast<uint16_t>(value);
    if (!ReadHex(text, position, 4, value) || text[position++] != '-')
        return false;
    result.data3 = static_cast<uint16_t>(value);
    for (int i = 0; i < 8; ++i)
    {
        // The fourth dash stands after the first two of the eight bytes.
        if (i == 2 && text[position++] != '-')
            return false;
        if (!ReadHex(text, position, 2, value))
            return false;
        result.data4[i] = static_cast<uint8_t>(value);
    }
    guid = result;
    return true;
}

bool SameGuid(const foundation::Guid& a, const foundation::Guid& b) noexcept
{
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

// Every new entry starts with an identifier of its own; loading replaces it where the file holds a
// readable one.
TFavoriteTabs::TFavoriteTabs()
{
    foundation::NewGuid(uniqueId);
}

// A copy meant to stand beside the original needs a new identifier, or both would share one tab
// node in the file. A copy that takes the original's place keeps it.
void TFavoriteTabs::CopyTo(TFavoriteTabs& other, bool keepIdentifier) const
{
    other = *this;
    if (!keepIdentifier)
        foundation::NewGuid(other.uniqueId);
}

std::string TFavoriteTabs::TabsNodeName() const
{
    const std::string text = GuidToString(uniqueId);
    // Drops the braces, which an XML name may not contain, and keeps the 36 characters between
    // them. SaveToConfig puts them back to parse the name, so the two have to change together.
    return std::string(kTabsPrefix) + text.substr(1, 36);
}

// The kind is not written as such: LoadFromConfig tells it from the form of "Name" and from
// "DestLeft", which only sets get. Giving that attribute to another kind would make it load as a
// set.
void TFavoriteTabs::SaveToConfig(foundation::TXmlConfig& config, xml::Element* node) const
{
    config.WriteAttr(node, "UniqueID", GuidToString(uniqueId));
    switch (kind)
    {
    case ftkEntry:
        config.WriteAttr(node, "Name", name);
        config.WriteAttrInteger(node, "DestLeft", destinationForSavedLeftTabs);
        config.WriteAttrInteger(node, "DestRight", destinationForSavedRightTabs);
        config.WriteAttrInteger(node, "ExistingKeep", existingTabsToKeep);
        config.WriteAttrBool(node, "SaveDirHistory", saveDirHistory);
        break;
    case ftkSeparator:
        config.WriteAttr(node, "Name", "-");
        break;
    case ftkSubmenuStart:
        config.WriteAttr(node, "Name", "-" + name);
        break;
    case ftkSubmenuEnd:
        config.WriteAttr(node, "Name", "--");
        break;
    case ftkNone:
        break;
    }
}

// A new identifier matches no entry, so nothing is checked in the menus before a set has been
// loaded or saved.
TFavoriteTabsList::TFavoriteTabsList()
{
    foundation::NewGuid(m_lastLoaded);
}

std::string TFavoriteTabsList::GetFavoriteTabsFileName() const
{
    return m_context.configDir + std::string(kFileName);
}

void TFavoriteTabsList::Delete(size_t index)
{
    if (index >= m_items.size())
        throw std::out_of_range("TFavoriteTabsList::Delete");
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(index));
}

// Replaces the other list with copies of the entries, so later changes to one list do not touch
// the other.
void TFavoriteTabsList::CopyTo(TFavoriteTabsList& other) const
{
    // Clearing the target would otherwise empty the source before it is copied.
    if (&other == this)
        return;
    other.Clear();
    for (const auto& entry : m_items)
        other.Add(std::make_unique<TFavoriteTabs>(*entry));
    other.m_lastLoaded = m_lastLoaded;
}

int TFavoriteTabsList::IndexOfUniqueID(const foundation::Guid& guid) const noexcept
{
    for (size_t index = 0; index < m_items.size(); ++index)
        if (SameGuid(m_items[index]->uniqueId, guid))
            return static_cast<int>(index);
    return -1;
}

// Compares exactly, case included, and looks at entries of every kind, so a submenu's name counts
// as taken too.
int TFavoriteTabsList::IndexOfName(std::string_view name) const noexcept
{
    for (size_t index = 0; index < m_items.size(); ++index)
        if (m_items[index]->name == name)
            return static_cast<int>(index);
    return -1;
}

// Steps over separators and submenu markers and does not wrap round. With nothing loaded the
// search begins at -2, the loop does not run and the result is -1.
int TFavoriteTabsList::PreviousEntryIndex() const noexcept
{
    for (int index = IndexOfLastLoaded() - 1; index >= 0; --index)
        if (m_items[static_cast<size_t>(index)]->kind == ftkEntry)
            return index;
    return -1;
}

int TFavoriteTabsList::NextEntryIndex() const noexcept
{
    // With nothing loaded the search starts at the top.
    for (size_t index = static_cast<size_t>(IndexOfLastLoaded() + 1); index < m_items.size(); ++index)
        if (m_items[index]->kind == ftkEntry)
            return static_cast<int>(index);
    return -1;
}

bool TFavoriteTabsList::UseRestoreExtraOptions() const
{
    return m_context.settings != nullptr && m_context.settings->favoriteTabsUseRestoreExtraOptions;
}

// The set's own choice counts only while the extra options are on; otherwise the general default
// applies to all sets, and without settings no history is kept.
bool TFavoriteTabsList::AppliesDirHistory(const TFavoriteTabs& entry) const
{
    if (UseRestoreExtraOptions())
        return entry.saveDirHistory;
    return m_context.settings != nullptr && m_context.settings->defaultSaveDirHistory;
}

// The result says whether the file may be written over, not whether anything was read: a missing
// file also gives true, with nothing loaded. Callers that save have to check it first.
bool TFavoriteTabsList::OpenFile(foundation::TXmlConfig& config) const
{
    const std::string fileName = GetFavoriteTabsFileName();
    if (m_context.files == nullptr || !m_context.files->FileExists(fileName) ||
        TryLoadXmlFile(*m_context.files, config, fileName))
        return true;
    // A damaged file is moved aside before anything replaces it: the sets' tabs may still be read
    // from it by hand. When it cannot be moved it stays, and nothing is saved over it.
    return m_context.files->RenameFile(fileName, fileName + ".bak");
}

bool TFavoriteTabsList::SaveFile(const foundation::TXmlConfig& config) const
{
    return m_context.files != nullptr && SaveXmlFile(*m_context.files, config, GetFavoriteTabsFileName());
}

// Writes the tabs of both panels under the set's own node, which is created when absent. Nothing
// reaches the disk until SaveFile.
void TFavoriteTabsList::SaveTabs(foundation::TXmlConfig& config, const TFavoriteTabs& entry)
{
    if (m_context.host == nullptr)
        return;
    xml::Element* node =
        config.LocateNode(config.GetRootNode(), std::string(kTabsNode) + "/" + entry.TabsNodeName(), true);
    // Tabs saved before are replaced, not added to.
    config.EmptyNode(node);
    const bool history = AppliesDirHistory(entry);
    m_context.host->SaveTabsXml(config, node, 0, history);
    m_context.host->SaveTabsXml(config, node, 1, history);
}

// Proposes a name not yet in the list and lets the user change it. With "Work" and "Work(1)"
// present, the proposal "work" is offered as "Work(2)". `name` is set only when the answer is
// confirmed and not empty.
bool TFavoriteTabsList::AskNewEntryName(const std::string& proposal, std::string& name)
{
    std::string base = proposal;
    if (!base.empty())
    {
        // The first character may take several bytes, and cutting it would break the text. The
        // clamp holds the length between one byte and the whole string, whatever the lead byte
        // claims.
        const size_t first =
            std::clamp<size_t>(rtl::Utf8CodePointLength(static_cast<unsigned char>(base[0])), 1, base.size());
        base = rtl::Utf8UpperCase(base.substr(0, first)) + base.substr(first);
    }
    std::string candidate = base;
    for (int counter = 1; IndexOfName(candidate) >= 0; ++counter)
        candidate = base + "(" + std::to_string(counter) + ")";
    if (m_context.host == nullptr ||
        !m_context.host->InputQuery("Saving a new Favorite Tabs entry",
                                    "Enter a name for this new Favorite Tabs entry:", candidate))
        return false;
    if (candidate.empty())
        return false;
    name = candidate;
    return true;
}

// Finds the index at which a new set belongs by name, without reordering the list. With "b" at 0
// and "d" at 1, "c" goes before "d" and gives 1, while "e" goes after "d" and gives 2. Case is
// ignored.
int TFavoriteTabsList::AlphabeticalPlace(const std::string& name) const
{
    struct Keyed
    {
        std::string key;
        int index;
    };
    std::vector<Keyed> names;
    for (size_t index = 0; index < m_items.size(); ++index)
        if (m_items[index]->kind == ftkEntry)
            names.push_back({rtl::Utf8LowerCase(m_items[index]->name), static_cast<int>(index)});
    const int count = static_cast<int>(m_items.size());
    if (names.empty())
        return count;
    // The new name is marked by the index -1 and added last, so the stable sort puts it after
    // equal names.
    names.push_back({rtl::Utf8LowerCase(name), -1});
    std::stable_sort(names.begin(), names.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    const size_t place = static_cast<size_t>(
        std::find_if(names.begin(), names.end(), [](const Keyed& k) { return k.index < 0; }) - names.begin());
    if (place + 1 < names.size())
        return names[place + 1].index;
    // The new name sorts last here and at least one other is present, so `place` is 1 or more.
    const int before = names[place - 1].index;
    return before >= count - 1 ? count : before + 1;
}

// Puts the entry into the list and into the document, so that both agree when the caller saves. A
// position of -1 leaves the place to the settings.
void TFavoriteTabsList::InsertEntry(std::unique_ptr<TFavoriteTabs> entry, foundation::TXmlConfig& config, int position)
{
    const int count = static_cast<int>(m_items.size());
    int place = count;
    if (position == -1)
    {
        // WhereToAdd is clamped where it is read; anything else appends rather than dropping the set.
        const int32_t whereToAdd = m_context.settings != nullptr ? m_context.settings->whereToAdd : 1;
        if (whereToAdd == 0)
            place = 0;
        else if (whereToAdd == 2)
            place = AlphabeticalPlace(entry->name);
        else
        {
            // For an entry at the end, one more node is enough and the rest of the document stays
            // untouched. Anywhere else the order changes, so the list is written anew below.
            entry->SaveToConfig(
                config, config.AppendNode(config.LocateNode(config.GetRootNode(), kListNode, true), kEntryNode));
            m_items.push_back(std::move(entry));
            return;
        }
    }
    else if (position >= 0 && position < count - 1)
        place = position;
    // The insertion comes first because SaveToConfig writes what the list holds.
    m_items.insert(m_items.begin() + place, std::move(entry));
    SaveToConfig(config);
}

bool TFavoriteTabsList::SaveNewEntry(const std::string& name)
{
    auto entry = std::make_unique<TFavoriteTabs>();
    entry->name = name;
    if (const TMainSettings* settings = m_context.settings)
    {
        entry->destinationForSavedLeftTabs = settings->defaultLeftGoTo;
        entry->destinationForSavedRightTabs = settings->defaultRightGoTo;
        entry->existingTabsToKeep = settings->defaultKeep;
        entry->saveDirHistory = settings->defaultSaveDirHistory;
    }
    // The reference stays valid after the move: ownership goes to the list, but the entry itself
    // stays where it is.
    const TFavoriteTabs& saved = *entry;
    foundation::TXmlConfig config;
    const bool writable = OpenFile(config);
    InsertEntry(std::move(entry), config, -1);
    SaveTabs(config, saved);
    // When a damaged file could not be moved aside, nothing is written. The set is then still in
    // the list for this session, and false tells the caller that it is not on disk.
    const bool result = writable && SaveFile(config);
    m_lastLoaded = saved.uniqueId;
    RefreshMainMenu();
    return result;
}

// Rewrites one set in place, with its rules and the tabs now open. The other nodes of the file are
// left as they are, so unsaved changes to the rest of the list are not written along.
bool TFavoriteTabsList::ResaveEntry(size_t index)
{
    if (index >= m_items.size() || m_items[index]->kind != ftkEntry)
        return false;
    const TFavoriteTabs& entry = *m_items[index];
    foundation::TXmlConfig config;
    const bool writable = OpenFile(config);
    xml::Element* found = nullptr;
    if (xml::Element* list = config.LocateNode(config.GetRootNode(), kListNode, false))
        for (xml::Node* node = list->FirstChild(); node != nullptr && found == nullptr; node = node->NextSibling())
        {
            xml::Element* element = node->AsElement();
            foundation::Guid guid;
            // Comparing parsed identifiers rather than text makes the case of the digits in the
            // file irrelevant.
            if (element != nullptr && element->Name() == kEntryNode &&
                TryStringToGuid(config.ReadAttr(element, "UniqueID", ""), guid) && SameGuid(guid, entry.uniqueId))
                found = element;
        }
    m_lastLoaded = entry.uniqueId;
    if (found == nullptr)
        return false;
    entry.SaveToConfig(config, found);
    SaveTabs(config, entry);
    return writable && SaveFile(config);
}

// Having nothing to do counts as success: no set loaded, or one that keeps no directory history.
// False is left for a save that failed.
bool TFavoriteTabsList::ResaveLastLoaded()
{
    const int index = IndexOfLastLoaded();
    if (index < 0 || !AppliesDirHistory(*m_items[static_cast<size_t>(index)]))
        return true;
    return ResaveEntry(static_cast<size_t>(index));
}

// Opens a set's tabs in the panels and makes it the last loaded one. Without the extra options
// each side goes to its own panel and the code for keeping existing tabs is kTabsNone.
bool TFavoriteTabsList::LoadTabsIntoPanels(size_t index)
{
    if (index >= m_items.size() || m_items[index]->kind != ftkEntry || m_context.host == nullptr)
        return false;
    const TFavoriteTabs& entry = *m_items[index];
    IFavoriteTabsHost& host = *m_context.host;
    // Read before the tabs are loaded and set again at the end, so that loading does not change
    // which panel is selected.
    const int selected = host.SelectedPanel();
    const bool extra = UseRestoreExtraOptions();
    const int32_t left = extra ? entry.destinationForSavedLeftTabs : kTabsLeft;
    const int32_t right = extra ? entry.destinationForSavedRightTabs : kTabsRight;
    const int32_t keep = extra ? entry.existingTabsToKeep : kTabsNone;

    foundation::TXmlConfig config;
    OpenFile(config);
    const xml::Element* node =
        config.LocateNode(config.GetRootNode(), std::string(kTabsNode) + "/" + entry.TabsNodeName(), false);
    // Both calls share this value, so what the first one records about cleared panels is there for
    // the second, for instance when both sides go to the same panel.
    TTabsCleared cleared = 0;
    // A side without saved tabs is not handed to the host at all.
    if (HasTabs(config, node, "Left"))
        host.LoadTabsXml(config, node, 0, left, keep, cleared);
    if (HasTabs(config, node, "Right"))
        host.LoadTabsXml(config, node, 1, right, keep, cleared);
    // Set before the menu is refreshed, since the check marks and the two actions are worked out
    // from it.
    m_lastLoaded = entry.uniqueId;
    RefreshMainMenu();
    host.SetSelectedPanel(selected);
    return true;
}

void TFavoriteTabsList::LoadFromFile()
{
    foundation::TXmlConfig config;
    OpenFile(config);
    LoadFromConfig(config);
    RefreshMainMenu();
}

// Replaces the whole list and leaves it with balanced submenu markers, whatever the file holds: an
// end without a start is skipped, and missing ends are added after the loop. A document without a
// list node gives an empty list.
void TFavoriteTabsList::LoadFromConfig(const foundation::TXmlConfig& config)
{
    Clear();
    const xml::Element* list = config.LocateNode(config.GetRootNode(), kListNode, false);
    if (list == nullptr)
        return;
    int openSubmenus = 0;
    for (const xml::Node* node = list->FirstChild(); node != nullptr; node = node->NextSibling())
    {
        const xml::Element* element = node->AsElement();
        if (element == nullptr || element->Name() != kEntryNode)
            continue;
        const std::string* name = element->FindAttribute("Name");
        if (name == nullptr)
            continue;
        // Only sets carry their rules: a set whose name begins with "-" stays a set.
        const bool isSet = element->FindAttribute("DestLeft") != nullptr;
        if (!isSet && *name == "-")
            Add(MakeKind(ftkSeparator, "-"));
        else if (!isSet && *name == "--")
        {
            if (openSubmenus == 0)
                continue;
            --openSubmenus;
            Add(MakeKind(ftkSubmenuEnd, "--"));
        }
        else if (!isSet && name->size() > 1 && (*name)[0] == '-' && (*name)[1] != '-')
        {
            Add(MakeKind(ftkSubmenuStart, name->substr(1)));
            ++openSubmenus;
        }
        else
        {
            // Each attribute has a default, so a node with nothing but a name still loads as a
            // set: left to left, right to right, no tabs kept.
            auto entry = MakeKind(ftkEntry, *name);
            entry->destinationForSavedLeftTabs = config.ReadAttrInteger(element, "DestLeft", kTabsLeft);
            entry->destinationForSavedRightTabs = config.ReadAttrInteger(element, "DestRight", kTabsRight);
            entry->existingTabsToKeep = config.ReadAttrInteger(element, "ExistingKeep", kTabsNone);
            entry->saveDirHistory = config.ReadAttrBool(element, "SaveDirHistory", false);
            foundation::Guid guid;
            // With an unreadable identifier the set keeps the new one from its constructor, and no
            // saved tabs will be found under it.
            if (TryStringToGuid(config.ReadAttr(element, "UniqueID", ""), guid))
                entry->uniqueId = guid;
            Add(std::move(entry));
        }
    }
    for (; openSubmenus > 0; --openSubmenus)
        Add(MakeKind(ftkSubmenuEnd, "--"));
}

// Writes the list anew, then removes the tab nodes that no longer belong to an entry. The rest of
// the document is kept, including the tabs of the sets that remain.
void TFavoriteTabsList::SaveToConfig(foundation::TXmlConfig& config) const
{
    xml::Element* root = config.GetRootNode();
    xml::Element* list = config.LocateNode(root, kListNode, true);
    config.EmptyNode(list);
    for (const auto& entry : m_items)
        if (entry->kind != ftkNone)
            entry->SaveToConfig(config, config.AppendNode(list, kEntryNode));

    xml::Element* tabs = config.LocateNode(root, kTabsNode, false);
    if (tabs == nullptr)
        return;
    for (xml::Node* node = tabs->FirstChild(); node != nullptr;)
    {
        // Fetched first, because the node may be removed before the loop moves on.
        xml::Node* next = node->NextSibling();
        const xml::Element* element = node->AsElement();
        if (element != nullptr && element->Name().starts_with(kTabsPrefix))
        {
            foundation::Guid guid;
            const std::string text = "{" + element->Name().substr(kTabsPrefix.size()) + "}";
            // A name that does not parse as an identifier can belong to no set, so its node goes
            // as well.
            if (!TryStringToGuid(text, guid) || IndexOfUniqueID(guid) < 0)
                config.RemoveNode(node);
        }
        node = next;
    }
}

// The existing file is loaded first because it alone holds the tabs; only its list is replaced.
bool TFavoriteTabsList::SaveToFile() const
{
    foundation::TXmlConfig config;
    if (!OpenFile(config))
        return false;
    SaveToConfig(config);
    return SaveFile(config);
}

// Gives the sets alone, or for mode 1 also the actions for saving, reloading and configuring. An
// empty list then still offers saving and configuring.
TMenuItemModel TFavoriteTabsList::PopulateMenu(int32_t mode, int32_t tagBase) const
{
    TMenuItemModel menu;
    menu.kind = MenuItemKind::Submenu;
    bool checked = false;
    MenuBuilder{m_items, m_lastLoaded, tagBase}.Fill(menu, 0, 0, checked);
    if (mode != 1)
        return menu;
    const bool anyEntries = !m_items.empty();
    // Reloading and resaving need a loaded set that is still in the list.
    if (anyEntries && IndexOfLastLoaded() >= 0)
    {
        menu.items.push_back(MenuSeparator());
        menu.items.push_back(ActionItem("actReloadFavoriteTabs"));
        menu.items.push_back(ActionItem("actResaveFavoriteTabs"));
    }
    if (anyEntries)
        menu.items.push_back(MenuSeparator());
    menu.items.push_back(ActionItem("actSaveFavoriteTabs"));
    if (anyEntries)
    {
        TMenuItemModel resave;
        resave.kind = MenuItemKind::Submenu;
        resave.caption = "Save current tabs over existing Favorite Tabs entry";
        bool inner = false;
        // The same sets once more, under another tag base, so that a click here can be told from
        // one that loads the set.
        MenuBuilder{m_items, m_lastLoaded, kFavoriteTabsResaveTagBase}.Fill(resave, 0, 0, inner);
        menu.items.push_back(std::move(resave));
        menu.items.push_back(MenuSeparator());
    }
    menu.items.push_back(ActionItem("actConfigFolderTabs"));
    menu.items.push_back(ActionItem("actConfigFavoriteTabs"));
    return menu;
}

// Has to be called after changes to the list or to the last loaded set, as the menu holds copies
// and list positions.
void TFavoriteTabsList::RefreshMainMenu()
{
    if (m_context.host == nullptr)
        return;
    TMenuItemModel* item = m_context.host->FavoriteTabsMenuItem();
    if (item == nullptr)
        return;
    // The first four items are fixed and everything after them comes from the last refresh. With
    // three sets there are eight items; cutting back to four keeps them from piling up.
    if (item->items.size() > 4)
        item->items.resize(4);
    if (!m_items.empty())
        item->items.push_back(MenuSeparator());
    const bool loaded = IndexOfLastLoaded() >= 0;
    m_context.host->EnableAction("actReloadFavoriteTabs", loaded);
    m_context.host->EnableAction("actResaveFavoriteTabs", loaded);
    TMenuItemModel entries = PopulateMenu(0, 0);
    for (TMenuItemModel& entry : entries.items)
        item->items.push_back(std::move(entry));
    m_context.host->MainMenuChanged();
}

std::vector<TFavoriteTabsTreeNode> TFavoriteTabsList::FillTreeView() const
{
    std::vector<TFavoriteTabsTreeNode> nodes;
    size_t index = 0;
    FillTree(m_items, index, nodes, 0);
    return nodes;
}

// Takes the edited tree over into the list and then builds the tree again from it, so that both
// show the same after empty submenus have been dropped. Unless the tree is empty only memory
// changes, and saving is a separate step.
bool TFavoriteTabsList::RebuildFromTreeView(std::vector<TFavoriteTabsTreeNode>& tree)
{
    // An empty tree removes the file as well, and with it the tabs of all sets.
    if (tree.empty())
    {
        Clear();
        if (m_context.files != nullptr && m_context.files->FileExists(GetFavoriteTabsFileName()))
            return m_context.files->DeleteFile(GetFavoriteTabsFileName());
        return true;
    }
    std::vector<foundation::Guid> selected;
    RememberSelected(tree, selected);
    std::vector<std::unique_ptr<TFavoriteTabs>> items;
    // Built into a list of its own, so the current entries stay in place until the new list is
    // complete.
    BuildFromTree(tree, items);
    m_items = std::move(items);
    tree = FillTreeView();
    SelectAgain(tree, selected);
    return true;
}

// Adds a set from a separate tab file, named after that file. Both files are opened before the
// list is touched, so a failure up to there changes nothing in it.
bool TFavoriteTabsList::ImportLegacyTabsFile(const std::string& fileName, int position)
{
    if (m_context.files == nullptr)
        return false;
    foundation::TXmlConfig source;
    if (!TryLoadXmlFile(*m_context.files, source, fileName))
        return false;
    // Something that is no tab file must not become an empty set.
    const xml::Element* left = source.LocateNode(source.GetRootNode(), "Tabs/OpenedTabs/Left", false);
    if (left == nullptr)
        return false;

    auto entry = std::make_unique<TFavoriteTabs>();
    entry->name = FileBaseName(fileName);
    const TFavoriteTabs& imported = *entry;
    foundation::TXmlConfig config;
    if (!OpenFile(config))
        return false;
    InsertEntry(std::move(entry), config, position);
    xml::Element* node =
        config.LocateNode(config.GetRootNode(), std::string(kTabsNode) + "/" + imported.TabsNodeName(), true);
    // Starting at "Left" brings along the siblings after it, which is how the right side is copied
    // too.
    CopyFromOn(left, node);
    if (!SaveFile(config))
        return false;
    m_results.push_back(GuidToString(imported.uniqueId));
    return true;
}

// Writes a set's saved tabs, as they stand in the file and not as now open in the panels, to a new
// tab file. A set without a "Left" node is not exported.
bool TFavoriteTabsList::ExportLegacyTabsFile(size_t index, const std::string& folder)
{
    if (index >= m_items.size() || m_context.files == nullptr)
        return false;
    const TFavoriteTabs& entry = *m_items[index];
    foundation::TXmlConfig config;
    OpenFile(config);
    const xml::Element* left =
        config.LocateNode(config.GetRootNode(), std::string(kTabsNode) + "/" + entry.TabsNodeName() + "/Left", false);
    if (left == nullptr)
        return false;

    // An empty folder stays empty, so the file name is then relative to the current directory.
    const std::string directory =
        folder.empty() || folder.back() == '\\' || folder.back() == '/' ? folder : folder + "\\";
    const std::string base = ExportBaseName(entry.name);
    std::string fileName = directory + base + ".tab";
    // An existing file is not replaced: with "Work.tab" present the export goes to "Work(1).tab".
    for (int counter = 1; m_context.files->FileExists(fileName); ++counter)
        fileName = directory + base + "(" + std::to_string(counter) + ").tab";

    foundation::TXmlConfig target;
    CopyFromOn(left, target.LocateNode(target.GetRootNode(), "Tabs/OpenedTabs", true));
    if (!SaveXmlFile(*m_context.files, target, fileName))
        return false;
    m_results.push_back(fileName);
    return true;
}

// Runs a checksum over the entries in list order, so that two states of the list can be compared
// cheaply. The seed lets a caller continue a checksum begun over other data.
uint32_t TFavoriteTabsList::ComputeSignature(uint32_t seed) const
{
    uint32_t crc = seed;
    for (const auto& entry : m_items)
    {
        crc = UpdateCrc32Byte(crc, static_cast<uint8_t>(entry->kind));
        if (!entry->name.empty())
            crc = UpdateCrc32(crc, entry->name);
        crc = UpdateCrc32Int32(crc, entry->destinationForSavedLeftTabs);
        crc = UpdateCrc32Int32(crc, entry->destinationForSavedRightTabs);
        crc = UpdateCrc32Int32(crc, entry->existingTabsToKeep);
    }
    return crc;
}

} // namespace config
