// The name index of the icon zip: a fixed table of bucket chains over the RS hash of the names' bytes,
// and the items in the order they were added. A later item with a name already held hides the earlier
// one from Find.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fileviews::icons
{

constexpr uint32_t kHashTableBuckets = 8192;

// The bucket of a name.
uint32_t RSHashBucket(std::string_view name) noexcept;

template <typename T> class TRVStringHashTable
{
public:
    struct TRVHashItem
    {
        std::string Name;
        std::unique_ptr<T> Data;
        TRVHashItem* Next = nullptr;
    };

    TRVStringHashTable()
        : m_buckets(kHashTableBuckets, nullptr)
    {
    }
    TRVStringHashTable(const TRVStringHashTable&) = delete;
    TRVStringHashTable& operator=(const TRVStringHashTable&) = delete;

    void Add(std::string name, std::unique_ptr<T> data)
    {
        auto item = std::make_unique<TRVHashItem>();
        item->Name = std::move(name);
        item->Data = std::move(data);
        TRVHashItem*& head = m_buckets[RSHashBucket(item->Name)];
        item->Next = head;
        head = item.get();
        m_list.push_back(std::move(item));
    }

    const TRVHashItem* Find(std::string_view name) const noexcept
    {
        for (const TRVHashItem* item = m_buckets[RSHashBucket(name)]; item; item = item->Next)
            if (item->Name == name)
                return item;
        return nullptr;
    }

    int Count() const noexcept { return static_cast<int>(m_list.size()); }
    const TRVHashItem& Items(int index) const { return *m_list.at(static_cast<size_t>(index)); }

private:
    std::vector<TRVHashItem*> m_buckets;
    std::vector<std::unique_ptr<TRVHashItem>> m_list;
};

} // namespace fileviews::icons
