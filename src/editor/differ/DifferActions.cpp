// The differ window's actions, menus, tool bar, side boxes and encoding menus, and its place among
// the command-owning windows.
#include "config/ConfigKeys.h"
#include "controls/FileNameEdit.h"
#include "controls/ShowMsg.h"
#include "editor/differ/DifferWindow.h"
#include "foundation/ConvEncoding.h"
#include "main/commands/CommandTexts.h"
#include "main/datamodules/ComData.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/ToolBar.h"
#include "platform/rtl/ResourceStrings.h"

#include <windows.h>

namespace editor::differ
{
namespace
{

// Used as the category of each action, as the form name for the hotkeys and as the name the
// commands are registered under, so one change here moves all three together.
constexpr std::string_view kFormName = "Differ";
const rtl::ResourceString rsDifferAbout{"ulng.rsdifferabout",
                                        "Compare files\r\n\r\nShows two files side by side, as text or as bytes."};

using commands::CommandMethod;
// Each command has an action in kActions whose name differs only in the prefix, such as cm_Reload
// and actReload. BuildActions gives those actions no handler of its own and leaves them to
// TFormCommands.
const commands::TCommandMethodEntry kMethods[] = {
    {"cm_Reload", CommandMethod<&TfrmDiffer::cm_Reload>},
    {"cm_SaveLeft", CommandMethod<&TfrmDiffer::cm_SaveLeft>},
    {"cm_SaveRight", CommandMethod<&TfrmDiffer::cm_SaveRight>},
    {"cm_Exit", CommandMethod<&TfrmDiffer::cm_Exit>},
    {"cm_FirstDifference", CommandMethod<&TfrmDiffer::cm_FirstDifference>},
    {"cm_LastDifference", CommandMethod<&TfrmDiffer::cm_LastDifference>},
    {"cm_NextDifference", CommandMethod<&TfrmDiffer::cm_NextDifference>},
    {"cm_PrevDifference", CommandMethod<&TfrmDiffer::cm_PrevDifference>},
    {"cm_CopyLeftToRight", CommandMethod<&TfrmDiffer::cm_CopyLeftToRight>},
    {"cm_CopyRightToLeft", CommandMethod<&TfrmDiffer::cm_CopyRightToLeft>},
    {"cm_Find", CommandMethod<&TfrmDiffer::cm_Find>},
    {"cm_FindNext", CommandMethod<&TfrmDiffer::cm_FindNext>},
    {"cm_FindPrev", CommandMethod<&TfrmDiffer::cm_FindPrev>},
    {"cm_FindReplace", CommandMethod<&TfrmDiffer::cm_FindReplace>},
    {"cm_GotoLine", CommandMethod<&TfrmDiffer::cm_GotoLine>},
};

// The pictures of the editor image list the actions show.
enum EditorImage
{
    // The values are written out because they are positions in the list that
    // datamodules::EditorImages() gives. Renumbering one makes its actions show another picture.
    kImageOpen = 1,
    kImageSave = 2,
    kImageSaveAs = 3,
    kImageCut = 5,
    kImageCopy = 6,
    kImagePaste = 7,
    kImageUndo = 8,
    kImageRedo = 9,
    kImageFind = 10,
    kImageReplace = 11,
    kImageExit = 12,
    kImageAbout = 13,
    kImageDelete = 14,
    kImageSelectAll = 15,
    kImageGotoLine = 16,
    kImageReload = 17,
    kImageSaveSide = 34,
    kImageSaveSideAs = 35,
    kImageCompare = 36,
    kImageLast = 37,
    kImageNext = 38,
    kImagePrevious = 39,
    kImageFirst = 40,
    kImageCancel = 41,
    kImageCopyLeft = 42,
    kImageCopyRight = 43,
    kImageEncoding = 44,
};

// One row of the table from which BuildActions makes the actions.
struct TActionSpec
{
    // The key FindAction looks the action up by; menus, tool bar and handlers all spell it again.
    const char* name;
    const char* caption;
    const char* hint; // empty: the caption
    // An EditorImage value, or -1 for an action that names no picture.
    int image;
    // Passed to SetAutoCheck. The rows with true here are the ones BuildActions wires through
    // onChecked, so a new option needs both.
    bool check;
};

// A name used with the `on`, `onChecked` or `enable` helpers must have a row here, because they
// dereference what FindAction returns without a test. Removing or renaming a row means changing
// those uses, the menus and the tool bar as well.
const TActionSpec kActions[] = {
    {"actReload", "&Reload", "Reload", kImageReload, false},
    {"actSave", "Save", "", kImageSave, false},
    {"actSaveAs", "Save as...", "", kImageSaveAs, false},
    {"actSaveLeft", "Save Left", "", kImageSaveSide, false},
    {"actSaveRight", "Save Right", "", kImageSaveSide, false},
    {"actSaveLeftAs", "Save Left As...", "", kImageSaveSideAs, false},
    {"actSaveRightAs", "Save Right As...", "", kImageSaveSideAs, false},
    {"actOpenLeft", "Open Left...", "", kImageOpen, false},
    {"actOpenRight", "Open Right...", "", kImageOpen, false},
    {"actExit", "E&xit", "", kImageExit, false},
    {"actEditUndo", "Undo", "", kImageUndo, false},
    {"actEditRedo", "Redo", "", kImageRedo, false},
    {"actEditCut", "Cut", "", kImageCut, false},
    {"actEditCopy", "Copy", "", kImageCopy, false},
    {"actEditPaste", "Paste", "", kImagePaste, false},
    {"actEditDelete", "Delete", "", kImageDelete, false},
    {"actEditSelectAll", "Select &All", "", kImageSelectAll, false},
    {"actFind", "&Find", "Find", kImageFind, false},
    {"actFindNext", "Find next", "", -1, false},
    {"actFindPrev", "Find previous", "", -1, false},
    {"actFindReplace", "&Replace", "Replace", kImageReplace, false},
    {"actGotoLine", "Goto Line...", "Goto Line", kImageGotoLine, false},
    {"actStartCompare", "Compare", "", kImageCompare, false},
    {"actCancelCompare", "Cancel", "", kImageCancel, false},
    {"actFirstDifference", "First Difference", "", kImageFirst, false},
    {"actLastDifference", "Last Difference", "", kImageLast, false},
    {"actNextDifference", "Next Difference", "", kImageNext, false},
    {"actPrevDifference", "Previous Difference", "", kImagePrevious, false},
    {"actCopyLeftToRight", "Copy Block Right", "", kImageCopyRight, false},
    {"actCopyRightToLeft", "Copy Block Left", "", kImageCopyLeft, false},
    {"actBinaryCompare", "Binary Mode", "", -1, true},
    {"actIgnoreCase", "Ignore Case", "", -1, true},
    {"actIgnoreWhiteSpace", "Ignore Blanks", "", -1, true},
    {"actPaintBackground", "Paint Background", "", -1, true},
    {"actLineDifferences", "Line Differences", "", -1, true},
    {"actKeepScrolling", "Keep Scrolling", "", -1, true},
    {"actAutoCompare", "Auto Compare", "", -1, true},
    {"actAbout", "About", "", kImageAbout, false},
};

} // namespace

// Ties the method table to this window class; RegisterDifferCommands hands it to the command
// registry.
const commands::TCommandClass TfrmDiffer::kCommandClass{"TfrmDiffer", nullptr, kMethods};

// Callers either name a row of kActions and use the result directly, or, like SetChecked, allow
// for null.
framework::Action* TfrmDiffer::FindAction(std::string_view name) const
{
    return m_actionList->Find(name);
}

// A name without an action is passed over. UpdateActions uses this to make the check marks follow
// the window's own fields.
void TfrmDiffer::SetChecked(std::string_view action, bool checked)
{
    if (framework::Action* found = FindAction(action))
        found->SetChecked(checked);
}

// Works in three steps: make all actions from the table, attach the handlers that belong to this
// window, then let TFormCommands bind the rest. It has to run before the menus, the tool bar and
// the side boxes are built, since they look their actions up by name.
void TfrmDiffer::BuildActions()
{
    m_actionList = &Make<framework::ActionList>();
    m_actionList->SetName("ActionList");
    m_actionList->SetImages(datamodules::EditorImages());
    for (const TActionSpec& spec : kActions)
    {
        framework::Action& action = m_actionList->Add(spec.name, spec.caption);
        action.SetHint(*spec.hint ? spec.hint : spec.caption);
        action.SetImageIndex(spec.image);
        action.SetAutoCheck(spec.check);
        action.SetCategory(std::string(kFormName));
    }
    // Wraps a handler without arguments for onExecute, which also passes the action. The handler
    // is moved into the closure, so it lives as long as the action keeps it.
    const auto on = [this](std::string_view name, std::function<void()> handler)
    { FindAction(name)->onExecute = [handler = std::move(handler)](framework::Action&) { handler(); }; };
    // The handler receives the state the action holds when onExecute runs. Nothing is toggled
    // here; that is left to the auto check set from the table.
    const auto onChecked = [this](std::string_view name, std::function<void(bool)> handler)
    {
        FindAction(name)->onExecute = [handler = std::move(handler)](framework::Action& action)
        { handler(action.Checked()); };
    };
    // The side is chosen when the action runs, not when it is built, so it follows the focused
    // pane. Running the side's own action keeps one path for saving, whichever item was used. If
    // the left pane is not the focused one, the right is meant.
    on("actSave", [this] { FindAction(m_focusedPane == m_left ? "actSaveLeft" : "actSaveRight")->Execute(); });
    on("actSaveAs", [this] { FindAction(m_focusedPane == m_left ? "actSaveLeftAs" : "actSaveRightAs")->Execute(); });
    on("actSaveLeftAs", [this] { SaveSideAs(true); });
    on("actSaveRightAs", [this] { SaveSideAs(false); });
    on("actOpenLeft", [this] { OpenSide(true); });
    on("actOpenRight", [this] { OpenSide(false); });
    // The closure keeps only the pointer, which stays valid because string literals live as long
    // as the program. EditAction tells the operations apart by this same name.
    for (const char* edit : {"actEditUndo", "actEditRedo", "actEditCut", "actEditCopy", "actEditPaste", "actEditDelete",
                             "actEditSelectAll"})
        on(edit, [this, edit] { EditAction(edit); });
    on("actStartCompare", [this] { StartCompare(); });
    on("actCancelCompare", [this] { CancelCompare(); });
    onChecked("actBinaryCompare", [this](bool checked) { SetBinaryMode(checked); });
    onChecked("actIgnoreCase", [this](bool checked) { SetIgnoreCase(checked); });
    onChecked("actIgnoreWhiteSpace", [this](bool checked) { SetIgnoreWhiteSpace(checked); });
    onChecked("actPaintBackground", [this](bool checked) { SetPaintBackground(checked); });
    onChecked("actLineDifferences", [this](bool checked) { SetLineDifferences(checked); });
    onChecked("actKeepScrolling", [this](bool checked) { SetKeepScrolling(checked); });
    onChecked("actAutoCompare", [this](bool checked) { SetAutoCompare(checked); });
    on("actAbout", [this] { controls::ShowMessageBox(rsDifferAbout.Str(), Caption(), MB_OK | MB_ICONINFORMATION); });
    // The command actions run their commands through the table, which binds them now.
    m_formCommands = &Make<commands::TFormCommands>(*this, m_actionList);
}

// Needs the actions from BuildActions. It builds the main menu first, then the popups, and fills
// the encoding lists last, when all four menus that hold them exist.
void TfrmDiffer::BuildMenus()
{
    m_mainMenu = &Make<framework::MainMenu>();
    m_mainMenu->SetName("MainMenu");
    // Without settings the menu goes without pictures.
    if (DifferSettings() && DifferSettings()->iconsShowInMenusEnabled)
        m_mainMenu->SetImages(datamodules::EditorImages());
    // Only the first character is tested for a separator, which is enough because every action
    // name begins with "act". An item is added with an empty caption, as its action describes it.
    const auto items = [this](framework::MenuItem& menu, std::initializer_list<const char*> actions)
    {
        for (const char* name : actions)
        {
            if (*name == '-')
                menu.AddSeparator();
            else
                menu.Add({}).SetAction(FindAction(name));
        }
    };
    items(m_mainMenu->Add("&File"), {"actOpenLeft", "actOpenRight", "-", "actReload", "-", "actSave", "actSaveAs", "-",
                                     "actSaveLeft", "actSaveLeftAs", "actSaveRight", "actSaveRightAs", "-", "actExit"});
    items(m_mainMenu->Add("&Edit"),
          {"actEditUndo", "actEditRedo", "-", "actEditCut", "actEditCopy", "actEditPaste", "actEditDelete",
           "actEditSelectAll", "-", "actFind", "actFindNext", "actFindPrev", "actFindReplace", "actGotoLine"});
    items(m_mainMenu->Add("&Options"),
          {"actBinaryCompare", "-", "actIgnoreCase", "actIgnoreWhiteSpace", "-", "actPaintBackground",
           "actLineDifferences", "actKeepScrolling", "-", "actAutoCompare"});
    items(m_mainMenu->Add("&Actions"),
          {"actStartCompare", "actCancelCompare", "-", "actFirstDifference", "actPrevDifference", "actNextDifference",
           "actLastDifference", "-", "actCopyLeftToRight", "actCopyRightToLeft"});
    // The two submenus stay empty here; BuildEncodingMenu fills them at the end.
    framework::MenuItem& encoding = m_mainMenu->Add("En&coding");
    m_miEncodingLeft = &encoding.Add("&Left");
    m_miEncodingLeft->SetName("miEncodingLeft");
    m_miEncodingRight = &encoding.Add("&Right");
    m_miEncodingRight->SetName("miEncodingRight");
    // This item sits on the menu bar itself and runs its action directly, without a drop-down.
    m_mainMenu->Add({}).SetAction(FindAction("actAbout"));
    SetMenu(m_mainMenu);

    m_contextMenu = &Make<framework::PopupMenu>();
    m_contextMenu->SetName("ContextMenu");
    items(m_contextMenu->Items(),
          {"actEditUndo", "-", "actEditCut", "actEditCopy", "actEditPaste", "actEditDelete", "-", "actEditSelectAll"});
    m_pmEncodingLeft = &Make<framework::PopupMenu>();
    m_pmEncodingLeft->SetName("pmEncodingLeft");
    m_pmEncodingRight = &Make<framework::PopupMenu>();
    m_pmEncodingRight->SetName("pmEncodingRight");

    // Each side's encodings are listed twice, in the main menu and in a popup, since each menu has
    // its own items. UpdateEncodingMenus keeps both in step. The group number belongs to the side:
    // 1 is left and 2 is right in both places.
    BuildEncodingMenu(*m_miEncodingLeft, true, 1);
    BuildEncodingMenu(*m_miEncodingRight, false, 2);
    BuildEncodingMenu(m_pmEncodingLeft->Items(), true, 1);
    BuildEncodingMenu(m_pmEncodingRight->Items(), false, 2);
}

// Needs the actions from BuildActions. The order of the names is the order in which the buttons
// are added.
void TfrmDiffer::BuildToolBar()
{
    m_toolBar = &Add<framework::ToolBar>();
    m_toolBar->SetName("ToolBar");
    m_toolBar->SetAlign(framework::Align::Top);
    m_toolBar->SetAutoSize(true);
    // The icon theme has no pictures for these commands: the buttons say what they do.
    const int toolSize = DifferSettings() ? DifferSettings()->iconsToolSize : 24;
    // The 6 leaves room around the picture size: the default of 24 gives a height of 30 before
    // scaling.
    m_toolBar->SetButtonHeight(Scale96(toolSize + 6));
    for (const char* name : {"actReload", "actSave", "actSaveAs", "-", "actStartCompare", "actCancelCompare", "-",
                             "actNextDifference", "actPrevDifference", "actLastDifference", "actFirstDifference", "-",
                             "actCopyRightToLeft", "actCopyLeftToRight", "-", "actEditUndo", "actEditRedo"})
    {
        framework::ToolButton& button = m_toolBar->AddButton<framework::CaptionToolButton>();
        // A separator is a disabled button without an action. Its auto size is turned off so that
        // the fixed width holds, and it must be skipped before the lookup below, which knows no
        // action called "-".
        if (*name == '-')
        {
            button.SetEnabled(false);
            button.SetAutoSize(false);
            button.SetWidth(Scale96(8));
            continue;
        }
        // The action is set before the width is measured, because the measure depends on the
        // caption the action brings.
        button.SetAction(FindAction(name));
        button.SetShowHint(true);
        // The bar places its buttons by their widths and sizes none itself.
        button.SetWidth(button.MeasureContent(0).width);
    }
}

// Builds the row above one pane: two save buttons, the encoding button and the file name box. The
// side's panel and the actions must exist by then; the encoding popup is asked for only when its
// button is clicked.
void TfrmDiffer::BuildSideBox(bool left)
{
    framework::Panel& panel = left ? *m_leftPanel : *m_rightPanel;
    framework::Panel& box = panel.Add<framework::Panel>();
    box.SetName(left ? "pnlLeftBox" : "pnlRightBox");
    box.SetAlign(framework::Align::Top);
    box.SetBevelOuter(framework::Bevel::None);
    box.SetShowCaption(false);
    box.SetAutoSize(true);
    // With an action the button takes its text and state from there. With a null action the
    // caption must be given, and the button gets the encoding hint and no behaviour until the
    // caller sets onClick.
    const auto button = [&box, this](const char* action, const char* caption = nullptr)
    {
        framework::SpeedButton& made = box.Add<framework::SpeedButton>();
        made.SetAlign(framework::Align::Left);
        made.SetShowHint(true);
        if (action)
            made.SetAction(FindAction(action));
        else
        {
            made.SetHint("Encoding");
            made.SetCaption(caption);
        }
        made.SetAutoSize(true);
        return &made;
    };
    button(left ? "actSaveLeft" : "actSaveRight");
    button(left ? "actSaveLeftAs" : "actSaveRightAs");
    framework::SpeedButton* encoding = button(nullptr, "Encoding");
    encoding->SetName(left ? "btnLeftEncoding" : "btnRightEncoding");
    encoding->onClick = [this, left](framework::Control&)
    {
        // GetCursorPos gives screen coordinates, so the menu opens at the mouse wherever the
        // button stands.
        POINT cursor{};
        ::GetCursorPos(&cursor);
        EncodingMenu(left).Popup({cursor.x, cursor.y});
    };
    (left ? m_leftEncodingButton : m_rightEncodingButton) = encoding;
    // Added after the buttons, which are aligned left, so that it fills what they leave of the
    // row.
    controls::TFileNameEdit& name = box.Add<controls::TFileNameEdit>();
    name.SetName(left ? "edtFileNameLeft" : "edtFileNameRight");
    name.SetAlign(framework::Align::Client);
    name.filter = "*|*";
    name.onAcceptFileName = [this, left](controls::TFileNameEdit&, std::string& chosen)
    {
        // The box takes the name once the side has read it.
        const std::string picked = chosen;
        // The name is captured as a copy, because `chosen` is a reference into the caller and the
        // queued call runs after this handler has returned. The reading is done by AcceptFileName.
        framework::Application::Instance().QueueAsyncCall([this, left, picked] { AcceptFileName(left, picked); }, this);
        return true;
    };
    (left ? m_leftNameEdit : m_rightNameEdit) = &name;
}

// The caption doubles as the data: the click handler passes it on as the encoding, and
// CheckEncodingItem compares it. Decorating or translating the captions would break both.
void TfrmDiffer::BuildEncodingMenu(framework::MenuItem& menu, bool left, int groupIndex)
{
    for (const std::string& encoding : foundation::ListTextEncodings())
    {
        framework::MenuItem& item = menu.Add(encoding);
        item.SetRadioItem(true);
        item.SetGroupIndex(groupIndex);
        item.onClick = [this, left](framework::MenuItem& clicked) { ChooseEncoding(left, clicked.Caption()); };
    }
}

// Both names go through DifferEncodingKey, so spellings that share a key count as the same
// encoding. Every item is set, which clears the previous mark; if none matches, the menu shows no
// mark at all.
void TfrmDiffer::CheckEncodingItem(framework::MenuItem& menu, const std::string& encoding)
{
    const std::string key = DifferEncodingKey(encoding);
    for (framework::MenuItem* item : menu.Items())
        item->SetChecked(DifferEncodingKey(item->Caption()) == key);
}

// The side is found by comparing addresses, so any pane other than the left one is taken for the
// right.
void TfrmDiffer::UpdateEncodingMenus(const TSynDiffEdit& pane)
{
    const bool left = &pane == m_left;
    CheckEncodingItem(EncodingSubMenu(left), pane.Encoding());
    CheckEncodingItem(EncodingMenu(left).Items(), pane.Encoding());
}

// Copies the window's state into the actions, so call it after a change to one of the fields read
// here. Before BuildActions has run there is nothing to update and it returns.
void TfrmDiffer::UpdateActions()
{
    if (!m_actionList)
        return;
    const bool running = Comparing();
    const bool text = !m_binaryMode;
    const auto enable = [this](std::string_view name, bool enabled) { FindAction(name)->SetEnabled(enabled); };
    // While a compare runs, Compare is off and Cancel is on. Otherwise Cancel is off, and Compare
    // depends on m_startCompareEnabled.
    enable("actStartCompare", m_startCompareEnabled && !running);
    enable("actCancelCompare", running);
    // Asks m_binary itself and not `running`: only a binary compare in progress locks the mode
    // switch.
    enable("actBinaryCompare", !m_binary.Running());
    // CopyBlock makes its own checks too, so a call that does not come through these actions is
    // still refused in binary mode.
    enable("actCopyLeftToRight", text && m_startCompareEnabled && !running);
    enable("actCopyRightToLeft", text && m_startCompareEnabled && !running);
    // Saving writes the text panes, which are not what binary mode shows. SaveSide and SaveSideAs
    // refuse in that mode as well.
    for (const char* save : {"actSave", "actSaveAs", "actSaveLeft", "actSaveRight", "actSaveLeftAs", "actSaveRightAs"})
        enable(save, text);
    // Enabled and checked come from separate fields, so the user's choice is kept while the option
    // is greyed out.
    enable("actLineDifferences", m_lineDifferencesEnabled);
    SetChecked("actLineDifferences", m_lineDifferences);
    SetChecked("actBinaryCompare", m_binaryMode);
    SetChecked("actIgnoreCase", m_ignoreCase);
    SetChecked("actIgnoreWhiteSpace", m_ignoreWhiteSpace);
    SetChecked("actPaintBackground", m_paintBackground);
    SetChecked("actKeepScrolling", m_keepScrolling);
    SetChecked("actAutoCompare", m_autoCompare);
}

// Dereferences the action list, so it must follow BuildActions. The flag is set only on success
// and tells UnregisterHotkeys whether there is anything to undo.
void TfrmDiffer::RegisterHotkeys()
{
    if (hotkeys::RegisterFormWithActions(*this, kFormName, *m_actionList))
        m_hotkeysRegistered = true;
}

// The manager can be null, and then only the flag is cleared. Since the flag is cleared in either
// case, a second call does nothing.
void TfrmDiffer::UnregisterHotkeys()
{
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager && m_hotkeysRegistered)
        manager->UnRegisterForm(*this);
    m_hotkeysRegistered = false;
}

// Needs no window: it passes on only the static command class and its names.
void RegisterDifferCommands()
{
    commands::RegisterCommandsForm(TfrmDiffer::kCommandClass, std::string(kFormName), commands::rsHotkeyCategoryDiffer);
}

} // namespace editor::differ
