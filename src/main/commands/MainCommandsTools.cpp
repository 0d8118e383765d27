// The commands that start a tool of their own: a new file in the editor, the terminal, copying within
// the panel, the operations viewer and the hash benchmark.
#include "filesources/FileSourceUtil.h"
#include "foundation/PathUtils.h"
#include "main/commands/MainCommands.h"
#include "platform/rtl/Format.h"

namespace commands
{

namespace
{

const foundation::ResourceString rsEditNewFile{"ulng.rseditnewfile", "new.txt"};
const foundation::ResourceString rsEditNewOpen{"ulng.rseditnewopen", "Open file"};
const foundation::ResourceString rsEditNewFileName{"ulng.rseditnewfilename", "Filename:"};
const foundation::ResourceString rsMsgErrECreate{"ulng.rsmsgerrecreate", "Cannot create file"};
const foundation::ResourceString rsMsgErrCreateFileDirectoryExists{"ulng.rsmsgerrcreatefiledirectoryexists",
                                                                   "There already exists a directory named \"%s\"."};

// The cursor's name, "new.txt" on the parent entry, nothing without a file.
std::string ProposedNewFileName(const IMainFileView& view)
{
    const std::unique_ptr<filesources::TFile> file = view.CloneActiveFile();
    if (!file)
        return {};
    return std::string(file->IsNameValid() ? file->GetName() : rsEditNewFile.Text());
}

} // namespace

bool CanCopyBetween(const filesources::IFileSourceRef& source, const filesources::IFileSourceRef& target)
{
    filesources::TFileSourceOperationType operationType{};
    return source && target && filesources::GetCopyOperationType(source, target, operationType);
}

void TMainCommands::cm_EditNew(const TCommandParams&)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const filesources::IFileSourceRef fileSource = view.GetFileSource();
    if (!m_mainWindow.IsLocalFileSystem(fileSource))
    {
        m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
        return;
    }
    std::string name = ProposedNewFileName(view);
    if (!m_mainWindow.ShowInputQuery(rsEditNewOpen.Text(), rsEditNewFileName.Text(), name))
        return;
    // A relative name belongs to the panel's folder, not to the program's working directory.
    if (foundation::ClassifyPath(name) != foundation::PathKind::Absolute)
        name = foundation::MakeAbsolutePath(filesources::WithTrailingBackslash(view.GetCurrentPath()), name);
    const std::string fileName = foundation::TrimPathParts(name);

    std::string error;
    switch (m_mainWindow.CreateNewFile(fileName, error))
    {
    case TNewFileResult::Failed:
        m_mainWindow.MsgWarningBox(rsMsgErrECreate.Text(), error);
        return;
    case TNewFileResult::Directory:
        m_mainWindow.MsgWarningBox(rsMsgErrECreate.Text(), rtl::Format(rsMsgErrCreateFileDirectoryExists.Text(),
                                                                       {foundation::ExtractNamePart(fileName)}));
        return;
    case TNewFileResult::Created:
        m_mainWindow.ReloadPath(fileSource, foundation::ExtractDirPart(fileName));
        view.SetActiveFile(foundation::ExtractNamePart(fileName));
        break;
    case TNewFileResult::Exists:
        break;
    }
    m_mainWindow.EditFileByAssociation(fileName);
}

void TMainCommands::cm_RunTerm(const TCommandParams&)
{
    // The key belongs to the command line while it is being typed in.
    if (m_mainWindow.CommandLineFocused())
        return;
    m_mainWindow.RunTerminal(m_mainWindow.ActiveFrame().GetCurrentRealPath());
}

void TMainCommands::cm_CopySamePanel(const TCommandParams&)
{
    m_mainWindow.CopyFiles({}, true, 0);
}

void TMainCommands::cm_OperationsViewer(const TCommandParams&)
{
    m_mainWindow.ShowOperationsViewer();
}

void TMainCommands::cm_Benchmark(const TCommandParams&)
{
    m_mainWindow.StartHashBenchmark();
}

} // namespace commands
