/*
 * Asks how and where to unpack, then turns the answers into copy-out operations and queues them.
 * ShowExtractDlg checks the target, fills the form, runs it and, after OK, calls Extract while the
 * form still exists, because the options are read straight from its controls. Extract makes one
 * operation for entries picked inside an archive, or opens each selected file as an archive and
 * hands it to ExtractArchive. The archive type, set when exactly one file is selected, decides
 * which options can be changed. Settings and histories come from ArchiveDialogServices, and either
 * may be absent.
 */
#include "controls/ExtractDlg.h"

#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "controls/ArchiveDlgRules.h"
#include "controls/PackDlg.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationsManager.h"
#include "filesources/archives/ArchiveCopyOperation.h"
#include "filesources/archives/ArchiveOperationOptions.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/archives/MultiArc.h"
#include "foundation/PathUtils.h"

#include <algorithm>

namespace controls
{

using namespace framework;
using filesources::IFileSourceRef;
using filesources::TFiles;

namespace
{

constexpr int kEditMinWidth = 420;

// The installed service decides when there is one. Without it the class name must match exactly,
// so a source that reports another name does not count as a file system.
bool IsFileSystem(const filesources::IFileSource& source)
{
    const filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
    return services.isFileSystemSource ? services.isFileSystemSource(source)
                                       : source.GetClassName() == "TFileSystemFileSource";
}

} // namespace

TfrmExtractDlg::TfrmExtractDlg(const IFileSourceRef& sourceFileSource)
    : TfrmButtonForm(sourceFileSource)
{
    SetName("frmExtractDlg");
    SetCaption("Unpack files");
    SetPosition(FormPosition::OwnerFormCenter);

    const auto top = &StackAtTop;
    const auto row = [&](const char* name)
    {
        Panel& panel = pnlContent->Add<Panel>();
        panel.SetName(name);
        panel.SetBevelOuter(Bevel::None);
        panel.SetShowCaption(false);
        panel.SetAutoSize(true);
        top(panel, 4);
        return &panel;
    };
    const auto label = [](Panel& panel, const char* name, const char* caption)
    {
        Label& text = panel.Add<Label>();
        text.SetName(name);
        text.SetCaption(caption);
        text.SetAlign(Align::Left);
        text.SetLayout(VerticalAlignment::Center);
        return &text;
    };
    const auto box = [this](const char* name, const char* caption)
    { return AddStackedCheckBox(*pnlContent, name, caption); };
    cbOverwrite = box("cbOverwrite", "O&verwrite existing files");
    cbExtractPath = box("cbExtractPath", "&Unpack path names if stored with files");
    cbInSeparateFolder = box("cbInSeparateFolder", "Unpack each archive to a &separate subdir (name of the archive)");
    // Three states, read in ExtractArchive: unchecked unpacks straight into the target, checked
    // adds a folder named after the archive, and grayed leaves the path alone and passes a flag to
    // the operation.
    cbInSeparateFolder->SetAllowGrayed(true);

    Panel* passwordRow = row("pnlPassword");
    edtPassword = &passwordRow->Add<Edit>();
    edtPassword->SetName("edtPassword");
    edtPassword->SetPasswordChar(L'*');
    edtPassword->SetAlign(Align::Client);
    edtPassword->GetBorderSpacing().left = 6;
    lblPassword = label(*passwordRow, "lblPassword", "&Password for encrypted files:");
    lblPassword->SetFocusControl(edtPassword);

    Panel* targetRow = row("pnlExtractTo");
    edtExtractTo = &targetRow->Add<TDirectoryEdit>();
    edtExtractTo->SetName("edtExtractTo");
    edtExtractTo->SetAlign(Align::Client);
    edtExtractTo->GetBorderSpacing().left = 6;
    lblExtractTo = label(*targetRow, "lblExtractTo", "To the &directory:");
    lblExtractTo->SetFocusControl(edtExtractTo);

    Panel* maskRow = row("pnlFileMask");
    cbFileMask = &maskRow->Add<ComboBox>();
    cbFileMask->SetName("cbFileMask");
    cbFileMask->SetAlign(Align::Client);
    cbFileMask->GetBorderSpacing().left = 6;
    lblFileMask = label(*maskRow, "lblFileMask", "&Extract files matching file mask:");
    lblFileMask->SetFocusControl(cbFileMask);
    maskRow->GetConstraints().minWidth = kEditMinWidth + 200;

    // The rows were created in a different order from the one shown. Their tops, 0, 40, 80 and so
    // on, set the stacking order: mask, target, password, then the three boxes. The distances
    // themselves only have to increase.
    int y = 0;
    for (Control* control : std::initializer_list<Control*>{maskRow, targetRow, passwordRow, cbInSeparateFolder,
                                                            cbExtractPath, cbOverwrite})
    {
        control->SetTop(y);
        y += 40;
    }
    // Checked before the handler is attached, so this first change does not run
    // UpdateArchiverOptions while no archive type is set.
    cbExtractPath->SetChecked(true);
    cbExtractPath->onChange = [this](CheckBox&) { cbExtractPathChange(); };
    FormCreate();
}

TfrmExtractDlg::~TfrmExtractDlg() = default;

void TfrmExtractDlg::FormCreate()
{
    // Without settings the box starts unchecked.
    const config::TMainSettings* settings = ArchiveDialogServices().settings;
    cbOverwrite->SetChecked(settings && settings->fileOperationsExtractOverwrite);
}

void TfrmExtractDlg::ApplyLayout()
{
    // The edits start in one column, right of the widest label.
    int widest = 0;
    // All three labels are measured first and then given the same width. Automatic sizing is
    // turned off so that the width set here holds, and this comes before the inherited layout,
    // which places the edits beside the labels.
    for (Label* label : {lblFileMask, lblExtractTo, lblPassword})
        widest = std::max(widest, label->MeasureContent(0).width);
    for (Label* label : {lblFileMask, lblExtractTo, lblPassword})
    {
        label->SetAutoSize(false);
        label->SetWidth(widest);
    }
    TfrmButtonForm::ApplyLayout();
}

void TfrmExtractDlg::SetArchiveType(std::string type)
{
    m_archiveType = std::move(type);
    UpdateArchiverOptions();
}

void TfrmExtractDlg::cbExtractPathChange()
{
    UpdateArchiverOptions();
}

// Matches the path box and the password edit to the archiver's command lines. It runs when the
// type is set and again whenever the path box changes, since each state of the box uses another
// command. If no archiver is found for the type, both controls keep the state they had.
void TfrmExtractDlg::UpdateArchiverOptions()
{
    const filesources::TMultiArcItem* archiver = FindArchiverForType(m_archiveType);
    if (!archiver)
        return;
    // An archiver with no command for unpacking without paths can only unpack with them, so the
    // box is forced on and locked.
    if (archiver->ExtractWithoutPath.empty())
    {
        cbExtractPath->SetEnabled(false);
        cbExtractPath->SetChecked(true);
    }
    else
        cbExtractPath->SetEnabled(true);
    // The password edit is open only if the command that would run contains %W. If Extract has it
    // and ExtractWithoutPath does not, unchecking the path box disables the edit.
    const std::string& command = cbExtractPath->Checked() ? archiver->Extract : archiver->ExtractWithoutPath;
    edtPassword->SetEnabled(command.find("%W") != std::string::npos);
}

// Call this after the dialog closed with OK: it reads the controls and the chosen queue. The
// source's kind picks the route: an archive gives one operation for the chosen entries, a file
// system one for each file that opens as an archive, and anything else only an error message.
void TfrmExtractDlg::Extract(const IFileSourceRef& source, const TFiles& files, const IFileSourceRef& target,
                             const std::string& targetPath)
{
    if (source->IsInterface<filesources::IArchiveFileSource>())
    {
        if (!source->GetOperationsTypes().Contains(filesources::fsoCopyOut))
        {
            ShowArchiveDialogError(filesources::FunctionNotSupportedText());
            return;
        }
        const auto* archive = dynamic_cast<const filesources::TArchiveFileSource*>(source.Get());
        // The typed path is resolved together with the archive's file name; a source of another
        // class supplies its current address instead.
        const std::string path =
            AbsoluteUnpackPath(targetPath, archive ? archive->GetArchiveFileName() : source->GetCurrentAddress());
        std::unique_ptr<filesources::TFileSourceOperation> operation =
            source->CreateCopyOutOperation(target, files, path);
        if (!operation)
        {
            ShowArchiveDialogError(filesources::NotImplementedText());
            return;
        }
        // The entries chosen inside an archive take every answer of the dialog, as whole archives do.
        filesources::TArchiveUnpackOptions options;
        options.extractMask = cbFileMask->Text();
        options.extractWithoutPath = !cbExtractPath->Checked();
        options.overwrite = cbOverwrite->Checked();
        options.password = edtPassword->Text();
        // Options go in before queueing, because the next call takes ownership of the operation.
        filesources::ApplyArchiveUnpackOptions(*operation, options);
        QueueArchiveOperation(std::move(operation), GetQueueIdentifier());
        return;
    }
    if (!IsFileSystem(*source))
    {
        ShowArchiveDialogError(filesources::FunctionNotSupportedText());
        return;
    }
    // The queue is settled once, before the loop, so that every archive of this run gets the same
    // number.
    int32_t queue = GetQueueIdentifier();
    // Several archives from the free queue would all unpack at once; one new queue takes them in turn.
    if (files.GetCount() >= 2 && queue == filesources::FreeOperationsQueueId)
        queue = NewArchiveQueueIdentifier();
    for (const filesources::TFile* file : files)
    {
        // The second attempt differs only in the fourth argument and is made only when the first
        // finds nothing. A failure inside ExtractArchive ends that archive alone; the loop goes on
        // to the next file.
        filesources::IArchiveFileSourceRef archive = filesources::GetArchiveFileSource(source, *file, {}, false, false);
        if (!archive)
            archive = filesources::GetArchiveFileSource(source, *file, {}, true, false);
        // What no back end knows is not an archive: it is passed over without a word.
        if (archive)
            ExtractArchive(archive, target, targetPath, queue);
    }
}

// Unpacks one whole archive. It needs listing as well as copying out, because the entries of the
// archive's root are read first and then passed to the operation. If no list comes back, it
// returns without a message and queues nothing.
void TfrmExtractDlg::ExtractArchive(const filesources::IArchiveFileSourceRef& archive, const IFileSourceRef& target,
                                    const std::string& targetPath, int32_t queue)
{
    const filesources::TFileSourceOperationTypes operations = archive->GetOperationsTypes();
    if (!operations.Contains(filesources::fsoList) || !operations.Contains(filesources::fsoCopyOut))
    {
        ShowArchiveDialogError(filesources::FunctionNotSupportedText());
        return;
    }
    const std::unique_ptr<TFiles> entries = archive->GetFiles(archive->GetCurrentRootDir());
    if (!entries)
        return;
    const auto* archiveSource = dynamic_cast<const filesources::TArchiveFileSource*>(archive.Get());
    const std::string archiveFileName =
        archiveSource ? archiveSource->GetArchiveFileName() : archive->GetCurrentAddress();
    std::string path = AbsoluteUnpackPath(targetPath, archiveFileName);
    // With the path "D:\out\" and the archive "C:\data\backup.zip" the result is "D:\out\backup\".
    // Nothing is put between path and name, so this relies on the path already ending in a
    // delimiter.
    if (cbInSeparateFolder->State() == CheckState::Checked)
        path += foundation::ExtractNameWithoutExt(foundation::ExtractNamePart(archiveFileName)) + "\\";
    std::unique_ptr<filesources::TFileSourceOperation> operation =
        archive->CreateCopyOutOperation(target, *entries, path);
    if (!operation)
    {
        ShowArchiveDialogError(filesources::NotImplementedText());
        return;
    }
    filesources::TArchiveUnpackOptions options;
    options.extractMask = cbFileMask->Text();
    if (cbInSeparateFolder->State() == CheckState::Grayed)
        options.extractFlags = filesources::kExtractIntoArchiveFolder;
    options.extractWithoutPath = !cbExtractPath->Checked();
    options.overwrite = cbOverwrite->Checked();
    options.password = edtPassword->Text();
    filesources::ApplyArchiveUnpackOptions(*operation, options);
    QueueArchiveOperation(std::move(operation), queue);
}

void ShowExtractDlg(const IFileSourceRef& sourceFileSource, const TFiles& files, const IFileSourceRef& targetFileSource,
                    const std::string& targetPath)
{
    // Checked before the form is built, so the user is not asked for answers that could not be
    // used.
    if (!targetFileSource || !IsFileSystem(*targetFileSource))
    {
        ShowArchiveDialogError(filesources::FunctionNotSupportedText());
        return;
    }
    TfrmExtractDlg form(sourceFileSource);
    form.edtExtractTo->SetText(targetPath);
    // Extract does not read this box for entries inside an archive, so it is hidden there.
    if (sourceFileSource->IsInterface<filesources::IArchiveFileSource>())
        form.cbInSeparateFolder->SetVisible(false);
    config::THistories* histories = ArchiveDialogServices().histories;
    std::vector<std::string> masks;
    if (histories)
        for (const config::THistoryItem& item : (*histories)[config::HistoryKind::FileMask])
            masks.push_back(item.text);
    form.cbFileMask->SetItems(masks);
    form.cbFileMask->SetText("*.*");
    // The edit is disabled first because SetArchiveType may enable it again; the other way round
    // its decision would be lost. With several files no type is set and the edit stays disabled.
    form.edtPassword->SetEnabled(false);
    if (files.GetCount() == 1)
        form.SetArchiveType(files[0]->GetExtension());
    form.SetActiveControl(form.edtExtractTo);
    // After Cancel neither the mask history nor the overwrite setting is touched.
    if (form.ShowModal() != mrOk)
        return;
    const std::string mask = form.cbFileMask->Text();
    if (histories)
    {
        config::THistoryList& list = (*histories)[config::HistoryKind::FileMask];
        // A new mask goes to the front; one already in the list keeps its place and is not added
        // twice.
        if (std::none_of(list.begin(), list.end(), [&](const config::THistoryItem& item) { return item.text == mask; }))
            list.insert(list.begin(), {mask, 0});
    }
    form.Extract(sourceFileSource, files, targetFileSource, form.edtExtractTo->Text());
    // The overwrite choice is stored after every OK, even when Extract reported an error and
    // queued nothing.
    if (config::TMainSettings* settings = ArchiveDialogServices().settings)
        settings->fileOperationsExtractOverwrite = form.cbOverwrite->Checked();
}

} // namespace controls
