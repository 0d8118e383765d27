// The view and edit commands: the active panel's files in a viewer or an editor, through a file
// association's action, the configured external tool or the program's own window; files of sources
// that aren't local are copied out first and the command goes on in the copy's listener.
#include "filesources/FileSourceOperationKinds.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "main/commands/CommandParams.h"
#include "main/commands/MainCommands.h"
#include "main/commands/ShowForm.h"
#include "platform/rtl/AsciiCase.h"

namespace commands
{

inline const foundation::ResourceString rsMsgInvalidSelection{"ulng.rsmsginvalidselection", "Invalid selection."};
inline const foundation::ResourceString rsMsgTooManyFilesSelected{"ulng.rsmsgtoomanyfilesselected",
                                                                  "Too many files selected."};

using namespace filesources;

namespace
{

bool IsDirectoryEntry(const TFile& file)
{
    return file.IsDirectory() || file.IsLinkToDirectory();
}

bool IsLocal(const IFileSource& source)
{
    const TFileSourceProperties properties = source.GetProperties();
    return properties.Contains(fspDirectAccess) || properties.Contains(fspLinksToLocalFiles);
}

// With "cursor" (the last one decides) the file under the cursor alone (never ".."), else the selection.
std::unique_ptr<TFiles> FilesToOpen(const IMainFileView& view, const TCommandParams& params, bool& cursorOnly)
{
    cursorOnly = false;
    for (const std::string& param : params)
        GetParamBoolValue(param, "cursor", cursorOnly);
    if (!cursorOnly)
        return view.CloneSelectedOrActiveFiles();
    auto files = std::make_unique<TFiles>(view.GetCurrentPath());
    if (std::unique_ptr<TFile> active = view.CloneActiveFile(); active && active->GetName() != "..")
        files->Add(std::move(active));
    return files;
}

void RemoveDirectories(TFiles& files)
{
    for (int i = files.GetCount() - 1; i >= 0; --i)
        if (IsDirectoryEntry(*files[i]))
            files.Delete(i);
}

int ViewerModeOf(std::string_view value)
{
    const std::string text = rtl::AsciiLowerCase(value);
    if (text == "text")
        return vfmText;
    if (text == "bin")
        return vfmBin;
    if (text == "hex")
        return vfmHex;
    if (text == "dec")
        return vfmDec;
    return vfmConfigured;
}

// Runs the association's action of that name for the file; false when it has none.
bool RunAssociation(const TFile& file, std::string_view action, const std::string& folder, const TFile* current)
{
    const TShowFormServices& services = ShowFormServices();
    std::string command, parameters, startPath;
    if (!services.findFileAction || !services.findFileAction(file, action, command, parameters, startPath))
        return false;
    if (services.processExtCommand)
        services.processExtCommand(command, parameters, folder, current, false, false);
    return true;
}

// "No files selected." for no list or an empty one.
bool WarnWhenEmpty(IMainWindow& window, const TFiles* files)
{
    if (files && files->GetCount() > 0)
        return false;
    window.MsgWarning(rsMsgNoFilesSelected.Text());
    return true;
}

// The panel's other files behind the one to view, so that the viewer can step through them: those
// after it in display order, then those before it.
void AddNeighbours(const IMainFileView& view, const IFileSource& source, std::vector<std::string>& names)
{
    const std::unique_ptr<TFile> active = view.CloneActiveFile();
    const std::unique_ptr<TFiles> shown = view.CloneDisplayedFiles();
    if (!active || !shown)
        return;
    const bool mapToLocal = source.GetProperties().Contains(fspLinksToLocalFiles);
    std::vector<std::string> others;
    int position = -1;
    for (int i = 0; i < shown->GetCount(); ++i)
    {
        TFile& file = *(*shown)[i];
        if (IsDirectoryEntry(file))
            continue;
        if (position < 0 && file.GetName() == active->GetName())
        {
            position = static_cast<int>(others.size());
            continue;
        }
        std::string name = file.GetFullPath();
        if (mapToLocal)
            source.GetLocalName(file, name);
        others.push_back(std::move(name));
    }
    if (position < 0)
        return;
    names.insert(names.end(), others.begin() + position, others.end());
    names.insert(names.end(), others.begin(), others.begin() + position);
}

} // namespace

void TMainCommands::cm_View(const TCommandParams& params)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef source = view.GetFileSource();
    if (!source)
        return;
    bool cursorOnly = false;
    std::unique_ptr<TFiles> files = FilesToOpen(view, params, cursorOnly);
    if (WarnWhenEmpty(m_mainWindow, files.get()))
        return;
    std::string modeText;
    if (files->GetCount() == 1 && !IsDirectoryEntry(*(*files)[0]) && FindParamValue(params, "mode", modeText))
    {
        if (const int mode = ViewerModeOf(modeText); mode > vfmConfigured)
        {
            auto modeData = std::make_unique<TViewerModeData>(mode);
            switch (PrepareFilesForTool(
                source, *files,
                TFileSourceOperationStateChangedNotify::Bind<&TViewerModeData::OnCopyFinished>(modeData.get()), false))
            {
            case prCopying:
                modeData.release(); // its listener frees it
                break;
            case prLocal:
                ShowViewer({(*files)[0]->GetFullPath()}, mode, nullptr);
                break;
            case prFailed:
                break;
            }
            return;
        }
    }
    if (!IsLocal(*source))
    {
        RemoveDirectories(*files);
        if (WarnWhenEmpty(m_mainWindow, files.get()))
            return;
    }
    if (PrepareFilesForTool(source, *files,
                            TFileSourceOperationStateChangedNotify::Bind<&TMainCommands::OnViewCopyFinished>(this),
                            false) != prLocal)
        return;
    const TFile& first = *(*files)[0];
    if (RunAssociation(first, "view", view.GetCurrentPath(), nullptr))
        return;
    std::vector<std::string> names;
    for (int i = 0; i < files->GetCount(); ++i)
        names.push_back((*files)[i]->GetFullPath());
    if (names.size() == 1 && !IsDirectoryEntry(first) && !cursorOnly && !IsExternalToolEnabled(config::etViewer) &&
        IsLocal(*source))
        AddNeighbours(view, *source, names);
    ShowViewerByGlobList(names, source);
}

void TMainCommands::OnViewCopyFinished(TFileSourceOperation& operation, TFileSourceOperationState)
{
    const auto* copy = dynamic_cast<const TFileSourceCopyOperation*>(&operation);
    if (!copy || operation.GetResult() != fsorFinished)
        return;
    std::unique_ptr<TFiles> files = copy->SourceFiles().Clone();
    foundation::RebaseFileList(copy->TargetPath(), *files);
    std::vector<std::string> names;
    for (int i = 0; i < files->GetCount(); ++i)
    {
        const TFile& file = *(*files)[i];
        if (IsDirectoryEntry(file))
            continue;
        if (RunAssociation(file, "view", files->GetPath(), &file))
        {
            // The program it started may read the copy for as long as the source stays open.
            if (copy->SourceFileSource())
                copy->SourceFileSource()->AddChild(copy->TargetFileSource());
        }
        else
            names.push_back(file.GetFullPath());
    }
    if (!names.empty())
        ShowViewerByGlobList(names, copy->TargetFileSource());
}

void TMainCommands::cm_Edit(const TCommandParams& params)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef source = view.GetFileSource();
    if (!source)
        return;
    bool cursorOnly = false;
    std::unique_ptr<TFiles> files = FilesToOpen(view, params, cursorOnly);
    if (files)
        RemoveDirectories(*files);
    if (WarnWhenEmpty(m_mainWindow, files.get()))
        return;
    if (PrepareFilesForTool(source, *files,
                            TFileSourceOperationStateChangedNotify::Bind<&TMainCommands::OnEditCopyFinished>(this),
                            false) != prLocal)
        return;
    const TFile& first = *(*files)[0];
    if (!RunAssociation(first, "edit", first.GetPath(), nullptr))
        ShowEditorByGlob(first.GetFullPath());
}

void TMainCommands::OnEditCopyFinished(TFileSourceOperation& operation, TFileSourceOperationState)
{
    const auto* copy = dynamic_cast<const TFileSourceCopyOperation*>(&operation);
    if (!copy || operation.GetResult() != fsorFinished)
        return;
    ShowEditorByGlobWaitData(TEditorWaitData::Create(*copy, false));
}

namespace
{

// The file of the other panel to compare the active panel's one file with: a same-named one shown
// there when nothing is selected in another directory, else its selection or its file under the cursor.
std::unique_ptr<TFiles> CompanionFiles(const IMainFileView& active, const IMainFileView& other, const TFile& file)
{
    const std::unique_ptr<TFiles> selected = other.CloneSelectedFiles();
    if ((!selected || selected->GetCount() == 0) &&
        !foundation::FileNamesEqual(other.GetCurrentPath(), active.GetCurrentPath()))
        if (const std::unique_ptr<TFiles> shown = other.CloneDisplayedFiles())
            for (int i = 0; i < shown->GetCount(); ++i)
                if (foundation::FileNamesEqual((*shown)[i]->GetName(), file.GetName()))
                {
                    auto match = std::make_unique<TFiles>(shown->GetPath());
                    match->Add((*shown)[i]->Clone());
                    return match;
                }
    return other.CloneSelectedOrActiveFiles();
}

} // namespace

void TMainCommands::cm_CompareContents(const TCommandParams& params)
{
    const bool externalDiffer = IsExternalToolEnabled(config::etDiffer);
    if (!params.empty() && params.front() == "dir")
    {
        if (externalDiffer)
            ShowDifferByGlob(m_mainWindow.FrameLeft() ? m_mainWindow.FrameLeft()->GetCurrentPath() : std::string(),
                             m_mainWindow.FrameRight() ? m_mainWindow.FrameRight()->GetCurrentPath() : std::string());
        else
            m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
        return;
    }
    IMainFileView* first = &m_mainWindow.ActiveFrame();
    IMainFileView* second = &m_mainWindow.NotActiveFrame();
    std::unique_ptr<TFiles> firstFiles = first->CloneSelectedOrActiveFiles();
    std::unique_ptr<TFiles> secondFiles;
    if (firstFiles && firstFiles->GetCount() == 1 && !IsDirectoryEntry(*(*firstFiles)[0]))
    {
        secondFiles = CompanionFiles(*first, *second, *(*firstFiles)[0]);
        if (!secondFiles || secondFiles->GetCount() != 1 || IsDirectoryEntry(*(*secondFiles)[0]))
        {
            m_mainWindow.MsgWarning(rsMsgInvalidSelection.Text());
            return;
        }
        if (m_mainWindow.DifferFramePosAfterCompSetting() == 1 &&
            m_mainWindow.SelectedPanel() != TFilePanelSelect::Left)
        {
            std::swap(first, second);
            std::swap(firstFiles, secondFiles);
        }
    }
    int fileCount = 0, directoryCount = 0;
    for (const TFiles* files : {firstFiles.get(), secondFiles.get()})
        for (int i = 0; files && i < files->GetCount(); ++i)
            ++(IsDirectoryEntry(*(*files)[i]) ? directoryCount : fileCount);
    if ((fileCount > 0 && directoryCount > 0) || fileCount + directoryCount == 1)
        m_mainWindow.MsgWarning(rsMsgInvalidSelection.Text());
    else if (fileCount + directoryCount == 0)
        m_mainWindow.MsgWarning(rsMsgNoFilesSelected.Text());
    else if (fileCount > 2 && !externalDiffer)
        m_mainWindow.MsgWarning(rsMsgTooManyFilesSelected.Text());
    else if (directoryCount > 0 && !externalDiffer)
        m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
    else if (secondFiles)
        PrepareToolData(first->GetFileSource(), *(*firstFiles)[0], second->GetFileSource(), *(*secondFiles)[0],
                        ShowDifferByGlobList, false);
    else
        PrepareToolFiles(first->GetFileSource(), *firstFiles, ShowDifferByGlobList, true);
}

void TMainCommands::cm_EditPath(const TCommandParams& params)
{
    if (m_mainWindow.ShowsCurrentDirectory())
        m_mainWindow.ActiveFrame().ExecuteCommand("cm_EditPath", params);
}

} // namespace commands
