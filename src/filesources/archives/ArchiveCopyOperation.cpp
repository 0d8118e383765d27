#include "filesources/archives/ArchiveCopyOperation.h"

#include "filesources/FileSource.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "foundation/FilePrimitives.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

namespace filesources
{
namespace
{

using foundation::ResourceString;

const ResourceString rsOperPacking{"ulng.rsoperpacking", "Packing"};
const ResourceString rsOperPackingSomethingTo{"ulng.rsoperpackingsomethingto", "Packing \"%s\" to \"%s\""};
const ResourceString rsOperPackingFromTo{"ulng.rsoperpackingfromto", "Packing from \"%s\" to \"%s\""};
const ResourceString rsOperExtracting{"ulng.rsoperextracting", "Extracting"};
const ResourceString rsOperExtractingFromTo{"ulng.rsoperextractingfromto", "Extracting from \"%s\" to \"%s\""};

} // namespace

std::string TarNameFor(const std::string& archive)
{
    const size_t slash = archive.find_last_of("\\/");
    const size_t dot = archive.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? archive.substr(0, dot)
                                                                                       : archive + ".tar";
}

std::string TArchiveCopyInOperation::TemporaryTarName(const std::string& archive, const std::string& name)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    for (int attempt = 1; attempt <= 1000; ++attempt)
    {
        const std::string folder = archive + "." + std::to_string(attempt) + ".tmp";
        // Made only where nothing was: a folder that exists is someone's.
        if (calls.CreateDirectory(folder))
        {
            m_tarFolder = folder;
            m_tarFileName = folder + "\\" + name;
            return m_tarFileName;
        }
        if (calls.FileGetAttr(folder, false) == foundation::kInvalidFileAttributes)
            break; // nothing there, yet it cannot be made
    }
    throw EFileSourceException("Cannot create a temporary folder beside " + archive);
}

void TArchiveCopyInOperation::RemoveTemporaryTar() noexcept
{
    if (m_tarFolder.empty())
        return;
    const TFileSystemCalls& calls = FileSystemCalls();
    calls.DeleteFile(m_tarFileName);
    calls.RemoveDirectory(m_tarFolder);
    m_tarFolder.clear();
}

std::string TArchiveCopyInOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return rsOperPacking.Str();
    const std::string archive = TargetFileSource() ? TargetFileSource()->GetCurrentAddress() : std::string();
    if (SourceFiles().GetCount() == 1)
        return rtl::Format(rsOperPackingSomethingTo.Text(), {SourceFiles()[0]->GetName(), archive});
    return rtl::Format(rsOperPackingFromTo.Text(), {SourceFiles().GetPath(), archive});
}

void TArchiveCopyInOperation::ReloadFileSources()
{
    if (!SkipTargetReload)
        TFileSourceCopyInOperation::ReloadFileSources();
}

std::string TArchiveCopyOutOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return rsOperExtracting.Str();
    const std::string archive = SourceFileSource() ? SourceFileSource()->GetCurrentAddress() : std::string();
    return rtl::Format(rsOperExtractingFromTo.Text(), {archive, TargetPath()});
}

} // namespace filesources
