// The file-tool commands: each checks what the active source can do, picks its files and opens the
// tool's dialog, which builds and queues the operation.
#include "main/commands/MainCommandsFileTools.h"

#include "filesources/FileSourceOperationKinds.h"
#include "foundation/PathUtils.h"
#include "main/commands/MainCommands.h"

namespace commands
{

inline const foundation::ResourceString rsMsgInvalidSelection{"ulng.rsmsginvalidselection", "Invalid selection."};
inline const foundation::ResourceString rsMsgTooManyFilesSelected{"ulng.rsmsgtoomanyfilesselected",
                                                                  "Too many files selected."};

using namespace filesources;

namespace
{

TFileToolForms& Forms()
{
    // The static is created on first use, so start-up code can fill the hooks whatever the order
    // in which other static objects are built. Until then each hook is empty, and callers test a
    // hook before calling it.
    static TFileToolForms s_forms;
    return s_forms;
}

bool IsDirectoryEntry(const TFile& file)
{
    // A link to a directory counts as a directory, so it can be neither split nor combined.
    return file.IsDirectory() || file.IsLinkToDirectory();
}

} // namespace

void SetFileToolForms(TFileToolForms forms)
{
    // The whole set is replaced, not merged: a hook left empty in the new set is empty from now
    // on, even if it was filled before.
    Forms() = std::move(forms);
}

const TFileToolForms& FileToolForms()
{
    return Forms();
}

std::string LinkDirectoryOf(const TCommandParams& params, bool otherIsLocal, std::string_view otherPath,
                            std::string_view activePath)
{
    // The first parameter wins even when it is an empty string, and nothing is added to it. As the
    // caller appends the file name directly, the folder must end in a separator: "C:\links\" and
    // "a.txt" give "C:\links\a.txt".
    if (!params.empty())
        return params.front();
    return std::string(otherIsLocal ? otherPath : activePath);
}

void TMainCommands::CreateLink(const TCommandParams& params, bool symbolic)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    IMainFileView& other = m_mainWindow.NotActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    const TFileSourceProperties properties = fileSource->GetProperties();
    // The dialog needs a path on the local disk to link to. The source must either give direct
    // access or be able to name a local file for its entries.
    if (!properties.Contains(fspDirectAccess) && !properties.Contains(fspLinksToLocalFiles))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const std::unique_ptr<TFiles> files = view.CloneSelectedOrActiveFiles();
    if (files && files->GetCount() > 1)
    {
        m_mainWindow.MsgWarning(rsMsgTooManyFilesSelected.Text());
        return;
    }
    // A null list and an empty one are treated alike. Past this point there is exactly one file,
    // and the list owns it, so the reference below is good as long as the list lives.
    if (!files || files->GetCount() == 0)
    {
        m_mainWindow.MsgWarning(rsMsgNoFilesSelected.Text());
        return;
    }
    const TFile& file = *(*files)[0];
    std::string existing = file.GetFullPath();
    // With direct access the full path is used as it stands. A source whose entries link to local
    // files has to replace it with the local name, and without one there is nothing to link to.
    if (properties.Contains(fspLinksToLocalFiles) && !fileSource->GetLocalName(file, existing))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const bool otherIsLocal = m_mainWindow.IsLocalFileSystem(other.GetFileSource());
    const std::string link =
        LinkDirectoryOf(params, otherIsLocal, other.GetCurrentPath(), view.GetCurrentPath()) + file.GetName();
    const TFileToolForms& forms = FileToolForms();
    const auto& show = symbolic ? forms.symLink : forms.hardLink;
    // An unset hook and a cancelled dialog end the same way, without a reload.
    if (!show || !show(existing, link, view.GetCurrentPath()))
        return;
    // The link's path may have been changed in the dialog, so the active panel is reloaded
    // wherever the link was proposed; the other panel follows if it shows local files.
    view.Reload();
    if (otherIsLocal)
        other.Reload();
}

void TMainCommands::cm_SymLink(const TCommandParams& params)
{
    CreateLink(params, true);
}

void TMainCommands::cm_HardLink(const TCommandParams& params)
{
    CreateLink(params, false);
}

// Split and combine write local files: into the other panel's folder when it shows the local file
// system, else beside the files (an archive's path, "\\", is no place for them).
std::string TMainCommands::LocalTargetPath()
{
    IMainFileView& other = m_mainWindow.NotActiveFrame();
    // The empty parameter list rules out the first choice of LinkDirectoryOf, which leaves its
    // choice between the two panels' paths.
    return LinkDirectoryOf({}, m_mainWindow.IsLocalFileSystem(other.GetFileSource()), other.GetCurrentPath(),
                           m_mainWindow.ActiveFrame().GetCurrentPath());
}

void TMainCommands::cm_FileLinker(const TCommandParams&)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    if (!fileSource->GetOperationsTypes().Contains(fsoCombine))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const std::unique_ptr<TFiles> files = view.CloneSelectedOrActiveFiles();
    const int count = files ? files->GetCount() : 0;
    // A single directory rejects the whole selection; it is not just left out.
    for (int i = 0; i < count; ++i)
        if (IsDirectoryEntry(*(*files)[i]))
        {
            m_mainWindow.MsgWarning(rsMsgInvalidSelection.Text());
            return;
        }
    const std::string targetPath = LocalTargetPath();
    // For two or more files the dialog takes over and queues the operation itself, so nothing is
    // added here. The command ends even when the hook is unset.
    if (count > 1)
    {
        if (FileToolForms().linker)
            FileToolForms().linker(fileSource, *files, targetPath);
        return;
    }
    // A single file must have an extension, since the search for the other parts counts up from
    // it. The count is tested first because the list may be null when it is 0.
    if (count == 0 || (*files)[0]->GetExtension().empty())
    {
        m_mainWindow.MsgWarning(rsMsgInvalidSelection.Text());
        return;
    }
    // One first part: the operation finds the others by counting up its numeric extension.
    std::unique_ptr<TFileSourceOperation> operation =
        fileSource->CreateCombineOperation(*files, targetPath + (*files)[0]->GetNameNoExt());
    // The target drops the extension: "film.001" with the folder "C:\out\" becomes "C:\out\film".
    // The cast gives null both for a missing operation and for one of another type, so one test
    // covers both.
    auto* combine = dynamic_cast<TFileSourceCombineOperation*>(operation.get());
    if (combine == nullptr)
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    // This has to be set before the operation is queued, because ownership passes on with the move
    // and the pointer must not be used after it.
    combine->FindPartsAutomatically = true;
    m_mainWindow.AddOperation(std::move(operation));
}

void TMainCommands::cm_FileSpliter(const TCommandParams&)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    if (!fileSource->GetOperationsTypes().Contains(fsoSplit))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    // The split works on the active file and takes no notice of a selection. The parent entry is
    // recognised by its name.
    const std::unique_ptr<TFile> file = view.CloneActiveFile();
    if (!file || file->GetName() == ".." || IsDirectoryEntry(*file))
    {
        m_mainWindow.MsgWarning(rsMsgInvalidSelection.Text());
        return;
    }
    if (FileToolForms().splitter)
        FileToolForms().splitter(fileSource, *file, LocalTargetPath());
}

void TMainCommands::cm_FileProperties(const TCommandParams&)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    // For local files the whole selection goes to the system's dialog. This branch returns in
    // every case, so a local source never gets as far as the "properties" verb below.
    if (m_mainWindow.IsLocalFileSystem(fileSource))
    {
        const std::unique_ptr<TFiles> files = view.CloneSelectedOrActiveFiles();
        if (files && files->GetCount() > 0 && FileToolForms().fileProperties)
            FileToolForms().fileProperties(fileSource, *files);
        return;
    }
    if (!fileSource->GetOperationsTypes().Contains(fsoExecute))
        return;
    // Other sources show the active file alone. The operation below is owned by the if statement
    // and destroyed at its end, which is why it is run in place and not queued.
    const std::unique_ptr<TFile> file = view.CloneActiveFile();
    if (!file)
        return;
    // A plug-in file system shows its own properties for the verb, at once and in this thread.
    if (std::unique_ptr<TFileSourceOperation> operation =
            fileSource->CreateExecuteOperation(*file, view.GetCurrentPath(), "properties"))
        m_mainWindow.ExecuteInMainThread(*operation);
}

void TMainCommands::cm_SetFileProperties(const TCommandParams&)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    if (!fileSource->GetOperationsTypes().Contains(fsoSetFileProperty))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    std::unique_ptr<TFiles> files = view.CloneSelectedOrActiveFiles();
    // The active file is a separate clone from the list, so the times read afresh below go into
    // the dialog's starting values and leave the files to be changed untouched.
    const std::unique_ptr<TFile> active = view.CloneActiveFile();
    if (!active || !files || files->GetCount() == 0)
        return;
    // The dialog starts from the exact times, not from what the listing read a while ago.
    if (fileSource->GetProperties().Contains(fspDirectAccess) && FileToolForms().readFileTimes)
        FileToolForms().readFileTimes(*active);
    // The values are clones, independent of the file they come from. A property the file does not
    // carry is left out of the set.
    TFileProperties values;
    for (const TFilePropertyType type : {fpAttributes, fpModificationTime, fpCreationTime, fpLastAccessTime})
        if (const TFileProperty* property = active->GetProperty(type))
            values[type] = property->Clone();
    std::unique_ptr<TFileSourceOperation> operation = fileSource->CreateSetFilePropertyOperation(*files, values);
    auto* setProperties = dynamic_cast<TFileSourceSetFilePropertyOperation*>(operation.get());
    // The lambda dereferences the cast pointer, so it may be called only after the null test,
    // which the condition below puts first.
    const auto supports = [setProperties](TFilePropertyType type)
    { return setProperties->SupportedProperties.Contains(type); };
    // One supported property out of the four is enough to open the dialog; with none there would
    // be nothing to edit.
    if (!setProperties || !(supports(fpAttributes) || supports(fpModificationTime) || supports(fpCreationTime) ||
                            supports(fpLastAccessTime)))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    // The dialog edits the operation in place through the cast pointer, and the same object is
    // then queued. On cancel, or with the hook unset, it is destroyed here unused.
    if (FileToolForms().setFileProperties && FileToolForms().setFileProperties(*setProperties))
        m_mainWindow.AddOperation(std::move(operation));
}

void TMainCommands::cm_EditComment(const TCommandParams&)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    const TFileSourceProperties properties = fileSource->GetProperties();
    if (!properties.Contains(fspDirectAccess) && !properties.Contains(fspLinksToLocalFiles))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const std::unique_ptr<TFile> file = view.CloneActiveFile();
    if (!file)
        return;
    if (file->GetName() == "..")
    {
        m_mainWindow.MsgWarning(rsMsgNoFilesSelected.Text());
        return;
    }
    std::string fileName = file->GetFullPath();
    // Direct access takes precedence here: a source with both properties keeps the full path.
    // CreateLink differs, asking for the local name whenever the source links to local files.
    if (!properties.Contains(fspDirectAccess) && !fileSource->GetLocalName(*file, fileName))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    // The view is reloaded after a saved comment; closing the editor without saving costs no
    // reload.
    if (FileToolForms().editComment && FileToolForms().editComment(fileName))
        view.Reload();
}

void TMainCommands::cm_CalculateSpace(const TCommandParams&)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    if (!fileSource->GetOperationsTypes().Contains(fsoCalcStatistics))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const std::unique_ptr<TFiles> files = view.CloneSelectedOrActiveFiles();
    // A null file list leaves the operation null as well, so it ends in the same warning as a
    // source that creates none.
    std::unique_ptr<TFileSourceOperation> operation =
        files ? fileSource->CreateCalcStatisticsOperation(*files) : nullptr;
    if (!operation)
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    // The listener is attached before the operation is queued, since the operation is moved away
    // and may start at once. It is bound to this object, which therefore has to outlive the
    // operation.
    operation->AddStateChangedListener(
        {fsosStopped}, TFileSourceOperationStateChangedNotify::Bind<&TMainCommands::OnCalcStatisticsFinished>(this));
    m_mainWindow.AddOperation(std::move(operation));
}

void TMainCommands::cm_CountDirContent(const TCommandParams&)
{
    // The active view does this work itself, for all its directories and not for a selection, so
    // no operation is created or queued here.
    m_mainWindow.ActiveFrame().CalculateSpaceOfAllDirectories();
}

} // namespace commands
