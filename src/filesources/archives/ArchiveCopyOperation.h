// The two bases every archive back end's copy operations derive from: packing into an archive and
// extracting from one. They hold the packing flags, the extract mask and flags, and the texts the
// progress displays show.
#pragma once

#include "filesources/FileSourceOperationKinds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

class TArchiveCopyInOperation : public TFileSourceCopyInOperation
{
public:
    using TFileSourceCopyInOperation::TFileSourceCopyInOperation;
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;

    int32_t PackingFlags = 0; // 1 move, 2 store paths, 4 encrypt
    // 0 ask, 1 skip, 2 overwrite, 3 overwrite older, 4 smaller, 5 larger.
    int32_t FileExistsOption = 0;
    // The pack dialog packs into a source no panel shows: nothing to reload.
    bool SkipTargetReload = false;
    bool TarBefore = false;

protected:
    void ReloadFileSources() override;
    // Makes a folder of the operation's own beside `archive` and answers the name of a file `name` in
    // it, so that the tar written first never takes the place of a file that exists; an error when
    // no folder can be made.
    std::string TemporaryTarName(const std::string& archive, const std::string& name);
    // Deletes the tar file and that folder (when empty), nothing else; again is harmless.
    void RemoveTemporaryTar() noexcept;

    std::unique_ptr<TFiles> m_fullFilesTree;
    std::string m_tarFileName;
    std::string m_tarFolder;
};

// The tar file packed in place of the files: the archive's name without its last extension (x.tar.gz
// gives x.tar), or with ".tar" added when it has none.
std::string TarNameFor(const std::string& archive);

class TArchiveCopyOutOperation : public TFileSourceCopyOutOperation
{
public:
    using TFileSourceCopyOutOperation::TFileSourceCopyOutOperation;
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;

    // ";"-separated masks an entry's name must match; empty, "*.*" and "*" mean all.
    std::string ExtractMask;
    // 1: a folder named after the archive, when the archive holds more than one top-level entry.
    uint32_t ExtractFlags = 0;
};

constexpr uint32_t kExtractIntoArchiveFolder = 1;
// The key of the packing frame the packer-plug-in copy-in names.
constexpr std::string_view kWcxArchiveCopyInOptionsUIKey = "TWcxArchiveCopyInOperationOptionsUI";

} // namespace filesources
