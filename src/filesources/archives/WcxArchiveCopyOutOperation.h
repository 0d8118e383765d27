// Extracting selected entries of a packer-plug-in archive to a local folder: the folders first, then
// one walk through the archive, each selected entry to the target its name maps to (or refused),
// questions about existing targets, and the archive's attributes and times on the created folders.
// A target the user agreed to replace is kept until the entry extracted whole. Windows only.
#pragma once

#include "filesources/FileSourceOperationUI.h"
#include "filesources/archives/ArchiveCopyOperation.h"
#include "filesources/archives/WcxArchiveFileSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace filesources
{

class TWcxArchiveCopyOutOperation : public TArchiveCopyOutOperation
{
public:
    TWcxArchiveCopyOutOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                                std::unique_ptr<TFiles> files, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TWcxArchiveCopyOutOperation"; }

    static constexpr std::string_view kOptionsUIKey = "TWcxArchiveCopyOperationOptionsUI";
    static const TFileSourceOperationOptionsUIClass* OptionsUIClass() noexcept
    {
        return FindOptionsUIClass(kOptionsUIKey);
    }
    const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept override { return OptionsUIClass(); }

    // 0 ask, 1 skip, 2 overwrite, 3 overwrite older, 4 smaller, 5 larger, 6 rename automatically.
    int32_t FileExistsOption = 0;
    bool ExtractWithoutPath = false;

    static void ClearCurrentOperation() noexcept;
    // What a progress report of `size` makes of the record (the plug-in's file name aside).
    static void ApplyProgress(TFileSourceCopyOperationStatistics& statistics, int32_t size) noexcept;
    // Called by the progress callbacks: false when the operation is being stopped.
    bool ReportProgress(const std::string* fileName, int32_t size);

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    struct TRun;
    enum class TDecision
    {
        Extract,
        Skip,
    };
    TDecision DecideExisting(const TWCXHeader& header, std::string& target);
    TDecision AskExisting(const TWCXHeader& header, std::string& target);
    void ReportError(const std::string& text, int32_t code);
    void Log(const std::string& text, bool success);

    TWcxArchiveFileSource* m_source;
    bool m_needsConnection = false;
    bool m_renameOn = false;
    std::string m_nameMask, m_extMask;
    std::string m_targetPath;
};

} // namespace filesources
