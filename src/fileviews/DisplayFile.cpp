/*
 * Creates and copies display files and keeps the pointer lists that hold them. Copying a list runs
 * each item through the virtual TDisplayFile::Clone, which fills the new object with CloneTo, and
 * hands it to the target's Add. The lists store raw pointers; the flag fixed at construction
 * decides whether removal, clearing and a failed insertion free the object.
 */
#include "fileviews/DisplayFile.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace fileviews
{

namespace
{

// Starts at 1, so the serial 0 of an empty TDisplayFileRef matches no file.
std::atomic<uint64_t> s_nextSerial{1};

} // namespace

// Relaxed order is enough: the addition is atomic, so files made on different threads still get
// different serials, and no other data is published through the counter.
TDisplayFile::TDisplayFile(std::unique_ptr<TFile> file)
    : m_file(std::move(file))
    , m_serial(s_nextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

TDisplayFile::~TDisplayFile() = default;

std::unique_ptr<TDisplayFile> TDisplayFile::Clone(bool cloneFSFile) const
{
    // Builds a plain TDisplayFile with a new serial; a derived class must override Clone to be
    // copied as its own type.
    auto clone = std::make_unique<TDisplayFile>(cloneFSFile && m_file ? m_file->Clone() : nullptr);
    CloneTo(clone.get());
    return clone;
}

void TDisplayFile::CloneTo(TDisplayFile* target) const
{
    if (target == nullptr)
        return;
    target->Selected = Selected;
    target->IconID = IconID;
    target->IconOverlayID = IconOverlayID;
    target->TextColor = TextColor;
    target->SetIconBitmap(m_iconBitmap ? m_iconBitmap->Clone() : nullptr);
    if (target->FSFile() != nullptr)
        target->DisplayStrings = DisplayStrings;
}

TDisplayFiles::TDisplayFiles(bool ownsObjects)
    : m_ownsObjects(ownsObjects)
{
}

TDisplayFiles::~TDisplayFiles()
{
    Clear();
}

std::unique_ptr<TDisplayFiles> TDisplayFiles::Clone(bool cloneFiles) const
{
    // The clones are new objects: whatever this list does, the copy owns them.
    auto clone = std::make_unique<TDisplayFiles>(true);
    CloneTo(*clone, cloneFiles);
    return clone;
}

void TDisplayFiles::CloneTo(TDisplayFiles& target, bool cloneFiles) const
{
    // A list that only refers to its items would leave the clones to nobody.
    if (!target.m_ownsObjects)
        throw std::invalid_argument("Display-file clones need an owning list");
    target.m_list.reserve(target.m_list.size() + m_list.size());
    for (const TDisplayFile* file : m_list)
        target.Add(file->Clone(cloneFiles));
}

int TDisplayFiles::Add(TDisplayFile* file)
{
    // The caller has already given the pointer up, so if growing the vector throws, an owning list
    // must free the file or it leaks.
    try
    {
        m_list.push_back(file);
    }
    catch (...)
    {
        if (m_ownsObjects)
            delete file;
        throw;
    }
    return Count() - 1;
}

void TDisplayFiles::Insert(int index, TDisplayFile* file)
{
    try
    {
        // Checked inside the try block so that a bad index also frees the file in an owning list.
        // An index equal to Count() appends.
        if (index < 0 || index > Count())
            throw std::out_of_range("Display-file index out of range");
        m_list.insert(m_list.begin() + index, file);
    }
    catch (...)
    {
        if (m_ownsObjects)
            delete file;
        throw;
    }
}

int TDisplayFiles::Find(const TDisplayFile* file) const noexcept
{
    const auto found = std::find(m_list.begin(), m_list.end(), file);
    return found == m_list.end() ? -1 : static_cast<int>(found - m_list.begin());
}

void TDisplayFiles::Delete(int index)
{
    // at() throws for a bad index before anything changes; a negative one becomes a huge size_t
    // and is caught too.
    TDisplayFile* file = m_list.at(static_cast<size_t>(index));
    // Erased before it is freed, so the list holds no dangling pointer while the destructor runs.
    m_list.erase(m_list.begin() + index);
    if (m_ownsObjects)
        delete file;
}

void TDisplayFiles::Remove(const TDisplayFile* file)
{
    const int index = Find(file);
    if (index >= 0)
        Delete(index);
}

void TDisplayFiles::Clear() noexcept
{
    if (m_ownsObjects)
        for (TDisplayFile* file : m_list)
            delete file;
    m_list.clear();
}

} // namespace fileviews
