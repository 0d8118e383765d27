// The lookups a view keeps of its full list: each file with its serial, and the files by key (the
// name, or in flat view the full path). Both are flat open-addressing tables of the files
// themselves, made once per listing: a key is read from the file it indexes and never copied, so
// a file's name changes only through Rename (the entry moves with it), and a file leaves the index
// before it is freed.
#pragma once

#include "fileviews/DisplayFile.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace fileviews
{

class TFileListIndex
{
public:
    // Null `files` leaves the index empty.
    void Build(const TDisplayFiles* files, bool flatView);
    // The same over the files in any order: the index does not depend on it.
    void Build(const std::vector<TDisplayFile*>& files, bool flatView);
    void Clear() noexcept;

    // Whether that file, with that serial, is in the index (a file made since at a freed file's
    // address has another serial).
    bool Holds(const TDisplayFile* file, uint64_t serial) const noexcept;
    // One of the files with that key (case-sensitive), or null.
    TDisplayFile* Find(std::string_view key) const noexcept;
    void Add(TDisplayFile* file);
    void Remove(const TDisplayFile* file) noexcept;
    // Gives the file's TFile the new name and files it under its new key.
    void Rename(TDisplayFile* file, std::string_view newName);
    size_t NameCount() const noexcept { return m_nameCount; }

private:
    struct TNameSlot
    {
        TDisplayFile* file;
        uint64_t hash; // of the key; spares reading the file's name on every probe
    };
    uint64_t KeyHash(const TDisplayFile& file) const noexcept;
    bool KeyEquals(const TDisplayFile& file, std::string_view key) const noexcept;
    void AddName(TDisplayFile* file);
    void RemoveName(const TDisplayFile* file) noexcept;
    void GrowNames();
    void GrowIdentity();
    void PlaceName(TNameSlot slot) noexcept;
    void PlaceIdentity(const TDisplayFile* file) noexcept;

    std::vector<const TDisplayFile*> m_identity;
    std::vector<TNameSlot> m_names;
    size_t m_identityCount = 0;
    size_t m_nameCount = 0;
    bool m_flatView = false;
};

} // namespace fileviews
