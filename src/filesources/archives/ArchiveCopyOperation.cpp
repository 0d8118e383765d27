/*
 * Supplies the progress texts for packing and extracting, the name of an intermediate tar, and the
 * choice whether a pack reloads its target. Both descriptions answer with a bare verb unless job
 * and target are asked for, and then add the archive's address, taken from the target source when
 * packing and from the source when extracting. An operation without that source shows an empty
 * name.
 */
#include "filesources/archives/ArchiveCopyOperation.h"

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
    // A dot counts only past the first character of the name: in "C:\v1.2\data" it belongs to the
    // folder, and in "C:\a\.cfg" (slash 4, dot 5) it starts the name, so both just gain ".tar".
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? archive.substr(0, dot)
                                                                                       : archive + ".tar";
}

std::string TArchiveCopyInOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return rsOperPacking.Str();
    const std::string archive = TargetFileSource() ? TargetFileSource()->GetCurrentAddress() : std::string();
    // One file is named itself; otherwise the common path stands for the selection.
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
