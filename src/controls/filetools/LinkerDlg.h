// The combine dialog: the parts in the order they are joined, which the user rearranges or thins
// out, and the file they are joined into. OK creates the file source's combine operation and queues it.
#pragma once

#include "controls/ButtonForm.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "platform/framework/StdControls.h"

#include <memory>
#include <string>
#include <vector>

namespace foundation
{
class TIniPropStorageEx;
}

namespace controls
{

class TfrmLinker final : public TfrmButtonForm
{
public:
    explicit TfrmLinker(const filesources::IFileSourceRef& fileSource);

    void FormCreate();
    void SaveProperties();
    void spbtnUpClick();
    void spbtnDownClick();
    void spbtnRemClick();
    void btnSaveClick();
    // The files in the list's order, the list's texts their names.
    void AddFile(std::unique_ptr<filesources::TFile> file);
    const std::vector<std::unique_ptr<filesources::TFile>>& ListedFiles() const noexcept { return m_files; }

    framework::ListBox* lstFile;
    framework::GroupBox* grbxControl;
    framework::Button* spbtnUp;
    framework::Button* spbtnDown;
    framework::Button* spbtnRem;
    framework::GroupBox* gbSaveTo;
    framework::Label* lblFileName;
    framework::Edit* edSave;
    framework::Button* btnSave;

private:
    void Exchange(int index, int other);

    std::vector<std::unique_ptr<filesources::TFile>> m_files;
    foundation::TIniPropStorageEx* m_storage = nullptr;
};

// True when the dialog closed with OK; then the combine of the listed parts into the target was
// queued, unless the target is one of the parts or its folder can't be made (both shown).
bool ShowLinkerFilesForm(const filesources::IFileSourceRef& fileSource, const filesources::TFiles& files,
                         const std::string& targetPath);

} // namespace controls
