// What the pack and extract dialogs set on a back end's copy operations beyond the shared bases
// (packing flags, tar first, extract mask and flags): the answers only some archivers take, such as a
// password, a volume size or extra command-line parameters. The packer plug-ins and the external
// archivers take theirs here; any other back end registers a taker that recognises its own operations.
#pragma once

#include "filesources/FileSourceOperation.h"

#include <cstdint>
#include <functional>
#include <string>

namespace filesources
{

struct TArchivePackOptions
{
    int32_t packingFlags = 0; // 1 move, 2 store paths, 4 encrypt
    bool tarBefore = false;
    std::string customParams;
    // Empty unless the archiver was asked to encrypt or to split.
    std::string password;
    std::string volumeSize;
};

struct TArchiveUnpackOptions
{
    std::string extractMask;
    uint32_t extractFlags = 0;
    bool extractWithoutPath = false;
    // Existing files are replaced without a question.
    bool overwrite = false;
    std::string password;
};

// True when the taker recognised the operation as one of its back end's and set it.
using TArchivePackOptionsTaker = std::function<bool(TFileSourceOperation& operation, const TArchivePackOptions&)>;
using TArchiveUnpackOptionsTaker = std::function<bool(TFileSourceOperation& operation, const TArchiveUnpackOptions&)>;
void RegisterArchiveOptionsTakers(TArchivePackOptionsTaker pack, TArchiveUnpackOptionsTaker unpack);
void ClearArchiveOptionsTakers();

// A copy-in of an archive source: it then reloads nothing when it ends (the dialogs pack into sources
// no panel shows) and takes the options its back end knows; the shared base's members otherwise.
void ApplyArchivePackOptions(TFileSourceOperation& operation, const TArchivePackOptions& options);
// A copy-out of an archive source, likewise.
void ApplyArchiveUnpackOptions(TFileSourceOperation& operation, const TArchiveUnpackOptions& options);

} // namespace filesources
