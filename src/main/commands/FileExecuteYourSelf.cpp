#include "main/commands/FileExecuteYourSelf.h"

#include "config/ConfigKeys.h"
#include "config/FileAssociations.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/OperationsManager.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "filesources/filesystem/TempFileSystemFileSource.h"
#include "filesources/shell/RunCommands.h"
#include "fileviews/FileViewWorkers.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathVariables.h"
#include "foundation/RunningPrograms.h"
#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

namespace commands
{

using namespace framework;
using namespace filesources;

namespace
{

Label& AddLabel(Control& parent, const char* name, std::string_view caption, Align align)
{
    Label& label = parent.Add<Label>();
    label.SetName(name);
    label.SetCaption(std::string(caption));
    label.SetAlign(align);
    label.SetShowAccelChar(false);
    return label;
}

// A label's name, and its value below it, wrapped and set in a little.
Label& AddValueRows(Control& parent, const char* name, std::string_view caption, const char* valueName,
                    const std::string& value, Label*& nameLabel)
{
    nameLabel = &AddLabel(parent, name, caption, Align::Top);
    nameLabel->GetBorderSpacing().top = 8;
    Label& valueLabel = AddLabel(parent, valueName, value, Align::Top);
    valueLabel.SetWordWrap(true);
    valueLabel.GetBorderSpacing().left = 12;
    valueLabel.GetBorderSpacing().top = 2;
    return valueLabel;
}

// The tool's process, started with its whole command line and waited for; on a waiting thread.
TToolProcessResult RunToolProcess(const std::string& commandLine)
{
    TToolProcessResult result;
    std::wstring line = framework::Widen(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const ULONGLONG start = ::GetTickCount64();
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        result.error = ::GetLastError();
        return result;
    }
    result.started = true;
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hProcess);
    result.elapsedMilliseconds = ::GetTickCount64() - start;
    return result;
}

DWORD WINAPI ThreadProc(LPVOID parameter) noexcept
{
    const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
    try
    {
        (*work)();
    }
    catch (...)
    {
    }
    return 0;
}

void StartThread(std::function<void()> work)
{
    auto* heap = new std::function<void()>(std::move(work));
    const HANDLE thread =
        ::CreateThread(nullptr, 4 * 1024 * 1024, &ThreadProc, heap, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread)
    {
        // No thread: the work runs here, so that its wait still ends.
        std::unique_ptr<std::function<void()>> owned(heap);
        (*owned)();
        return;
    }
    ::CloseHandle(thread);
}

IFileSourceRef CreateTempFileSource(std::string& errorText)
{
    std::string sessionDir = foundation::GetSessionTempDir();
    if (!sessionDir.empty() && sessionDir.back() != '\\')
        sessionDir += '\\';
    const std::string folder = foundation::MakeTempFileName(sessionDir, "");
    if (folder.empty() || !foundation::ForceDirectories(folder))
    {
        errorText = foundation::GetSystemErrorText(::GetLastError());
        return nullptr;
    }
    try
    {
        const ITempFileSystemFileSourceRef source =
            TTempFileSystemFileSource::CreateWithPath(folder, TAdoptedFolder::Delete);
        return IFileSourceRef(source.Get());
    }
    catch (const std::exception& error)
    {
        errorText = error.what();
        return nullptr;
    }
}

} // namespace

TfrmFileExecuteYourSelf::TfrmFileExecuteYourSelf(IFileSourceRef fileSource, const std::string& fileName,
                                                 const std::string& fromPath)
    : m_fileSource(std::move(fileSource))
{
    SetName("frmFileExecuteYourSelf");
    SetCaption(rsFileExecuteYourSelfCaption.Str());
    SetPosition(FormPosition::MainFormCenter);
    SetBorderStyle(BorderStyle::Sizeable);
    SetClientSize(460, 180);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    // A long name wraps instead of making the window wider than the screen.
    GetConstraints().maxWidth = ::GetSystemMetrics(SM_CXSCREEN);
    GetConstraints().maxHeight = ::GetSystemMetrics(SM_CYSCREEN);

    Panel& buttons = Add<Panel>();
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetShowCaption(false);
    buttons.SetAlign(Align::Bottom);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 8;
    btnClose = &buttons.Add<Button>();
    btnClose->SetName("btnClose");
    btnClose->SetCaption(rsFileExecuteYourSelfClose.Str());
    btnClose->SetAutoSize(true);
    btnClose->GetConstraints().minWidth = 85;
    btnClose->SetAlign(Align::Right);
    btnClose->SetCancel(true);
    btnClose->onClick = [this](Control&) { Close(); };
    SetCancelButton(btnClose);

    lblPrompt = &AddLabel(*this, "lblPrompt", rsFileExecuteYourSelfPrompt.Text(), Align::Top);
    lblPrompt->SetWordWrap(true);
    lblFileNameValue = &AddValueRows(*this, "lblFileName", rsFileExecuteYourSelfFileName.Text(), "lblFileNameValue",
                                     fileName, lblFileName);
    lblFromPathValue = &AddValueRows(*this, "lblFromPath", rsFileExecuteYourSelfFromPath.Text(), "lblFromPathValue",
                                     fromPath, lblFromPath);

    onClose = [this](Form&, CloseAction& action)
    {
        action = CloseAction::Free;
        EndWait();
    };
}

TfrmFileExecuteYourSelf::~TfrmFileExecuteYourSelf()
{
    EndWait();
}

void TfrmFileExecuteYourSelf::EndWait() noexcept
{
    m_fileSource = nullptr;
    try
    {
        TWaitData::Done(std::move(m_waitData));
    }
    catch (const std::exception& error)
    {
        controls::MsgError(error.what());
    }
}

void TfrmFileExecuteYourSelf::CloseWaitForm()
{
    Close();
}

IWaitForm* ShowTempFileWaitForm(const IFileSourceRef& fileSource, const std::string& fileNames,
                                const std::string& fromPath, std::unique_ptr<TWaitData> waitData, bool modal)
{
    Application& application = Application::Instance();
    auto& form = application.Make<TfrmFileExecuteYourSelf>(fileSource, fileNames, fromPath);
    form.SetWaitData(std::move(waitData));
    if (!modal)
    {
        form.Show();
        return &form;
    }
    form.ShowModal();
    return nullptr;
}

void InstallShowFormServices(const config::TMainSettings& settings, const config::TExts& exts)
{
    TShowFormServices& services = MutableShowFormServices();
    services.externalTools = &settings.externalTools;
    services.editWaitTime = [&settings] { return settings.editorEditWaitTime; };
    services.autoCopyBackward = [&settings] { return settings.fileOperationsAutoCopyBackward; };
    services.findFileAction = [&exts](const TFile& file, std::string_view action, std::string& command,
                                      std::string& parameters, std::string& startPath)
    { return exts.FindFileAction(fileviews::TFileInfo(file), action, command, parameters, startPath); };
    if (!services.processExtCommand)
        services.processExtCommand = [](const std::string& program, const std::string& parameters,
                                        const std::string& folder, const TFile*, bool terminal, bool keepOpen)
        {
            return foundation::RunExternalCommand(program, DropPlaceholderStopMarker(parameters), folder, false,
                                                  terminal, keepOpen);
        };
    // The action of the copy's type, else the system's program; started in the copy's folder.
    services.executeFileByVerb = [](const std::string& verb, const std::string& fileName, const std::string& folder)
    {
        try
        {
            return filesources::shell::ExecuteFileAction(verb, fileName, folder);
        }
        catch (const std::exception& error)
        {
            controls::MsgError(error.what());
            return false;
        }
    };
    services.expandVariables = [](const std::string& text) { return foundation::ExpandVariables(text); };
    services.createTempFileSource = &CreateTempFileSource;
    services.isTempFileSource = [](const IFileSource& source)
    { return dynamic_cast<const ITempFileSystemFileSource*>(&source) != nullptr; };
    services.keepTempFolder = [](IFileSource& source)
    {
        if (auto* temporary = dynamic_cast<ITempFileSystemFileSource*>(&source))
            temporary->SetDeleteOnDestroy(false);
    };
    services.isMultiArchive = [](const IFileSource& source)
    { return source.GetClassName() == "TMultiArchiveFileSource"; };
    services.setOverwrite = [](TFileSourceOperation& operation)
    {
        if (auto* copy = dynamic_cast<TFileSystemCopyOperation*>(&operation))
            copy->FileExistsOption = feoOverwrite;
    };
    services.addOperation = [](std::unique_ptr<TFileSourceOperation> operation)
    { OperationsManager().AddOperation(std::move(operation), true); };
    services.addOperationModal = [](std::unique_ptr<TFileSourceOperation> operation)
    { OperationsManager().AddOperationModal(std::move(operation)); };
    services.executeOperation = [](TFileSourceOperation& operation)
    {
        TFileSourceOperationMessageBoxesUI ui;
        operation.AddUserInterface(&ui);
        operation.Execute();
        operation.RemoveUserInterface(&ui);
    };
    services.msgWarning = [](const std::string& text) { controls::MsgWarning(text); };
    services.msgError = [](const std::string& text) { controls::MsgError(text); };
    services.askYesNo = [](const std::string& text) {
        return controls::MsgBox(text, {msmbYes, msmbNo}, msmbYes, msmbNo) == msmbYes;
    };
    services.errorText = [](uint32_t code) { return foundation::GetSystemErrorText(code); };
    services.fileAge = [](const std::string& name) -> std::optional<int64_t>
    {
        const uint64_t age = foundation::FileAge(name);
        if (age == foundation::kNoFileAge)
            return std::nullopt;
        return static_cast<int64_t>(age);
    };
    services.fileSize = [](const std::string& name) { return foundation::GetFileSizeByName(name); };
    services.showTempFileWaitForm = &ShowTempFileWaitForm;
    services.runToolProcess = &RunToolProcess;
    services.startThread = &StartThread;
    services.synchronize = [](std::function<void()> call) { rtl::Queue(std::move(call)); };
    services.queueAsyncCall = [](std::function<void()> call)
    { Application::Instance().QueueAsyncCall(std::move(call)); };
}

} // namespace commands
