// The view and edit commands: the active panel's files in a viewer or an editor, through a file
// association's action, the configured external tool or the program's own window; files of sources
// that aren't local are copied out first and the command goes on in the copy's listener.
#include "filesources/FileSourceOperationKinds.h"
#include "foundation/PathVariables.h"
#include "main/commands/CommandParams.h"
#include "main/commands/MainCommands.h"
#include "main/commands/ShowForm.h"
#include "platform/rtl/AsciiCase.h"

namespace commands
{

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

void TMainCommands::cm_EditPath(const TCommandParams& params)
{
    if (m_mainWindow.ShowsCurrentDirectory())
        m_mainWindow.ActiveFrame().ExecuteCommand("cm_EditPath", params);
}

} // namespace commands
