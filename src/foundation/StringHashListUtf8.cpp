/*
 * Keeps records in a vector ordered by hash and finds them by key through a map that points into
 * that vector's items. Add only appends and updates the map; the first call that needs a position
 * sorts the new tail and merges it in. Records of one key form a chain from newest to oldest,
 * headed by the map entry, and every deletion has to keep vector, map and chain in step.
 */
#include "foundation/StringHashListUtf8.h"

#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <iterator>

namespace foundation
{

TStringHashListUtf8::TStringHashListUtf8(bool caseSensitive)
    : m_caseSensitive(caseSensitive)
{
}

uint32_t TStringHashListUtf8::HashOf(std::string_view preparedKey) noexcept
{
    // Starts from the length and adds each byte shifted by its position modulo 32, wrapping on
    // overflow: "ab" gives 2 + 97 + (98 << 1) = 295. Different keys can share a hash, so equal
    // hashes don't prove equal keys.
    uint32_t hash = static_cast<uint32_t>(preparedKey.size());
    for (size_t i = preparedKey.size(); i-- > 0;)
        hash += static_cast<uint32_t>(static_cast<unsigned char>(preparedKey[i])) << (i % 32);
    return hash;
}

std::string TStringHashListUtf8::Prepare(std::string_view key) const
{
    return m_caseSensitive ? std::string(key) : rtl::Utf8LowerCase(key);
}

void TStringHashListUtf8::Sort() const
{
    // Add is what lets the two differ; Delete and Clear set them equal again.
    if (m_sorted == m_items.size())
        return;
    const auto byHash = [](const std::unique_ptr<Item>& a, const std::unique_ptr<Item>& b)
    { return a->record.hash < b->record.hash; };
    // Inserting one by one put each record before the older ones of its hash: the newest first within
    // a hash, which reversing the added records and sorting them stably gives again.
    const auto added = m_items.begin() + static_cast<std::ptrdiff_t>(m_sorted);
    std::reverse(added, m_items.end());
    std::stable_sort(added, m_items.end(), byHash);
    std::vector<std::unique_ptr<Item>> merged;
    // Taking over the old capacity keeps the room already grown for later adds when the vectors
    // are swapped.
    merged.reserve(m_items.capacity());
    // Merge takes the first range's records first among equal hashes: the added, newer ones.
    std::merge(std::make_move_iterator(added), std::make_move_iterator(m_items.end()),
               std::make_move_iterator(m_items.begin()), std::make_move_iterator(added), std::back_inserter(merged),
               byHash);
    m_items.swap(merged);
    m_sorted = m_items.size();
}

int TStringHashListUtf8::LowerBound(uint32_t hash) const
{
    // Finds the first position whose hash is not below `hash`, or Count() when there is none. The
    // list must be sorted already.
    int low = 0;
    int high = Count() - 1;
    while (low <= high)
    {
        const int mid = low + (high - low) / 2;
        if (hash > At(mid).record.hash)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return low;
}

int TStringHashListUtf8::PositionOf(uint32_t hash, const Item* item) const
{
    Sort();
    for (int i = LowerBound(hash); i < Count() && At(i).record.hash == hash; ++i)
    {
        // Compares addresses only, so `item` itself is never dereferenced.
        if (&At(i) == item)
            return i;
    }
    return -1;
}

TStringHashListUtf8::TAddedIndex TStringHashListUtf8::Add(std::string_view key, void* data)
{
    std::string prepared = Prepare(key);
    const uint32_t hash = HashOf(prepared);
    auto item = std::make_unique<Item>(Item{Record{hash, std::string(key), data}});
    Item* added = item.get();
    m_items.push_back(std::move(item));
    // An existing key keeps its entry here; the new record is then put at the head of its chain.
    // The items are held by pointer, so these addresses survive sorting and growth of the vector.
    const auto [slot, inserted] = m_index.try_emplace(std::move(prepared), added);
    if (!inserted)
    {
        added->older = slot->second;
        slot->second = added;
    }
    return TAddedIndex(this, hash, added);
}

int TStringHashListUtf8::IndexOf(std::string_view key) const
{
    // A missing key returns -1 without causing a sort.
    const auto found = m_index.find(Prepare(key));
    // The newest record of a key is the first of it in its hash run, the one a walk of the run finds.
    return found == m_index.end() ? -1 : PositionOf(found->second->record.hash, found->second);
}

void* TStringHashListUtf8::DataOf(std::string_view key) const
{
    const auto found = m_index.find(Prepare(key));
    // A null result means either no such key or a record added with null data.
    return found == m_index.end() ? nullptr : found->second->record.data;
}

int TStringHashListUtf8::Remove(std::string_view key)
{
    // Takes the newest record of the key, so the next older one is found afterwards. For a missing
    // key, Delete ignores the -1.
    const int index = IndexOf(key);
    Delete(index);
    return index;
}

void TStringHashListUtf8::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // The index refers to the sorted order, so pending records must be placed before it is used.
    Sort();
    Item* item = m_items[static_cast<size_t>(index)].get();
    // The record holds the key as added; preparing it again gives the form used in the map.
    // Unlinking comes before the erase below, which frees the item.
    const auto slot = m_index.find(Prepare(item->record.key));
    if (slot != m_index.end())
    {
        if (slot->second == item)
        {
            if (item->older)
                slot->second = item->older;
            else
                m_index.erase(slot);
        }
        else
        {
            // An older duplicate: walks from the newest record to the one just above `item` and
            // links past it.
            Item* newer = slot->second;
            while (newer && newer->older != item)
                newer = newer->older;
            if (newer)
                newer->older = item->older;
        }
    }
    m_items.erase(m_items.begin() + index);
    // Erasing keeps the order of the rest, so the list still counts as sorted.
    m_sorted = m_items.size();
}

void TStringHashListUtf8::Clear()
{
    // The map goes first because it points to the items. The swap also releases the vector's
    // memory, which clear() would keep.
    m_index.clear();
    std::vector<std::unique_ptr<Item>>().swap(m_items);
    m_sorted = 0;
}

void TStringHashListUtf8::HashRange(int index, int& first, int& last) const
{
    first = last = -1;
    if (index < 0 || index >= Count())
        return;
    Sort();
    const uint32_t hash = At(index).record.hash;
    first = last = index;
    // The run is widened by hash alone, so it can hold records of different keys.
    while (first > 0 && At(first - 1).record.hash == hash)
        --first;
    while (last + 1 < Count() && At(last + 1).record.hash == hash)
        ++last;
}

const TStringHashListUtf8::Record& TStringHashListUtf8::Items(int index) const
{
    Sort();
    // An index outside the list, negative ones included, raises std::out_of_range through at().
    return m_items.at(static_cast<size_t>(index))->record;
}

} // namespace foundation
