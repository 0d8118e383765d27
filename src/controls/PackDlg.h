// The pack dialog: which packer (a packer plug-in or a command-line archiver), the archive's name and
// the packing options, then one copy-in operation per archive on the archive source of that type.
// What the window decided lives on in a pack job after the window closed, so that files first copied
// out of a remote source are packed once that copy finished.
#pragma once

#include "controls/ButtonForm.h"
#include "controls/FileNameEdit.h"
#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "filesources/archives/ArchiveOperationOptions.h"
#include "platform/framework/StdControls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace config
{
struct TMainSettings;
struct THistories;
} // namespace config
namespace filesources
{
class TWCXModuleList;
class TMultiArcList;
class TMultiArcItem;
} // namespace filesources

namespace controls
{

// What the archive dialogs read and keep. Unset members take the program's: the configured packer
// plug-ins and archivers, the program's operations manager, "multiarc.ini" in the configuration folder.
struct TArchiveDialogServices
{
    filesources::TWCXModuleList* packers = nullptr;
    filesources::TMultiArcList* archivers = nullptr;
    // "LastUsedPacker" and Extract's "Overwrite"; without settings neither is read nor kept.
    config::TMainSettings* settings = nullptr;
    // The file-mask and volume-size histories.
    config::THistories* histories = nullptr;
    // Queues an operation (not first, its progress shown), and the lowest free queue identifier.
    std::function<void(std::unique_ptr<filesources::TFileSourceOperation> operation, int32_t queue)> addOperation;
    std::function<int32_t()> newQueueIdentifier;
    // The error box of the dialogs' refusals.
    std::function<void(const std::string& text)> showError;
    std::string multiArcFileName;
};
void SetArchiveDialogServices(TArchiveDialogServices services);
const TArchiveDialogServices& ArchiveDialogServices();
bool ArchiveDialogServicesInstalled();
void QueueArchiveOperation(std::unique_ptr<filesources::TFileSourceOperation> operation, int32_t queue);
int32_t NewArchiveQueueIdentifier();
void ShowArchiveDialogError(const std::string& text);

// The archive dialogs' layout: a control aligned to the top of its panel below the ones before it, and
// a check box so placed.
void StackAtTop(framework::Control& control, int space);
framework::CheckBox* AddStackedCheckBox(framework::Panel& panel, const char* name, const char* caption);

// The first enabled archiver whose extension masks take ".<type>"; null for none.
filesources::TMultiArcItem* FindArchiverForType(std::string_view type);

// The dialog's answers, held by value and the sources by reference.
struct TPackChoices
{
    filesources::IFileSourceRef targetFileSource;
    std::string archiveName; // the edit's text
    std::string extension;   // with its dot
    std::string archiveType;
    std::string pathInArchive;
    bool separateArchives = false;
    bool pluginPacker = false;
    bool moveToArchive = false;
    bool storeDir = false;
    bool encrypt = false;
    bool multivolume = false;
    bool tarFirst = false;
    std::string customParams;
    int32_t queueIdentifier = 0;
};

// Makes the archives of a confirmed dialog. The questions for an archiver's password and volume size
// come first; Cancel on one of them packs nothing.
class TPackJob
{
public:
    explicit TPackJob(TPackChoices choices);
    // `sourceFileSource` and `files` are local (directly accessible) by now.
    void Pack(const filesources::IFileSourceRef& sourceFileSource, const filesources::TFiles& files);
    const TPackChoices& Choices() const noexcept { return m_choices; }

    // The questions, replaceable by tests: false for Cancel.
    std::function<bool(const std::string& prompt, std::string& value)> askPassword;
    std::function<bool(std::string& value)> askVolumeSize;
    std::function<void(const std::string& text)> showMessage;

private:
    bool AskArchiverAnswers(std::string& password, std::string& volumeSize);
    void CreateOperation(const filesources::IFileSourceRef& sourceFileSource, const filesources::TFiles& files,
                         const std::string& archiveFileName, int32_t queue,
                         const filesources::TArchivePackOptions& options);

    TPackChoices m_choices;
};

class TfrmPackDlg final : public TfrmButtonForm
{
public:
    TfrmPackDlg(const filesources::IFileSourceRef& sourceFileSource,
                const filesources::IFileSourceRef& targetFileSource, const filesources::TFiles& files,
                const std::string& targetFolder, const std::string& pathInArchive);
    ~TfrmPackDlg() override;

    framework::Label* lblPrompt;
    TDirectoryEdit* edtPackCmd;
    framework::RadioGroup* rgPacker;
    framework::CheckBox* cbOtherPlugins;
    framework::ComboBox* cbPackerList;
    framework::Button* btnConfig;
    framework::CheckBox* cbStoreDir;
    framework::CheckBox* cbMultivolume;
    framework::CheckBox* cbMoveToArchive;
    framework::CheckBox* cbCreateSFX;
    framework::CheckBox* cbEncrypt;
    framework::CheckBox* cbPutInTarFirst;
    framework::CheckBox* cbCreateSeparateArchives;

    // Offers the types; runs before the window shows.
    void FormShow();
    void arbChange();
    void cbOtherPluginsChange();
    void cbPutInTarFirstChange();
    void cbCreateSFXClick();
    void cbCreateSeparateArchivesChange();
    void btnConfigClick();
    bool edtPackCmdAcceptDirectory(std::string& directory);

    const std::string& ArchiveExtension() const noexcept { return m_extension; }
    const std::string& ArchiveType() const noexcept { return m_type; }
    const std::string& ArchiveBaseName() const noexcept { return m_archiveName; }
    bool PluginPacker() const noexcept { return m_pluginPacker; }
    int TypeCount() const noexcept { return m_typeCount; }
    const std::string& CustomParams() const noexcept { return m_customParams; }
    // The answers after OK.
    TPackChoices Choices() const;

private:
    void OfferType(const std::string& type);
    void SelectType(const std::string& type);
    void UpdateControls(bool reset);
    void ApplyTarRule(bool oneFileOnly);
    void ChangeExtension(const std::string& text);

    filesources::IFileSourceRef m_targetFileSource;
    std::string m_pathInArchive;
    std::string m_extension;
    std::string m_archiveName;
    std::string m_type = "none";
    std::string m_customParams;
    int m_typeCount = 0;
    int m_fileCount = 0;
    bool m_hasFolder = false;
    bool m_pluginPacker = false;
    bool m_inSfxClick = false;
    bool m_inTypeChange = false;
};

// How the files become local for packing: `pack` runs with a local source and its files now or once
// a background copy finished; not at all when the preparation failed.
using TPackPreparation =
    std::function<void(const filesources::IFileSourceRef& sourceFileSource, const filesources::TFiles& files,
                       std::function<void(const filesources::IFileSourceRef&, const filesources::TFiles&)> pack)>;
// Shows the dialog modally; on OK the job packs after `prepare` made the files local.
void ShowPackDlg(const filesources::IFileSourceRef& sourceFileSource,
                 const filesources::IFileSourceRef& targetFileSource, const filesources::TFiles& files,
                 const std::string& targetFolder, const std::string& pathInArchive, const TPackPreparation& prepare);

} // namespace controls
