// The window's named commands, its presets and its token menus.
#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "controls/MenuModelMenus.h"
#include "controls/ShowMsg.h"
#include "filesources/FileFunctions.h"
#include "foundation/XmlConfig.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/FormCommands.h"
#include "main/datamodules/ComData.h"
#include "platform/rtl/Format.h"
#include "tools/multirename/MultiRename.h"
#include "tools/multirename/MultiRenameRanges.h"
#include "tools/multirename/SelectPathRange.h"
#include "tools/multirename/SelectTextRange.h"
#include "tools/multirename/SortAnything.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <utility>

namespace multirename
{

using namespace framework;

namespace
{

// The pointers are borrowed: nothing here deletes them, so what they point at has to outlive every
// later call. Each may be null, and the readers below check for that.
struct TStore
{
    foundation::TXmlConfig* config = nullptr;
    // Called after the presets were written into config, to bring the change to the file. An empty
    // function skips that step.
    std::function<void()> saveFile;
    config::TMainSettings* settings = nullptr;
    config::THistories* histories = nullptr;
};

// A function-local static is built on first use, so the store can be set or read during the
// start-up of other units without depending on their initialisation order.
TStore& Store()
{
    static TStore store;
    return store;
}

// Decides what happens to a changed preset on leaving it: 1 asks, 2 saves without asking, any
// other value drops the changes. Without settings it is 0, so the changes are dropped silently.
int ExitModifiedPreset()
{
    return Store().settings ? Store().settings->fileOperationsMultiRenameMulRenExitModifiedPreset : 0;
}

// Read by LaunchPreset: 1 picks the preset used last, 2 fresh masks, and any other value,
// including the 0 given without settings, the reserved first preset.
int LaunchBehaviour()
{
    return Store().settings ? Store().settings->fileOperationsMultiRenameMulRenLaunchBehavor : 0;
}

// One row of a token menu. FillMaskGroupMenu shows token and description as the item's text and
// uses the other fields to decide what a click has to ask before it inserts anything.
struct TMaskToken
{
    const char* token;
    const char* description;
    // 0 inserts the token as it stands, 1 and 2 let the user pick a text range, 3 asks for a
    // variable name, 4 lets the user pick a path range.
    int inputKind;
    // Index into kGroupNames and kGroupCommandNames, 0 to 4 here. Group 5, the plug-ins, has no
    // rows because its menu is built from the content fields.
    int group;
    // Consulted for input kinds 1 and 2: 0 offers the name without extension, 1 the extension, any
    // other value the full path. Rows that need no text carry -1.
    int sourceKind;
};

// Rows appear in a menu in this order within their group. The click handlers keep a reference to
// their row, so the table has to stay alive as long as the menus do, which its static storage
// ensures.
const std::array<TMaskToken, 30> kTokens{{
    {"[N]", "Name", 0, 0, -1},
    {"[Nx]", "Character at position x", 1, 0, 0},
    {"[Nx:y]", "Characters from position x to y", 2, 0, 0},
    {"[A]", "Complete filename with path and extension", 0, 0, -1},
    {"[Ax:y]", "Complete filename, char from pos x to y", 2, 0, 8},
    {"[P]", "Parent folder(s)", 4, 0, 9},
    {"[E]", "Extension", 0, 1, -1},
    {"[Ex]", "Character at position x", 1, 1, 1},
    {"[Ex:y]", "Characters from position x to y", 2, 1, 1},
    {"[C]", "Counter", 0, 2, -1},
    {"[G]", "GUID", 0, 2, -1},
    {"[V:x]", "Variable on the fly", 3, 2, -1},
    {"[Y]", "Year (2 digits)", 0, 3, -1},
    {"[YYYY]", "Year (4 digits)", 0, 3, -1},
    {"[M]", "Month", 0, 3, -1},
    {"[MM]", "Month (2 digits)", 0, 3, -1},
    {"[MMM]", "Month name (short, e.g., \"jan\")", 0, 3, -1},
    {"[MMMM]", "Month name (long, e.g., \"january\")", 0, 3, -1},
    {"[D]", "Day", 0, 3, -1},
    {"[DD]", "Day (2 digits)", 0, 3, -1},
    {"[DDD]", "Day of the week (short, e.g., \"mon\")", 0, 3, -1},
    {"[DDDD]", "Day of the week (long, e.g., \"monday\")", 0, 3, -1},
    {"[YYYY]-[MM]-[DD]", "Complete date", 0, 3, -1},
    {"[h]", "Hour", 0, 4, -1},
    {"[hh]", "Hour (2 digits)", 0, 4, -1},
    {"[n]", "Minute", 0, 4, -1},
    {"[nn]", "Minute (2 digits)", 0, 4, -1},
    {"[s]", "Second", 0, 4, -1},
    {"[ss]", "Second (2 digits)", 0, 4, -1},
    {"[hh]-[nn]-[ss]", "Complete time", 0, 4, -1},
}};

// The visible group captions. They run parallel to kGroupCommandNames: the same index must mean
// the same group in both arrays and in the group field of kTokens.
const std::array<const char*, 6> kGroupNames{"Name", "Extension", "Counter", "Date", "Time", "Plugins"};
// The middle part of the mask command names. Index 2 gives "Ctr", which makes "cm_CtrNameMask" for
// the name box and "cm_CtrExtMask" for the extension box. Changing an entry means changing the
// matching rows of kCommands too.
const std::array<const char*, 6> kGroupCommandNames{"Name", "Ext", "Ctr", "Date", "Time", "Plgn"};
// The groups' pictures in the editor's image list, in group order.
constexpr int kFirstGroupImage = 20;

} // namespace

// Replaces all four values at once, so a later call with null pointers also detaches the earlier
// store. Presets then live in memory only, and the settings fall back to the defaults of the
// readers.
void SetMultiRenameStore(foundation::TXmlConfig* config, std::function<void()> saveFile,
                         config::TMainSettings* settings, config::THistories* histories)
{
    Store() = {config, std::move(saveFile), settings, histories};
}

config::THistories* StoreHistories() noexcept
{
    return Store().histories;
}

// Tells whether presets can be loaded and stored at all; settings and histories may still be
// missing when this is true.
bool HasMultiRenameStore() noexcept
{
    return Store().config != nullptr;
}

foundation::TXmlConfig* StoreConfig() noexcept
{
    return Store().config;
}

const config::TMainSettings* StoreSettings() noexcept
{
    return Store().settings;
}

// Gives the name with which the preset list is to be filled at the start. The result can be the
// fresh-masks marker, which is not a preset: FillPresetsList recognises it and then loads nothing.
std::string LaunchPreset(const TMultiRenamePresets& presets)
{
    switch (LaunchBehaviour())
    {
    case 1:
        // The last preset may have been deleted or renamed since it was noted, so its name counts
        // only while the list still has it.
        return presets.IndexOfName(presets.lastPreset) >= 0 ? presets.lastPreset : std::string(kLastOnePresetName);
    case 2:
        return std::string(kFreshMasksMarker);
    default:
        return std::string(kLastOnePresetName);
    }
}

namespace
{
// Holds the function that opens the configuration. It is empty until set, and cm_Config then does
// nothing.
std::function<void()>& ConfigurationHook()
{
    static std::function<void()> s_show;
    return s_show;
}
} // namespace

void SetMultiRenameConfiguration(std::function<void()> show)
{
    ConfigurationHook() = std::move(show);
}

bool HasMultiRenameConfiguration() noexcept
{
    return static_cast<bool>(ConfigurationHook());
}

namespace
{

// The commands with their action captions and categories, in the order of their table.
struct TCommandEntry
{
    // The full name with its "cm_" prefix. Several places cut off exactly three characters, so a
    // name without that prefix would give a wrong action name.
    std::string_view name;
    const char* caption;
    const char* category;
};

// The declared size must match the number of rows. A larger size would leave entries with an empty
// name, and substr(3) on an empty name throws when BuildActions runs. The actions, the method
// table and the list of names are all derived from this table, so a new command also needs its
// branch in RunCommand.
constexpr std::array<TCommandEntry, 44> kCommands{{
    {"cm_ResetAll", "Reset &All", "Generic"},
    {"cm_InvokeEditor", "Edit&or", "Generic"},
    {"cm_LoadNamesFromFile", "Load Names from File...", "Generic"},
    {"cm_LoadNamesFromClipboard", "Load Names from Clipboard", "Generic"},
    {"cm_EditNames", "Edit Names...", "Generic"},
    {"cm_EditNewNames", "Edit Current New Names...", "Generic"},
    {"cm_Config", "Confi&guration", "Generic"},
    {"cm_Rename", "&Rename", "Generic"},
    {"cm_Close", "&Close", "Generic"},
    {"cm_ShowPresetsMenu", "Show Preset Menu", "Presets"},
    {"cm_DropDownPresetList", "Drop Down Presets List", "Presets"},
    {"cm_LoadPreset", "Load Preset by Name or Index", "Presets"},
    {"cm_LoadLastPreset", "Load Last Preset", "Presets"},
    {"cm_LoadPreset1", "Load Preset 1", "Presets"},
    {"cm_LoadPreset2", "Load Preset 2", "Presets"},
    {"cm_LoadPreset3", "Load Preset 3", "Presets"},
    {"cm_LoadPreset4", "Load Preset 4", "Presets"},
    {"cm_LoadPreset5", "Load Preset 5", "Presets"},
    {"cm_LoadPreset6", "Load Preset 6", "Presets"},
    {"cm_LoadPreset7", "Load Preset 7", "Presets"},
    {"cm_LoadPreset8", "Load Preset 8", "Presets"},
    {"cm_LoadPreset9", "Load Preset 9", "Presets"},
    {"cm_SavePreset", "Save", "Presets"},
    {"cm_SavePresetAs", "Save As...", "Presets"},
    {"cm_RenamePreset", "Rename", "Presets"},
    {"cm_DeletePreset", "Delete", "Presets"},
    {"cm_SortPresets", "Sort", "Presets"},
    {"cm_AnyNameMask", "Filename", "Masks"},
    {"cm_NameNameMask", "Filename", "Masks"},
    {"cm_ExtNameMask", "Extension", "Masks"},
    {"cm_CtrNameMask", "Counter", "Masks"},
    {"cm_DateNameMask", "Date", "Masks"},
    {"cm_TimeNameMask", "Time", "Masks"},
    {"cm_PlgnNameMask", "Plugins", "Masks"},
    {"cm_ClearNameMask", "Clear", "Masks"},
    {"cm_AnyExtMask", "Extension", "Masks"},
    {"cm_NameExtMask", "Filename", "Masks"},
    {"cm_ExtExtMask", "Extension", "Masks"},
    {"cm_CtrExtMask", "Counter", "Masks"},
    {"cm_DateExtMask", "Date", "Masks"},
    {"cm_TimeExtMask", "Time", "Masks"},
    {"cm_PlgnExtMask", "Plugins", "Masks"},
    {"cm_ClearExtMask", "Clear", "Masks"},
    {"cm_ViewRenameLogFile", "View Rename Log File", "Log"},
}};

// One instance per table row, because the command table wants a plain function pointer that cannot
// carry a name. The index N brings the name back, and RunCommand does the work. The cast is
// unchecked: the instance has to be a TfrmMultiRename.
template <size_t N> void RunNthCommand(framework::Component& instance, const commands::TCommandParams& params)
{
    static_cast<TfrmMultiRename&>(instance).RunCommand(kCommands[N].name, params);
}

// Expands the indexes 0 to 43 into one entry each, pairing the name in row N with
// RunNthCommand<N>, so name and function cannot drift apart when rows move.
template <size_t... N> constexpr auto MakeMethods(std::index_sequence<N...>)
{
    return std::array<commands::TCommandMethodEntry, sizeof...(N)>{
        commands::TCommandMethodEntry{kCommands[N].name, &RunNthCommand<N>}...};
}

// Stands before kCommandClass on purpose, since objects of one source file are initialised in the
// order of their definitions.
const auto kMethods = MakeMethods(std::make_index_sequence<kCommands.size()>());

} // namespace

const commands::TCommandClass TfrmMultiRename::kCommandClass{"TfrmMultiRename", nullptr, kMethods};

void RegisterMultiRenameCommands()
{
    commands::RegisterCommandsForm(TfrmMultiRename::kCommandClass, "MultiRename",
                                   commands::rsHotkeyCategoryMultiRename);
}

// Built on the first call and kept, so the returned reference stays valid and repeated calls cost
// nothing. The order is that of kCommands.
const std::vector<std::string>& MultiRenameCommandNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> list;
        for (const TCommandEntry& entry : kCommands)
            list.emplace_back(entry.name);
        return list;
    }();
    return names;
}

// Has to run before BuildMenus and UpdatePresetCommands, because both look actions up through
// ActionOf and the latter dereferences the result without a check.
void TfrmMultiRename::BuildActions()
{
    actList = &Make<ActionList>();
    actList->SetName("actList");
    for (const TCommandEntry& entry : kCommands)
    {
        // The action name swaps the prefix: "cm_SavePreset" becomes "actSavePreset". ActionOf
        // repeats the same rule, so the two have to change together.
        Action& action = actList->Add("act" + std::string(entry.name.substr(3)), entry.caption);
        action.SetCategory(entry.category);
    }
    // This action has no row in kCommands, so it is neither in the command table nor reachable
    // through RunCommand and brings its own handler.
    Action& relative = actList->Add("actInvokeRelativePath", "Invoke Relative Path Menu");
    relative.SetCategory("Log");
    relative.onExecute = [this](Action&)
    {
        // The special-folder menu fills the log file name.
        controls::ShowPathHelperMenu(*pmPathToBeRelativeToHelper, *fneRenameLogFileFilename, false, *this);
    };
}

// Names of three characters or fewer give null, which also keeps substr(3) from yielding a bare
// "act". Callers must expect null for a command that has no action.
Action* TfrmMultiRename::ActionOf(std::string_view command) const
{
    return command.size() > 3 ? actList->Find("act" + std::string(command.substr(3))) : nullptr;
}

// The single place where a command name turns into work. The order of the tests matters: exact
// names come before the prefix and suffix tests, which would otherwise catch them as well. A name
// that matches nothing is ignored.
void TfrmMultiRename::RunCommand(std::string_view command, const commands::TCommandParams& params)
{
    if (command == "cm_Rename")
        cm_Rename();
    else if (command == "cm_Close")
        cm_Close();
    else if (command == "cm_ResetAll")
    {
        // Stays true unless a parameter sets it. With several matching parameters, each one is
        // applied in turn to the same variable.
        bool refresh = true;
        for (const std::string& param : params)
            commands::GetParamBoolValue(param, "refreshcommands", refresh);
        cm_ResetAll(refresh);
    }
    else if (command == "cm_ClearNameMask")
        cm_ClearNameMask();
    else if (command == "cm_ClearExtMask")
        cm_ClearExtMask();
    else if (command == "cm_LoadNamesFromClipboard")
        cm_LoadNamesFromClipboard();
    else if (command == "cm_LoadPreset")
        cm_LoadPreset(params);
    else if (command == "cm_LoadLastPreset")
        cm_LoadPreset({"index=0"});
    else if (command.starts_with("cm_LoadPreset"))
        cm_LoadPreset({"index=" + std::string(command.substr(13))});
    else if (command == "cm_SavePreset")
        cm_SavePreset();
    else if (command == "cm_SavePresetAs")
        cm_SavePresetAs(params);
    else if (command == "cm_RenamePreset")
        cm_RenamePreset();
    else if (command == "cm_DeletePreset")
        cm_DeletePreset(params);
    else if (command == "cm_SortPresets")
        cm_SortPresets();
    else if (command == "cm_DropDownPresetList")
        cm_DropDownPresetList();
    else if (command == "cm_ShowPresetsMenu")
        popupMenu(*pmPresets, *btnPresets);
    else if (command.ends_with("NameMask") || command.ends_with("ExtMask"))
    {
        // The suffix picks the box that gets the token: 0 is the file name, 1 the extension.
        // "cm_ExtNameMask" ends with "NameMask" and so is 0, although its group is "Ext". The two
        // Clear commands end the same way but were handled further up.
        const int target = command.ends_with("ExtMask") ? 1 : 0;
        // Cuts "cm_" from the front and the suffix from the back. "cm_DateNameMask" has 15
        // characters, 15 - 3 - 8 = 4 leaves "Date"; "cm_AnyExtMask" has 13, and 13 - 3 - 7 = 3
        // leaves "Any".
        const std::string_view group = command.substr(3, command.size() - 3 - (target == 0 ? 8 : 7));
        for (int i = 0; i < 6; ++i)
            if (group == kGroupCommandNames[static_cast<size_t>(i)])
                ShowMaskGroupMenu(target, i);
        // "Any" is in no group table, so the loop above showed nothing for it. It opens the menu
        // with all groups, refilled each time because one popup serves both boxes.
        if (group == "Any")
        {
            FillNameMaskMenu(pmFloatingMainMaskMenu->Items(), target, false);
            popupMenu(*pmFloatingMainMaskMenu, target == 0 ? *btnAnyNameMask : *btnAnyExtMask);
        }
    }
    else if (command == "cm_LoadNamesFromFile")
        cm_LoadNamesFromFile();
    else if (command == "cm_EditNames")
        cm_EditNames(false);
    else if (command == "cm_EditNewNames")
        cm_EditNames(true);
    else if (command == "cm_ViewRenameLogFile")
        cm_ViewRenameLogFile();
    else if (command == "cm_InvokeEditor")
        cm_InvokeEditor();
    else if (command == "cm_Config" && ConfigurationHook())
        ConfigurationHook()();
}

// Fills both the submenu of the main menu and the popup of the presets button. Only the submenu
// gets the command that opens the popup; within the popup itself it would be pointless.
void TfrmMultiRename::FillPresetsMenu(MenuItem& menu, bool asSubmenu)
{
    menu.Clear();
    std::vector<const char*> commands;
    if (asSubmenu)
        commands = {"cm_ShowPresetsMenu", "-"};
    for (const char* command :
         {"cm_DropDownPresetList", "-", "cm_LoadLastPreset", "cm_LoadPreset1", "cm_LoadPreset2", "cm_LoadPreset3",
          "cm_LoadPreset4", "cm_LoadPreset5", "cm_LoadPreset6", "cm_LoadPreset7", "cm_LoadPreset8", "cm_LoadPreset9",
          "-", "cm_SavePreset", "cm_SavePresetAs", "cm_RenamePreset", "cm_DeletePreset", "cm_SortPresets"})
        commands.push_back(command);
    for (const char* command : commands)
    {
        // Normal items are added without a caption of their own and are tied to the action, whose
        // enabled state they follow.
        MenuItem& item = menu.Add(std::string_view(command) == "-" ? "-" : "");
        if (!item.IsSeparator())
            item.SetAction(ActionOf(command));
    }
}

// Builds one submenu per group, then the commands that clear. The target, 0 for the name and 1 for
// the extension, goes down into every token item, so a menu filled for one box must be refilled
// before it serves the other.
void TfrmMultiRename::FillNameMaskMenu(MenuItem& menu, int target, bool asSubmenu)
{
    menu.Clear();
    const char* suffix = target == 0 ? "NameMask" : "ExtMask";
    if (asSubmenu)
    {
        menu.Add("").SetAction(ActionOf(std::string("cm_Any") + suffix));
        menu.AddSeparator();
    }
    for (int group = 0; group < 6; ++group)
    {
        // Group index, caption and picture go together: group 3 is "Date" with picture 20 + 3 =
        // 23.
        MenuItem& submenu = menu.Add(kGroupNames[static_cast<size_t>(group)]);
        submenu.SetImageIndex(kFirstGroupImage + group);
        FillMaskGroupMenu(submenu, target, group);
    }
    menu.AddSeparator();
    menu.Add("").SetAction(ActionOf(std::string("cm_Clear") + suffix));
    menu.Add("").SetAction(ActionOf("cm_ResetAll"));
}

// Needs the actions from BuildActions and the popup menus, which it fills and dereferences, to
// exist already.
void TfrmMultiRename::BuildMenus()
{
    const auto addAction = [this](MenuItem& menu, const char* command) { menu.Add("").SetAction(ActionOf(command)); };
    mmMainMenu = &Make<MainMenu>();
    mmMainMenu->SetName("mmMainMenu");
    MenuItem& actions = mmMainMenu->Add("&Actions");
    actions.SetName("miActions");
    addAction(actions, "cm_ResetAll");
    MenuItem& editor = actions.Add("Editor");
    editor.SetName("miEditor");
    for (const char* command : {"cm_LoadNamesFromFile", "cm_EditNames", "cm_EditNewNames"})
        addAction(editor, command);
    addAction(actions, "cm_Config");
    addAction(actions, "cm_Rename");
    addAction(actions, "cm_Close");
    MenuItem& presets = mmMainMenu->Add("&Presets");
    presets.SetName("miPresets");
    FillPresetsMenu(presets, true);
    MenuItem& masks = mmMainMenu->Add("&Mask");
    masks.SetName("miMask");
    MenuItem& nameMask = masks.Add("File &Name");
    nameMask.SetImageIndex(kFirstGroupImage);
    nameMask.SetName("miNameMask");
    FillNameMaskMenu(nameMask, 0, true);
    MenuItem& extMask = masks.Add("&Extension");
    extMask.SetImageIndex(kFirstGroupImage + 1);
    extMask.SetName("miExtMask");
    FillNameMaskMenu(extMask, 1, true);
    const config::TMainSettings* settings = StoreSettings();
    // Without settings the menu bar is shown. When it is switched off, the main menu is still
    // built but not attached to the window.
    if (settings == nullptr || settings->fileOperationsMultiRenameMulRenShowMenuBarOnTop)
        SetMenu(mmMainMenu);
    if (settings != nullptr && settings->iconsShowInMenusEnabled)
        for (framework::Menu* menu : std::initializer_list<framework::Menu*>{
                 mmMainMenu, pmDynamicMasks, pmFloatingMainMaskMenu, pmEditDirect, pmPresets})
            menu->SetImages(datamodules::EditorImages());

    FillPresetsMenu(pmPresets->Items(), false);
    for (const char* command : {"cm_LoadNamesFromFile", "cm_EditNames", "cm_EditNewNames"})
        addAction(pmEditDirect->Items(), command);
}

// A command without an action counts as enabled, so a missing action does not block the command.
bool TfrmMultiRename::CommandEnabled(std::string_view command) const
{
    const Action* action = ActionOf(command);
    return action == nullptr || action->Enabled();
}

namespace
{

// What a preset command's action shows after the box changed.
bool PresetCommandEnabled(std::string_view command, const ComboBox& presets)
{
    const int item = presets.ItemIndex();
    // The prefix has 13 characters, so length 14 means a one-digit number at position 13. Item 0
    // of the box is the reserved preset, so "cm_LoadPreset3" needs more than 3 items, at least 4.
    // A disabled box marks unsaved changes and switches these commands off. "cm_LoadPreset" itself
    // has length 13 and stays enabled.
    if (command.starts_with("cm_LoadPreset") && command.size() == 14)
        return presets.Enabled() && static_cast<int>(presets.Items().size()) > command[13] - '0';
    // These act on a named preset; item 0 is the reserved one, and -1 means no selection.
    if (command == "cm_SavePreset" || command == "cm_RenamePreset" || command == "cm_DeletePreset")
        return item > 0;
    return true;
}

} // namespace

namespace
{

// The file-function menu's tree as menu items; a leaf inserts its reference into its target.
void AddFileFunctionItems(MenuItem& menu, const filesources::TContentFieldMenuItem& node,
                          const filesources::TContentFieldMenuItem* parent,
                          const filesources::TContentFieldMenuItem* grandParent,
                          const std::function<void(const std::string&)>& insert)
{
    // Walks the tree depth first. The nodes hold no link upwards here, so each call hands on its
    // own node as parent and its parent as grandparent, which the insert text of a leaf depends
    // on.
    MenuItem& item = menu.Add(node.Caption);
    if (!node.Items.empty())
    {
        for (const filesources::TContentFieldMenuItem& child : node.Items)
            AddFileFunctionItems(item, child, &node, parent, insert);
        return;
    }
    // The mask language marks a file function with "=" after the bracket.
    const std::string reference = filesources::ContentFieldInsertText(node, parent, grandParent);
    // Drops the first character and puts "[=" in its place: "[abc]" becomes "[=abc]". A reference
    // of one character or none gives an item that does nothing when clicked. The text is captured
    // by value, since the tree is gone once the menu has been filled.
    if (reference.size() > 1)
        item.onClick = [insert, text = "[=" + reference.substr(1)](MenuItem&) { insert(text); };
}

} // namespace

// Can be called again on the same menu, because it clears the old items first. A group that hangs
// inside another menu starts with the command that opens it as a popup; at the top level of a
// popup that command is left out.
void TfrmMultiRename::FillMaskGroupMenu(MenuItem& menu, int target, int group)
{
    menu.Clear();
    if (menu.ParentItem() != nullptr)
    {
        menu.Add("").SetAction(ActionOf(std::string("cm_") + kGroupCommandNames[static_cast<size_t>(group)] +
                                        (target == 0 ? "NameMask" : "ExtMask")));
        menu.AddSeparator();
    }
    if (group == 5)
    {
        filesources::TContentFieldMenuItem root;
        filesources::FillContentFieldMenu(root, {});
        // Captures the target by value, as the clicks come long after this method has returned.
        const auto insert = [this, target](const std::string& text) { InsertMaskText(text, target); };
        // The internal functions, then one submenu a content plug-in, without their two headings.
        for (const filesources::TContentFieldMenuItem& heading : root.Items)
            for (const filesources::TContentFieldMenuItem& node : heading.Items)
                AddFileFunctionItems(menu, node, &heading, nullptr, insert);
        return;
    }
    for (const TMaskToken& row : kTokens)
    {
        if (row.group != group)
            continue;
        menu.Add(std::string(row.token) + " " + row.description,
                 [this, &row, target](MenuItem&)
                 {
                     // Row 0 of the grid is the header, so grid row 1 is file 0. The value is read
                     // at the click, not when the menu is filled, and so follows the current
                     // selection; with the header or no row selected it falls back to the first
                     // file.
                     const int current = std::max(0, StringGrid->Row() - 1);
                     // Null when the list holds no such file. The range dialogs are then given an
                     // empty string instead of a name.
                     filesources::TFile* file = m_files->GetCount() > current ? m_files->GetItem(current) : nullptr;
                     // A copy of the token that the range dialogs receive and may replace with the
                     // chosen range. Whatever it holds at the end is what gets inserted.
                     std::string text = row.token;
                     if (row.inputKind == 1 || row.inputKind == 2)
                     {
                         const std::string source = file == nullptr       ? std::string()
                                                    : row.sourceKind == 0 ? file->GetNameNoExt()
                                                    : row.sourceKind == 1 ? file->GetExtension()
                                                                          : file->GetFullPath();
                         const char* letter = row.sourceKind == 0 ? "N" : row.sourceKind == 1 ? "E" : "A";
                         // Leaving without a confirmed choice inserts nothing at all, not even the
                         // raw token. The variable and path cases below do the same.
                         if (!ShowSelectTextRange(this, Caption(), source, letter, text))
                             return;
                     }
                     else if (row.inputKind == 3)
                     {
                         std::string name = "Variable";
                         if (!controls::ShowInputQuery("Define variable name", "Enter variable name", name))
                             return;
                         // An emptied input falls back to the suggested name and gives
                         // "[V:Variable]".
                         text = "[V:" + (name.empty() ? std::string("Variable") : name) + "]";
                     }
                     else if (row.inputKind == 4 &&
                              !ShowSelectPathRange(this, Caption(), file ? file->GetPath() : std::string(), "P", text))
                         return;
                     if (!text.empty())
                         InsertMaskText(text, target);
                 });
    }
}

// One popup serves all groups and both boxes, so it is refilled right before it is shown and drops
// down at the box that will receive the token.
void TfrmMultiRename::ShowMaskGroupMenu(int target, int group)
{
    FillMaskGroupMenu(pmDynamicMasks->Items(), target, group);
    popupMenu(*pmDynamicMasks, target == 0 ? *cbName : *cbExt);
}

// Presets.

void TfrmMultiRename::SetPresetSavedState(bool saved)
{
    // An open list is left alone, and the reserved item 0 or an empty selection is never marked as
    // changed, because it is no named preset that could be saved over.
    if (cbPresets->DroppedDown() || (!saved && cbPresets->ItemIndex() <= 0))
        return;
    cbPresets->SetEnabled(saved);
}

// The m_filling flag keeps ApplyPreset from marking a preset as changed while it writes the
// controls, and working in the preset box is no edit of the preset either.
void TfrmMultiRename::Edited()
{
    if (!m_filling && ActiveControl() != cbPresets)
        SetPresetSavedState(false);
}

// Callers must stop when this returns false. It may save on the way, and saving merges and
// replaces m_presets, so positions in the list have to be looked up after this call, not before.
bool TfrmMultiRename::CanLeaveModifiedPreset()
{
    // Nothing can be lost with item 0 or no selection, with an enabled box, or while the window is
    // not visible; no question is asked then.
    if (cbPresets->ItemIndex() <= 0 || cbPresets->Enabled() || !Visible())
        return true;
    switch (ExitModifiedPreset())
    {
    case 1:
        switch (controls::MsgBox(rtl::Format(rsMulRenPresetModified.Text(), {cbPresets->Text()}) + "\n" +
                                     std::string(rsMulRenSaveModifiedPreset.Text()),
                                 {filesources::msmbYes, filesources::msmbNo, filesources::msmbCancel},
                                 filesources::msmbCancel, filesources::msmbCancel))
        {
        case filesources::msmbYes:
            cm_SavePreset();
            return true;
        case filesources::msmbNo:
            return true;
        default:
            return false;
        }
    case 2:
        cm_SavePreset();
        return true;
    default:
        return true;
    }
}

// Takes a snapshot of the controls and changes nothing. A list without selection reports -1, which
// max turns into the first entry, so no negative index gets into a preset.
TMultiRenamePreset TfrmMultiRename::PresetFromControls(const std::string& name) const
{
    TMultiRenamePreset preset;
    preset.name = name;
    preset.fileName = cbName->Text();
    preset.extension = cbExt->Text();
    preset.fileNameStyle = std::max(0, cbNameMaskStyle->ItemIndex());
    preset.extensionStyle = std::max(0, cmbExtensionStyle->ItemIndex());
    preset.find = edFind->Text();
    preset.replace = edReplace->Text();
    preset.repExt = cbRepExt->Checked();
    preset.regExp = cbRegExp->Checked();
    preset.useSubs = cbUseSubs->Checked();
    preset.caseSensitive = cbCaseSens->Checked();
    preset.onlyFirst = cbOnlyFirst->Checked();
    preset.counter = edPoc->Text();
    preset.interval = edInterval->Text();
    preset.width = std::max(0, cmbxWidth->ItemIndex());
    preset.logEnabled = cbLog->Checked();
    preset.logFile = fneRenameLogFileFilename->Text();
    preset.logAppend = cbLogAppend->Checked();
    // With one log file for all, a preset keeps the log values it was stored with.
    if (Store().settings && Store().settings->fileOperationsMultiRenameMulRenSaveRenamingLog == 1)
        if (const int at = m_presets.IndexOfName(name); at >= 0)
        {
            const TMultiRenamePreset& held = m_presets.list[static_cast<size_t>(at)];
            preset.logEnabled = held.logEnabled;
            preset.logFile = held.logFile;
            preset.logAppend = held.logAppend;
        }
    return preset;
}

void TfrmMultiRename::ApplyPreset(const TMultiRenamePreset& preset)
{
    // Up to the reset below, Edited ignores the changes that come from setting the controls. The
    // preview is refreshed once at the end, when all values belong to the same preset.
    m_filling = true;
    cbName->SetText(preset.fileName);
    cbExt->SetText(preset.extension);
    cbNameMaskStyle->SetItemIndex(preset.fileNameStyle);
    cmbExtensionStyle->SetItemIndex(preset.extensionStyle);
    edFind->SetText(preset.find);
    edReplace->SetText(preset.replace);
    cbRegExp->SetChecked(preset.regExp);
    // Substitutions go with regular expressions, so the box is usable only when the preset uses
    // those; its check mark is still taken over.
    cbUseSubs->SetEnabled(preset.regExp);
    cbUseSubs->SetChecked(preset.useSubs);
    cbCaseSens->SetChecked(preset.caseSensitive);
    cbRepExt->SetChecked(preset.repExt);
    cbOnlyFirst->SetChecked(preset.onlyFirst);
    edPoc->SetText(preset.counter);
    edInterval->SetText(preset.interval);
    cmbxWidth->SetItemIndex(preset.width);
    if (!(Store().settings && Store().settings->fileOperationsMultiRenameMulRenSaveRenamingLog == 1))
    {
        cbLog->SetChecked(preset.logEnabled);
        cbLogAppend->SetChecked(preset.logAppend);
        // A preset without its own log file keeps the default one.
        if (!preset.logFile.empty())
            fneRenameLogFileFilename->SetText(preset.logFile);
    }
    m_filling = false;
    UpdateLogControls();
    RefreshPreview();
}

void TfrmMultiRename::SavePresets()
{
    // Without a config the list stays in memory. The baseline moves along all the same, so a later
    // merge sees only the changes made after this point.
    if (Store().config == nullptr)
    {
        m_presetsBaseline = m_presets;
        return;
    }
    // Merged into what is stored now, so a preset another window saved meanwhile stays.
    m_presets = MergePresets(LoadPresets(*Store().config), m_presetsBaseline, m_presets);
    // The qualified name reaches the free function; unqualified, the name would find this method.
    multirename::SavePresets(*Store().config, m_presets);
    if (Store().saveFile)
        Store().saveFile();
    // The merged list is now both stored and held here, so it becomes the starting point for the
    // next merge. Without this, old changes would be counted as new ones again.
    m_presetsBaseline = m_presets;
}

// Replaces a preset of the same name in place, so its position is kept, or appends a new one, and
// then saves the whole list.
void TfrmMultiRename::StorePreset(const std::string& name)
{
    TMultiRenamePreset preset = PresetFromControls(name);
    if (const int at = m_presets.IndexOfName(name); at >= 0)
        m_presets.list[static_cast<size_t>(at)] = std::move(preset);
    else
        m_presets.list.push_back(std::move(preset));
    // The last preset is taken from the box, not from the name parameter, so a caller has to
    // select the new item before calling.
    const int item = cbPresets->ItemIndex();
    m_presets.lastPreset = item > 0 ? cbPresets->Text() : std::string(kLastOnePresetName);
    SavePresets();
}

void TfrmMultiRename::UpdatePresetCommands()
{
    // The menu items and the command table follow the actions.
    for (const TCommandEntry& entry : kCommands)
        if (entry.name.starts_with("cm_LoadPreset") || entry.name == "cm_SavePreset" ||
            entry.name == "cm_RenamePreset" || entry.name == "cm_DeletePreset")
            ActionOf(entry.name)->SetEnabled(PresetCommandEnabled(entry.name, *cbPresets));
}

// Rebuilds the box and reloads the selected preset. An empty name keeps the present selection by
// its text, the fresh marker selects item 0 without loading, and any other name is selected if the
// box has it.
void TfrmMultiRename::FillPresetsList(const std::string& name)
{
    std::string select = name;
    if (name.empty() && cbPresets->ItemIndex() >= 0)
        select = cbPresets->Text();
    std::vector<std::string> items{std::string(rsMulRenLastPreset.Text())};
    // Preset 0 is the reserved one and is represented by the translated caption at the front, so
    // the named presets start at 1. This keeps box positions and list positions equal as long as
    // no duplicate name is skipped.
    for (size_t i = 1; i < m_presets.list.size(); ++i)
        if (std::find(items.begin(), items.end(), m_presets.list[i].name) == items.end())
            items.push_back(m_presets.list[i].name);
    cbPresets->SetItems(items);
    if (name == kLastOnePresetName || name == kFreshMasksMarker)
        cbPresets->SetItemIndex(0);
    else if (const int at = cbPresets->IndexOf(select); at >= 0)
        cbPresets->SetItemIndex(at);
    // A name that is no longer there ends on the reserved item, so the box has a selection
    // afterwards.
    if (cbPresets->ItemIndex() < 0)
        cbPresets->SetItemIndex(0);
    if (name != kFreshMasksMarker)
    {
        const int item = cbPresets->ItemIndex();
        // Item 0 shows a translated caption, which is not the name under which the preset is held,
        // so the reserved name is passed for it.
        cm_LoadPreset({"name=" + (item > 0 ? cbPresets->Text() : std::string(kLastOnePresetName))});
        UpdatePresetCommands();
    }
}

// Leaves the controls and the selection untouched if the user cancels or the name is unknown.
void TfrmMultiRename::cm_LoadPreset(const std::vector<std::string>& params)
{
    if (!CanLeaveModifiedPreset())
        return;
    const std::string name = PresetNameFromParams(params, cbPresets->Items());
    const int at = m_presets.IndexOfName(name);
    if (at < 0)
        return;
    ApplyPreset(m_presets.list[static_cast<size_t>(at)]);
    m_presets.lastPreset = m_presets.list[static_cast<size_t>(at)].name;
    // List position 0 maps straight to item 0, since its name is not the text shown there. Should
    // a named preset be missing from the box, IndexOf gives -1 and max selects item 0.
    const int item = at == 0 ? 0 : cbPresets->IndexOf(m_presets.list[static_cast<size_t>(at)].name);
    cbPresets->SetItemIndex(std::max(0, item));
    // The controls now match the preset, so the box goes back to the saved state; the command
    // states depend on it and are updated afterwards.
    cbPresets->SetEnabled(true);
    UpdatePresetCommands();
}

void TfrmMultiRename::cm_SavePreset()
{
    if (cbPresets->ItemIndex() <= 0)
        return;
    StorePreset(cbPresets->Text());
    cbPresets->SetEnabled(true);
}

// With a name in the parameters no input is asked for, but overwriting another existing preset
// still needs a confirmation.
void TfrmMultiRename::cm_SavePresetAs(const std::vector<std::string>& params)
{
    std::string name = PresetNameFromParams(params, cbPresets->Items());
    if (name.empty())
    {
        name = m_presets.lastPreset != kLastOnePresetName ? m_presets.lastPreset
                                                          : std::string(rsMulRenDefaultPresetName.Text());
        if (!controls::ShowInputQuery(Caption(), std::string(rsMulRenPromptNewPresetName.Text()), name) || name.empty())
            return;
    }
    // Both names have a fixed meaning elsewhere, so neither can be used for a preset of the user.
    if (name == kLastOnePresetName || name == kFreshMasksMarker)
        return;
    // Saving over the preset used last is taken as intended and is not asked about.
    if (name != m_presets.lastPreset && m_presets.IndexOfName(name) >= 0 &&
        !controls::MsgYesNo(rtl::Format(rsMulRenPresetAlreadyExists.Text(), {name}), filesources::msmbNo))
        return;
    if (cbPresets->IndexOf(name) < 0)
        cbPresets->AddItem(name);
    // Selected before StorePreset, which reads the last preset from the box. In the other order
    // the previously selected name would be noted.
    cbPresets->SetItemIndex(cbPresets->IndexOf(name));
    StorePreset(name);
    cbPresets->SetEnabled(true);
    UpdatePresetCommands();
}

void TfrmMultiRename::cm_RenamePreset()
{
    const int item = cbPresets->ItemIndex();
    if (item <= 0 || item >= static_cast<int>(m_presets.list.size()))
        return;
    const std::string old = cbPresets->Text();
    std::string name = old;
    if (!controls::ShowInputQuery(Caption(), std::string(rsMulRenPromptForSavedPresetName.Text()), name) ||
        name.empty() || name == old)
        return;
    const int self = m_presets.IndexOfName(old);
    const int other = m_presets.IndexOfName(name);
    if (other >= 0 && other != self)
    {
        if (!controls::MsgYesNo(std::string(rsMulRenPresetNameExists.Text()), filesources::msmbNo))
            return;
        // The user agreed to replace the preset that already has this name, so that one goes and
        // the renamed one keeps its own values.
        m_presets.list.erase(m_presets.list.begin() + other);
    }
    // Looked up again because the erase may have moved it: with the other preset at 2 and this one
    // at 4, it is now at 3.
    m_presets.list[static_cast<size_t>(m_presets.IndexOfName(old))].name = name;
    FillPresetsList(name);
}

void TfrmMultiRename::cm_DeletePreset(const std::vector<std::string>& params)
{
    std::string name = PresetNameFromParams(params, cbPresets->Items());
    if (name.empty() && cbPresets->ItemIndex() > 0)
        name = cbPresets->Text();
    const int at = m_presets.IndexOfName(name);
    // Position 0 is the reserved preset and cannot be deleted, and -1 means there is no such name.
    // The question is asked only after these tests.
    if (name.empty() || at <= 0 ||
        !controls::MsgYesNo(rtl::Format(rsMulRenDeletePreset.Text(), {name}), filesources::msmbNo))
        return;
    m_presets.list.erase(m_presets.list.begin() + at);
    // Noted before the box is changed, as it decides whether the reserved preset is loaded next or
    // the present selection stays.
    const bool selected = cbPresets->Text() == name;
    SavePresets();
    if (selected)
        cbPresets->SetItemIndex(0);
    FillPresetsList(selected ? std::string(kLastOnePresetName) : std::string());
}

void TfrmMultiRename::cm_SortPresets()
{
    // With fewer than three entries there is at most one named preset beside the reserved one, and
    // nothing to sort.
    if (!CanLeaveModifiedPreset() || m_presets.list.size() < 3)
        return;
    std::vector<std::string> names;
    for (size_t i = 1; i < m_presets.list.size(); ++i)
        names.push_back(m_presets.list[i].name);
    if (ShowSortAnything(this, std::string(rsMulRenSortingPresets.Text()), names) != mrOk)
        return;
    // The reserved preset stays out of the dialog and goes back to the front, because position 0
    // identifies it everywhere else.
    std::vector<TMultiRenamePreset> sorted{m_presets.list.front()};
    for (const std::string& name : names)
        if (const int at = m_presets.IndexOfName(name); at > 0)
            sorted.push_back(m_presets.list[static_cast<size_t>(at)]);
    // The new order is taken only if it has as many presets as before, so a name that was not
    // found cannot make the list shorter.
    if (sorted.size() == m_presets.list.size())
        m_presets.list = std::move(sorted);
    FillPresetsList({});
}

void TfrmMultiRename::cm_DropDownPresetList()
{
    // A changed preset keeps the box disabled, and a disabled control cannot take the focus. The
    // question about the changes therefore comes first, and the box is enabled only if the user
    // does not cancel.
    if (!cbPresets->Enabled() && CanLeaveModifiedPreset())
        cbPresets->SetEnabled(true);
    if (cbPresets->CanFocus())
    {
        cbPresets->SetFocus();
        cbPresets->SetDroppedDown(true);
    }
}

} // namespace multirename
