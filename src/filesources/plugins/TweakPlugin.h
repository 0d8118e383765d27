// Editing one configured plug-in of any kind: the library path and, by kind, its name, detect string
// and description; for a packer library every archive extension it serves with its capability flags,
// edited in a working copy that replaces the list only on OK.
#pragma once

#include "filesources/archives/WcxModuleList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace filesources
{

// The kinds, numbered as the settings "TweakPluginWidth%d" count them.
enum TPluginKind : int32_t
{
    pkSearch,
    pkPacker,
    pkContent,
    pkFileSystem,
    pkLister,
};

// The packer capability bits in the order of the dialog's check boxes, with their captions.
struct TPackerFlagBox
{
    const char* name;
    const char* caption;
    int32_t bit;
};
extern const std::array<TPackerFlagBox, 10> kPackerFlagBoxes;

// The packer page over a working copy of the list.
class TTweakPackerModel
{
public:
    struct Item
    {
        std::string extension;
        int32_t flags = 0;
    };

    // The extensions of entry `index`'s library; the current item is entry `index`'s extension.
    TTweakPackerModel(const TWCXModuleList& list, int32_t index);

    const std::vector<Item>& Items() const noexcept { return m_items; }
    int32_t Current() const noexcept { return m_current; }
    void SetCurrent(int32_t item) { m_current = item; }
    const std::string& OpeningPath() const noexcept { return m_openingPath; }
    bool CanRemove() const noexcept { return m_items.size() > 1; }

    void SetFlags(int32_t item, int32_t flags);
    // A new extension of the library with the flags, enabled as the library's first entry was; it
    // becomes the current item.
    void Add(const std::string& extension, int32_t flags);
    // False when the working copy no longer has the item's entry.
    bool Rename(int32_t item, const std::string& extension);
    // The last extension stays: false then. The current item is the one at the same place, or the last.
    bool Remove(int32_t item);
    // Every item's entry moves to `path` with the item's flags; the list becomes the working copy.
    void Apply(const std::string& path, TWCXModuleList& list) const;

private:
    TWCXModuleList m_working;
    std::vector<Item> m_items;
    std::string m_openingPath;
    bool m_enabled = true;
    int32_t m_current = -1;
};

// The edits of the other page, as they go back into the lists of the other kinds.
struct TTweakOtherFields
{
    std::string path;
    std::string name;
    std::string detectString;
    std::string description;
};
// Which of name, detect string and description the kind shows.
struct TTweakOtherShown
{
    bool detectString;
    bool description;
};
TTweakOtherShown TweakFieldsShown(TPluginKind kind);

class TRSXModuleList;
class TWDXModuleList;
class TWFXModuleList;
class TWLXModuleList;

// The lists the dialog edits: the option pages' working copies while they show it; a null member, or
// no scope at all, is the program's configured list of that kind.
struct TTweakPluginLists
{
    TRSXModuleList* search = nullptr;
    TWCXModuleList* packer = nullptr;
    TWDXModuleList* content = nullptr;
    TWFXModuleList* fileSystem = nullptr;
    TWLXModuleList* lister = nullptr;
};
class TTweakPluginListsScope
{
public:
    explicit TTweakPluginListsScope(const TTweakPluginLists& lists);
    ~TTweakPluginListsScope();
    TTweakPluginListsScope(const TTweakPluginListsScope&) = delete;
    TTweakPluginListsScope& operator=(const TTweakPluginListsScope&) = delete;

private:
    TTweakPluginLists m_previous;
};
TWCXModuleList& TweakPackerList();

// The lists of the scope, by kind; the dialog reads and writes these. Windows only.
TTweakOtherFields ReadTweakFields(TPluginKind kind, int32_t index);
void WriteTweakFields(TPluginKind kind, int32_t index, const TTweakOtherFields& fields);

} // namespace filesources
