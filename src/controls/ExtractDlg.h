// The extract dialog: which entries (a mask), where to and how (a subfolder per archive, path names,
// overwriting, a password for an archiver that takes one), then the copy-out operations: one per
// archive file selected on the local disk, or one for the entries selected inside an archive.
#pragma once

#include "controls/ButtonForm.h"
#include "controls/FileNameEdit.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "platform/framework/StdControls.h"

#include <cstdint>
#include <functional>
#include <string>

namespace controls
{

class TfrmExtractDlg final : public TfrmButtonForm
{
public:
    explicit TfrmExtractDlg(const filesources::IFileSourceRef& sourceFileSource);
    ~TfrmExtractDlg() override;

    framework::Label* lblFileMask;
    framework::ComboBox* cbFileMask;
    framework::Label* lblExtractTo;
    TDirectoryEdit* edtExtractTo;
    framework::Label* lblPassword;
    framework::Edit* edtPassword;
    framework::CheckBox* cbInSeparateFolder;
    framework::CheckBox* cbExtractPath;
    framework::CheckBox* cbOverwrite;

    void FormCreate();
    void cbExtractPathChange();
    // The extension of the single selected entry; the archiver options follow it.
    void SetArchiveType(std::string type);
    const std::string& ArchiveType() const noexcept { return m_archiveType; }

    // After OK: the operations for the files of `source`, to `targetPath` of `target`.
    void Extract(const filesources::IFileSourceRef& source, const filesources::TFiles& files,
                 const filesources::IFileSourceRef& target, const std::string& targetPath);

protected:
    void ApplyLayout() override;

private:
    void UpdateArchiverOptions();
    void ExtractArchive(const filesources::IArchiveFileSourceRef& archive, const filesources::IFileSourceRef& target,
                        const std::string& targetPath, int32_t queue);

    std::string m_archiveType;
};

// The dialog, then its operations on OK. A target that is not the local file system gets "Function not
// supported!".
void ShowExtractDlg(const filesources::IFileSourceRef& sourceFileSource, const filesources::TFiles& files,
                    const filesources::IFileSourceRef& targetFileSource, const std::string& targetPath);

} // namespace controls
