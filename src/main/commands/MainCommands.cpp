#include "main/commands/MainCommands.h"

#include "filesources/FileSourceOperation.h"
#include "filesources/FileSourceOperationTypes.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "platform/rtl/Format.h"

#include <charconv>

namespace commands
{
namespace
{

constexpr size_t kQuestionLineWidth = 100;
constexpr int kQuestionNames = 5;

bool ParseDecimal(std::string_view text, int32_t& value)
{
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+')
        ++first;
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last)
        return false;
    value = parsed;
    return true;
}

// The name without a trailing delimiter, after its last delimiter.
std::string_view LastComponent(std::string_view name)
{
    while (!name.empty() && (name.back() == '\\' || name.back() == '/'))
        name.remove_suffix(1);
    const size_t delimiter = name.find_last_of("\\/");
    return delimiter == std::string_view::npos ? name : name.substr(delimiter + 1);
}

bool HasDotComponent(std::string_view name)
{
    size_t start = 0;
    while (true)
    {
        const size_t found = name.find_first_of("\\/", start);
        const std::string_view part = name.substr(start, found == std::string_view::npos ? found : found - start);
        if (part == "." || part == "..")
            return true;
        if (found == std::string_view::npos)
            return false;
        start = found + 1;
    }
}

} // namespace

std::string ResolveNewDirectoryPath(std::string_view currentPath, std::string_view name)
{
    if (!HasDotComponent(name) || name.starts_with('\\') || name.find(':') != std::string_view::npos ||
        currentPath.size() < 3)
        return std::string(name);
    std::string resolved = foundation::ResolveDotSegments(std::string(currentPath) + std::string(name));
    // Climbing above the root leaves no drive or share in front: keep what was typed, which fails visibly.
    if (!resolved.starts_with(currentPath.substr(0, 3)))
        return std::string(name);
    return resolved;
}

void ReadOperationParams(const TCommandParams& params, bool& confirm, bool& hasQueue, int32_t& queueId)
{
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamBoolValue(param, "confirmation", confirm))
            continue;
        if (GetParamValue(param, "queueid", value))
            hasQueue = ParseDecimal(value, queueId);
    }
}

TPanelSide ReadSideParam(const TCommandParams& params)
{
    TPanelSide side = TPanelSide::Active;
    for (const std::string& param : params)
    {
        std::string value;
        if (!GetParamValue(param, "side", value))
            continue;
        if (value == "left")
            side = TPanelSide::Left;
        else if (value == "right")
            side = TPanelSide::Right;
        else if (value == "inactive")
            side = TPanelSide::Inactive;
        else
            side = TPanelSide::Active;
    }
    return side;
}

TQuoteMode ReadQuoteMode(const TCommandParams& params)
{
    std::string value;
    if (params.empty() || !GetParamValue(params.front(), "mode", value))
        return TQuoteMode::SmartQuote;
    if (value == "forcequote")
        return TQuoteMode::ForceQuote;
    if (value == "neverquote")
        return TQuoteMode::NeverQuote;
    if (value == "prompt")
        return TQuoteMode::Prompt;
    return TQuoteMode::SmartQuote;
}

std::string QuoteForCommandLine(std::string_view text, TQuoteMode mode)
{
    bool quote = mode == TQuoteMode::ForceQuote;
    if (mode == TQuoteMode::SmartQuote)
        quote = text.find_first_of(" &()[]{}^=;!'+,`~") != std::string_view::npos;
    if (!quote)
        return std::string(text);
    return '"' + std::string(text) + '"';
}

std::string FormatDeleteQuestion(std::string_view oneFileFormat, std::string_view manyFilesFormat,
                                 const filesources::TFiles& files)
{
    if (files.GetCount() == 1)
        return rtl::Format(oneFileFormat, {foundation::BreakTextIntoLines(files[0]->GetName(), kQuestionLineWidth)});
    std::string question = rtl::Format(manyFilesFormat, {files.GetCount()});
    for (int i = 0; i < files.GetCount() && i < kQuestionNames; ++i)
        question += "\r\n\"" + foundation::BreakTextIntoLines(files[i]->GetName(), kQuestionLineWidth) + '"';
    if (files.GetCount() > kQuestionNames)
        question += "\r\n...";
    return question;
}

bool IsSafeCopyInDirectoryName(std::string_view name)
{
    if (name.empty() || name.front() == '\\' || name.front() == '/' || name.find(':') != std::string_view::npos)
        return false;
    while (!name.empty() && (name.back() == '\\' || name.back() == '/'))
        name.remove_suffix(1);
    size_t start = 0;
    while (start <= name.size())
    {
        const size_t found = name.find_first_of("\\/", start);
        const std::string_view part = name.substr(start, found == std::string_view::npos ? found : found - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (found == std::string_view::npos)
            break;
        start = found + 1;
    }
    return true;
}

std::string ProposeDirectoryName(const filesources::TFile* activeFile)
{
    if (activeFile == nullptr || !activeFile->IsNameValid())
        return {};
    if (activeFile->IsDirectory() || activeFile->IsLink())
        return activeFile->GetName();
    return activeFile->GetNameNoExt();
}

namespace
{
constexpr TCommandMethodEntry kMainMethods[] = {
    {"cm_Copy", CommandMethod<&TMainCommands::cm_Copy>},
    {"cm_CopyNoAsk", CommandMethod<&TMainCommands::cm_CopyNoAsk>},
    {"cm_Rename", CommandMethod<&TMainCommands::cm_Rename>},
    {"cm_RenameNoAsk", CommandMethod<&TMainCommands::cm_RenameNoAsk>},
    {"cm_MakeDir", CommandMethod<&TMainCommands::cm_MakeDir>},
    {"cm_Delete", CommandMethod<&TMainCommands::cm_Delete>},
    {"cm_Wipe", CommandMethod<&TMainCommands::cm_Wipe>},
};
} // namespace

const TCommandClass TMainCommands::kClass{"TMainCommands", nullptr, kMainMethods};

TMainCommands::TMainCommands(IMainWindow& mainWindow, framework::ActionList* actionList)
    : m_mainWindow(mainWindow)
    , m_commands(std::make_unique<TFormCommands>(*this, actionList))
{
    // Runs by name from tool-bar buttons only; offering it in choosers would make a button of a button.
    m_commands->SetFilterFunc([](std::string_view command) { return command == "cm_ExecuteToolbarItem"; });
}

TMainCommands::~TMainCommands() = default;

TCommandExecResult TMainCommands::ExecuteCommand(std::string_view command, const TCommandParams& params)
{
    return m_commands->ExecuteCommand(command, params);
}

std::string TMainCommands::GetCommandCaption(std::string_view command, TCommandCaptionType captionType) const
{
    return m_commands->GetCommandCaption(command, captionType);
}

void TMainCommands::GetCommandsList(rtl::TStringList& list) const
{
    m_commands->GetCommandsList(list);
}

framework::Action* TMainCommands::GetCommandAction(std::string_view command) const
{
    return m_commands->GetCommandAction(command);
}

void TMainCommands::GetCommandCategoriesList(rtl::TStringList& list, int sortType) const
{
    m_commands->GetCommandCategoriesList(list, sortType);
}

void TMainCommands::GetCommandsListForACommandCategory(rtl::TStringList& list, std::string_view categoryName,
                                                       int sortType) const
{
    m_commands->GetCommandsListForACommandCategory(list, categoryName, sortType);
}

void TMainCommands::ExtractCommandFields(std::string_view line, std::string& category, std::string& command,
                                         std::string& hint, std::string& hotkey, bool& isCategoryTitle) const
{
    m_commands->ExtractCommandFields(line, category, command, hint, hotkey, isCategoryTitle);
}

void TMainCommands::CopyOrMove(const TCommandParams& params, TFileOpConfirmation member, bool move)
{
    bool showDialog = m_mainWindow.IsConfirmed(member);
    bool hasQueue = false;
    int32_t queueId = 0;
    ReadOperationParams(params, showDialog, hasQueue, queueId);
    if (!hasQueue)
        queueId = 0;
    const std::string target = m_mainWindow.NotActiveFrame().GetCurrentPath();
    if (move)
        m_mainWindow.MoveFiles(target, showDialog, queueId);
    else
        m_mainWindow.CopyFiles(target, showDialog, queueId);
}

void TMainCommands::cm_Copy(const TCommandParams& params)
{
    CopyOrMove(params, TFileOpConfirmation::Copy, false);
}

void TMainCommands::cm_CopyNoAsk(const TCommandParams&)
{
    m_mainWindow.CopyFiles(m_mainWindow.NotActiveFrame().GetCurrentPath(), false, 0);
}

void TMainCommands::cm_Rename(const TCommandParams& params)
{
    CopyOrMove(params, TFileOpConfirmation::Move, true);
}

void TMainCommands::cm_RenameNoAsk(const TCommandParams&)
{
    m_mainWindow.MoveFiles(m_mainWindow.NotActiveFrame().GetCurrentPath(), false, 0);
}

void TMainCommands::cm_MakeDir(const TCommandParams&)
{
    using namespace filesources;
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    const TFileSourceOperationTypes operations = fileSource->GetOperationsTypes();
    const bool direct = operations.Contains(fsoCreateDirectory);
    if (!direct && !operations.Contains(fsoCopyIn))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const std::unique_ptr<TFile> activeFile = view.CloneActiveFile();
    std::string name = ProposeDirectoryName(activeFile.get());
    if (!m_mainWindow.ShowMkDir(name) || name.empty())
        return;
    if (!direct)
    {
        MakeDirByCopyingIn(view, name);
        return;
    }
    const std::unique_ptr<TFileSourceOperation> operation = fileSource->CreateCreateDirectoryOperation(
        view.GetCurrentPath(), ResolveNewDirectoryPath(view.GetCurrentPath(), name));
    if (!operation)
        return;
    m_mainWindow.ExecuteInMainThread(*operation);
    view.SetActiveFile(LastComponent(name));
}

void TMainCommands::MakeDirByCopyingIn(IMainFileView& view, std::string_view name)
{
    // The tree is made in a temporary folder and its first component copied in: a name that climbs
    // out of that folder or starts at a root would make folders elsewhere and copy them in.
    if (!IsSafeCopyInDirectoryName(name))
    {
        m_mainWindow.MsgError(rtl::Format(rsMsgInvalidDirName.Text(), {name}));
        return;
    }
    const std::unique_ptr<filesources::TFiles> files = m_mainWindow.MakeTemporaryTree(name);
    if (!files)
        return;
    std::unique_ptr<filesources::TFileSourceOperation> operation =
        view.GetFileSource()->CreateCopyInOperation(m_mainWindow.LocalFileSystem(), *files, view.GetCurrentPath());
    if (!operation)
    {
        m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
        return;
    }
    m_mainWindow.AddOperation(std::move(operation));
}

void TMainCommands::ProtectOtherPanel(const filesources::TFiles& files)
{
    using foundation::IsPathWithin;
    using foundation::PathDepth;
    using foundation::PathEquality;
    IMainFileView& other = m_mainWindow.NotActiveFrame();
    const filesources::IFileSourceRef otherSource = other.GetFileSource();
    if (m_mainWindow.IsLocalFileSystem(otherSource))
    {
        const std::string otherPath = other.GetCurrentPath();
        for (int i = 0; i < files.GetCount(); ++i)
        {
            const filesources::TFile& file = *files[i];
            if ((file.IsDirectory() || file.IsLinkToDirectory()) &&
                IsPathWithin(file.GetFullPath(), otherPath, PathDepth::Any, PathEquality::Allowed))
            {
                other.SetCurrentPath(files.GetPath());
                return;
            }
        }
    }
    else if (m_mainWindow.IsArchive(otherSource))
    {
        const std::string archive = otherSource->GetCurrentAddress();
        for (int i = 0; i < files.GetCount(); ++i)
        {
            if (IsPathWithin(files[i]->GetFullPath(), archive, PathDepth::Any, PathEquality::Allowed))
            {
                other.ChooseFileSystemFileSource(files.GetPath());
                return;
            }
        }
    }
}

void TMainCommands::cm_Delete(const TCommandParams& params)
{
    using namespace filesources;
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    if (!fileSource->GetOperationsTypes().Contains(fsoDelete))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const bool setting = m_mainWindow.UseTrash();
    bool useTrash = setting;
    bool hasConfirmation = false;
    bool confirm = false;
    for (const std::string& param : params)
    {
        std::string value;
        if (param == "recycle")
            useTrash = true;
        else if (param == "norecycle")
            useTrash = false;
        else if (param == "recyclesetting")
            useTrash = setting;
        else if (param == "recyclesettingrev")
            useTrash = !setting;
        else if (GetParamValue(param, "trashcan", value))
        {
            if (value == "setting")
                useTrash = setting;
            else if (value == "reversesetting")
                useTrash = !setting;
            else
                GetBoolValue(value, useTrash);
        }
        else if (GetParamBoolValue(param, "confirmation", confirm))
            hasConfirmation = true;
    }

    const bool requested = useTrash;
    const bool local = m_mainWindow.IsLocalFileSystem(fileSource);
    if (useTrash)
        useTrash = local && m_mainWindow.TrashAvailable(view.GetCurrentPath());
    if (!hasConfirmation)
        confirm = m_mainWindow.IsConfirmed(useTrash ? TFileOpConfirmation::DeleteToTrash : TFileOpConfirmation::Delete);
    const std::string_view oneFile = useTrash ? rsMsgDelSelT.Text() : rsMsgDelSel.Text();
    const std::string_view manyFiles = useTrash ? rsMsgDelFldrT.Text() : rsMsgDelFldr.Text();
    if (fileSource->GetProperties().Contains(fspLinksToLocalFiles))
        useTrash = requested;

    const std::unique_ptr<TFiles> files = view.CloneSelectedOrActiveFiles();
    if (!files || files->GetCount() == 0)
        return;
    int32_t queueId = 0;
    if (confirm)
    {
        const bool accepted =
            m_mainWindow.ShowDeleteDialog(FormatDeleteQuestion(oneFile, manyFiles, *files), fileSource, queueId);
        if (view.CanFocus())
            view.SetFocus();
        if (!accepted)
            return;
    }
    if (local)
        ProtectOtherPanel(*files);
    std::unique_ptr<TFileSourceOperation> operation = fileSource->CreateDeleteOperation(*files);
    if (!operation)
    {
        m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
        return;
    }
    m_mainWindow.SetRecycle(*operation, useTrash);
    m_mainWindow.AddOperationToQueue(std::move(operation), queueId);
}

void TMainCommands::cm_Wipe(const TCommandParams&)
{
    using namespace filesources;
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    if (!fileSource->GetOperationsTypes().Contains(fsoWipe))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const std::unique_ptr<TFiles> files = view.CloneSelectedOrActiveFiles();
    if (!files || files->GetCount() == 0)
        return;
    int32_t queueId = 0;
    if (!m_mainWindow.ShowDeleteDialog(FormatDeleteQuestion(rsMsgWipeSel.Text(), rsMsgWipeFldr.Text(), *files),
                                       fileSource, queueId))
        return;
    std::unique_ptr<TFileSourceOperation> operation = fileSource->CreateWipeOperation(*files);
    if (!operation)
    {
        m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
        return;
    }
    m_mainWindow.AddOperationToQueue(std::move(operation), queueId);
}

} // namespace commands
