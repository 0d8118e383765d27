// Calculating checksums of local files into checksum files (one for all, one a file, one a folder),
// and verifying files against checksum files or against one typed checksum. Every file is hashed to
// its end as it reads now, whatever size the listing saw.
#pragma once

#include "digests/Hash.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/filesystem/ChecksumFiles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace filesources
{

// The setting "HashBufferSize" (section FileOperations), written by the settings load before
// operations start.
int32_t& HashBufferSize() noexcept;

class TFileSystemCalcChecksumOperation : public TFileSourceCalcChecksumOperation
{
public:
    TFileSystemCalcChecksumOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> files,
                                     std::string_view targetPath, std::string_view targetMask);
    ~TFileSystemCalcChecksumOperation() override;

    const char* ClassName() const noexcept override { return "TFileSystemCalcChecksumOperation"; }

protected:
    void Initialize() override;
    void MainExecute() override;

private:
    enum class TOverwriteAnswer
    {
        Overwrite,
        Skip,
    };

    digests::THashAlgorithm HashAlgorithm() const noexcept { return static_cast<digests::THashAlgorithm>(Algorithm); }
    bool UnixStyle() const noexcept;
    void StartLines();
    void PublishCurrentFile(const TFile& file);
    void FileDone(int64_t doneBytesBefore, int64_t size);
    // The checksum text, or nothing when the file could not be read (the user skipped it).
    std::optional<std::string> HashFile(const TFile& file, digests::THashAlgorithm algorithm);
    bool OpenFile(const std::string& path, void*& handle);
    // True: read the block again.
    bool AskReadError(const std::string& path, uint32_t error);
    void AppendEntry(const std::string& name, const std::string& hash);
    TOverwriteAnswer CheckOverwrite(std::string& name);
    void WriteChecksumFile(const std::string& name);
    bool IsTarget(const TFile& file, const std::string& checksumFile) const;
    void CalculateOne(const TFile& file, size_t index);
    void CalculateDirectory(const TFileTreeNode& node, const std::string& directory);
    void Verify(const TFile& file, const TChecksumFileEntry& entry);
    void CollectVerification();
    void AddVerifiedFile(const std::string& folder, const TChecksumFileEntry& entry);
    std::string DisplayName(const TFile& file) const;

    std::unique_ptr<TFiles> m_work;
    std::unique_ptr<TFileTreeNode> m_tree;
    std::vector<TChecksumFileEntry> m_entries; // verify mode: entry i belongs to file i of m_work
    std::vector<std::string> m_lines;
    std::vector<uint8_t> m_buffer;
    TFileSourceCalcChecksumOperationStatistics m_statistics;
    std::string m_selectionDirectory; // with its trailing delimiter
    std::string m_oneFileTarget;      // one file for all: the checksum file being written
    int m_overwriteAnswer = 0;        // 0 ask, 1 skip all, 2 overwrite all
};

} // namespace filesources
