// Splitting one local file into numbered parts, optionally onto a series of disks, with the
// verification file that lets the combine restore the name and check the result. A split that does
// not complete removes the parts it wrote, and only those.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "filesources/filesystem/PartTransfer.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace filesources
{

class TFileSystemSplitOperation : public TFileSourceSplitOperation
{
public:
    TFileSystemSplitOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFile> sourceFile,
                              std::string_view targetPath);

    const char* ClassName() const noexcept override { return "TFileSystemSplitOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;

private:
    // What identifies a file on any volume, so that a part is deleted only while it is the one written.
    struct TFileIdentity
    {
        uint32_t Volume = 0;
        uint64_t Index = 0;
        bool Known = false;
        bool operator==(const TFileIdentity&) const = default;
    };
    struct TWrittenPart
    {
        std::string Name;
        TFileIdentity Identity;
    };

    std::string PartName(int64_t number) const;
    std::string VerificationFileName() const;
    bool IsTheSource(const std::string& name) const;
    // False after a refusal that ends the split (reported) or a Skip.
    bool PrepareTarget(const std::string& name);
    bool WritePart(HANDLE source, const std::string& partName, int64_t partSize);
    bool SourceEndsHere(HANDLE source);
    void DeleteWrittenParts();
    bool WriteVerificationFile();
    static TFileIdentity IdentityOf(HANDLE handle);

    std::string m_sourcePath;
    std::string m_targetFolder;
    TPartTransfer m_transfer;
    TFileSourceCopyOperationStatistics m_statistics;
    std::vector<TWrittenPart> m_written;
    int m_digits = 3;
    bool m_checkFreeSpace = true;
    bool m_overwriteAll = false;
};

} // namespace filesources
