// A list of UTF-8 keys with untyped data, kept sorted by a cheap hash so that lookups take
// logarithmic time. Keys compare with or without regard to case; the key is kept as it was added.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

class TStringHashListUtf8
{
public:
    struct Record
    {
        uint32_t hash;
        std::string key; // exactly as added
        void* data;      // the owner's, never freed here
    };

    explicit TStringHashListUtf8(bool caseSensitive);

    // Inserts at its place by hash and returns the index; a key already held is added once more.
    int Add(std::string_view key, void* data);
    int AddKey(std::string_view key) { return Add(key, nullptr); }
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
    const Record& Items(int index) const { return m_items.at(static_cast<size_t>(index))->record; }

    static uint32_t HashOf(std::string_view preparedKey) noexcept;

private:
    struct Item
    {
        Record record;
        std::string preparedKey; // the key lower-cased once, for lists that ignore case
    };

    std::string Prepare(std::string_view key) const;
    int LowerBound(uint32_t hash) const;
    int FindHash(uint32_t hash) const;

    const Item& At(int index) const { return *m_items[static_cast<size_t>(index)]; }

    // Pointers, so that an insertion shifts only pointers. Grows geometrically (the vector's own
    // policy) and keeps its capacity when records go.
    std::vector<std::unique_ptr<Item>> m_items;
    bool m_caseSensitive;
};

} // namespace foundation
