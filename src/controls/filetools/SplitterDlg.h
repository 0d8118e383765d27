// The split dialog: the target folder, a part size (typed with or without a unit, or a preset) or a
// number of parts, each kept in step with the other, and whether a CRC32 verification file is
// written. OK configures the file source's split operation and queues it.
#pragma once

#include "controls/ButtonForm.h"
#include "controls/filetools/FileToolRules.h"
#include "filesources/File.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <cstdint>
#include <functional>
#include <string>

namespace foundation
{
class TIniPropStorageEx;
}

namespace controls
{

inline const foundation::ResourceString rsSplitErrFileSize{"ulng.rsspliterrfilesize", "Incorrect file size format!"};
inline const foundation::ResourceString rsSplitErrDirectory{"ulng.rsspliterrdirectory",
                                                            "Unable to create target directory!"};
inline const foundation::ResourceString rsSplitErrSplitFile{"ulng.rsspliterrsplitfile", "Unable to split the file!"};
inline const foundation::ResourceString rsSplitMsgManyParts{"ulng.rssplitmsgmanyparts",
                                                            "The number of parts is more than 100! Continue?"};
inline const foundation::ResourceString rsSplitPreDefinedSizes{
    "ulng.rssplitpredefinedsizes",
    "Automatic;1457664B - 3.5\" High Density 1.44M;1213952B - 5.25\" High Density 1.2M;730112B - 3.5\" Double "
    "Density 720K;362496B - 5.25\" Double Density 360K;98078KB - ZIP 100MB;650MB - CD 650MB;700MB - CD "
    "700MB;4482MB - DVD+R"};

class TfrmSplitter final : public TfrmButtonForm
{
public:
    TfrmSplitter(const filesources::IFileSourceRef& fileSource, const filesources::TFile& file);

    void FormCreate();
    void SaveProperties();
    // The size box's text in bytes; the radio buttons follow whether it names a unit while it has
    // the focus.
    int64_t SizeTextToBytes();
    void SetNumberOfPart();
    void SetSizeOfPart();
    void cmbxSizeChange();
    void teNumberPartsChange();
    void rbtnByteChange(framework::RadioButton& sender);
    void btnRelativeFTChoiceClick();
    // The checks before OK may close the dialog; Cancel skips them.
    bool FormCloseQuery();

    bool IsAutomatic() const { return cmbxSize->ItemIndex() == 0; }
    int64_t PartSize() const noexcept { return m_partSize; }
    int32_t NumberOfParts() const noexcept { return m_numberOfParts; }
    const std::string& TargetDirectory() const noexcept { return m_targetDirectory; }

    framework::Label* lbDirTarget;
    framework::Edit* edDirTarget;
    framework::Button* btnRelativeFTChoice;
    framework::PopupMenu* pmPathHelper;
    framework::GroupBox* grbxSize;
    framework::ComboBox* cmbxSize;
    framework::RadioButton* rbtnByte;
    framework::RadioButton* rbtnKiloB;
    framework::RadioButton* rbtnMegaB;
    framework::RadioButton* rbtnGigaB;
    framework::Label* lblNumberParts;
    framework::Edit* teNumberParts;
    framework::CheckBox* cbRequireACRC32VerificationFile;

private:
    framework::RadioButton* RadioButtons(int index) const;
    bool RadioButtonFocused() const;

    int64_t m_fileSize = 0;
    int64_t m_partSize = 0;
    int32_t m_numberOfParts = 0;
    std::string m_targetDirectory;
    // Text put into a box by the form itself, which its change handler must not take as typing.
    bool m_updating = false;
    foundation::TIniPropStorageEx* m_storage = nullptr;
};

// The system message box the checks before OK show (text, caption, MB_ flags, the answer's IDYES...);
// tests answer in its place. Empty: the real one.
using TSplitterMessageBox = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;
void SetSplitterMessageBox(TSplitterMessageBox messageBox);

// True when the dialog closed with OK; the split operation was then queued.
bool ShowSplitterFileForm(const filesources::IFileSourceRef& fileSource, const filesources::TFile& file,
                          const std::string& targetPath);

} // namespace controls
