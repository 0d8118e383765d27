// The main window's commands that mark files of a panel (all, by mask, by the name under the cursor,
// saved selections, the directory compare), the file clipboard and the change-directory commands.
#include "filesources/FileSourceOperation.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/Quoting.h"
#include "foundation/StringHashListUtf8.h"
#include "main/commands/CommandParams.h"
#include "main/commands/MainCommands.h"

namespace commands
{
namespace
{

// The last "attr" element; none when no element names it.
std::optional<std::string> AttributeParam(const TCommandParams& params)
{
    std::optional<std::string> pattern;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "attr", value))
            pattern = value;
    }
    return pattern;
}

// The last element of `key` with a Boolean word; others count as absent.
std::optional<bool> BoolParam(const TCommandParams& params, std::string_view key)
{
    std::optional<bool> result;
    for (const std::string& param : params)
    {
        bool value = false;
        if (GetParamBoolValue(param, key, value))
            result = value;
    }
    return result;
}

// A path value trimmed, then without its surrounding double quotes.
std::string PathValue(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    return foundation::UnquoteTrimmed(text);
}

} // namespace

// Marking and selection commands.

void TMainCommands::DoMarkAllFiles(int mode, const TCommandParams& params)
{
    m_mainWindow.ActiveFrame().MarkFilesWithAttributes(mode, AttributeParam(params));
}

void TMainCommands::DoMarkPlusMinus(bool select, const TCommandParams& params)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    if (view.ShowsDuplicates())
    {
        view.ShowSelectDuplicates();
        return;
    }
    std::optional<std::string> mask;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "mask", value))
            mask = value;
    }
    const std::optional<bool> caseSensitive = BoolParam(params, "casesensitive");
    const std::optional<bool> ignoreAccents = BoolParam(params, "ignoreaccents");
    const std::optional<bool> windows = BoolParam(params, "windowsinterpretation");
    const std::optional<std::string> pattern = AttributeParam(params);
    if (mask)
        view.MarkGroup(*mask, select, caseSensitive, ignoreAccents, windows, pattern);
    else
        view.MarkGroupWithDialog(select, caseSensitive, ignoreAccents, windows, pattern);
}

void TMainCommands::cm_MarkMarkAll(const TCommandParams& params)
{
    DoMarkAllFiles(0, params);
}

void TMainCommands::cm_MarkUnmarkAll(const TCommandParams& params)
{
    DoMarkAllFiles(1, params);
}

void TMainCommands::cm_MarkInvert(const TCommandParams& params)
{
    DoMarkAllFiles(2, params);
}

void TMainCommands::cm_MarkPlus(const TCommandParams& params)
{
    DoMarkPlusMinus(true, params);
}

void TMainCommands::cm_MarkMinus(const TCommandParams& params)
{
    DoMarkPlusMinus(false, params);
}

void TMainCommands::cm_MarkCurrentName(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().MarkCurrentName(true);
}

void TMainCommands::cm_UnmarkCurrentName(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().MarkCurrentName(false);
}

void TMainCommands::cm_MarkCurrentNameExt(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().MarkCurrentNameExt(true);
}

void TMainCommands::cm_UnmarkCurrentNameExt(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().MarkCurrentNameExt(false);
}

void TMainCommands::cm_MarkCurrentExtension(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().MarkCurrentExtension(true);
}

void TMainCommands::cm_UnmarkCurrentExtension(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().MarkCurrentExtension(false);
}

void TMainCommands::cm_MarkCurrentPath(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().MarkCurrentPath(true);
}

void TMainCommands::cm_UnmarkCurrentPath(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().MarkCurrentPath(false);
}

void TMainCommands::cm_SaveSelection(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().SaveSelection();
}

void TMainCommands::cm_RestoreSelection(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().RestoreSelection();
}

void TMainCommands::cm_SaveSelectionToFile(const TCommandParams& params)
{
    m_mainWindow.ActiveFrame().SaveSelectionToFile(GetDefaultParam(params));
}

void TMainCommands::cm_LoadSelectionFromFile(const TCommandParams& params)
{
    m_mainWindow.ActiveFrame().LoadSelectionFromFile(GetDefaultParam(params));
}

void TMainCommands::cm_LoadSelectionFromClip(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().LoadSelectionFromClipboard();
}

void TMainCommands::cm_CompareDirectories(const TCommandParams& params)
{
    bool files = BoolParam(params, "files").value_or(true);
    const bool directories = BoolParam(params, "directories").value_or(false);
    if (!files && !directories)
        files = true;
    const auto wanted = [&](const IMainFileView::TCompareEntry& entry)
    { return entry.directory ? directories : files; };

    IMainFileView& active = m_mainWindow.ActiveFrame();
    IMainFileView& other = m_mainWindow.NotActiveFrame();
    const bool hourShift = m_mainWindow.NtfsHourTimeDelay() &&
                           m_mainWindow.IsFat32NtfsPair(active.GetCurrentPath(), other.GetCurrentPath());

    const std::vector<IMainFileView::TCompareEntry> activeEntries = active.CompareEntries();
    // Windows names differ only in case; the data is the entry's index plus one.
    foundation::TStringHashListUtf8 names(false);
    for (size_t i = 0; i < activeEntries.size(); ++i)
    {
        if (!wanted(activeEntries[i]))
            continue;
        active.MarkCompareEntry(activeEntries[i], true);
        names.Add(activeEntries[i].name, reinterpret_cast<void*>(i + 1));
    }
    const std::vector<IMainFileView::TCompareEntry> otherEntries = other.CompareEntries();
    for (size_t i = 0; i < otherEntries.size(); ++i)
    {
        const IMainFileView::TCompareEntry& entry = otherEntries[i];
        if (!wanted(entry))
            continue;
        const auto found = reinterpret_cast<size_t>(names.DataOf(entry.name));
        if (found == 0)
        {
            other.MarkCompareEntry(entry, true);
            continue;
        }
        const IMainFileView::TCompareEntry& activeEntry = activeEntries[found - 1];
        const int order =
            foundation::CompareFileTimesTolerant(activeEntry.modificationTime, entry.modificationTime, hourShift);
        if (order < 0)
        {
            active.MarkCompareEntry(activeEntry, false);
            other.MarkCompareEntry(entry, true);
        }
        else if (order == 0)
            active.MarkCompareEntry(activeEntry, false);
        else
            other.MarkCompareEntry(entry, false);
    }
    active.SelectionMarked();
    other.SelectionMarked();
}

// Clipboard and change-directory commands.

void TMainCommands::DoCopyFilesToClipboard(int mode)
{
    IMainFileView& view = m_mainWindow.ActiveFrame();
    if (!view.GetFileSource()->GetProperties().Contains(filesources::fspDirectAccess))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const std::unique_ptr<filesources::TFiles> files = view.CloneSelectedOrActiveFiles();
    if (!files || files->GetCount() == 0)
        return;
    std::vector<std::string> names;
    for (int i = 0; i < files->GetCount(); ++i)
        names.push_back((*files)[i]->GetFullPath());
    m_mainWindow.PutFilesOnClipboard(names, mode == 1);
}

void TMainCommands::cm_CopyToClipboard(const TCommandParams&)
{
    DoCopyFilesToClipboard(0);
}

void TMainCommands::cm_CutToClipboard(const TCommandParams&)
{
    DoCopyFilesToClipboard(1);
}

void TMainCommands::cm_PasteFromClipboard(const TCommandParams&)
{
    using namespace filesources;
    bool cut = false;
    std::vector<std::string> names;
    if (!m_mainWindow.PasteFilesFromClipboard(cut, names))
        return;
    const std::unique_ptr<TFiles> files = m_mainWindow.LocalFilesFromDisk(names);
    if (!files || files->GetCount() == 0)
        return;
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef target = view.GetFileSource();
    const IFileSourceRef local = m_mainWindow.LocalFileSystem();
    const TFileSourceOperationTypes operations = target->GetOperationsTypes();
    const bool targetIsLocal = m_mainWindow.IsLocalFileSystem(target);
    std::unique_ptr<TFileSourceOperation> operation;
    if (!cut)
    {
        if (!operations.Contains(fsoCopyIn))
        {
            m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
            return;
        }
        operation = targetIsLocal ? local->CreateCopyOutOperation(target, *files, view.GetCurrentRealPath())
                                  : target->CreateCopyInOperation(local, *files, view.GetCurrentPath());
    }
    else if (targetIsLocal)
    {
        if (!operations.Contains(fsoMove))
        {
            m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
            return;
        }
        operation = local->CreateMoveOperation(*files, view.GetCurrentRealPath());
    }
    else
    {
        const bool copiesIn = operations.Contains(fsoCopyIn) && local->GetOperationsTypes().Contains(fsoDelete);
        m_mainWindow.MsgWarning(copiesIn ? rsMsgNotImplemented.Text() : rsMsgErrNotSupported.Text());
        return;
    }
    if (!operation)
    {
        m_mainWindow.MsgWarning(rsMsgNotImplemented.Text());
        return;
    }
    // Pasting into the folder the files came from makes copies under free names instead of asking.
    m_mainWindow.SetRenameWhenTargetIsSource(*operation);
    m_mainWindow.AddOperation(std::move(operation));
    // Cut files are pasted once: the second paste must not find them where they no longer are.
    if (cut)
        m_mainWindow.ClearFileClipboard();
}

void TMainCommands::cm_CopyPathOfFilesToClip(const TCommandParams& params)
{
    CopySelectionNamesToClipboard(m_mainWindow.ActiveFrame(), TNameCopyMode::PathWithDelimiter, params);
}

void TMainCommands::cm_CopyPathNoSepOfFilesToClip(const TCommandParams& params)
{
    CopySelectionNamesToClipboard(m_mainWindow.ActiveFrame(), TNameCopyMode::PathWithoutDelimiter, params);
}

void TMainCommands::cm_ChangeDir(const TCommandParams& params)
{
    bool keyed = false;
    for (const std::string& param : params)
    {
        std::string value;
        IMainFileView* view = nullptr;
        if (GetParamValue(param, "activepath", value))
            view = &m_mainWindow.ActiveFrame();
        else if (GetParamValue(param, "inactivepath", value))
            view = &m_mainWindow.NotActiveFrame();
        else if (GetParamValue(param, "leftpath", value))
            view = FrameOfSide(TPanelSide::Left);
        else if (GetParamValue(param, "rightpath", value))
            view = FrameOfSide(TPanelSide::Right);
        else
            continue;
        keyed = true;
        if (view != nullptr)
            view->ChooseFileSource(PathValue(m_mainWindow.PrepareCommandParameters(value)));
    }
    if (!keyed && params.size() == 1)
        m_mainWindow.ActiveFrame().ChooseFileSource(PathValue(m_mainWindow.ExpandVariables(params.front())));
}

void TMainCommands::cm_ChangeDirToRoot(const TCommandParams&)
{
    DoChangeDirToRoot(m_mainWindow.ActiveFrame());
}

void TMainCommands::cm_ChangeDirToHome(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().ChooseFileSystemFileSource(m_mainWindow.UserHomeDir());
}

void TMainCommands::cm_ChangeDirToParent(const TCommandParams&)
{
    m_mainWindow.ActiveFrame().ChangePathToParent(true);
}

void TMainCommands::cm_SyncChangeDir(const TCommandParams&)
{
    m_mainWindow.ToggleSyncChangeDir();
}

} // namespace commands
