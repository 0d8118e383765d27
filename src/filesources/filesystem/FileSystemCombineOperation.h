// Joining parts into one local file: a list in its order, or the numbered parts of a split found by
// name (asked for when missing) with the verification file's name, size and CRC-32. The result is
// written under a temporary name beside the target and takes the target's name only when complete,
// so a failed combine leaves an existing target as it was.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/filesystem/PartTransfer.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace filesources
{

class TFileSystemCombineOperation : public TFileSourceCombineOperation
{
public:
    TFileSystemCombineOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> sourceFiles,
                                std::string_view targetFile);

    const char* ClassName() const noexcept override { return "TFileSystemCombineOperation"; }
    // The file written: the caller's target, or the name the verification file gave.
    const std::string& ResultFile() const noexcept { return m_targetFile; }

protected:
    void Initialize() override;
    void MainExecute() override;

private:
    std::string PartName(int64_t number) const;
    void AskForPart(const std::string& name);
    void AddPart(const std::string& name);
    // False when the file was there but could not be used (reported).
    bool ReadVerificationFile();
    bool AppendPart(const TFile& part, HANDLE target);
    // The complete result under the target's name; false with the target as it was.
    bool PutInPlace(const std::string& tempName);
    // Reported and true when `name` is the target itself.
    bool IsTheTarget(const std::string& name);

    std::string m_targetFile;
    std::string m_targetFolder;
    std::string m_firstPath;      // numbered parts: the folder of the selected part
    std::string m_firstNameNoExt; // and its name without extension
    std::unique_ptr<TFiles> m_tree;
    TPartTransfer m_transfer;
    TFileSourceCopyOperationStatistics m_statistics;
    int m_digits = 3;
    bool m_checkFreeSpace = true;
    bool m_refused = false;
    // The first part whose size differs from the one it was listed with (still being written, replaced).
    std::string m_changedPart;
    int64_t m_changedPartListedSize = 0;
    int64_t m_changedPartFoundSize = 0;
};

} // namespace filesources
