// A file as a panel shows it: the source's TFile with what only the panel keeps (selection, icon
// indexes and a picture of the source's own, text colour, cached column texts, the highlight of a
// recent change, a slot for the concrete view), and the lists of such files that views draw from.
#pragma once

#include "filesources/File.h"
#include "platform/framework/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fileviews
{

using filesources::TFile;

// A picture that a file source supplies for one file in place of an icon from the icon manager. The
// icon drawing gives it its form; the display file only owns and copies it.
class TIconPicture
{
public:
    virtual ~TIconPicture() = default;
    virtual std::unique_ptr<TIconPicture> Clone() const = 0;
};

// Bits of TDisplayFile::DisplayItemFlags.
enum TDisplayItemFlag : uint32_t
{
    // Queued for the properties retriever: not to be queued again until the result arrives.
    dfPropertiesRequested = 1u << 0,
    dfThumbnailRequested = 1u << 1,
};

// -1 and kColorNone mark values not computed yet; the properties retriever fills only those.
constexpr intptr_t kNoIcon = -1;
constexpr intptr_t kNoTag = -1;

class TDisplayFile
{
public:
    // Takes the file over (null allowed).
    explicit TDisplayFile(std::unique_ptr<TFile> file);
    TDisplayFile(const TDisplayFile&) = delete;
    TDisplayFile& operator=(const TDisplayFile&) = delete;
    virtual ~TDisplayFile();

    // With `cloneFSFile` the copy has its own copy of the TFile, otherwise none.
    virtual std::unique_ptr<TDisplayFile> Clone(bool cloneFSFile) const;
    // Copies the selection, icons, colour and picture; the column texts only into a target that has a
    // file (they describe it). The tag, the item flags and the highlight stay the target's own.
    virtual void CloneTo(TDisplayFile* target) const;

    // Unique among all display files of the run: a worker's result names its file by address and
    // serial, so a file made later at a freed file's address is never taken for it.
    uint64_t Serial() const noexcept { return m_serial; }

    TFile* FSFile() const noexcept { return m_file.get(); }
    void SetFSFile(std::unique_ptr<TFile> file) noexcept { m_file = std::move(file); }
    std::unique_ptr<TFile> ReleaseFSFile() noexcept { return std::move(m_file); }

    TIconPicture* IconBitmap() const noexcept { return m_iconBitmap.get(); }
    // Frees the picture held so far.
    void SetIconBitmap(std::unique_ptr<TIconPicture> picture) noexcept { m_iconBitmap = std::move(picture); }

    intptr_t Tag = kNoTag;
    bool Selected = false;
    uint32_t DisplayItemFlags = 0;
    intptr_t IconID = kNoIcon;
    intptr_t IconOverlayID = kNoIcon;
    framework::Color TextColor = framework::kColorNone;
    int32_t RecentlyUpdatedPct = 0;
    // The formatted texts of the view's columns; empty means they must be formatted again.
    std::vector<std::string> DisplayStrings;

private:
    std::unique_ptr<TFile> m_file;
    std::unique_ptr<TIconPicture> m_iconBitmap;
    uint64_t m_serial;
};

// A display file as a worker names it to the view: valid only while that very file lives.
struct TDisplayFileRef
{
    TDisplayFileRef() = default;
    // Reads the serial: only for a file that lives.
    explicit TDisplayFileRef(TDisplayFile* displayFile) noexcept
        : file(displayFile)
        , serial(displayFile ? displayFile->Serial() : 0)
    {
    }
    TDisplayFile* file = nullptr;
    uint64_t serial = 0;
};

// Display files in display order. An owning list frees what it removes; a list that only refers
// (the shown files, the recently updated ones) never frees anything.
class TDisplayFiles
{
public:
    explicit TDisplayFiles(bool ownsObjects);
    TDisplayFiles(const TDisplayFiles&) = delete;
    TDisplayFiles& operator=(const TDisplayFiles&) = delete;
    ~TDisplayFiles();

    // A new owning list (the clones belong to it, whether or not this list owns its items) holding
    // clones of every item in order.
    std::unique_ptr<TDisplayFiles> Clone(bool cloneFiles) const;
    // Appends the clones to `target`; raises std::invalid_argument for a target that doesn't own.
    void CloneTo(TDisplayFiles& target, bool cloneFiles) const;

    bool OwnsObjects() const noexcept { return m_ownsObjects; }
    int Count() const noexcept { return static_cast<int>(m_list.size()); }
    TDisplayFile* operator[](int index) const noexcept { return m_list[static_cast<size_t>(index)]; }
    TDisplayFile* Items(int index) const noexcept { return (*this)[index]; }
    // The list takes ownership when it owns its items; returns the new index.
    int Add(TDisplayFile* file);
    int Add(std::unique_ptr<TDisplayFile> file) { return Add(file.release()); }
    // 0 <= index <= Count(); ownership as with Add.
    void Insert(int index, TDisplayFile* file);
    // By identity; -1 when absent.
    int Find(const TDisplayFile* file) const noexcept;
    void Delete(int index);
    // Nothing when the file is not in the list.
    void Remove(const TDisplayFile* file);
    void Clear() noexcept;

    // The items themselves, for the sorter and the views that reorder in place.
    std::vector<TDisplayFile*>& List() noexcept { return m_list; }
    const std::vector<TDisplayFile*>& List() const noexcept { return m_list; }

private:
    std::vector<TDisplayFile*> m_list;
    bool m_ownsObjects;
};

} // namespace fileviews
