// Extracting entries of an external archiver's archive to a local folder. With paths the archiver
// extracts into a temporary folder inside the target and each file is then moved to the name the
// entry maps to, so a subfolder comes out without its leading folders, existing files are asked
// about, and no listed name (a "..", a drive) places a file outside the target. A file that could not
// be moved is an error of its entry and stays in the temporary folder, which is then kept and named
// in the log. Windows only.
#pragma once

#include "filesources/FileSourceOperationUI.h"
#include "filesources/archives/ArchiveCopyOperation.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/archives/MultiArchiveRunner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace filesources
{

class TMultiArchiveCopyOutOperation : public TArchiveCopyOutOperation
{
public:
    TMultiArchiveCopyOutOperation(const IFileSourceRef& source, const IFileSourceRef& target,
                                  std::unique_ptr<TFiles> files, std::string_view targetPath);
    const char* ClassName() const noexcept override { return "TMultiArchiveCopyOutOperation"; }

    static constexpr std::string_view kOptionsUIKey = "TMultiArchiveCopyOperationOptionsUI";
    static const TFileSourceOperationOptionsUIClass* OptionsUIClass() noexcept
    {
        return FindOptionsUIClass(kOptionsUIKey);
    }
    const TFileSourceOperationOptionsUIClass* GetOptionsUIClass() const noexcept override { return OptionsUIClass(); }

    // 0 ask, 1 skip, 2 overwrite, 3 overwrite older, 4 smaller, 5 larger; 6 counts as skip.
    int32_t FileExistsOption = 0;
    std::string Password;
    bool ExtractWithoutPath = false;

    // The temporary folder of the last run with paths (empty before).
    const std::string& TemporaryFolder() const noexcept { return m_temporaryFolder; }

protected:
    void Initialize() override;
    void MainExecute() override;
    void Finalize() override;

private:
    struct TPlanned
    {
        int64_t size = -1;
        rtl::TDateTime time = 0;
        bool timed = false;
    };
    // Whether the entry is written to `target` (the existing-file rule); may ask.
    bool ShouldWrite(const TFile& entry, const std::string& target);
    bool DecideByOption(const TFile& entry, const TPlanned& existing) const;
    // The entry's target, or false with the error reported.
    bool TargetOf(const TFile& entry, std::string& target);
    void PrepareFolders();
    // Moves the extracted file of the entry into place; false with the error reported.
    bool MoveIntoPlace(const TFile& entry, const std::string& target);
    void FinishFolders();
    void ReportRefusedNames();

    TMultiArchiveFileSource* m_source;
    TMultiArchiveRunner m_runner;
    std::unique_ptr<TFiles> m_entries;
    std::string m_targetPath;
    // The viewed folder the selection lies in, as entry names begin ("a\b\" or "").
    std::string m_root;
    std::string m_temporaryFolder;
    // Created folder → the archive's entry for it (null when the archive listed none).
    std::unordered_map<std::string, std::unique_ptr<TFile>> m_createdFolders;
    // Targets this run writes before the archiver has made them.
    std::unordered_map<std::string, TPlanned> m_planned;
    bool m_unmoved = false;
};

} // namespace filesources
