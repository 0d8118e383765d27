/*
 * Carries out the file manager's commands on the two panels: copying, moving, deleting, making
 * folders, tabs, menus, sorting and command-line text. A command arrives by name at
 * ExecuteCommand, goes to the TFormCommands object, and is matched to a method through a table
 * that AllMainMethods builds once from the built commands plus a stand-by answer for the rest. The
 * methods reach panels, dialogs, settings and operation queues through the IMainWindow they were
 * given, so the decisions stay here and the window work stays behind that interface. File commands
 * follow one order: check what the file source supports, clone the selection, ask the user, create
 * the operation, then hand its ownership over. The multi-rename and directory-sync windows are
 * reached through hooks that must be set beforehand, otherwise their commands report that they are
 * not supported.
 */
#include "main/commands/MainCommands.h"

#include "filesources/FileProperty.h"
#include "filesources/FileSourceOperation.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/FileSourceOperationTypes.h"
#include "filesources/MultiListFileSource.h"
#include "fileviews/FileViewHeaderLogic.h"
#include "foundation/FileTypes.h"
#include "foundation/PathUtils.h"
#include "foundation/SizeFormat.h"
#include "foundation/StringUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <vector>

namespace commands
{
namespace
{

// Width handed to BreakTextIntoLines for each name in a delete or wipe question, so that a very
// long name does not stretch the dialog.
constexpr size_t kQuestionLineWidth = 100;
// Limit on the names listed in such a question; further files are shown as a single "..." line.
constexpr int kQuestionNames = 5;

// Succeeds only when the whole text is one number that fits 32 bits: "12" gives 12, while "",
// "12x" and "3000000000" give false. On failure value keeps what it held, and ReadOperationParams
// passes that on to its caller.
bool ParseDecimal(std::string_view text, int32_t& value)
{
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars takes a leading minus but not a plus, so the plus is stepped over here.
    if (*first == '+')
        ++first;
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last)
        return false;
    value = parsed;
    return true;
}

// UTF-8 characters, as an edit counts its caret.
size_t CharacterCount(std::string_view text)
{
    // Bytes of the form 10xxxxxx continue a character and are left out, so each character counts
    // once by its lead byte: "é" is the bytes C3 A9 and counts as 1.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The name without a trailing delimiter, after its last delimiter.
std::string_view LastComponent(std::string_view name)
{
    // Trailing delimiters go first, otherwise "a\b\" would end in an empty component instead of
    // "b". A name made up of delimiters alone ends up empty. The result points into the argument's
    // text and must not outlive it.
    while (!name.empty() && (name.back() == '\\' || name.back() == '/'))
        name.remove_suffix(1);
    const size_t delimiter = name.find_last_of("\\/");
    return delimiter == std::string_view::npos ? name : name.substr(delimiter + 1);
}

// A folder path as its parent (with its delimiter) and its last component.
std::pair<std::string_view, std::string_view> SplitFolderPath(std::string_view folder)
{
    // Both results are views into folder, so the caller has to keep that string alive while it
    // uses them.
    const std::string_view name = LastComponent(folder);
    // Cuts the name and one trailing backslash off the end. "C:\Work\Docs\" has 13 characters,
    // less 1 and 4 leaves 8, which is "C:\Work\". For "C:\" the name is "C:" and 3 - 1 - 2 leaves
    // an empty parent, which is how DoContextMenu recognises a root.
    return {folder.substr(0, folder.size() - (folder.ends_with('\\') ? 1 : 0) - name.size()), name};
}

// Compares whole components, so "a\..\b" and "." match while "a..b" and ".git" do not. Both kinds
// of slash count as delimiters.
bool HasDotComponent(std::string_view name)
{
    size_t start = 0;
    while (true)
    {
        const size_t found = name.find_first_of("\\/", start);
        // With no further delimiter the count is npos, which makes substr take the rest of the
        // name.
        const std::string_view part = name.substr(start, found == std::string_view::npos ? found : found - start);
        if (part == "." || part == "..")
            return true;
        if (found == std::string_view::npos)
            return false;
        start = found + 1;
    }
}

} // namespace

// Changes only relative names that have a "." or ".." component; all others are returned as typed.
// The two strings are joined without adding a delimiter, so currentPath must end in one:
// "C:\Work\" and "..\New" are joined as "C:\Work\..\New" before the dots are resolved.
std::string ResolveNewDirectoryPath(std::string_view currentPath, std::string_view name)
{
    // A name that starts at a root or contains a colon is not relative to the current folder, so
    // joining it would produce a wrong path. The length test ensures that currentPath has the
    // three leading characters compared further down.
    if (!HasDotComponent(name) || name.starts_with('\\') || name.find(':') != std::string_view::npos ||
        currentPath.size() < 3)
        return std::string(name);
    std::string resolved = foundation::ResolveDotSegments(std::string(currentPath) + std::string(name));
    // Climbing above the root leaves no drive or share in front: keep what was typed, which fails visibly.
    if (!resolved.starts_with(currentPath.substr(0, 3)))
        return std::string(name);
    return resolved;
}

// The three results are in-out: a parameter that is absent leaves its variable alone, so the
// caller sets the defaults first. When queueid is given more than once, the last one decides
// hasQueue.
void ReadOperationParams(const TCommandParams& params, bool& confirm, bool& hasQueue, int32_t& queueId)
{
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamBoolValue(param, "confirmation", confirm))
            continue;
        // An unreadable number sets hasQueue to false but leaves queueId as it was. After
        // "queueid=3" and then "queueid=x" the caller sees false together with 3, so it must look
        // at hasQueue before using the number.
        if (GetParamValue(param, "queueid", value))
            hasQueue = ParseDecimal(value, queueId);
    }
}

// The last side parameter wins, and a value that is not recognised counts as the active side, even
// after an earlier "left". Without a side parameter the answer is the active side too.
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

// Looks at the first parameter only; a mode given in a later position has no effect. A missing or
// unknown mode means smart quoting.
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

// Smart quoting adds quotes only when the text has a blank or another listed character: "a b.txt"
// is quoted, "ab.txt" is not. Prompt is not resolved here and behaves like NeverQuote, so
// AppendToCommandLine has to turn it into another mode first.
std::string QuoteForCommandLine(std::string_view text, TQuoteMode mode)
{
    bool quote = mode == TQuoteMode::ForceQuote;
    if (mode == TQuoteMode::SmartQuote)
        quote = text.find_first_of(" &()[]{}^=;!'+,`~") != std::string_view::npos;
    if (!quote)
        return std::string(text);
    return '"' + std::string(text) + '"';
}

// One file puts its name into oneFileFormat; more files put the count into manyFilesFormat and
// list names below it. With seven files the text has the count, five quoted names and "..."; with
// exactly five there are no dots. Callers check for an empty list before they come here.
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

// Accepts only a relative path whose components are all real names. "a\b" and "a\b\" pass; "",
// "\a", "C:a", "a\\b" and "a\..\b" are refused. MakeDirByCopyingIn depends on this to keep the
// tree it makes inside its temporary folder.
bool IsSafeCopyInDirectoryName(std::string_view name)
{
    if (name.empty() || name.front() == '\\' || name.front() == '/' || name.find(':') != std::string_view::npos)
        return false;
    // Trailing delimiters are allowed and dropped, since they would otherwise show up as an empty
    // last component and be refused. The name cannot become empty here because its first character
    // is known not to be a delimiter.
    while (!name.empty() && (name.back() == '\\' || name.back() == '/'))
        name.remove_suffix(1);
    size_t start = 0;
    while (start <= name.size())
    {
        const size_t found = name.find_first_of("\\/", start);
        const std::string_view part = name.substr(start, found == std::string_view::npos ? found : found - start);
        // An empty part comes from two delimiters in a row inside the name.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (found == std::string_view::npos)
            break;
        start = found + 1;
    }
    return true;
}

// A null reference counts as not being a multi-list source, so callers need no check of their own.
bool IsMultiListFileSource(const filesources::IFileSourceRef& fileSource)
{
    return fileSource && fileSource->IsClass<filesources::TMultiListFileSource>();
}

// Gives the text first shown in the new-folder dialog. Folders and links keep their full name, so
// that a folder "v1.2" is not cut at its dot, while a file loses its extension. With no file under
// the cursor, or one without a valid name, the proposal is empty.
std::string ProposeDirectoryName(const filesources::TFile* activeFile)
{
    if (activeFile == nullptr || !activeFile->IsNameValid())
        return {};
    if (activeFile->IsDirectory() || activeFile->IsLink())
        return activeFile->GetName();
    return activeFile->GetNameNoExt();
}

// Works out the sorting after a click or command on a column, which may have several functions. If
// the current sorting already uses one of them, its direction is reversed; otherwise the column's
// default direction applies. The result replaces the whole sorting with a single entry for the
// first function. An empty function list returns the current sorting unchanged.
fileviews::TFileSortings SortingByFunctions(const fileviews::TFileSortings& current,
                                            const fileviews::TFileFunctions& functions)
{
    using namespace fileviews;
    if (functions.empty())
        return current;
    TSortDirection direction = sdNone;
    for (const TFileFunction function : functions)
    {
        // sdNone means that the current sorting does not use this function, so the search goes on
        // to the next. The first function found in use decides.
        const TSortDirection held = GetSortDirection(current, function);
        if (held != sdNone)
        {
            direction = ReverseSortDirection(held);
            break;
        }
    }
    if (direction == sdNone)
        direction = DefaultSortDirection(functions);
    TFileSortings sortings;
    AddSorting(sortings, functions.front(), direction);
    return sortings;
}

// Makes a rectangle 68 percent as wide as the two side-by-side panels together, centred over them,
// with the left panel's top and height. For panels at 0 to 500 and 500 to 1000 the width is 680
// and the left edge (500 + 500 - 680) / 2 = 160, which leaves 160 on the right as well. Divisions
// drop the fraction.
framework::Rect TreeViewMenuBounds(const framework::Rect& leftPanel, const framework::Rect& rightPanel)
{
    const int width = (rightPanel.right - leftPanel.left) * 68 / 100;
    const int left = leftPanel.left + (leftPanel.Width() + rightPanel.Width() - width) / 2;
    return framework::Rect::FromBounds(left, leftPanel.top, width, leftPanel.Height());
}

std::string FormatStatisticsMessage(int64_t files, int64_t directories, int64_t size)
{
    const std::string unknown = "???";
    const std::string formatted =
        size < 0 ? unknown : foundation::FormatSizeForContext(size, foundation::SizeContext::FileList);
    const std::string bytes = size < 0 ? unknown : foundation::IntToStrGrouped(size);
    return rtl::Format(rsSpaceMsg.Text(), {files, directories, formatted, bytes});
}

namespace
{
// Ties each command name to the method that runs it. IsMainCommandBuilt reads this table to tell
// the finished commands from the rest, so a new command needs its entry here: if only the action
// table knows it, running it ends in NotAvailable. Names carry the "cm_" prefix and are compared
// exactly.
constexpr TCommandMethodEntry kBuiltMethods[] = {
    {"cm_Copy", CommandMethod<&TMainCommands::cm_Copy>},
    {"cm_MultiRename", CommandMethod<&TMainCommands::cm_MultiRename>},
    {"cm_Search", CommandMethod<&TMainCommands::cm_Search>},
    {"cm_AddNewSearch", CommandMethod<&TMainCommands::cm_AddNewSearch>},
    {"cm_ViewSearches", CommandMethod<&TMainCommands::cm_ViewSearches>},
    {"cm_DeleteSearches", CommandMethod<&TMainCommands::cm_DeleteSearches>},
    {"cm_SyncDirs", CommandMethod<&TMainCommands::cm_SyncDirs>},
    {"cm_EditNew", CommandMethod<&TMainCommands::cm_EditNew>},
    {"cm_RunTerm", CommandMethod<&TMainCommands::cm_RunTerm>},
    {"cm_CopySamePanel", CommandMethod<&TMainCommands::cm_CopySamePanel>},
    {"cm_OperationsViewer", CommandMethod<&TMainCommands::cm_OperationsViewer>},
    {"cm_Benchmark", CommandMethod<&TMainCommands::cm_Benchmark>},
    {"cm_CopyNoAsk", CommandMethod<&TMainCommands::cm_CopyNoAsk>},
    {"cm_Rename", CommandMethod<&TMainCommands::cm_Rename>},
    {"cm_RenameNoAsk", CommandMethod<&TMainCommands::cm_RenameNoAsk>},
    {"cm_MakeDir", CommandMethod<&TMainCommands::cm_MakeDir>},
    {"cm_Delete", CommandMethod<&TMainCommands::cm_Delete>},
    {"cm_Wipe", CommandMethod<&TMainCommands::cm_Wipe>},
    // Navigation and panel commands.
    {"cm_GoToFirstEntry", CommandMethod<&TMainCommands::cm_GoToFirstEntry>},
    {"cm_GoToLastEntry", CommandMethod<&TMainCommands::cm_GoToLastEntry>},
    {"cm_GoToFirstFile", CommandMethod<&TMainCommands::cm_GoToFirstFile>},
    {"cm_GoToLastFile", CommandMethod<&TMainCommands::cm_GoToLastFile>},
    {"cm_GoToNextEntry", CommandMethod<&TMainCommands::cm_GoToNextEntry>},
    {"cm_GoToPrevEntry", CommandMethod<&TMainCommands::cm_GoToPrevEntry>},
    {"cm_QuickSearch", CommandMethod<&TMainCommands::cm_QuickSearch>},
    {"cm_QuickFilter", CommandMethod<&TMainCommands::cm_QuickFilter>},
    {"cm_Open", CommandMethod<&TMainCommands::cm_Open>},
    {"cm_ContextMenu", CommandMethod<&TMainCommands::cm_ContextMenu>},
    {"cm_RenameOnly", CommandMethod<&TMainCommands::cm_RenameOnly>},
    {"cm_TransferLeft", CommandMethod<&TMainCommands::cm_TransferLeft>},
    {"cm_TransferRight", CommandMethod<&TMainCommands::cm_TransferRight>},
    {"cm_TargetEqualSource", CommandMethod<&TMainCommands::cm_TargetEqualSource>},
    {"cm_LeftEqualRight", CommandMethod<&TMainCommands::cm_LeftEqualRight>},
    {"cm_RightEqualLeft", CommandMethod<&TMainCommands::cm_RightEqualLeft>},
    {"cm_Exchange", CommandMethod<&TMainCommands::cm_Exchange>},
    {"cm_SrcOpenDrives", CommandMethod<&TMainCommands::cm_SrcOpenDrives>},
    {"cm_LeftOpenDrives", CommandMethod<&TMainCommands::cm_LeftOpenDrives>},
    {"cm_RightOpenDrives", CommandMethod<&TMainCommands::cm_RightOpenDrives>},
    {"cm_Minimize", CommandMethod<&TMainCommands::cm_Minimize>},
    {"cm_Exit", CommandMethod<&TMainCommands::cm_Exit>},
    {"cm_ClearLogWindow", CommandMethod<&TMainCommands::cm_ClearLogWindow>},
    {"cm_ShowButtonMenu", CommandMethod<&TMainCommands::cm_ShowButtonMenu>},
    {"cm_ExecuteToolbarItem", CommandMethod<&TMainCommands::cm_ExecuteToolbarItem>},
    // View modes, tabs and sorting.
    {"cm_BriefView", CommandMethod<&TMainCommands::cm_BriefView>},
    {"cm_LeftBriefView", CommandMethod<&TMainCommands::cm_LeftBriefView>},
    {"cm_RightBriefView", CommandMethod<&TMainCommands::cm_RightBriefView>},
    {"cm_ColumnsView", CommandMethod<&TMainCommands::cm_ColumnsView>},
    {"cm_LeftColumnsView", CommandMethod<&TMainCommands::cm_LeftColumnsView>},
    {"cm_RightColumnsView", CommandMethod<&TMainCommands::cm_RightColumnsView>},
    {"cm_ThumbnailsView", CommandMethod<&TMainCommands::cm_ThumbnailsView>},
    {"cm_LeftThumbView", CommandMethod<&TMainCommands::cm_LeftThumbView>},
    {"cm_RightThumbView", CommandMethod<&TMainCommands::cm_RightThumbView>},
    {"cm_TreeView", CommandMethod<&TMainCommands::cm_TreeView>},
    {"cm_FocusTreeView", CommandMethod<&TMainCommands::cm_FocusTreeView>},
    {"cm_FlatView", CommandMethod<&TMainCommands::cm_FlatView>},
    {"cm_LeftFlatView", CommandMethod<&TMainCommands::cm_LeftFlatView>},
    {"cm_RightFlatView", CommandMethod<&TMainCommands::cm_RightFlatView>},
    {"cm_FlatViewSel", CommandMethod<&TMainCommands::cm_FlatViewSel>},
    {"cm_SortByName", CommandMethod<&TMainCommands::cm_SortByName>},
    {"cm_SortByExt", CommandMethod<&TMainCommands::cm_SortByExt>},
    {"cm_SortBySize", CommandMethod<&TMainCommands::cm_SortBySize>},
    {"cm_SortByDate", CommandMethod<&TMainCommands::cm_SortByDate>},
    {"cm_SortByAttr", CommandMethod<&TMainCommands::cm_SortByAttr>},
    {"cm_LeftSortByName", CommandMethod<&TMainCommands::cm_LeftSortByName>},
    {"cm_LeftSortByExt", CommandMethod<&TMainCommands::cm_LeftSortByExt>},
    {"cm_LeftSortBySize", CommandMethod<&TMainCommands::cm_LeftSortBySize>},
    {"cm_LeftSortByDate", CommandMethod<&TMainCommands::cm_LeftSortByDate>},
    {"cm_LeftSortByAttr", CommandMethod<&TMainCommands::cm_LeftSortByAttr>},
    {"cm_RightSortByName", CommandMethod<&TMainCommands::cm_RightSortByName>},
    {"cm_RightSortByExt", CommandMethod<&TMainCommands::cm_RightSortByExt>},
    {"cm_RightSortBySize", CommandMethod<&TMainCommands::cm_RightSortBySize>},
    {"cm_RightSortByDate", CommandMethod<&TMainCommands::cm_RightSortByDate>},
    {"cm_RightSortByAttr", CommandMethod<&TMainCommands::cm_RightSortByAttr>},
    {"cm_ReverseOrder", CommandMethod<&TMainCommands::cm_ReverseOrder>},
    {"cm_LeftReverseOrder", CommandMethod<&TMainCommands::cm_LeftReverseOrder>},
    {"cm_RightReverseOrder", CommandMethod<&TMainCommands::cm_RightReverseOrder>},
    {"cm_UniversalSingleDirectSort", CommandMethod<&TMainCommands::cm_UniversalSingleDirectSort>},
    {"cm_NewTab", CommandMethod<&TMainCommands::cm_NewTab>},
    {"cm_RenameTab", CommandMethod<&TMainCommands::cm_RenameTab>},
    {"cm_CloseTab", CommandMethod<&TMainCommands::cm_CloseTab>},
    {"cm_CloseAllTabs", CommandMethod<&TMainCommands::cm_CloseAllTabs>},
    {"cm_CloseDuplicateTabs", CommandMethod<&TMainCommands::cm_CloseDuplicateTabs>},
    {"cm_NextTab", CommandMethod<&TMainCommands::cm_NextTab>},
    {"cm_PrevTab", CommandMethod<&TMainCommands::cm_PrevTab>},
    {"cm_MoveTabLeft", CommandMethod<&TMainCommands::cm_MoveTabLeft>},
    {"cm_MoveTabRight", CommandMethod<&TMainCommands::cm_MoveTabRight>},
    {"cm_ShowTabsList", CommandMethod<&TMainCommands::cm_ShowTabsList>},
    {"cm_ActivateTabByIndex", CommandMethod<&TMainCommands::cm_ActivateTabByIndex>},
    {"cm_SaveTabs", CommandMethod<&TMainCommands::cm_SaveTabs>},
    {"cm_LoadTabs", CommandMethod<&TMainCommands::cm_LoadTabs>},
    {"cm_SetTabOptionNormal", CommandMethod<&TMainCommands::cm_SetTabOptionNormal>},
    {"cm_SetTabOptionPathLocked", CommandMethod<&TMainCommands::cm_SetTabOptionPathLocked>},
    {"cm_SetTabOptionPathResets", CommandMethod<&TMainCommands::cm_SetTabOptionPathResets>},
    {"cm_SetTabOptionDirsInNewTab", CommandMethod<&TMainCommands::cm_SetTabOptionDirsInNewTab>},
    {"cm_OpenDirInNewTab", CommandMethod<&TMainCommands::cm_OpenDirInNewTab>},
    {"cm_OpenVirtualFileSystemList", CommandMethod<&TMainCommands::cm_OpenVirtualFileSystemList>},
    {"cm_ShowCmdLineHistory", CommandMethod<&TMainCommands::cm_ShowCmdLineHistory>},
    // Hot list, history and menu commands.
    {"cm_DirHotList", CommandMethod<&TMainCommands::cm_DirHotList>},
    {"cm_ConfigDirHotList", CommandMethod<&TMainCommands::cm_ConfigDirHotList>},
    {"cm_WorkWithDirectoryHotlist", CommandMethod<&TMainCommands::cm_WorkWithDirectoryHotlist>},
    {"cm_DirHistory", CommandMethod<&TMainCommands::cm_DirHistory>},
    {"cm_ViewHistory", CommandMethod<&TMainCommands::cm_ViewHistory>},
    {"cm_ViewHistoryPrev", CommandMethod<&TMainCommands::cm_ViewHistoryPrev>},
    {"cm_ViewHistoryNext", CommandMethod<&TMainCommands::cm_ViewHistoryNext>},
    {"cm_ShowMainMenu", CommandMethod<&TMainCommands::cm_ShowMainMenu>},
    {"cm_Options", CommandMethod<&TMainCommands::cm_Options>},
    // Tab-set and favourite-tabs commands.
    {"cm_SetAllTabsOptionNormal", CommandMethod<&TMainCommands::cm_SetAllTabsOptionNormal>},
    {"cm_SetAllTabsOptionPathLocked", CommandMethod<&TMainCommands::cm_SetAllTabsOptionPathLocked>},
    {"cm_SetAllTabsOptionPathResets", CommandMethod<&TMainCommands::cm_SetAllTabsOptionPathResets>},
    {"cm_SetAllTabsOptionDirsInNewTab", CommandMethod<&TMainCommands::cm_SetAllTabsOptionDirsInNewTab>},
    {"cm_CopyAllTabsToOpposite", CommandMethod<&TMainCommands::cm_CopyAllTabsToOpposite>},
    {"cm_ConfigFolderTabs", CommandMethod<&TMainCommands::cm_ConfigFolderTabs>},
    {"cm_ConfigFavoriteTabs", CommandMethod<&TMainCommands::cm_ConfigFavoriteTabs>},
    {"cm_SaveFavoriteTabs", CommandMethod<&TMainCommands::cm_SaveFavoriteTabs>},
    {"cm_ResaveFavoriteTabs", CommandMethod<&TMainCommands::cm_ResaveFavoriteTabs>},
    {"cm_ReloadFavoriteTabs", CommandMethod<&TMainCommands::cm_ReloadFavoriteTabs>},
    {"cm_PreviousFavoriteTabs", CommandMethod<&TMainCommands::cm_PreviousFavoriteTabs>},
    {"cm_NextFavoriteTabs", CommandMethod<&TMainCommands::cm_NextFavoriteTabs>},
    {"cm_LoadFavoriteTabs", CommandMethod<&TMainCommands::cm_LoadFavoriteTabs>},
    // View and edit commands.
    {"cm_View", CommandMethod<&TMainCommands::cm_View>},
    {"cm_Edit", CommandMethod<&TMainCommands::cm_Edit>},
    {"cm_CompareContents", CommandMethod<&TMainCommands::cm_CompareContents>},
    {"cm_ExecuteScript", CommandMethod<&TMainCommands::cm_ExecuteScript>},
    {"cm_EditPath", CommandMethod<&TMainCommands::cm_EditPath>},
    // File-tool commands.
    {"cm_SymLink", CommandMethod<&TMainCommands::cm_SymLink>},
    {"cm_HardLink", CommandMethod<&TMainCommands::cm_HardLink>},
    {"cm_FileLinker", CommandMethod<&TMainCommands::cm_FileLinker>},
    {"cm_FileSpliter", CommandMethod<&TMainCommands::cm_FileSpliter>},
    {"cm_FileProperties", CommandMethod<&TMainCommands::cm_FileProperties>},
    {"cm_SetFileProperties", CommandMethod<&TMainCommands::cm_SetFileProperties>},
    {"cm_EditComment", CommandMethod<&TMainCommands::cm_EditComment>},
    {"cm_CalculateSpace", CommandMethod<&TMainCommands::cm_CalculateSpace>},
    {"cm_CountDirContent", CommandMethod<&TMainCommands::cm_CountDirContent>},
    // Quick view and font zoom.
    {"cm_QuickView", CommandMethod<&TMainCommands::cm_QuickView>},
    {"cm_MainFontZoomIn", CommandMethod<&TMainCommands::cm_MainFontZoomIn>},
    {"cm_MainFontZoomOut", CommandMethod<&TMainCommands::cm_MainFontZoomOut>},
    // Marking, selection, clipboard and change-directory commands.
    {"cm_MarkMarkAll", CommandMethod<&TMainCommands::cm_MarkMarkAll>},
    {"cm_MarkUnmarkAll", CommandMethod<&TMainCommands::cm_MarkUnmarkAll>},
    {"cm_MarkInvert", CommandMethod<&TMainCommands::cm_MarkInvert>},
    {"cm_MarkPlus", CommandMethod<&TMainCommands::cm_MarkPlus>},
    {"cm_MarkMinus", CommandMethod<&TMainCommands::cm_MarkMinus>},
    {"cm_MarkCurrentName", CommandMethod<&TMainCommands::cm_MarkCurrentName>},
    {"cm_UnmarkCurrentName", CommandMethod<&TMainCommands::cm_UnmarkCurrentName>},
    {"cm_MarkCurrentNameExt", CommandMethod<&TMainCommands::cm_MarkCurrentNameExt>},
    {"cm_UnmarkCurrentNameExt", CommandMethod<&TMainCommands::cm_UnmarkCurrentNameExt>},
    {"cm_MarkCurrentExtension", CommandMethod<&TMainCommands::cm_MarkCurrentExtension>},
    {"cm_UnmarkCurrentExtension", CommandMethod<&TMainCommands::cm_UnmarkCurrentExtension>},
    {"cm_MarkCurrentPath", CommandMethod<&TMainCommands::cm_MarkCurrentPath>},
    {"cm_UnmarkCurrentPath", CommandMethod<&TMainCommands::cm_UnmarkCurrentPath>},
    {"cm_SaveSelection", CommandMethod<&TMainCommands::cm_SaveSelection>},
    {"cm_RestoreSelection", CommandMethod<&TMainCommands::cm_RestoreSelection>},
    {"cm_SaveSelectionToFile", CommandMethod<&TMainCommands::cm_SaveSelectionToFile>},
    {"cm_LoadSelectionFromFile", CommandMethod<&TMainCommands::cm_LoadSelectionFromFile>},
    {"cm_LoadSelectionFromClip", CommandMethod<&TMainCommands::cm_LoadSelectionFromClip>},
    {"cm_CompareDirectories", CommandMethod<&TMainCommands::cm_CompareDirectories>},
    {"cm_CopyToClipboard", CommandMethod<&TMainCommands::cm_CopyToClipboard>},
    {"cm_CutToClipboard", CommandMethod<&TMainCommands::cm_CutToClipboard>},
    {"cm_PasteFromClipboard", CommandMethod<&TMainCommands::cm_PasteFromClipboard>},
    {"cm_CopyPathOfFilesToClip", CommandMethod<&TMainCommands::cm_CopyPathOfFilesToClip>},
    {"cm_CopyPathNoSepOfFilesToClip", CommandMethod<&TMainCommands::cm_CopyPathNoSepOfFilesToClip>},
    {"cm_ChangeDir", CommandMethod<&TMainCommands::cm_ChangeDir>},
    {"cm_ChangeDirToRoot", CommandMethod<&TMainCommands::cm_ChangeDirToRoot>},
    {"cm_ChangeDirToHome", CommandMethod<&TMainCommands::cm_ChangeDirToHome>},
    {"cm_ChangeDirToParent", CommandMethod<&TMainCommands::cm_ChangeDirToParent>},
    {"cm_SyncChangeDir", CommandMethod<&TMainCommands::cm_SyncChangeDir>},
    // Command-line and name-copy commands.
    {"cm_AddPathToCmdLine", CommandMethod<&TMainCommands::cm_AddPathToCmdLine>},
    {"cm_AddFilenameToCmdLine", CommandMethod<&TMainCommands::cm_AddFilenameToCmdLine>},
    {"cm_AddPathAndFilenameToCmdLine", CommandMethod<&TMainCommands::cm_AddPathAndFilenameToCmdLine>},
    {"cm_CopyFullNamesToClip", CommandMethod<&TMainCommands::cm_CopyFullNamesToClip>},
    {"cm_CopyNamesToClip", CommandMethod<&TMainCommands::cm_CopyNamesToClip>},
    {"cm_CopyFileDetailsToClip", CommandMethod<&TMainCommands::cm_CopyFileDetailsToClip>},
    {"cm_SaveFileDetailsToFile", CommandMethod<&TMainCommands::cm_SaveFileDetailsToFile>},
    // Checksum commands.
    {"cm_CheckSumCalc", CommandMethod<&TMainCommands::cm_CheckSumCalc>},
    {"cm_CheckSumVerify", CommandMethod<&TMainCommands::cm_CheckSumVerify>},
    // Configuration and window commands.
    {"cm_ConfigToolbars", CommandMethod<&TMainCommands::cm_ConfigToolbars>},
    {"cm_ConfigTreeViewMenus", CommandMethod<&TMainCommands::cm_ConfigTreeViewMenus>},
    {"cm_ConfigTreeViewMenusColors", CommandMethod<&TMainCommands::cm_ConfigTreeViewMenusColors>},
    {"cm_ConfigArchivers", CommandMethod<&TMainCommands::cm_ConfigArchivers>},
    {"cm_ConfigTooltips", CommandMethod<&TMainCommands::cm_ConfigTooltips>},
    {"cm_ConfigPlugins", CommandMethod<&TMainCommands::cm_ConfigPlugins>},
    {"cm_ConfigSearches", CommandMethod<&TMainCommands::cm_ConfigSearches>},
    {"cm_ConfigHotKeys", CommandMethod<&TMainCommands::cm_ConfigHotKeys>},
    {"cm_FileAssoc", CommandMethod<&TMainCommands::cm_FileAssoc>},
    {"cm_ShowSysFiles", CommandMethod<&TMainCommands::cm_ShowSysFiles>},
    {"cm_SwitchIgnoreList", CommandMethod<&TMainCommands::cm_SwitchIgnoreList>},
    {"cm_HorizontalFilePanels", CommandMethod<&TMainCommands::cm_HorizontalFilePanels>},
    {"cm_PanelsSplitterPerPos", CommandMethod<&TMainCommands::cm_PanelsSplitterPerPos>},
    {"cm_FocusSwap", CommandMethod<&TMainCommands::cm_FocusSwap>},
    {"cm_FocusCmdLine", CommandMethod<&TMainCommands::cm_FocusCmdLine>},
    {"cm_ToggleFullscreenConsole", CommandMethod<&TMainCommands::cm_ToggleFullscreenConsole>},
    {"cm_OpenDriveByIndex", CommandMethod<&TMainCommands::cm_OpenDriveByIndex>},
    {"cm_Refresh", CommandMethod<&TMainCommands::cm_Refresh>},
    {"cm_ConfigSavePos", CommandMethod<&TMainCommands::cm_ConfigSavePos>},
    {"cm_ConfigSaveSettings", CommandMethod<&TMainCommands::cm_ConfigSaveSettings>},
    // Log, command-line, network and other commands.
    {"cm_ViewLogFile", CommandMethod<&TMainCommands::cm_ViewLogFile>},
    {"cm_ClearLogFile", CommandMethod<&TMainCommands::cm_ClearLogFile>},
    {"cm_CmdLineNext", CommandMethod<&TMainCommands::cm_CmdLineNext>},
    {"cm_CmdLinePrev", CommandMethod<&TMainCommands::cm_CmdLinePrev>},
    {"cm_NetworkConnect", CommandMethod<&TMainCommands::cm_NetworkConnect>},
    {"cm_NetworkDisconnect", CommandMethod<&TMainCommands::cm_NetworkDisconnect>},
    {"cm_CopyNetNamesToClip", CommandMethod<&TMainCommands::cm_CopyNetNamesToClip>},
    {"cm_MapNetworkDrive", CommandMethod<&TMainCommands::cm_MapNetworkDrive>},
    {"cm_HelpIndex", CommandMethod<&TMainCommands::cm_HelpIndex>},
    {"cm_Keyboard", CommandMethod<&TMainCommands::cm_Keyboard>},
    {"cm_VisitHomePage", CommandMethod<&TMainCommands::cm_VisitHomePage>},
    {"cm_About", CommandMethod<&TMainCommands::cm_About>},
    {"cm_DoAnyCmCommand", CommandMethod<&TMainCommands::cm_DoAnyCmCommand>},
    {"cm_DebugShowCommandParameters", CommandMethod<&TMainCommands::cm_DebugShowCommandParameters>},
    {"cm_LoadList", CommandMethod<&TMainCommands::cm_LoadList>},
    {"cm_AddPlugin", CommandMethod<&TMainCommands::cm_AddPlugin>},
    // Archive and open commands.
    {"cm_OpenArchive", CommandMethod<&TMainCommands::cm_OpenArchive>},
    {"cm_TestArchive", CommandMethod<&TMainCommands::cm_TestArchive>},
    {"cm_PackFiles", CommandMethod<&TMainCommands::cm_PackFiles>},
    {"cm_ExtractFiles", CommandMethod<&TMainCommands::cm_ExtractFiles>},
    {"cm_ShellExecute", CommandMethod<&TMainCommands::cm_ShellExecute>},
    {"cm_OpenBar", CommandMethod<&TMainCommands::cm_OpenBar>},
};

// A key, button or menu item of a command not built yet tells the user instead of doing nothing.
void NotAvailable(framework::Component& instance, const TCommandParams&)
{
    // The cast is unchecked and holds because this function is registered only in the table of
    // TMainCommands::kClass, so the instance has to be a TMainCommands.
    static_cast<TMainCommands&>(instance).MainWindow().MsgWarning(rsMsgNotAvailableYet.Text());
}

// The built commands, then every other command of the action table, so that each name answers.
std::span<const TCommandMethodEntry> AllMainMethods()
{
    // The names are put together at run time and need a home for as long as the table exists,
    // hence the static. A deque also never moves its elements when it grows at the end, so
    // references to earlier names stay valid.
    static const std::deque<std::string> names = []
    {
        std::deque<std::string> list;
        // The action table stores names without the prefix, so "cm_" is put in front both for the
        // lookup and for the stored name. Built commands are skipped here because their entries
        // are already in kBuiltMethods.
        for (const TMainActionRec& rec : MainActions())
            if (!IsMainCommandBuilt("cm_" + std::string(rec.name)))
                list.push_back("cm_" + std::string(rec.name));
        return list;
    }();
    // Built after names, whose strings its later entries are made from. The vector is static
    // because the function returns a span into it, and it must not change after that or the span
    // would dangle.
    static const std::vector<TCommandMethodEntry> methods = []
    {
        std::vector<TCommandMethodEntry> list(std::begin(kBuiltMethods), std::end(kBuiltMethods));
        for (const std::string& name : names)
            list.push_back({name, &NotAvailable});
        return list;
    }();
    return methods;
}
} // namespace

// Answers for kBuiltMethods alone, so a command that is merely covered by NotAvailable gives
// false. AllMainMethods calls this while it builds its list, so it must not be rewritten to search
// that combined list.
bool IsMainCommandBuilt(std::string_view command)
{
    for (const TCommandMethodEntry& entry : kBuiltMethods)
        if (entry.name == command)
            return true;
    return false;
}

// Set up during static initialisation, which runs AllMainMethods and through it MainActions.
// Whatever MainActions relies on must therefore be usable that early; kBuiltMethods is, being
// constexpr.
const TCommandClass TMainCommands::kClass{"TMainCommands", nullptr, AllMainMethods()};

// The main window is held by reference and has to outlive this object. TFormCommands receives a
// reference to this object while it is still being constructed.
TMainCommands::TMainCommands(IMainWindow& mainWindow, framework::ActionList* actionList)
    : m_mainWindow(mainWindow)
    , m_commands(std::make_unique<TFormCommands>(*this, actionList))
{
    // Runs by name from tool-bar buttons only; offering it in choosers would make a button of a button.
    m_commands->SetFilterFunc([](std::string_view command) { return command == "cm_ExecuteToolbarItem"; });
}

TMainCommands::~TMainCommands() = default;

// This method and the ones after it down to ExtractCommandFields pass their arguments straight to
// TFormCommands and add no checks, so what happens with unknown names is decided there.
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

// Adds text, quoted as the parameters ask, to the end of the command line and moves the caret
// along. The quoting is settled before the command line is touched, so the prompt appears while
// the old text still stands.
void TMainCommands::AppendToCommandLine(const TCommandParams& params, std::string_view text, bool addSpace)
{
    TQuoteMode mode = ReadQuoteMode(params);
    if (mode == TQuoteMode::Prompt)
    {
        // Yes is proposed where smart-quoting would quote, so that accepting never leaves a name bare
        // that the interpreter would split or run.
        const bool propose = QuoteForCommandLine(text, TQuoteMode::SmartQuote).size() != text.size();
        switch (m_mainWindow.MsgYesNoBox(rsMsgAskQuoteOrNot.Text(), propose))
        {
        case TMsgAnswer::Yes:
            mode = TQuoteMode::ForceQuote;
            break;
        case TMsgAnswer::No:
            mode = TQuoteMode::NeverQuote;
            break;
        // Any answer other than yes or no does not cancel the command; the text is still added,
        // with smart quoting.
        default:
            mode = TQuoteMode::SmartQuote;
            break;
        }
    }
    std::string appended = QuoteForCommandLine(text, mode);
    if (addSpace)
        appended += ' ';
    IMainCommandLine& commandLine = m_mainWindow.CommandLine();
    // The caret is read before SetText, because replacing the whole text may move it. The advance
    // is counted in characters, not bytes: with "dir " and the caret at 4, adding "é " moves it by
    // 2 to 6, though three bytes were added.
    const int caret = commandLine.GetCaret();
    commandLine.SetText(commandLine.GetText() + appended);
    commandLine.SetCaret(caret + static_cast<int>(CharacterCount(appended)));
    commandLine.ShowWithoutFocus();
}

namespace
{
// The folder part, with its delimiter, and the name part of a full path.
std::string_view FolderOf(std::string_view path)
{
    // Only the backslash counts as a delimiter here. "C:\a\b.txt" gives "C:\a\", and a path
    // without a backslash gives an empty folder. The view shares the storage of path.
    const size_t delimiter = path.find_last_of('\\');
    return delimiter == std::string_view::npos ? std::string_view() : path.substr(0, delimiter + 1);
}

std::string_view NameOf(std::string_view path)
{
    // Takes whatever FolderOf leaves, so the two parts always join to the full path again; without
    // a delimiter the whole path is the name.
    return path.substr(FolderOf(path).size());
}

// The parent of a folder path ending in a delimiter; empty at a root.
std::string ParentFolder(std::string_view folder)
{
    // The trailing delimiter must go first, or the last one found would be that one and the folder
    // would be its own parent. "C:\Work\" becomes "C:\Work" and gives "C:\"; "C:\" becomes "C:"
    // and gives an empty text.
    if (folder.ends_with('\\'))
        folder.remove_suffix(1);
    return std::string(FolderOf(folder));
}

// The target shows the archive's folder first, so that leaving the archive lands beside it.
void EnterArchiveBesideItsFolder(IMainFileView& target, const filesources::IFileSourceRef& archive,
                                 std::string_view path)
{
    const std::string folder(FolderOf(archive->GetCurrentAddress()));
    // The comparison ignores case, and a target that already shows the folder is not sent there a
    // second time. The archive is added afterwards, on top of that folder.
    if (rtl::CompareText(target.GetCurrentPath(), folder) != 0)
        target.ChooseFileSystemFileSource(folder);
    target.AddFileSource(archive, path);
}
} // namespace

// Shows in target what the cursor of source stands on. The cases are tried in a fixed order: items
// that stand for local files, folders and links, shortcuts, archives or plugins, and last any
// other file, whose folder is opened with the cursor on it. When the command does not come from
// the active panel, the target simply takes over the source's place and the cursor plays no part.
void TMainCommands::ShowCursorTargetInPanel(IMainFileView& source, IMainFileView& target, bool fromActivePanel)
{
    using namespace filesources;
    const IFileSourceRef sourceFs = source.GetFileSource();
    if (!fromActivePanel)
    {
        target.AddFileSource(sourceFs, source.GetCurrentPath());
        return;
    }
    const std::unique_ptr<TFile> file = source.CloneActiveFile();
    if (!file)
        return;
    const bool folderLike = file->IsDirectory() || file->IsLink();

    std::string localName;
    // In such a source an item stands for a file on the local disk, so the target opens the local
    // place and not the source's own path. If no local name is found, the item is handled like one
    // from an ordinary source below.
    if (sourceFs->GetProperties().Contains(fspLinksToLocalFiles) && sourceFs->GetLocalName(*file, localName))
    {
        if (folderLike)
        {
            target.ChooseFileSource(localName);
            return;
        }
        // The copy is given the local folder and name, so that the archive or plugin check works
        // on the real file while the source's own entry stays as it is.
        const std::unique_ptr<TFile> local = file->Clone();
        local->SetPath(FolderOf(localName));
        local->SetName(NameOf(localName));
        if (!target.ChooseArchiveOrPlugin(target.GetFileSource(), *local))
        {
            target.ChooseFileSource(FolderOf(localName));
            target.SetActiveFile(NameOf(localName));
        }
        return;
    }
    const bool archive = m_mainWindow.IsArchive(sourceFs);
    if (folderLike)
    {
        // The ".." entry leads to the parent of the current path, not to a folder of that name. At
        // a root the parent is empty and the command ends without a change.
        const std::string path = file->GetName() == ".." ? ParentFolder(source.GetCurrentPath()) : file->GetFullPath();
        if (path.empty())
            return;
        // An archive's paths are its own, not local ones: the target enters the archive there.
        if (archive)
            EnterArchiveBesideItsFolder(target, sourceFs, path.ends_with('\\') ? path : path + '\\');
        else
            target.ChooseFileSource(path);
        return;
    }
    std::string linkTarget;
    // A shortcut file is followed to its target. If it cannot be resolved, it goes on below as a
    // plain file; if it resolves to an empty target, nothing happens.
    if (rtl::CompareText(file->GetExtension(), "lnk") == 0 &&
        m_mainWindow.ResolveLnkTarget(file->GetFullPath(), linkTarget))
    {
        if (!linkTarget.empty())
            target.ChooseFileSource(linkTarget);
        return;
    }
    // A true result means that the target has already opened the file as an archive or through a
    // plugin, so the file's folder must not be opened over it.
    if (target.ChooseArchiveOrPlugin(sourceFs, *file))
        return;
    if (archive)
        EnterArchiveBesideItsFolder(target, sourceFs, file->GetPath());
    else
        target.AddFileSource(sourceFs, file->GetPath());
    // Comes last, because the name can be found only once the target lists the folder that holds
    // it.
    target.SetActiveFile(file->GetName());
}

// With the cursor on "..", adds the current folder itself under its real name, so that name
// commands have something to work on. In "C:\Work\Docs\" the entry gets the name "Docs" and the
// path "C:\Work\". With the cursor elsewhere, or on no file, the list stays as it is.
void TMainCommands::AddParentDirAsFile(const IMainFileView& view, filesources::TFiles& files)
{
    const std::unique_ptr<filesources::TFile> active = view.CloneActiveFile();
    if (!active || active->GetName() != "..")
        return;
    // Kept in a named variable because SplitFolderPath returns views into it; passing the
    // temporary directly would leave them dangling.
    const std::string current = view.GetCurrentPath();
    const auto [parent, name] = SplitFolderPath(current);
    // Cloning the ".." entry keeps its other properties, such as its being a folder; only name and
    // path are replaced.
    auto entry = active->Clone();
    entry->SetName(name);
    entry->SetPath(parent);
    files.Add(std::move(entry));
}

// Writes one line per file, joined by line breaks with none after the last. The mode decides
// whether a line holds the path, the name or both. If there is nothing to copy, even after ".."
// has been considered, the clipboard keeps its old content.
void TMainCommands::CopySelectionNamesToClipboard(IMainFileView& view, TNameCopyMode mode, const TCommandParams& params)
{
    std::unique_ptr<filesources::TFiles> files = view.CloneSelectedOrActiveFiles();
    // An empty list is made in place of a null one so that AddParentDirAsFile has something to add
    // to.
    if (!files)
        files = std::make_unique<filesources::TFiles>(view.GetCurrentPath());
    if (files->GetCount() == 0)
        AddParentDirAsFile(view, *files);
    if (files->GetCount() == 0)
        return;
    const filesources::IFileSourceRef source = view.GetFileSource();
    const std::string address = source->GetCurrentAddress();
    const bool multiList = m_mainWindow.IsMultiList(source);
    std::string separator;
    for (const std::string& param : params)
        GetParamValue(param, "separator", separator);

    std::string text;
    for (int i = 0; i < files->GetCount(); ++i)
    {
        const filesources::TFile& file = *(*files)[i];
        std::string line;
        if (mode != TNameCopyMode::NameOnly)
        {
            line = file.GetPath();
            // The source's address is put in front unless the path already starts with it. Files
            // of a multi-list source are left out, since they come from different places and their
            // paths stand on their own.
            if (!multiList && !line.starts_with(address))
                line = address + line;
            // The length test keeps a lone "\" from becoming an empty line.
            if (mode == TNameCopyMode::PathWithoutDelimiter && line.size() > 1 && line.ends_with('\\'))
                line.pop_back();
        }
        if (mode == TNameCopyMode::FullName || mode == TNameCopyMode::NameOnly)
            line += file.GetName();
        // Only the first character of the separator is used, and it replaces the backslashes of
        // the whole line: with "/" the line "C:\a\b" becomes "C:/a/b". This comes after the
        // trailing delimiter has been looked for, which is still a backslash at that point.
        if (!separator.empty())
            std::replace(line.begin(), line.end(), '\\', separator.front());
        if (!text.empty())
            text += "\r\n";
        text += line;
    }
    m_mainWindow.SetClipboardText(text);
}

// Shared by cm_Copy and cm_Rename. The user's setting for member decides whether the dialog
// appears, unless a "confirmation" parameter overrides it; the target is the folder of the panel
// that is not active.
void TMainCommands::CopyOrMove(const TCommandParams& params, TFileOpConfirmation member, bool move)
{
    bool showDialog = m_mainWindow.IsConfirmed(member);
    bool hasQueue = false;
    int32_t queueId = 0;
    ReadOperationParams(params, showDialog, hasQueue, queueId);
    // Drops a number left over from an earlier valid queueid when the last one could not be read.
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

// Skips the confirmation setting and ignores all parameters: there is no dialog and the queue
// number is always 0.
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

// Makes a folder in the active panel by one of two ways: directly, if the source can create
// folders, or by copying in an empty tree made elsewhere. Support is checked before the dialog, so
// the user does not type a name in vain.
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
    // The dialog changes name in place. Cancelling it or leaving the name empty ends the command
    // without a message.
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
    // The operation is run here and not queued, because the next step puts the cursor on the new
    // folder, which has to exist by then.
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
    // A null result means that the temporary tree could not be made; the command then ends here
    // without creating an operation.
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

// Called by cm_Delete before the operation starts, so that the other panel does not stay in a
// folder or archive that is about to go. It is moved to the folder the deleted files are in: if
// "C:\Work\Docs" goes while the other panel shows "C:\Work\Docs\Sub\", that panel changes to
// "C:\Work\". One match is enough, so the search stops there.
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
            // Plain files are passed over, since a panel on the local file system cannot be inside
            // one. Equality is allowed so that a panel showing the deleted folder itself is moved
            // too.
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
        // For an open archive the address is compared instead of the path inside it. Files are not
        // skipped here: the deleted item may be the archive file itself, which matches by
        // equality, or a folder that holds it.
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

// Settles three things in turn: whether the recycle bin is wanted, whether it can be used here,
// and whether to ask. The order matters, because the confirmation setting and the wording depend
// on what will really happen to the files.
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
    // The setting is kept apart from the working value so that "recyclesetting" and
    // "recyclesettingrev" refer to it even after another parameter has changed the choice. Later
    // parameters override earlier ones.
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

    // Remembers what was asked for before availability is applied; both the warning in the
    // question and the choice for linked local files need it.
    const bool requested = useTrash;
    const bool local = m_mainWindow.IsLocalFileSystem(fileSource);
    if (useTrash)
        useTrash = local && m_mainWindow.TrashAvailable(view.GetCurrentPath());
    // The user expects the bin; where it cannot take the files, the question says they go for good.
    const bool noTrashHere = requested && local && !useTrash;
    // A "confirmation" parameter goes before the settings. Otherwise the setting that matches the
    // actual kind of deletion is read, so deleting for good can be confirmed even where moving to
    // the bin is not.
    if (!hasConfirmation)
        confirm = m_mainWindow.IsConfirmed(useTrash ? TFileOpConfirmation::DeleteToTrash : TFileOpConfirmation::Delete);
    const std::string_view oneFile = useTrash ? rsMsgDelSelT.Text() : rsMsgDelSel.Text();
    const std::string_view manyFiles = useTrash ? rsMsgDelFldrT.Text() : rsMsgDelFldr.Text();
    // Such a source is not the local file system itself, so the test above has switched the bin
    // off. Its items stand for local files, and the original request is put back for the
    // operation.
    if (fileSource->GetProperties().Contains(fspLinksToLocalFiles))
        useTrash = requested;

    const std::unique_ptr<TFiles> files = view.CloneSelectedOrActiveFiles();
    if (!files || files->GetCount() == 0)
        return;
    // Stays 0 when no question is asked; the dialog can change it to the queue the user picks.
    int32_t queueId = 0;
    if (confirm)
    {
        std::string question = FormatDeleteQuestion(oneFile, manyFiles, *files);
        if (noTrashHere)
            question += "\r\n\r\n" + std::string(rsMsgDelNoTrash.Text());
        const bool accepted = m_mainWindow.ShowDeleteDialog(question, fileSource, queueId);
        // The focus goes back to the panel whether the user accepted or not, hence before the
        // answer is checked.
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
    // The bin flag has to be set while the operation is still owned here; the next line moves it
    // into the queue and leaves the pointer empty.
    m_mainWindow.SetRecycle(*operation, useTrash);
    m_mainWindow.AddOperationToQueue(std::move(operation), queueId);
}

// Always asks first: unlike cm_Delete, no setting or parameter turns the question off, and the
// recycle bin plays no part.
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

namespace
{
// Holds the function that opens the multi-rename window. Being a static inside a function, it is
// created on first use, so it can be set from other static initialisers in any order. It is empty
// until SetShowMultiRenameForm is called.
TShowMultiRenameForm& MultiRenameHook()
{
    static TShowMultiRenameForm show;
    return show;
}
} // namespace

void SetShowMultiRenameForm(TShowMultiRenameForm show)
{
    MultiRenameHook() = std::move(show);
}

bool HasShowMultiRenameForm()
{
    return static_cast<bool>(MultiRenameHook());
}

// Needs a source that can change file properties, since renaming is such a change, and a hook that
// has been set. An empty selection is reported with a message of its own.
void TMainCommands::cm_MultiRename(const TCommandParams& params)
{
    using namespace filesources;
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    if (!fileSource || !fileSource->GetOperationsTypes().Contains(fsoSetFileProperty) || !MultiRenameHook())
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    std::unique_ptr<TFiles> files = view.CloneSelectedOrActiveFiles();
    if (!files || files->GetCount() == 0)
    {
        m_mainWindow.MsgWarning(rsMsgNoFilesSelected.Text());
        return;
    }
    // If several presets are given, the last one is used; with none the form receives an empty
    // text.
    std::string preset;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "preset", value))
            preset = value;
    }
    // The list is passed as the unique_ptr itself, so the hook may be able to take it over;
    // nothing here may use files after this call.
    MultiRenameHook()(fileSource, files, preset);
}

namespace
{
// Same pattern as MultiRenameHook: created on first use and empty until SetShowSyncDirsDlg fills
// it.
TShowSyncDirsDlg& SyncDirsHook()
{
    static TShowSyncDirsDlg show;
    return show;
}
} // namespace

void SetShowSyncDirsDlg(TShowSyncDirsDlg show)
{
    SyncDirsHook() = std::move(show);
}

bool HasShowSyncDirsDlg()
{
    return static_cast<bool>(SyncDirsHook());
}

void TMainCommands::cm_SyncDirs(const TCommandParams&)
{
    IMainFileView* left = m_mainWindow.FrameLeft();
    IMainFileView* right = m_mainWindow.FrameRight();
    // Copying has to be possible in at least one direction, not in both, so a read-only source can
    // still be one side. The null tests come first because the views are used right after them.
    const bool canCopy = left != nullptr && right != nullptr &&
                         (CanCopyBetween(left->GetFileSource(), right->GetFileSource()) ||
                          CanCopyBetween(right->GetFileSource(), left->GetFileSource()));
    if (!SyncDirsHook() || !canCopy)
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    SyncDirsHook()(m_mainWindow.FrameLeft(), m_mainWindow.FrameRight());
}

// Closes the page with the locked-tab question left to the user's setting, then gives the focus to
// the active panel.
void TMainCommands::DoCloseTab(IMainNotebook& notebook, int pageIndex)
{
    m_mainWindow.RemovePage(notebook, pageIndex, true, TLockedTabConfirm::BySetting, false);
    // Fetched only after the removal, since the closed page may have held the view that was active
    // before.
    IMainFileView& active = m_mainWindow.ActiveFrame();
    if (active.CanFocus())
        active.SetFocus();
}

// In a tab whose lock resets its path, the root is the locked folder and not the root of the drive
// or source. A view without a page counts as not locked.
void TMainCommands::DoChangeDirToRoot(IMainFileView& view)
{
    const IMainFileViewPage* page = view.NotebookPage();
    if (page != nullptr && page->LockState() == TTabLockState::PathResets)
    {
        view.ChooseFileSource(page->LockPath());
        return;
    }
    view.SetCurrentPath(view.GetFileSource()->GetRootDir(view.GetCurrentPath()));
}

// The new page starts from the view of the active one. A notebook without an active page, or a
// page without a view, has nothing to start from and is left alone.
void TMainCommands::DoNewTab(IMainNotebook& notebook)
{
    const IMainFileViewPage* active = notebook.ActivePage();
    const IMainFileView* view = active != nullptr ? active->FileView() : nullptr;
    if (view == nullptr)
        return;
    notebook.NewPage(*view).MakeActive();
}

void TMainCommands::DoRenameTab(IMainFileViewPage& page)
{
    // The dialog starts with the title now shown, but the result is compared with the permanent
    // one. Accepting a shown title that differs from the permanent title therefore fixes it as
    // permanent.
    std::string title = page.CurrentTitle();
    if (!m_mainWindow.ShowInputQuery(rsMsgTabRenameCaption.Text(), rsMsgTabRenamePrompt.Text(), title))
        return;
    if (title != page.PermanentTitle())
        page.SetPermanentTitle(title);
}

// The lock of the target's active tab decides what happens: a locked path is left untouched, a tab
// that opens folders in new tabs gets a new page, and in the other states the tab's own view is
// replaced by a copy.
void TMainCommands::DoCopyViewIntoNotebook(const IMainFileView& view, IMainNotebook& notebook)
{
    IMainFileViewPage* page = notebook.ActivePage();
    if (page == nullptr)
        return;
    switch (page->LockState())
    {
    case TTabLockState::PathLocked:
        return;
    case TTabLockState::DirsInNewTab:
        notebook.NewPage(view).MakeActive();
        // The active page is fetched again, because it is now the new one. Its lock is cleared so
        // that the copy is an ordinary tab.
        if (IMainFileViewPage* active = notebook.ActivePage())
            active->SetLockState(TTabLockState::Normal);
        return;
    default:
        page->SetFileViewCloneOf(view);
        return;
    }
}

void TMainCommands::SortViewByFunctions(IMainFileView& view, const fileviews::TFileFunctions& functions)
{
    if (functions.empty())
        return;
    view.SetSorting(SortingByFunctions(view.GetSorting(), functions));
}

// The setting is stored first, whatever the present state of the menu. Hiding does nothing further
// when no menu is attached, which avoids a needless repaint.
void TMainCommands::SetMainMenuShown(bool visible)
{
    m_mainWindow.StoreMainMenuShown(visible);
    if (visible)
    {
        m_mainWindow.AttachMainMenu(true);
    }
    else if (m_mainWindow.IsMainMenuAttached())
    {
        m_mainWindow.AttachMainMenu(false);
        m_mainWindow.Repaint();
    }
}

// Returns false for a popup menu, true for a tree view and no value when neither is asked for, so
// the caller must tell "false" from "not given". A popup wins over a tree view whatever the order:
// "menutype=treeview" followed by "menutype=popup" gives false.
std::optional<bool> MenuTypeParam(const TCommandParams& params)
{
    bool popup = false;
    bool treeView = false;
    for (const std::string& param : params)
    {
        std::string value;
        if (!GetParamValue(param, "menutype", value))
            continue;
        popup = popup || value == "popup" || value == "combobox";
        treeView = treeView || value == "treeview";
    }
    if (popup)
        return false;
    if (treeView)
        return true;
    return std::nullopt;
}

// Moves one entry through the history and stops at both ends without wrapping. With three entries
// the index can go down to 0 and up to 2. The command line is shown and focused even if there is
// no further entry, but nothing happens while it is disabled.
void TMainCommands::StepCommandLineHistory(THistoryStep step)
{
    IMainCommandLine& commandLine = m_mainWindow.CommandLine();
    if (!commandLine.IsEnabled())
        return;
    commandLine.ShowAndFocus();
    const int index = commandLine.HistoryIndex();
    if (step == THistoryStep::Up)
    {
        if (index > 0)
            commandLine.SetHistoryIndex(index - 1);
    }
    else if (index < commandLine.HistoryCount() - 1)
    {
        commandLine.SetHistoryIndex(index + 1);
    }
}

// Values outside 0 to 100 are ignored without a message; both limits are allowed. The value is
// stored before the new layout, which takes no argument and so depends on what has been stored.
void TMainCommands::DoPanelsSplitterPerPos(int percent)
{
    if (percent < 0 || percent > 100)
        return;
    m_mainWindow.StorePanelsSplitPercent(percent);
    m_mainWindow.RelayoutPanels();
}

void TMainCommands::cm_OpenVirtualFileSystemList(const TCommandParams&)
{
    EnterVirtualRoot(m_mainWindow.ActiveFrame());
}

// Puts the virtual root into view, or tells the user when none can be created. The focus
// afterwards goes to the active panel, which need not be the one passed in.
void TMainCommands::EnterVirtualRoot(IMainFileView& view)
{
    const filesources::IFileSourceRef root = m_mainWindow.CreateVirtualRootFileSource();
    if (!root)
    {
        m_mainWindow.MsgWarning(rsMsgNotAvailableYet.Text());
        return;
    }
    view.AddFileSource(root, root->GetCurrentRootDir());
    IMainFileView& active = m_mainWindow.ActiveFrame();
    if (active.CanFocus())
        active.SetFocus();
}

// Chooses between three menus. Sources with direct access get the shell's menu, for the selection
// or for the current folder; others may show a menu of their own; failing that, the program's file
// menu appears. A click on the background of a source without direct access shows nothing.
void TMainCommands::DoContextMenu(IMainFileView& view, framework::Point screenPoint, bool background,
                                  bool justActionMenu)
{
    using namespace filesources;
    const IFileSourceRef fileSource = view.GetFileSource();
    const TFileSourceProperties properties = fileSource->GetProperties();
    std::unique_ptr<TFiles> files;
    if (!background)
        files = view.CloneSelectedOrActiveFiles();
    if (properties.Contains(fspDirectAccess))
    {
        // The selection is empty only with nothing selected and the cursor on ".." or on no file:
        // then, as for the background, the menu is the current folder's.
        if (background || !files || files->GetCount() == 0)
        {
            const std::string current = view.GetCurrentPath();
            // Not const, because both views are replaced below for a root. They point into
            // current, which must stay in scope until the entry has been filled.
            auto [parent, name] = SplitFolderPath(current);
            // A root has no parent: it stands for itself, as a drive's menu names it.
            if (parent.empty())
            {
                parent = current;
                name = {};
            }
            files = std::make_unique<TFiles>(parent);
            std::unique_ptr<TFile> entry = fileSource->CreateFileObject(parent);
            entry->SetName(name);
            // The entry is made by hand and not read from the source, so it has to be marked as a
            // directory explicitly.
            entry->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributes(foundation::kAttrDirectory));
            files->Add(std::move(entry));
        }
        if (properties.Contains(fspLinksToLocalFiles))
        {
            // Replaces each item's path by that of the local file it stands for, since the shell
            // knows only local files. An item without a local name keeps its path.
            for (int i = 0; i < files->GetCount(); ++i)
            {
                std::string localName;
                if (fileSource->GetLocalName(*(*files)[i], localName))
                    (*files)[i]->SetFullPath(localName);
            }
        }
        m_mainWindow.ShowShellContextMenu(std::move(files), screenPoint, background, justActionMenu);
        return;
    }
    if (background)
        return;
    // Here an empty selection is not replaced by the current folder; the source's own menu just
    // needs a list it can refer to.
    if (!files)
        files = std::make_unique<TFiles>(view.GetCurrentPath());
    // A true result means that the source has shown its menu, so the general one must not follow
    // it.
    if (properties.Contains(fspOwnContextMenu) &&
        fileSource->ShowOwnContextMenu(*files, {screenPoint.x, screenPoint.y}))
        return;
    // The popup is told which of deleting and changing properties the source supports.
    const TFileSourceOperationTypes operations = fileSource->GetOperationsTypes();
    m_mainWindow.PopupFileContextMenu(screenPoint, operations.Contains(fsoDelete),
                                      operations.Contains(fsoSetFileProperty));
}

framework::Rect TMainCommands::GetTreeViewMenuBounds() const
{
    return TreeViewMenuBounds(m_mainWindow.PanelScreenBounds(TFilePanelSelect::Left),
                              m_mainWindow.PanelScreenBounds(TFilePanelSelect::Right));
}

void TMainCommands::RefreshViewAfterOptionChange(IMainFileView& view)
{
    view.AfterChangeFileSource();
}

// Reports the totals once a size calculation has ended. Other state changes, and runs that stopped
// without finishing, for example after an abort, produce no message, so partial totals are not
// shown as final.
void TMainCommands::OnCalcStatisticsFinished(filesources::TFileSourceOperation& operation,
                                             filesources::TFileSourceOperationState state)
{
    using namespace filesources;
    if (state != fsosStopped || operation.GetResult() != fsorFinished)
        return;
    // The handler receives the base type. Any other kind of operation gives null here and is
    // ignored.
    const auto* statistics = dynamic_cast<const TFileSourceCalcStatisticsOperation*>(&operation);
    if (statistics == nullptr)
        return;
    const TFileSourceCalcStatisticsOperationStatistics totals = statistics->RetrieveStatistics();
    m_mainWindow.MsgOK(FormatStatisticsMessage(totals.Files, totals.Directories, totals.Size));
}

} // namespace commands
