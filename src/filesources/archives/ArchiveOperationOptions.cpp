/*
 * Carries the dialogs' answers over to a copy operation by finding out its concrete type. The
 * members of the shared base are set first, then the packer plug-in and external archiver types
 * are tried, and last the registered takers in their order of registration. The first one that
 * recognises the operation ends the search. One lock guards both taker lists.
 */
#include "filesources/archives/ArchiveOperationOptions.h"

#include "filesources/archives/ArchiveCopyOperation.h"
#include "filesources/archives/MultiArchiveCopyInOperation.h"
#include "filesources/archives/MultiArchiveCopyOutOperation.h"
#include "filesources/archives/WcxArchiveCopyInOperation.h"
#include "filesources/archives/WcxArchiveCopyOutOperation.h"

#include <mutex>
#include <vector>

namespace filesources
{

namespace
{

std::mutex s_lock;
std::vector<TArchivePackOptionsTaker> s_packTakers;
std::vector<TArchiveUnpackOptionsTaker> s_unpackTakers;

// The takers run on a copy, outside the lock, so one may register or clear takers without
// deadlocking on this non-recursive mutex. A taker cleared meanwhile can still be called from a
// copy already made.
template <class Taker> std::vector<Taker> Copy(const std::vector<Taker>& takers)
{
    std::lock_guard lock(s_lock);
    return takers;
}

// Option 2 of the copy-out's question about existing files.
constexpr int32_t kOverwriteExisting = 2;

} // namespace

void RegisterArchiveOptionsTakers(TArchivePackOptionsTaker pack, TArchiveUnpackOptionsTaker unpack)
{
    std::lock_guard lock(s_lock);
    // An empty function is left out, since calling it would throw; a back end may thus register
    // for one direction only.
    if (pack)
        s_packTakers.push_back(std::move(pack));
    if (unpack)
        s_unpackTakers.push_back(std::move(unpack));
}

void ClearArchiveOptionsTakers()
{
    std::lock_guard lock(s_lock);
    s_packTakers.clear();
    s_unpackTakers.clear();
}

void ApplyArchivePackOptions(TFileSourceOperation& operation, const TArchivePackOptions& options)
{
    // Null for an operation of another kind, which is still offered to the takers below.
    auto* copyIn = dynamic_cast<TArchiveCopyInOperation*>(&operation);
    if (copyIn)
    {
        copyIn->SkipTargetReload = true;
        copyIn->PackingFlags = options.packingFlags;
    }
    if (auto* wcx = dynamic_cast<TWcxArchiveCopyInOperation*>(&operation))
    {
        wcx->SetTarBefore(options.tarBefore);
        return;
    }
    if (auto* multiArc = dynamic_cast<TMultiArchiveCopyInOperation*>(&operation))
    {
        multiArc->TarBefore = options.tarBefore;
        multiArc->Password = options.password;
        multiArc->VolumeSize = options.volumeSize;
        multiArc->CustomParams = options.customParams;
        return;
    }
    for (const TArchivePackOptionsTaker& taker : Copy(s_packTakers))
        if (taker(operation, options))
            return;
    // Reached only when nobody recognised the operation; a taker that answers true has to handle
    // the tar choice itself.
    if (copyIn)
        copyIn->TarBefore = options.tarBefore;
}

void ApplyArchiveUnpackOptions(TFileSourceOperation& operation, const TArchiveUnpackOptions& options)
{
    if (auto* copyOut = dynamic_cast<TArchiveCopyOutOperation*>(&operation))
    {
        copyOut->ExtractMask = options.extractMask;
        // Flags are added, not replaced: 1 already set stays 1 when the options hold 0.
        copyOut->ExtractFlags |= options.extractFlags;
    }
    if (auto* wcx = dynamic_cast<TWcxArchiveCopyOutOperation*>(&operation))
    {
        // Without overwrite the operation keeps the answer it already has, instead of being reset
        // to asking.
        if (options.overwrite)
            wcx->FileExistsOption = kOverwriteExisting;
        wcx->ExtractWithoutPath = options.extractWithoutPath;
        return;
    }
    if (auto* multiArc = dynamic_cast<TMultiArchiveCopyOutOperation*>(&operation))
    {
        if (options.overwrite)
            multiArc->FileExistsOption = kOverwriteExisting;
        multiArc->ExtractWithoutPath = options.extractWithoutPath;
        multiArc->Password = options.password;
        return;
    }
    for (const TArchiveUnpackOptionsTaker& taker : Copy(s_unpackTakers))
        if (taker(operation, options))
            return;
}

} // namespace filesources
