// A list of UTF-8 keys with untyped data, in the order of a cheap hash. Keys compare with or without
// regard to case; the key is kept as it was added. A hash index beside the records finds a key in
// constant time, and records added are put in their place by hash only when an index is asked for, so
// that building a list of n keys costs n adds, not n moves of the whole list.
//
// Reading by index (Items, IndexOf of a key that is there, HashRange) may sort what was added since:
// readers on several threads need the owner's lock, as writers do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace foundation
{

class TStringHashListUtf8
{
    struct Item;

public:
    struct Record
    {
        uint32_t hash;
        std::string key; // exactly as added
        void* data;      // the owner's, never freed here
    };

    // The index a record got by Add, found when it is read (the record's place at that moment, -1 once
    // it is gone), so that a caller who does not ask pays nothing for it.
    class TAddedIndex
    {
    public:
        operator int() const { return m_list->PositionOf(m_hash, m_item); }

    private:
        friend class TStringHashListUtf8;
        TAddedIndex(const TStringHashListUtf8* list, uint32_t hash, const Item* item) noexcept
            : m_list(list)
            , m_hash(hash)
            , m_item(item)
        {
        }
        const TStringHashListUtf8* m_list;
        uint32_t m_hash;
        const Item* m_item;
    };

    explicit TStringHashListUtf8(bool caseSensitive);

    // Adds a record at its place by hash, before the records of an equal hash; a key already held is
    // added once more, and look-ups find the newest record of a key.
    TAddedIndex Add(std::string_view key, void* data);
    TAddedIndex AddKey(std::string_view key) { return Add(key, nullptr); }
    int IndexOf(std::string_view key) const;
    void* DataOf(std::string_view key) const;
    // Deletes one record with the key and returns its index, or -1 when there is none.
    int Remove(std::string_view key);
    // An index outside 0 .. Count() - 1 is ignored.
    void Delete(int index);
    void Clear();
    // The first and last index of the run of records whose hash equals that of the record at `index`;
    // both -1 for an index outside the list.
    void HashRange(int index, int& first, int& last) const;

    int Count() const { return static_cast<int>(m_items.size()); }
    const Record& Items(int index) const;

    static uint32_t HashOf(std::string_view preparedKey) noexcept;

private:
    struct Item
    {
        Record record;
        Item* older = nullptr; // the next older record of the same key
    };

    std::string Prepare(std::string_view key) const;
    // Puts the records added since the last sort in their places.
    void Sort() const;
    int LowerBound(uint32_t hash) const;
    // The index of `item`, whose hash is `hash`, or -1 when it is no longer held.
    int PositionOf(uint32_t hash, const Item* item) const;

    const Item& At(int index) const { return *m_items[static_cast<size_t>(index)]; }

    // Sorted by hash up to m_sorted, then the records added since, oldest first. Pointers, so that
    // sorting and deleting move only pointers.
    mutable std::vector<std::unique_ptr<Item>> m_items;
    mutable size_t m_sorted = 0;
    // Each prepared key's newest record, which heads the chain of its older ones.
    std::unordered_map<std::string, Item*> m_index;
    bool m_caseSensitive;
};

} // namespace foundation
