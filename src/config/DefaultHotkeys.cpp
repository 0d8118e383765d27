/*
 * Merges a table of built-in key bindings into the lists a hot-key manager holds, then saves the
 * result. AddDefaultHotkeys settles which version to upgrade from, then fills one window form
 * after another through Defaults, whose chained calls run in the order written. That order
 * matters: a step that removes or moves an old binding stands before the call that reuses its key
 * or command, because adding a default leaves what is taken alone. A new step guarded by a version
 * bound also needs hotkeys::kHotkeyFileVersion to be at least that bound, or NeedsDefaultHotkeys
 * does not report the files the step is for.
 */
#include "config/DefaultHotkeys.h"

#include "foundation/Keyboard.h"

#include <initializer_list>

namespace config
{
namespace
{

using hotkeys::THotkey;
using hotkeys::THotkeyBinding;
using hotkeys::THotkeys;
using hotkeys::TStringArray;

// One key for a command, with at most one parameter text. An empty param stands for no parameters.
struct Binding
{
    std::string_view key;
    std::string_view param = {};
};

// Adds the defaults of one list. Key texts go through the canonical modifier order, so that a text
// written "Alt+Shift+..." matches the key press it names.
class Defaults
{
public:
    explicit Defaults(THotkeys& hotkeys)
        : m_hotkeys(hotkeys)
    {
    }

    // For a command with a single default key and no parameters. Use Keys when a command has
    // several defaults: once a first Key call has given the command a binding, a second one would
    // find the command taken.
    Defaults& Key(const std::string& command, std::string_view key)
    {
        m_hotkeys.AddIfNotExists({foundation::NormalizeShortcutText(key)}, {}, command);
        return *this;
    }

    // Hands all bindings of the command over in one call, so that they are judged together and the
    // first does not block the rest.
    Defaults& Keys(const std::string& command, std::initializer_list<Binding> bindings)
    {
        m_hotkeys.AddAllIfNotExists(Bindings(bindings), command);
        return *this;
    }

    // Takes a virtual key code instead of a key text. For letters that code equals the upper-case
    // character, so pass 'K' and not 'k', whose value is the code of the numeric keypad's plus
    // key. Ctrl is always included; extra adds further modifiers, so 'Z' with kShift means
    // Ctrl+Shift+Z.
    Defaults& CtrlKey(const std::string& command, uint8_t virtualKey, foundation::TShiftState extra = 0)
    {
        m_hotkeys.AddKeyIfNotExists(virtualKey, foundation::ssCtrl | extra, command);
        return *this;
    }

    // The bindings also when the command's only hot keys are exactly the old key.
    Defaults& KeysOverOld(const std::string& command, std::initializer_list<Binding> bindings, std::string_view oldKey)
    {
        m_hotkeys.AddAllIfOnlyOld(Bindings(bindings), {foundation::NormalizeShortcutText(oldKey)}, {}, command);
        return *this;
    }

    // Removes the command's first hot key when it is exactly `key` (any key when `key` is empty).
    Defaults& RemoveFirst(std::string_view command, std::string_view key = {})
    {
        // Only the first hot key found for the command is looked at, and a user's different key
        // there is kept. The key is compared as written, without NormalizeShortcutText, so pass it
        // in the canonical modifier order.
        THotkey* hotkey = m_hotkeys.FindByCommand(command);
        if (hotkey != nullptr && (key.empty() || hotkey->SameShortcuts({std::string(key)})))
            m_hotkeys.Remove(hotkey);
        return *this;
    }

    // Moves the hot key on `key` to `newKey` when it runs the command (with exactly `params` if given).
    Defaults& MoveKey(std::string_view key, std::string_view command, std::string_view newKey,
                      const TStringArray* params = nullptr)
    {
        // Looks up by key, not by command, so a user who has put another command on this key keeps
        // it. Both key texts are used as written and have to be in canonical form already.
        THotkey* hotkey = m_hotkeys.Find({std::string(key)});
        if (hotkey != nullptr && hotkey->Command == command && (params == nullptr || hotkey->SameParams(*params)))
        {
            // The entry is changed in place, so its command and parameters go along to the new
            // key.
            hotkey->Shortcuts = {std::string(newKey)};
            m_hotkeys.UpdateHotkey(*hotkey);
        }
        return *this;
    }

private:
    // Turns the short table form into the manager's form: {"Shift+F3", "cursor=1"} becomes one
    // shortcut with one parameter, and {"F3"} one shortcut with an empty parameter list, not a
    // list holding an empty text.
    static std::vector<THotkeyBinding> Bindings(std::initializer_list<Binding> bindings)
    {
        std::vector<THotkeyBinding> result;
        for (const Binding& binding : bindings)
            result.push_back({{foundation::NormalizeShortcutText(binding.key)},
                              binding.param.empty() ? TStringArray{} : TStringArray{std::string(binding.param)}});
        return result;
    }

    // Held by reference: the list must outlive this object, which is short-lived wherever it is
    // used here.
    THotkeys& m_hotkeys;
};

constexpr uint8_t kTab = 0x09;
constexpr foundation::TShiftState kShift = foundation::ssShift;

// Fills the main window's own list. The version guards are independent of one another: for a file
// of version 50 the steps below 53, 58 and 63 run, while those below 38 and 44 are skipped.
void AddMain(THotkeys& hotkeys, int32_t version)
{
    Defaults d(hotkeys);
    // Frees F1 for cm_HelpIndex, which is added next. A cm_About the user has put on another key
    // stays.
    if (version < 58)
        d.RemoveFirst("cm_About", "F1");
    // Takes the lone F3 away so that cm_View gets both F3 and Shift+F3 below; with F3 still there
    // the command would count as taken.
    if (version < 63)
        d.RemoveFirst("cm_View", "F3");
    // F8 and Shift+F8 run the same command; the parameter on the second key sets them apart. The
    // same holds for F3 and Shift+F3.
    d.Key("cm_HelpIndex", "F1")
        .Keys("cm_RenameOnly", {{"F2"}, {"Shift+F6"}})
        .Keys("cm_View", {{"F3"}, {"Shift+F3", "cursor=1"}})
        .Key("cm_Edit", "F4")
        .Key("cm_Copy", "F5")
        .Key("cm_Rename", "F6")
        .Key("cm_MakeDir", "F7")
        .Keys("cm_Delete", {{"F8"}, {"Shift+F8", "trashcan=reversesetting"}})
        .Key("cm_RunTerm", "F9");
    if (version < 44)
    {
        // Frees Ctrl+7, which cm_OpenDriveByIndex takes further down with index=7.
        d.RemoveFirst("cm_ShowCmdLineHistory", "Ctrl+7");
        // A file whose only key for this command is Ctrl+Down gains Alt+F8. The Keys call below
        // cannot do that, since the command already has a binding.
        d.KeysOverOld("cm_ShowCmdLineHistory", {{"Alt+F8"}}, "Ctrl+Down");
    }
    if (version < 53)
    {
        // The parameter has to match as well, because cm_ActivateTabByIndex sits on many keys that
        // differ only in their index. Without it, a user's Alt+` for another tab would be moved
        // too.
        const TStringArray lastTab{"index=-1"};
        d.MoveKey("Alt+`", "cm_ActivateTabByIndex", "Alt+0", &lastTab);
    }
    // In this chain cm_DirHistory first gets Ctrl+H through Key, and KeysOverOld then adds
    // Alt+Down if Ctrl+H is its only key. Keep the two in this order: this way a new list ends up
    // with both keys, and an older list with just Ctrl+H gains the second.
    d.Keys("cm_ShowCmdLineHistory", {{"Alt+F8"}, {"Ctrl+Down"}})
        .Key("cm_FlatView", "Ctrl+B")
        .Key("cm_DirHotList", "Ctrl+D")
        .Key("cm_QuickFilter", "Ctrl+F")
        .Key("cm_DirHistory", "Ctrl+H")
        .KeysOverOld("cm_DirHistory", {{"Alt+Down"}}, "Ctrl+H")
        .Key("cm_CalculateSpace", "Ctrl+L")
        .Key("cm_MultiRename", "Ctrl+M")
        .Key("cm_ToggleFullscreenConsole", "Ctrl+O")
        .Key("cm_AddPathToCmdLine", "Ctrl+P")
        .Key("cm_QuickView", "Ctrl+Q")
        .Key("cm_QuickSearch", "Ctrl+S")
        .Key("cm_Refresh", "Ctrl+R")
        .Key("cm_NewTab", "Ctrl+T")
        .Key("cm_Exchange", "Ctrl+U")
        .Key("cm_CloseTab", "Ctrl+W")
        .Key("cm_BriefView", "Ctrl+F1")
        .Key("cm_ColumnsView", "Ctrl+F2")
        .Key("cm_SortByName", "Ctrl+F3")
        .Key("cm_SortByExt", "Ctrl+F4")
        .Key("cm_SortByDate", "Ctrl+F5")
        .Key("cm_SortBySize", "Ctrl+F6")
        .Key("cm_AddFilenameToCmdLine", "Ctrl+Enter")
        .Key("cm_OpenArchive", "Ctrl+PgDn")
        .Key("cm_ChangeDirToParent", "Ctrl+PgUp")
        .Key("cm_ShellExecute", "Ctrl+Alt+Enter")
        .Key("cm_ShowTabsList", "Ctrl+Shift+A")
        .Key("cm_FlatViewSel", "Ctrl+Shift+B")
        .Key("cm_CopyFullNamesToClip", "Ctrl+Shift+C")
        .Key("cm_ConfigDirHotList", "Ctrl+Shift+D")
        .Key("cm_HorizontalFilePanels", "Ctrl+Shift+H")
        .Key("cm_CopyNamesToClip", "Ctrl+Shift+X")
        .Key("cm_ThumbnailsView", "Ctrl+Shift+F1")
        .Key("cm_AddPathAndFilenameToCmdLine", "Ctrl+Shift+Enter")
        .Key("cm_PrevTab", "Ctrl+Shift+Tab")
        .Key("cm_AddNewSearch", "Ctrl+Shift+F7")
        .Key("cm_TreeView", "Ctrl+Shift+F8")
        .Key("cm_NextTab", "Ctrl+Tab")
        .Key("cm_OpenDirInNewTab", "Ctrl+Up")
        .Key("cm_ChangeDirToRoot", "Ctrl+\\")
        .Key("cm_ShowSysFiles", "Ctrl+.")
        .Key("cm_FocusCmdLine", "Shift+F2")
        .Key("cm_EditNew", "Shift+F4")
        .Key("cm_CopySamePanel", "Shift+F5")
        .Key("cm_ContextMenu", "Shift+F10")
        .Key("cm_DoAnyCmCommand", "Shift+F12")
        .Key("cm_FocusTreeView", "Shift+Tab")
        .Key("cm_OperationsViewer", "Alt+V")
        .Key("cm_Exit", "Alt+X")
        .Key("cm_TargetEqualSource", "Alt+Z")
        .Key("cm_LeftOpenDrives", "Alt+F1")
        .Key("cm_RightOpenDrives", "Alt+F2")
        .Key("cm_PackFiles", "Alt+F5")
        .Key("cm_Search", "Alt+F7")
        .Key("cm_ExtractFiles", "Alt+F9")
        .Key("cm_Wipe", "Alt+Del")
        .Key("cm_FileProperties", "Alt+Enter")
        .Key("cm_ViewHistoryPrev", "Alt+Left")
        .Key("cm_ViewHistoryNext", "Alt+Right")
        .Key("cm_CountDirContent", "Alt+Shift+Enter")
        .Key("cm_TestArchive", "Alt+Shift+F9")
        .Keys("cm_ActivateTabByIndex", {{"Alt+1", "index=1"},
                                        {"Alt+2", "index=2"},
                                        {"Alt+3", "index=3"},
                                        {"Alt+4", "index=4"},
                                        {"Alt+5", "index=5"},
                                        {"Alt+6", "index=6"},
                                        {"Alt+7", "index=7"},
                                        {"Alt+8", "index=8"},
                                        {"Alt+9", "index=9"},
                                        {"Alt+0", "index=-1"}})
        .Keys("cm_OpenDriveByIndex", {{"Ctrl+1", "index=1"},
                                      {"Ctrl+2", "index=2"},
                                      {"Ctrl+3", "index=3"},
                                      {"Ctrl+4", "index=4"},
                                      {"Ctrl+5", "index=5"},
                                      {"Ctrl+6", "index=6"},
                                      {"Ctrl+7", "index=7"},
                                      {"Ctrl+8", "index=8"},
                                      {"Ctrl+9", "index=9"}});
    // The comment editor's key moved to the file panels.
    if (version < 38)
        d.RemoveFirst("cm_EditComment", "Ctrl+Z");
    // Written with the virtual key code, so it stands apart from the text keys above.
    d.CtrlKey("cm_MapNetworkDrive", 'K');
}

// Fills the list of the file panel control, which is separate from the main window's list. That is
// why cm_Delete can have Del here as well as F8 there.
void AddFilesPanel(THotkeys& hotkeys, int32_t version)
{
    Defaults d(hotkeys);
    // For cm_MarkMarkAll, next in the chain, a list that holds just the old Ctrl+A also receives
    // the keypad key, while one the user has changed otherwise is left alone.
    d.Keys("cm_Delete", {{"Del"}, {"Shift+Del", "trashcan=reversesetting"}})
        .KeysOverOld("cm_MarkMarkAll", {{"Ctrl+A"}, {"Ctrl+Num+"}}, "Ctrl+A")
        .Key("cm_MarkPlus", "Num+")
        .Key("cm_MarkCurrentExtension", "Shift+Num+")
        .Key("cm_MarkUnmarkAll", "Ctrl+Num-")
        .Key("cm_MarkMinus", "Num-")
        .Key("cm_UnmarkCurrentExtension", "Shift+Num-")
        .Key("cm_MarkInvert", "Num*")
        .Key("cm_EditComment", "Ctrl+Z")
        .Key("cm_ChangeDirToHome", "Ctrl+Shift+Home")
        .Key("cm_TransferLeft", "Ctrl+Left")
        .Key("cm_TransferRight", "Ctrl+Right");
    // No key is given, so the command's first hot key goes whatever it is. No default here adds it
    // again.
    if (version < 46)
        d.RemoveFirst("cm_NextGroup");
    d.CtrlKey("cm_CopyToClipboard", 'C').CtrlKey("cm_PasteFromClipboard", 'V').CtrlKey("cm_CutToClipboard", 'X');
}

// Several upgrades here hand a key from one command to another, so each removal stands before the
// chain that assigns the key anew.
void AddViewer(THotkeys& hotkeys, int32_t version)
{
    Defaults d(hotkeys);
    d.Key("cm_About", "F1").Key("cm_Reload", "F2");
    // Older lists had the plain arrow keys on these commands. Moving the entries first gives the
    // commands their Alt keys, and a plain arrow on some other command is not touched.
    if (version < 60)
        d.MoveKey("Right", "cm_LoadNextFile", "Alt+Right").MoveKey("Left", "cm_LoadPrevFile", "Alt+Left");
    d.Keys("cm_LoadNextFile", {{"N"}, {"Alt+Right"}}).Keys("cm_LoadPrevFile", {{"P"}, {"Alt+Left"}});
    // Frees "4", which now belongs to cm_ShowAsDec.
    if (version < 54)
        d.RemoveFirst("cm_ShowAsWrapText", "4");
    // Frees "F" for cm_StretchImage, and lets cm_Find receive its pair Ctrl+F and F7 if this was
    // its only key.
    if (version < 56)
        d.RemoveFirst("cm_Find", "F");
    // The digits follow the view modes, and the encoding keys at the end share one command and
    // differ by parameter. Single letters work as keys here, so check a new one against the whole
    // chain, including N and P above.
    d.Key("cm_ShowAsText", "1")
        .Key("cm_ShowAsBin", "2")
        .Key("cm_ShowAsHex", "3")
        .Key("cm_ShowAsDec", "4")
        .Key("cm_ShowAsBook", "5")
        .Key("cm_ShowGraphics", "6")
        .Key("cm_ShowPlugins", "7")
        .Key("cm_ShowOffice", "8")
        .Key("cm_ShowCode", "9")
        .Key("cm_ImageCenter", "C")
        .Key("cm_StretchImage", "F")
        .Key("cm_StretchOnlyLarge", "L")
        .Key("cm_WrapText", "W")
        .Key("cm_ShowCaret", "F6")
        .Keys("cm_ExitViewer", {{"Q"}, {"Esc"}})
        .Keys("cm_Find", {{"Ctrl+F"}, {"F7"}})
        .Key("cm_FindNext", "F3")
        .Key("cm_FindPrev", "Shift+F3")
        .Key("cm_Preview", "`")
        .Key("cm_ZoomIn", "Num+")
        .Key("cm_ZoomOut", "Num-")
        .Key("cm_Fullscreen", "Alt+Enter")
        .CtrlKey("cm_Print", 'P')
        .CtrlKey("cm_GotoLine", 'G')
        .CtrlKey("cm_SelectAll", 'A')
        .CtrlKey("cm_CopyToClipboard", 'C')
        .CtrlKey("cm_Undo", 'Z')
        .Keys("cm_ChangeEncoding", {{"A", "ANSI"}, {"S", "OEM"}, {"Z", "UTF-8"}, {"X", "UTF-16LE"}});
}

// Takes no version because it has no upgrade step. The temporary Defaults lives until the end of
// the whole chained statement, so the calls can hang directly on it.
void AddDiffer(THotkeys& hotkeys)
{
    Defaults(hotkeys)
        .CtrlKey("cm_Reload", 'R')
        .Keys("cm_Find", {{"Ctrl+F"}, {"F7"}})
        .Key("cm_FindNext", "F3")
        .Key("cm_FindPrev", "Shift+F3")
        .Key("cm_NextDifference", "Alt+Down")
        .Key("cm_PrevDifference", "Alt+Up")
        .Key("cm_FirstDifference", "Alt+Home")
        .Key("cm_LastDifference", "Alt+End")
        .Key("cm_Exit", "Alt+X")
        .Key("cm_CopyRightToLeft", "Alt+Left")
        .Key("cm_CopyLeftToRight", "Alt+Right")
        .CtrlKey("cm_EditCut", 'X')
        .CtrlKey("cm_EditCopy", 'C')
        .CtrlKey("cm_EditUndo", 'Z')
        .CtrlKey("cm_EditPaste", 'V')
        .CtrlKey("cm_EditSelectAll", 'A')
        .CtrlKey("cm_EditRedo", 'Z', kShift)
        .CtrlKey("cm_GotoLine", 'L');
}

// The removals compare exact keys: a file from before version 45 with cm_FileSave on F2 loses that
// entry and gets F2 and Ctrl+S back, while a save command the user has put first on another key
// keeps it.
void AddEditor(THotkeys& hotkeys, int32_t version)
{
    Defaults d(hotkeys);
    // Removed so that their new pairs are added whole.
    if (version < 45)
        d.RemoveFirst("cm_EditFind", "F7").RemoveFirst("cm_FileSave", "F2").RemoveFirst("cm_FileExit", "Esc");
    d.Keys("cm_EditFind", {{"Ctrl+F"}, {"F7"}})
        .Keys("cm_FileSave", {{"F2"}, {"Ctrl+S"}})
        .Key("cm_EditFindNext", "F3")
        .Key("cm_EditFindPrevious", "Shift+F3")
        .Keys("cm_FileExit", {{"Alt+X"}, {"Esc"}})
        .CtrlKey("cm_EditCut", 'X')
        .CtrlKey("cm_FileNew", 'N')
        .CtrlKey("cm_FileOpen", 'O')
        .CtrlKey("cm_EditRplc", 'R')
        .CtrlKey("cm_EditCopy", 'C')
        .CtrlKey("cm_EditUndo", 'Z')
        .CtrlKey("cm_EditPaste", 'V')
        .CtrlKey("cm_EditSelectAll", 'A')
        .CtrlKey("cm_EditRedo", 'Z', kShift)
        .CtrlKey("cm_EditGotoLine", 'G');
}

// This window has its own list, so keys such as F7, F9 and Alt+F7 can mean something else here
// than in the main window. The page commands use the Tab key's code with Ctrl, and with Ctrl+Shift
// for the way back.
void AddFindFiles(THotkeys& hotkeys)
{
    Defaults(hotkeys)
        .Key("cm_View", "F3")
        .Key("cm_Edit", "F4")
        .Key("cm_IntelliFocus", "F7")
        .Key("cm_Start", "F9")
        .Key("cm_CancelClose", "Esc")
        .Key("cm_NewSearch", "Ctrl+N")
        .Key("cm_NewSearchClearFilters", "Ctrl+Shift+N")
        .Key("cm_LastSearch", "Ctrl+L")
        .Keys("cm_PageStandard", {{"Alt+1"}, {"Alt+F7"}})
        .Key("cm_PageAdvanced", "Alt+2")
        .Key("cm_PagePlugins", "Alt+3")
        .Key("cm_PageLoadSave", "Alt+4")
        .Key("cm_PageResults", "Alt+5")
        .Key("cm_FreeFromMem", "Alt+F4")
        .CtrlKey("cm_PageNext", kTab)
        .CtrlKey("cm_PagePrev", kTab, kShift);
}

// Ctrl with a function key is used for the name masks, and the same key with Shift added for the
// matching extension mask: Ctrl+F5 and Ctrl+Shift+F5 are the date pair. Keep the pairs together
// when changing one.
void AddMultiRename(THotkeys& hotkeys)
{
    Defaults d(hotkeys);
    d.Key("cm_ResetAll", "Ctrl+R")
        .Key("cm_InvokeEditor", "Ctrl+I")
        .Key("cm_LoadNamesFromFile", "F3")
        .Key("cm_EditNames", "F4")
        .Key("cm_EditNewNames", "Shift+F4")
        .Key("cm_Config", "F10")
        .Key("cm_Rename", "F9")
        .Key("cm_Close", "Esc")
        .Key("cm_ShowPresetsMenu", "Shift+F2")
        .Key("cm_DropDownPresetList", "F2")
        .Key("cm_LoadLastPreset", "Alt+0");
    // Builds "cm_LoadPreset1" on "Alt+1" up to "cm_LoadPreset9" on "Alt+9". Alt+0 is left out
    // because cm_LoadLastPreset has it.
    for (char digit = '1'; digit <= '9'; ++digit)
        d.Key(std::string("cm_LoadPreset") + digit, std::string("Alt+") + digit);
    d.Key("cm_SavePreset", "Ctrl+S")
        .Key("cm_SavePresetAs", "F12")
        .Key("cm_RenamePreset", "Shift+F6")
        .Key("cm_DeletePreset", "Ctrl+D")
        .Key("cm_SortPresets", "Ctrl+Shift+S")
        .Key("cm_AnyNameMask", "Ctrl+F2")
        .Key("cm_NameNameMask", "Ctrl+F3")
        .Key("cm_ExtNameMask", "Ctrl+F4")
        .Key("cm_CtrNameMask", "Ctrl+F7")
        .Key("cm_DateNameMask", "Ctrl+F5")
        .Key("cm_TimeNameMask", "Ctrl+F6")
        .Key("cm_PlgnNameMask", "Ctrl+F1")
        .Key("cm_AnyExtMask", "Ctrl+Shift+F2")
        .Key("cm_NameExtMask", "Ctrl+Shift+F3")
        .Key("cm_ExtExtMask", "Ctrl+Shift+F4")
        .Key("cm_CtrExtMask", "Ctrl+Shift+F7")
        .Key("cm_DateExtMask", "Ctrl+Shift+F5")
        .Key("cm_TimeExtMask", "Ctrl+Shift+F6")
        .Key("cm_PlgnExtMask", "Ctrl+Shift+F1");
}

} // namespace

bool NeedsDefaultHotkeys(const hotkeys::THotKeyManager& manager)
{
    // A list of the current or a newer version gives false, so defaults the user removed from such
    // a file are not brought back.
    return manager.Forms().Count() == 0 || manager.Version() < hotkeys::kHotkeyFileVersion;
}

bool AddDefaultHotkeys(hotkeys::THotKeyManager& manager, const IConfigFiles& files, const std::string& configDir,
                       std::string& nameShortcutFile)
{
    hotkeys::THMForms& forms = manager.Forms();
    // Upgrades are for bindings a file brought. Without any (no file, or every list emptied to restore
    // the defaults) there is nothing to upgrade, and the command-line history rule would otherwise take
    // that command's second default away.
    bool anyHotkey = false;
    // Looks at the forms' own lists and those of their controls, and stops at the first hot key
    // found. Forms that exist but are empty do not count as a loaded configuration.
    for (size_t i = 0; i < forms.Count() && !anyHotkey; ++i)
    {
        anyHotkey = forms[i].Hotkeys.Count() > 0;
        for (size_t c = 0; c < forms[i].Controls.Count() && !anyHotkey; ++c)
            anyHotkey = forms[i].Controls[c].Hotkeys.Count() > 0;
    }
    // If a file of version 40 has had its lists emptied, this gives the current version instead of
    // 40, and the lists are filled as new.
    const int32_t version = anyHotkey ? manager.Version() : hotkeys::kHotkeyFileVersion;
    // The reference is last used before the next FindOrCreate on forms, so it does not matter
    // whether adding a form moves the existing ones. Keep it that way when adding steps.
    hotkeys::THMForm& main = forms.FindOrCreate("Main");
    AddMain(main.Hotkeys, version);
    AddFilesPanel(main.Controls.FindOrCreate("Files Panel").Hotkeys, version);
    AddViewer(forms.FindOrCreate("Viewer").Hotkeys, version);
    AddDiffer(forms.FindOrCreate("Differ").Hotkeys);
    // Forms with few keys are filled in place. They have no upgrade steps and therefore do not
    // look at the version.
    Defaults(forms.FindOrCreate("Confirmation").Hotkeys).Key("cm_AddToQueue", "F2");
    Defaults(forms.FindOrCreate("Copy/Move Dialog").Hotkeys)
        .Key("cm_AddToQueue", "F2")
        .Keys("cm_ToggleSelectionInName", {{"F5"}, {"F6"}});
    Defaults(forms.FindOrCreate("Edit Comment Dialog").Hotkeys).Key("cm_SaveDescription", "F2");
    Defaults(forms.FindOrCreate("Synchronize Directories").Hotkeys)
        .CtrlKey("cm_SelectClear", 'M')
        .CtrlKey("cm_SelectCopyDefault", 'D')
        .CtrlKey("cm_SelectCopyReverse", 'W')
        .CtrlKey("cm_SelectCopyLeftToRight", 'L')
        .CtrlKey("cm_SelectCopyRightToLeft", 'R');
    AddEditor(forms.FindOrCreate("Editor").Hotkeys, version);
    AddFindFiles(forms.FindOrCreate("Find Files").Hotkeys);
    AddMultiRename(forms.FindOrCreate("MultiRename").Hotkeys);

    // An empty name would name the folder itself.
    if (nameShortcutFile.empty() || !files.FileExists(configDir + nameShortcutFile))
        nameShortcutFile = std::string(hotkeys::kDefaultHotkeyFileName);
    // The caller's nameShortcutFile may already have changed by now, and it keeps the new name
    // even if the save fails.
    return manager.Save(configDir + nameShortcutFile);
}

} // namespace config
