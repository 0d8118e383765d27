// Turning one entry of a directory enumeration into a TFile of the local file system: the cleaned
// attribute word, size, times and the link property with its classification by reparse tag. Also the
// root test of local paths and the flat view's guard against link cycles. Portable: what the link
// classification needs of the disk comes through ILinkInspector.
#pragma once

#include "filesources/File.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

constexpr uint32_t kReparseTagSymlink = 0xA000000C;
constexpr uint32_t kReparseTagMountPoint = 0xA0000003; // junctions and volumes mounted in a folder

// The fields of a find record that a file is built from. `attributes` as the system gave them.
struct TFindEntry
{
    std::string_view name;
    uint32_t attributes = 0;
    uint32_t reparseTag = 0;
    int64_t size = 0;
    uint64_t creationTime = 0;
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
};

// What link classification reads from the disk, called only for reparse points that stand for
// another name.
class ILinkInspector
{
public:
    virtual std::string ReadLinkTarget(const std::string& path) = 0;
    // The attributes at the end of the link chain; -1 when the chain is broken or loops.
    virtual int32_t LinkTargetAttr(const std::string& path) = 0;
    virtual bool IsDriveReady(const std::string& root) = 0;

protected:
    ~ILinkInspector() = default;
};

// How a reparse point of the given tag and target text is treated.
enum class TLinkKind : uint8_t
{
    NotALink, // another kind of name surrogate: it keeps its target text but is no link
    MountedVolume,
    Link, // a symbolic link or junction: its chain decides
};
TLinkKind ClassifyReparsePoint(uint32_t reparseTag, std::string_view targetText) noexcept;

// For a file whose attribute property still has the reparse bit: the link target, whether it is
// valid and leads to a folder; a reparse point that is no link loses the reparse bit.
void FillLinkProperty(const std::string& fullPath, TFile& file, uint32_t reparseTag, uint32_t findAttributes,
                      ILinkInspector& links);
// Replaces attributes, size, the three times and the link property with those of the entry.
void FillFromFindEntry(TFile& file, const std::string& fullPath, const TFindEntry& entry, ILinkInspector& links);
// A file of `directory` (which ends with a delimiter) named after the entry.
std::unique_ptr<TFile> CreateFileFromFindEntry(std::string_view directory, const TFindEntry& entry,
                                               ILinkInspector& links);

// A drive root, or the top of a network share ("\\server\share"), with or without a trailing
// delimiter.
bool IsLocalPathAtRoot(std::string_view path);

// The folders a flat listing is inside of, as real paths, and whether a directory link leads back
// into them: its target is one of them or above one of them. Such a link is listed, not entered.
class TFlatViewGuard
{
public:
    // `folder` ends with a delimiter.
    void Enter(std::string folder) { m_folders.push_back(std::move(folder)); }
    void Leave() noexcept { m_folders.pop_back(); }
    bool LeadsBack(std::string_view linkTarget) const;

private:
    std::vector<std::string> m_folders;
};

} // namespace filesources
