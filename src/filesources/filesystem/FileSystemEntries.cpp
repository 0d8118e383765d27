#include "filesources/filesystem/FileSystemEntries.h"

#include "foundation/FileTypes.h"
#include "foundation/PathUtils.h"

namespace filesources
{

TLinkKind ClassifyReparsePoint(uint32_t reparseTag, std::string_view targetText) noexcept
{
    if (reparseTag != kReparseTagSymlink && reparseTag != kReparseTagMountPoint)
        return TLinkKind::NotALink;
    if (reparseTag == kReparseTagMountPoint && targetText.starts_with("Volume{"))
        return TLinkKind::MountedVolume;
    return TLinkKind::Link;
}

void FillLinkProperty(const std::string& fullPath, TFile& file, uint32_t reparseTag, uint32_t findAttributes,
                      ILinkInspector& links)
{
    TFileLinkProperty* link = file.GetLinkProperty();
    if (link == nullptr)
        link = &file.EmplaceProperty<TFileLinkProperty>(fpLink);
    link->SetLinkTo(links.ReadLinkTarget(fullPath));
    switch (ClassifyReparsePoint(reparseTag, link->GetLinkTo()))
    {
    case TLinkKind::NotALink:
        if (TFileAttributesProperty* attributes = file.GetAttributesProperty())
            attributes->SetAttributes(attributes->GetAttributes() & ~foundation::kAttrReparsePoint);
        break;
    case TLinkKind::MountedVolume:
        link->SetIsLinkToDirectory(true);
        link->SetIsValid(links.IsDriveReady(fullPath + "\\"));
        break;
    case TLinkKind::Link:
    {
        const int32_t target = links.LinkTargetAttr(fullPath);
        link->SetIsValid(target != -1);
        const uint32_t decisive = target != -1 ? static_cast<uint32_t>(target) : findAttributes;
        link->SetIsLinkToDirectory((decisive & foundation::kAttrDirectory) != 0);
        break;
    }
    }
}

void FillFromFindEntry(TFile& file, const std::string& fullPath, const TFindEntry& entry, ILinkInspector& links)
{
    const uint32_t attributes = foundation::CorrectReparseAttribute(entry.attributes, entry.reparseTag);
    file.EmplaceProperty<TNtfsFileAttributesProperty>(fpAttributes, attributes);
    file.EmplaceProperty<TFileSizeProperty>(fpSize, entry.size);
    // The local clock's rules are asked once for the times that are equal, as they mostly are.
    const rtl::TDateTime written = TFileDateTimeProperty::FileTimeToValue(entry.lastWriteTime);
    const auto local = [&](uint64_t fileTime)
    { return fileTime == entry.lastWriteTime ? written : TFileDateTimeProperty::FileTimeToValue(fileTime); };
    file.EmplaceProperty<TFileModificationDateTimeProperty>(fpModificationTime, written);
    file.EmplaceProperty<TFileCreationDateTimeProperty>(fpCreationTime, local(entry.creationTime));
    file.EmplaceProperty<TFileLastAccessDateTimeProperty>(fpLastAccessTime, local(entry.lastAccessTime));
    file.EmplaceProperty<TFileLinkProperty>(fpLink);
    if ((attributes & foundation::kAttrReparsePoint) != 0)
        FillLinkProperty(fullPath, file, entry.reparseTag, attributes, links);
}

std::unique_ptr<TFile> CreateFileFromFindEntry(std::string_view directory, const TFindEntry& entry,
                                               ILinkInspector& links)
{
    auto file = std::make_unique<TFile>(directory);
    // The name first: the attribute property splits it into name and extension.
    file->SetName(entry.name);
    std::string fullPath;
    const uint32_t attributes = foundation::CorrectReparseAttribute(entry.attributes, entry.reparseTag);
    if ((attributes & foundation::kAttrReparsePoint) != 0)
        fullPath = std::string(directory) + std::string(entry.name);
    FillFromFindEntry(*file, fullPath, entry, links);
    return file;
}

bool IsLocalPathAtRoot(std::string_view path)
{
    std::string_view trimmed = path;
    if (!trimmed.empty() && trimmed.back() == '\\')
        trimmed.remove_suffix(1);
    if (trimmed.starts_with("\\\\"))
    {
        size_t backslashes = 0;
        for (const char ch : trimmed)
            backslashes += ch == '\\' ? 1 : 0;
        if (backslashes == 3)
            return true;
    }
    return foundation::ParentFolderOf(path).empty();
}

bool TFlatViewGuard::LeadsBack(std::string_view linkTarget) const
{
    if (linkTarget.empty())
        return false;
    for (const std::string& folder : m_folders)
    {
        if (foundation::IsPathWithin(linkTarget, folder, foundation::PathDepth::Any, foundation::PathEquality::Allowed))
            return true;
    }
    return false;
}

} // namespace filesources
