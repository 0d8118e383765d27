// Counting the files, folders and links of a selection and summing the sizes of its files, through
// every folder below the selected ones; windows read the statistics while they grow.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/filesystem/FileSystemEntries.h"
#include "foundation/DirectoryEnumeration.h"

#include <cstdint>
#include <memory>
#include <string>

namespace filesources
{

class TFileSystemCalcStatisticsOperation : public TFileSourceCalcStatisticsOperation
{
public:
    TFileSystemCalcStatisticsOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> files);

    const char* ClassName() const noexcept override { return "TFileSystemCalcStatisticsOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;
    // The reads of a followed link; a test puts a broken chain or a vanishing target here.
    virtual std::string ResolveLinkChain(const std::string& fullPath);
    virtual std::unique_ptr<TFile> CreateFileFromDisk(const std::string& fullPath);
    // `folder` ends with a delimiter.
    virtual std::unique_ptr<TFile> CreateFileFromSearchRec(const std::string& folder,
                                                           const foundation::TSearchRecEx& rec);

private:
    void ProcessFile(const TFile& file);
    void FollowLink(const TFile& file);
    void ProcessFolder(const std::string& folder);
    void Publish() { UpdateStatistics(m_statistics); }

    TStatistics m_statistics;
    uint32_t m_inaccessibleFolders = 0;
    // The folders being walked: a followed link that leads back into them is not entered again.
    TFlatViewGuard m_walking;
};

} // namespace filesources
