// Packing local files into a packer-plug-in archive: the selection expanded, the question about
// entries that exist, the add list, one "PackFiles" call; or the selection written as a tar first
// (into a tar file that is packed, or straight into a plug-in that packs from memory). A moved
// source goes only once the archive holding it is complete. Windows only.
#pragma once

#include "filesources/FileSourceOperationUI.h"
#include "filesources/archives/ArchiveCopyOperation.h"
#include "filesources/archives/WcxArchiveFileSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace filesources
{

class TWcxArchiveCopyInOperation : public TArchiveCopyInOperation
{
public:
    TWcxArchiveCopyInOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                               std::unique_ptr<TFiles> files, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TWcxArchiveCopyInOperation"; }
    static const TFileSourceOperationOptionsUIClass* OptionsUIClass() noexcept
    {
        return FindOptionsUIClass(kWcxArchiveCopyInOptionsUIKey);
    }
    const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept override { return OptionsUIClass(); }

    void SetTarBefore(bool value);
    static void ClearCurrentOperation() noexcept;
    // What a progress report of `size` makes of the record.
    static void ApplyProgress(TFileSourceCopyOperationStatistics& statistics, int32_t size) noexcept;
    bool ReportProgress(const std::string* fileName, int32_t size);
    // The names "PackFiles" is given, each followed by a NUL, then one more NUL; asks about entries
    // that exist. Runs in the operation.
    std::string BuildAddList();

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    bool SkipExisting(const TFile& file, const TWCXHeader& header);
    bool DecideByOption(const TFile& file, const TWCXHeader& header) const; // true: skip
    // True when the tar step already finished the job (memory mode).
    bool TarStep();
    // The second of two files (not folders) whose names differ at most in case, with the first; null
    // when every name is its own.
    const TFile* FindSameNameWithoutPaths(const TFile*& first) const;
    void DeleteSources();
    void ReportError(const std::string& text, int32_t code);

    TWcxArchiveFileSource* m_source;
    bool m_needsConnection = false;
    bool m_memoryMode = false;
    std::unordered_map<std::string, std::unique_ptr<TWCXHeader>> m_existing;
    // The selection itself while the tar file stands in for it.
    std::unique_ptr<TFiles> m_tarSources;
};

} // namespace filesources
