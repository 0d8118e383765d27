#include "foundation/StringHashListUtf8.h"

#include "platform/rtl/Utf8Case.h"

namespace foundation
{

TStringHashListUtf8::TStringHashListUtf8(bool caseSensitive)
    : m_caseSensitive(caseSensitive)
{
}

uint32_t TStringHashListUtf8::HashOf(std::string_view preparedKey) noexcept
{
    uint32_t hash = static_cast<uint32_t>(preparedKey.size());
    for (size_t i = preparedKey.size(); i-- > 0;)
        hash += static_cast<uint32_t>(static_cast<unsigned char>(preparedKey[i])) << (i % 32);
    return hash;
}

std::string TStringHashListUtf8::Prepare(std::string_view key) const
{
    return m_caseSensitive ? std::string(key) : rtl::Utf8LowerCase(key);
}

int TStringHashListUtf8::LowerBound(uint32_t hash) const
{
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

int TStringHashListUtf8::FindHash(uint32_t hash) const
{
    const int index = LowerBound(hash);
    return index < Count() && At(index).record.hash == hash ? index : -1;
}

int TStringHashListUtf8::Add(std::string_view key, void* data)
{
    std::string prepared = Prepare(key);
    const uint32_t hash = HashOf(prepared);
    const int index = LowerBound(hash);
    m_items.insert(m_items.begin() + index,
                   std::make_unique<Item>(Item{Record{hash, std::string(key), data}, std::move(prepared)}));
    return index;
}

int TStringHashListUtf8::IndexOf(std::string_view key) const
{
    const std::string prepared = Prepare(key);
    const uint32_t hash = HashOf(prepared);
    // The lower bound is the first record of its hash run, so the run is walked left to right.
    for (int i = FindHash(hash); i >= 0 && i < Count(); ++i)
    {
        const Item& item = At(i);
        if (item.record.hash != hash)
            break;
        if (item.preparedKey == prepared)
            return i;
    }
    return -1;
}

void* TStringHashListUtf8::DataOf(std::string_view key) const
{
    const int index = IndexOf(key);
    return index < 0 ? nullptr : At(index).record.data;
}

int TStringHashListUtf8::Remove(std::string_view key)
{
    const int index = IndexOf(key);
    Delete(index);
    return index;
}

void TStringHashListUtf8::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_items.erase(m_items.begin() + index);
}

void TStringHashListUtf8::Clear()
{
    std::vector<std::unique_ptr<Item>>().swap(m_items);
}

void TStringHashListUtf8::HashRange(int index, int& first, int& last) const
{
    first = last = -1;
    if (index < 0 || index >= Count())
        return;
    const uint32_t hash = At(index).record.hash;
    first = last = index;
    while (first > 0 && At(first - 1).record.hash == hash)
        --first;
    while (last + 1 < Count() && At(last + 1).record.hash == hash)
        ++last;
}

} // namespace foundation
