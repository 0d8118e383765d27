/*
 * Keeps two open-addressing hash tables in step, one of file pointers and one of names or full
 * paths, so that a view can test a pointer or look up a key without walking its list. Build sizes
 * both; Add, Remove and Rename then change single entries. A probe runs from a key's home slot to
 * the first empty one, so a table must keep an empty slot, and a removal must close the gap it
 * makes. Files without a TFile stand in the pointer table only.
 */
#include "fileviews/FileListIndex.h"

#include "filesources/File.h"

#include <algorithm>
#include <bit>

namespace fileviews
{

namespace
{

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr size_t kMinimumCapacity = 16;

// Takes a running hash so that pieces can be chained: hashing a path and then a name gives the
// same value as hashing the joined text, so Find can hash a full path in one go.
uint64_t HashOn(uint64_t hash, std::string_view text) noexcept
{
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return hash;
}

// Half full at most after a build; grown past three quarters.
size_t CapacityFor(size_t count) noexcept
{
    // 100 files ask for 200 slots and get 256; 5 files get the minimum of 16. The `& mask` wrap
    // and the shift in Home both rely on the power of two.
    return std::bit_ceil(std::max(kMinimumCapacity, count * 2));
}

bool TooFull(size_t count, size_t capacity) noexcept
{
    // In 16 slots the 12th entry still fits (48 > 48 is false); the 13th makes the table grow.
    return count * 4 > capacity * 3;
}

// Capacity 16 shifts by 60 and keeps the top 4 bits, a slot from 0 to 15.
size_t Home(uint64_t hash, size_t capacity) noexcept
{
    // The multiply spreads the FNV hash (and a pointer's aligned bits) into the high bits taken.
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(capacity)));
}

uint64_t PointerHash(const TDisplayFile* file) noexcept
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(file));
}

// Backward-shift deletion for linear probing: moves later members of the cluster into the hole
// unless that would put one before its home. `home(slot)` gives a slot's home.
template <class Slot, class IsEmpty, class HomeOf>
void EraseAt(std::vector<Slot>& slots, size_t hole, IsEmpty isEmpty, HomeOf home) noexcept
{
    const size_t mask = slots.size() - 1;
    for (size_t next = (hole + 1) & mask; !isEmpty(slots[next]); next = (next + 1) & mask)
    {
        const size_t wanted = home(slots[next]);
        // Whether `wanted` lies cyclically in (hole, next]: then the slot must stay.
        const bool stays = hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
        // With the hole at 15 and `next` at 0 in 16 slots, an entry whose home is 15 moves back;
        // one whose home is 0 stays, since its probe starts past the hole.
        if (stays)
            continue;
        slots[hole] = slots[next];
        hole = next;
    }
    slots[hole] = Slot{};
}

} // namespace

void TFileListIndex::Clear() noexcept
{
    m_identity = {};
    m_names = {};
    m_identityCount = 0;
    m_nameCount = 0;
}

void TFileListIndex::Build(const TDisplayFiles* files, bool flatView)
{
    if (files)
        Build(files->List(), flatView);
    else
        Build(std::vector<TDisplayFile*>{}, flatView);
}

void TFileListIndex::Build(const std::vector<TDisplayFile*>& files, bool flatView)
{
    Clear();
    m_flatView = flatView;
    m_identity.assign(CapacityFor(files.size()), nullptr);
    m_names.assign(CapacityFor(files.size()), TNameSlot{});
    for (TDisplayFile* file : files)
    {
        PlaceIdentity(file);
        ++m_identityCount;
        if (file->FSFile())
        {
            PlaceName({file, KeyHash(*file)});
            ++m_nameCount;
        }
    }
}

uint64_t TFileListIndex::KeyHash(const TDisplayFile& file) const noexcept
{
    const filesources::TFile& fsFile = *file.FSFile();
    uint64_t hash = kFnvOffset;
    if (m_flatView)
        hash = HashOn(hash, fsFile.GetPath());
    return HashOn(hash, fsFile.GetName());
}

bool TFileListIndex::KeyEquals(const TDisplayFile& file, std::string_view key) const noexcept
{
    const filesources::TFile& fsFile = *file.FSFile();
    const std::string& name = fsFile.GetName();
    if (!m_flatView)
        return name == key;
    const std::string& path = fsFile.GetPath();
    // The length test is needed too: path "ab" and name "bc" would otherwise match the key "abc"
    // with their ends overlapping.
    return key.size() == path.size() + name.size() && key.starts_with(path) && key.ends_with(name);
}

// Reads the file only after its address was found in the table, so a stale pointer that is no
// longer indexed is not dereferenced.
bool TFileListIndex::Holds(const TDisplayFile* file, uint64_t serial) const noexcept
{
    if (m_identityCount == 0 || !file)
        return false;
    const size_t mask = m_identity.size() - 1;
    for (size_t i = Home(PointerHash(file), m_identity.size()); m_identity[i]; i = (i + 1) & mask)
        if (m_identity[i] == file)
            return file->Serial() == serial;
    return false;
}

TDisplayFile* TFileListIndex::Find(std::string_view key) const noexcept
{
    if (m_nameCount == 0)
        return nullptr;
    const uint64_t hash = HashOn(kFnvOffset, key);
    const size_t mask = m_names.size() - 1;
    for (size_t i = Home(hash, m_names.size()); m_names[i].file; i = (i + 1) & mask)
        if (m_names[i].hash == hash && KeyEquals(*m_names[i].file, key))
            return m_names[i].file;
    return nullptr;
}

// The file must not be in the index yet: no check is made, and it would be entered twice.
void TFileListIndex::Add(TDisplayFile* file)
{
    // After Clear the tables have no slots at all; this gives them the minimum size and keeps the
    // view mode.
    if (m_identity.empty())
        Build(nullptr, m_flatView);
    if (TooFull(m_identityCount + 1, m_identity.size()))
        GrowIdentity();
    PlaceIdentity(file);
    ++m_identityCount;
    if (file->FSFile())
        AddName(file);
}

// The file must still be alive, as its name is read to find the entry.
void TFileListIndex::Remove(const TDisplayFile* file) noexcept
{
    if (m_identityCount == 0 || !file)
        return;
    RemoveName(file);
    const size_t mask = m_identity.size() - 1;
    for (size_t i = Home(PointerHash(file), m_identity.size()); m_identity[i]; i = (i + 1) & mask)
        if (m_identity[i] == file)
        {
            EraseAt(
                m_identity, i, [](const TDisplayFile* slot) { return slot == nullptr; },
                [this](const TDisplayFile* slot) { return Home(PointerHash(slot), m_identity.size()); });
            --m_identityCount;
            return;
        }
}

void TFileListIndex::Rename(TDisplayFile* file, std::string_view newName)
{
    if (!file->FSFile())
        return;
    // The entry is found through the hash of the current name, so it has to go before SetName
    // changes that name.
    RemoveName(file);
    file->FSFile()->SetName(newName);
    AddName(file);
}

void TFileListIndex::AddName(TDisplayFile* file)
{
    if (m_names.empty())
        m_names.assign(kMinimumCapacity, TNameSlot{});
    if (TooFull(m_nameCount + 1, m_names.size()))
        GrowNames();
    PlaceName({file, KeyHash(*file)});
    ++m_nameCount;
}

void TFileListIndex::RemoveName(const TDisplayFile* file) noexcept
{
    if (m_nameCount == 0 || !file->FSFile())
        return;
    const auto erase = [this](size_t i)
    {
        EraseAt(
            m_names, i, [](const TNameSlot& slot) { return slot.file == nullptr; },
            [this](const TNameSlot& slot) { return Home(slot.hash, m_names.size()); });
        --m_nameCount;
    };
    const size_t mask = m_names.size() - 1;
    for (size_t i = Home(KeyHash(*file), m_names.size()); m_names[i].file; i = (i + 1) & mask)
        if (m_names[i].file == file)
            return erase(i);
    // Filed under a key it no longer has (its name changed past Rename): found by a scan, so that
    // no entry outlives its file.
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].file == file)
            return erase(i);
}

void TFileListIndex::GrowNames()
{
    // The larger table is allocated before the swap, so a failed allocation leaves the index as it
    // was. Homes depend on the capacity, so each entry is placed again, by its stored hash.
    std::vector<TNameSlot> old(m_names.size() * 2, TNameSlot{});
    old.swap(m_names);
    for (const TNameSlot& slot : old)
        if (slot.file)
            PlaceName(slot);
}

void TFileListIndex::GrowIdentity()
{
    std::vector<const TDisplayFile*> old(m_identity.size() * 2, nullptr);
    old.swap(m_identity);
    for (const TDisplayFile* file : old)
        if (file)
            PlaceIdentity(file);
}

// Loops until it meets an empty slot, so callers make room first; they also do the counting.
void TFileListIndex::PlaceName(TNameSlot slot) noexcept
{
    const size_t mask = m_names.size() - 1;
    size_t i = Home(slot.hash, m_names.size());
    while (m_names[i].file)
        i = (i + 1) & mask;
    m_names[i] = slot;
}

void TFileListIndex::PlaceIdentity(const TDisplayFile* file) noexcept
{
    const size_t mask = m_identity.size() - 1;
    size_t i = Home(PointerHash(file), m_identity.size());
    while (m_identity[i])
        i = (i + 1) & mask;
    m_identity[i] = file;
}

} // namespace fileviews
