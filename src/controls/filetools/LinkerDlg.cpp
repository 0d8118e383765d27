/*
 * Lets the user arrange the parts of a file and queues the operation that joins them.
 * ShowLinkerFilesForm drives it all: it builds the dialog, restores its session, fills it with
 * clones of the given files, and after OK checks the target and creates the operation. In the
 * dialog, m_files holds the parts and lstFile shows their names; the same index must mean the same
 * part in both, so each change is made to the two together. The order in m_files is the order in
 * which the parts are handed over.
 */
#include "controls/filetools/LinkerDlg.h"

#include "config/FormSessionStorage.h"
#include "controls/ShowMsg.h"
#include "controls/filetools/FileToolRules.h"
#include "filesources/OperationsManager.h"
#include "foundation/FileProcedures.h"
#include "foundation/IniPropStorageEx.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "platform/framework/Dialogs.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HandleStream.h"

#include <windows.h>

namespace controls
{

using namespace framework;

namespace
{

const foundation::ResourceString rsFilterAnyFiles{"ulng.rsfilteranyfiles", "Any files"};
const foundation::ResourceString rsMsgCannotCopyMoveItself{"ulng.rsmsgcannotcopymoveitself",
                                                           "You can not copy/move a file \"%s\" to itself!"};
const foundation::ResourceString rsMsgErrForceDir{"ulng.rsmsgerrforcedir", "Can not create directory %s!"};

// Gives the three buttons of the item group the same size, spacing and top alignment; the caller
// assigns the click handler.
Button& AddItemButton(GroupBox& group, const char* name, const char* caption, const char* hint)
{
    Button& button = group.Add<Button>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetHint(hint);
    button.SetAlign(Align::Top);
    button.SetBounds(0, 0, 90, 25);
    button.GetBorderSpacing().top = 4;
    return button;
}

} // namespace

TfrmLinker::TfrmLinker(const filesources::IFileSourceRef& fileSource)
    : TfrmButtonForm(fileSource)
{
    SetName("frmLinker");
    SetCaption("Linker");
    SetBorderStyle(BorderStyle::Sizeable);
    SetBounds(0, 0, 460, 340);
    GetConstraints().minWidth = 380;
    GetConstraints().minHeight = 280;

    gbSaveTo = &pnlContent->Add<GroupBox>();
    gbSaveTo->SetName("gbSaveTo");
    gbSaveTo->SetCaption("Save to...");
    gbSaveTo->SetAlign(Align::Bottom);
    gbSaveTo->SetAutoSize(true);
    gbSaveTo->GetBorderSpacing().top = 6;
    lblFileName = &gbSaveTo->Add<Label>();
    lblFileName->SetName("lblFileName");
    lblFileName->SetCaption("&File name");
    lblFileName->SetAlign(Align::Top);
    Panel& saveRow = gbSaveTo->Add<Panel>();
    saveRow.SetBevelOuter(Bevel::None);
    saveRow.SetShowCaption(false);
    saveRow.SetAlign(Align::Top);
    saveRow.SetAutoSize(true);
    saveRow.GetBorderSpacing().top = 2;
    btnSave = &saveRow.Add<Button>();
    btnSave->SetName("btnSave");
    btnSave->SetCaption("...");
    btnSave->SetAlign(Align::Right);
    btnSave->SetBounds(0, 0, 28, 23);
    btnSave->GetBorderSpacing().left = 4;
    // Takes the width the right-aligned browse button leaves in the row.
    edSave = &saveRow.Add<Edit>();
    edSave->SetName("edSave");
    edSave->SetAlign(Align::Client);
    lblFileName->SetFocusControl(edSave);

    grbxControl = &pnlContent->Add<GroupBox>();
    grbxControl->SetName("grbxControl");
    grbxControl->SetCaption("Item");
    grbxControl->SetAlign(Align::Right);
    grbxControl->SetWidth(110);
    grbxControl->GetBorderSpacing().left = 6;
    spbtnUp = &AddItemButton(*grbxControl, "spbtnUp", "&Up", "Up");
    spbtnDown = &AddItemButton(*grbxControl, "spbtnDown", "Do&wn", "Down");
    spbtnRem = &AddItemButton(*grbxControl, "spbtnRem", "&Remove", "Delete");

    lstFile = &pnlContent->Add<ListBox>();
    lstFile->SetName("lstFile");
    lstFile->SetAlign(Align::Client);

    spbtnUp->onClick = [this](Control&) { spbtnUpClick(); };
    spbtnDown->onClick = [this](Control&) { spbtnDownClick(); };
    spbtnRem->onClick = [this](Control&) { spbtnRemClick(); };
    btnSave->onClick = [this](Control&) { btnSaveClick(); };
    SetActiveControl(edSave);
}

// Runs after the constructor, when the controls and default bounds are in place, so that restored
// values replace the defaults.
void TfrmLinker::FormCreate()
{
    // The store keeps the window's own session: its size.
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmLinker");
    m_storage->RestoreProperties();
}

void TfrmLinker::SaveProperties()
{
    // Without an earlier FormCreate there is no storage, and nothing is saved.
    if (m_storage != nullptr)
        m_storage->SaveProperties();
}

void TfrmLinker::AddFile(std::unique_ptr<filesources::TFile> file)
{
    // The name must be read before the move, which leaves the pointer null.
    lstFile->AddItem(file->GetName());
    m_files.push_back(std::move(file));
}

// Swaps two entries in m_files and in the list's texts, then selects the new position so that
// repeated clicks keep moving the same part. The selection is set last, after SetItems has
// replaced the texts. Neither index is checked here; the callers make sure both are in range.
void TfrmLinker::Exchange(int index, int other)
{
    std::swap(m_files[static_cast<size_t>(index)], m_files[static_cast<size_t>(other)]);
    std::vector<std::string> items = lstFile->Items();
    std::swap(items[static_cast<size_t>(index)], items[static_cast<size_t>(other)]);
    lstFile->SetItems(std::move(items));
    lstFile->SetItemIndex(other);
}

void TfrmLinker::spbtnUpClick()
{
    const int index = lstFile->ItemIndex();
    // Excludes both no selection (a negative index) and the first entry, which has nothing above
    // it.
    if (index > 0)
        Exchange(index, index - 1);
}

void TfrmLinker::spbtnDownClick()
{
    const int index = lstFile->ItemIndex();
    // With three parts, index 1 may move to 2, but index 2 stays because 3 is past the end.
    if (index >= 0 && index + 1 < static_cast<int>(m_files.size()))
        Exchange(index, index + 1);
}

// Takes the part out of this dialog's list only; the object erased is a clone, and the caller's
// file list is unaffected.
void TfrmLinker::spbtnRemClick()
{
    const int index = lstFile->ItemIndex();
    if (index < 0 || index >= static_cast<int>(m_files.size()))
        return;
    m_files.erase(m_files.begin() + index);
    lstFile->DeleteItem(index);
}

void TfrmLinker::btnSaveClick()
{
    SaveDialog dialog;
    dialog.filter = foundation::BuildDialogFilter({std::string(rsFilterAnyFiles.Text()), "*"});
    // The dialog opens at the folder and name already typed; cancelling leaves the text as it was.
    const std::string text = edSave->Text();
    dialog.initialDir = foundation::ExtractDirPart(text);
    dialog.fileName = foundation::ExtractNamePart(text);
    if (dialog.Execute(this))
        edSave->SetText(dialog.fileName);
}

bool ShowLinkerFilesForm(const filesources::IFileSourceRef& fileSource, const filesources::TFiles& files,
                         const std::string& targetPath)
{
    TfrmLinker dialog(fileSource);
    dialog.FormCreate();
    // The dialog owns clones, so reordering and removing parts leaves the caller's files as they
    // are.
    for (int i = 0; i < files.GetCount(); ++i)
        dialog.AddFile(files[i]->Clone());
    // Proposes the first part's name without its extension: "movie.001" suggests "movie" in the
    // target folder. The path is joined as plain text, so targetPath has to end with a delimiter.
    if (files.GetCount() > 0)
        dialog.edSave->SetText(targetPath + foundation::ExtractNameWithoutExt(files[0]->GetName()));
    const int result = dialog.ShowModal();
    // Comes before the result is examined, so the window's session is kept after a cancel too.
    dialog.SaveProperties();
    if (result != mrOk)
        return false;
    std::string directory;
    // A bare or relative name lands beside the parts, not in targetPath, which served only for the
    // proposal.
    const std::string target = CombineTargetOf(dialog.edSave->Text(), files.GetPath(), directory);
    // Joining into one of its own parts would overwrite a source, so this is checked before any
    // folder is created. Only parts still listed count; one the user removed is not compared.
    for (const auto& file : dialog.ListedFiles())
        if (foundation::FileNamesEqual(file->GetFullPath(), target))
        {
            MsgError(rtl::Format(std::string(rsMsgCannotCopyMoveItself.Text()), {target}));
            return true;
        }
    if (!foundation::ForceDirectories(directory))
    {
        // The user's OK must not vanish: say which folder could not be made and why.
        const DWORD error = ::GetLastError();
        MsgError(rtl::Format(std::string(rsMsgErrForceDir.Text()), {directory}) + "\n\n" + rtl::SysErrorMessage(error));
        return true;
    }
    // Rebuilt from the dialog's list rather than from files, because only that list has the user's
    // order and removals.
    filesources::TFiles parts(files.GetPath());
    for (const auto& file : dialog.ListedFiles())
        parts.Add(file->Clone());
    // A file source may return no operation; then nothing is queued, yet the result is still true
    // because the dialog closed with OK.
    if (std::unique_ptr<filesources::TFileSourceOperation> operation =
            fileSource->CreateCombineOperation(parts, target))
        filesources::OperationsManager().AddOperationToQueue(std::move(operation), TfrmButtonForm::GetQueueIdentifier(),
                                                             false, true);
    return true;
}

} // namespace controls
