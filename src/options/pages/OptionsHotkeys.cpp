/*
 * Edits the key typing choices and the hot-key setups. The hot-key page works on the keys held by
 * hotkeys::HotMan(): the chosen category gives a form name, FillCommandList lists that form's
 * commands, and the selected command's keys go through FillHotkeyList into the second grid. An
 * accepted dialog or a deletion sets m_modified, and WriteActiveSetup writes the keys to the file
 * named in the settings. Both grids keep their titles in row 0, so row r shows entry r - 1 of
 * m_rows or m_hotkeyItems. The categories must be filled before the commands, which read the
 * chosen one.
 */
#include "options/pages/OptionsHotkeys.h"

#include "config/ConfigFiles.h"
#include "config/ConfigPaths.h"
#include "config/DefaultHotkeys.h"
#include "controls/ShowMsg.h"
#include "foundation/StringUtils.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/FormCommands.h"
#include "main/commands/IFormCommands.h"
#include "options/EditHotkey.h"
#include "options/OptionsPageRules.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"
#include "platform/framework/Application.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8Case.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorKeyboard{"ulng.rsoptionseditorkeyboard", "Keys"};
const foundation::ResourceString rsOptionsEditorHotkeys{"ulng.rsoptionseditorhotkeys", "Hot keys"};
// KeyTypingItemIndex and KeyTypingActionOf work with the position of an entry in this list, so a
// translation may change the words but not their order or number.
const foundation::ResourceString rsOptKeyTypingActions{"ulng.rsoptkeytypingactions",
                                                       "None;Command Line;Quick Search;Quick Filter"};
// The position is the sort order itself: 0 by name, 1 grouped by key, 2 one row per key. That
// number is stored in the settings and compared throughout the page, so the three entries must
// keep their places.
const foundation::ResourceString rsHotkeySortOrder{
    "ulng.rshotkeysortorder", "By command name;By shortcut key (grouped);By shortcut key (one per row)"};
const foundation::ResourceString rsHotkeyModified{"ulng.rsmsghotkeysmodified",
                                                  "\"%s\" setup has been modified.\nDo you want to save it now?"};
const foundation::ResourceString rsHotkeyNewName{"ulng.rsmsgnewname", "New name"};
const foundation::ResourceString rsHotkeyInputNewName{"ulng.rsmsginputnewname", "Input your new name"};
const foundation::ResourceString rsHotkeySetupExists{
    "ulng.rsmsgsetupexists", "A setup with that name already exists.\nDo you want to overwrite it?"};
const foundation::ResourceString rsHotkeyCopyOf{"ulng.rsmsgcopyof", "Copy of %s"};
const foundation::ResourceString rsHotkeyKeepOne{"ulng.rsmsgkeepone", "You must keep at least one shortcut file."};
const foundation::ResourceString rsHotkeyEraseSetup{"ulng.rsmsgerasesetup",
                                                    "Are you sure you want to erase setup \"%s\"?"};
const foundation::ResourceString rsHotkeyRestoreDefault{"ulng.rsmsgrestoredefault",
                                                        "Are you sure you want to restore default?"};
const foundation::ResourceString rsHotkeyPlainName{
    "ulng.rsmsgplainsetupname", "A setup name is a file name in the configuration folder: no folder, drive or device."};

constexpr Color kHotkeysTextColor = 255; // red

// Compares without regard to case, for setup file names, which Windows does not tell apart by
// case, and for category captions.
bool SameText(std::string_view a, std::string_view b)
{
    return rtl::Utf8LowerCase(a) == rtl::Utf8LowerCase(b);
}

std::string Joined(const TStringArray& parts, const char* separator)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? separator : "") + parts[i];
    return text;
}

// Only the first %s is replaced, and the value is not searched again, so a setup name that itself
// contains %s stays as it is. A text without %s comes back unchanged.
std::string FormatOne(const std::string& format, const std::string& value)
{
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// Each column as wide as its widest text and a little more. The texts repeat from one filter letter
// to the next, so their widths are kept (for the grid's font and density) instead of measured again.
std::vector<int> AutoSizeGrid(StringGrid& grid, TTextWidths& known)
{
    // A width holds only for the font and density it was measured with, so a change of either
    // empties the store. So does passing 20000 texts, which keeps it from growing without end.
    const HFONT font = grid.GetFont().Handle(grid.Dpi());
    if (known.font != font || known.dpi != grid.Dpi() || known.byText.size() > 20000)
        known = {font, grid.Dpi(), {}};
    // The screen context and the canvas are made at the first text whose width is not known. When
    // every text is known, the grid is sized without either.
    std::unique_ptr<WindowDc> screen;
    std::unique_ptr<Canvas> canvas;
    const auto measure = [&](const std::string& text)
    {
        const auto found = known.byText.find(text);
        if (found != known.byText.end())
            return found->second;
        if (!canvas)
        {
            screen = std::make_unique<WindowDc>(nullptr);
            canvas = std::make_unique<Canvas>(screen->Get(), grid.Dpi());
            canvas->SetFont(grid.GetFont());
        }
        return known.byText[text] = canvas->TextWidth(text);
    };
    const int margin = grid.Scale96(12);
    std::vector<int> widths;
    for (int col = 0; col < grid.ColCount(); ++col)
    {
        // 40 is the least width, also for a column without text. With a margin of 12, a widest
        // text of 20 still gives 40, and one of 50 gives 62. The title row is measured too, so a
        // title is not cut by narrow data.
        int width = 40;
        for (int row = 0; row < grid.RowCount(); ++row)
            if (const std::string& text = grid.Cell(col, row); !text.empty())
                width = std::max(width, measure(text) + margin);
        grid.SetColWidth(col, width);
        widths.push_back(width);
    }
    return widths;
}

// Leaves the grid with the title row alone. That is the empty state throughout this page: a row
// count of 1 means no data, and data rows start at 1.
StringGrid& SetUpGrid(StringGrid& grid, const std::vector<std::string>& titles)
{
    grid.SetColCount(static_cast<int>(titles.size()));
    grid.SetRowCount(1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetOption(GridRowSelect, true);
    grid.SetOption(GridColSizing, true);
    for (size_t i = 0; i < titles.size(); ++i)
        grid.SetCell(static_cast<int>(i), 0, titles[i]);
    return grid;
}

} // namespace

// Looks through the objects registered for the form and takes the first that either gives commands
// itself or owns something that does. Null means that there is no manager, that the form has no
// entry, or that no registered object has commands. The pointer still belongs to that object and
// must not be deleted.
commands::IFormCommands* FindFormCommands(const std::string& formName)
{
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
        if (hotkeys::THMForm* holder = manager->Forms().Find(formName))
            for (const hotkeys::THMObjectInstance& object : holder->Objects)
            {
                if (auto* formCommands = dynamic_cast<commands::IFormCommands*>(object.Instance))
                    return formCommands;
                if (auto* owner = dynamic_cast<commands::IFormCommandsOwner*>(object.Instance))
                    return &owner->OwnedFormCommands();
            }
    return nullptr;
}

// Fills the two lists side by side: descriptions[i] belongs to names[i], even where it is empty.
// With a live object of the form, names and captions come from it. Without one, the names are read
// from the form's registered command classes, and the captions stay empty, since they come from an
// object.
void CategoryCommands(const std::string& formName, TStringArray& names, TStringArray& descriptions)
{
    names.clear();
    descriptions.clear();
    commands::IFormCommands* formCommands = FindFormCommands(formName);
    if (formCommands != nullptr)
    {
        rtl::TStringList list;
        formCommands->GetCommandsList(list);
        for (int i = 0; i < list.Count(); ++i)
        {
            names.push_back(list[i]);
            descriptions.push_back(formCommands->GetCommandCaption(list[i], commands::cctLong));
        }
        return;
    }
    // The walk goes from the form's class to its bases, and a name counts once. If the class has
    // cm_Copy and its base has cm_Copy and cm_Exit, the result is cm_Copy, cm_Exit. Methods
    // without the cm_ prefix are left out.
    std::set<std::string> seen;
    for (const commands::TCommandClass* formClass = commands::GetCommandsForm(formName); formClass != nullptr;
         formClass = formClass->base)
        for (const commands::TCommandMethodEntry& entry : formClass->methods)
            if (entry.name.starts_with("cm_") && seen.insert(std::string(entry.name)).second)
            {
                names.emplace_back(entry.name);
                descriptions.emplace_back();
            }
}

// ---------------------------------------------------------------------------------------------------
// Keys

const TOptionsEditorClass TfrmOptionsKeyboard::kClass{
    "TfrmOptionsKeyboard",         &rsOptionsEditorKeyboard, {}, 26, false, "/configuration.html#ConfigKeys",
    &MakePage<TfrmOptionsKeyboard>};

TfrmOptionsKeyboard::TfrmOptionsKeyboard()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbTyping = &AddGroup(*this, "gbTyping", "Typing");
    const auto list = [this](const char* labelName, const char* caption, const char* name)
    {
        Panel& row = AddRow(*gbTyping);
        Label& label = AddLeft<Label>(row, labelName, caption);
        label.SetAutoSize(false);
        label.SetWidth(130);
        label.SetLayout(VerticalAlignment::Center);
        ComboBox& box = AddLeft<ComboBox>(row, name);
        box.SetStyle(ComboStyle::DropDownList);
        box.SetWidth(180);
        label.SetFocusControl(&box);
        return &box;
    };
    cbNoModifier = list("lblNoModifier", "&Letters:", "cbNoModifier");
    cbAlt = list("lblAlt", "Alt+L&etters:", "cbAlt");
    cbCtrlAlt = list("lblCtrlAlt", "Ctrl+Alt+Le&tters:", "cbCtrlAlt");
    cbLynxLike = &AddTop<CheckBox>(*this, "cbLynxLike", "Le&ft, Right arrows change directory (Lynx-like movement)");
    cbLynxLike->GetBorderSpacing().top = 8;
}

void TfrmOptionsKeyboard::Init()
{
    const std::vector<std::string> items = SplitItems(rsOptKeyTypingActions.Text());
    for (ComboBox* box : {cbNoModifier, cbAlt, cbCtrlAlt})
        box->SetItems(items);
}

void TfrmOptionsKeyboard::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    // The order here has to follow TKeyTypingModifier, because the loop's index serves as box, as
    // stored entry and as modifier. Save uses the same order; a change in one place alone would
    // store the choice for Alt under another modifier.
    ComboBox* boxes[] = {cbNoModifier, cbAlt, cbCtrlAlt};
    for (size_t i = 0; i < 3; ++i)
        boxes[i]->SetItemIndex(
            KeyTypingItemIndex(settings.keyTypingActions[i], static_cast<config::TKeyTypingModifier>(i)));
    cbLynxLike->SetChecked(settings.lynxLike);
}

TOptionsSaveFlags TfrmOptionsKeyboard::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    ComboBox* boxes[] = {cbNoModifier, cbAlt, cbCtrlAlt};
    for (size_t i = 0; i < 3; ++i)
        settings.keyTypingActions[i] = KeyTypingActionOf(boxes[i]->ItemIndex(), settings.keyTypingActions[i]);
    settings.lynxLike = cbLynxLike->Checked();
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Hot keys

void THotkeysCommandGrid::DrawCellContent(Canvas& canvas, int col, int row, const Rect& rect, unsigned state)
{
    // Only data cells with text, outside the selection, get the special colour. Titles and
    // selected cells go to the base class, which draws them like the rest of their row.
    if (col == hotkeysColumn && row >= FixedRows() && (state & GridStateSelected) == 0 && !Cell(col, row).empty())
    {
        canvas.SetTextColor(kHotkeysTextColor);
        DrawCellText(canvas, rect, Cell(col, row), Alignment::Left);
        return;
    }
    StringGrid::DrawCellContent(canvas, col, row, rect, state);
}

const TOptionsEditorClass TfrmOptionsHotkeys::kClass{
    "TfrmOptionsHotkeys",         &rsOptionsEditorHotkeys, {}, 5, false, "/configuration.html#ConfigHotKeys",
    &MakePage<TfrmOptionsHotkeys>};

TfrmOptionsHotkeys::TfrmOptionsHotkeys()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 6;

    Panel& files = AddRow(*this);
    lblSCFilesList = &AddLeft<Label>(files, "lblSCFilesList", "&Shortcut files:");
    lblSCFilesList->SetLayout(VerticalAlignment::Center);
    lbSCFilesList = &AddLeft<ComboBox>(files, "lbSCFilesList");
    lbSCFilesList->SetStyle(ComboStyle::DropDownList);
    lbSCFilesList->SetWidth(220);
    lblSCFilesList->SetFocusControl(lbSCFilesList);
    btnFileAction = &AddLeft<SpeedButton>(files, "btnFileAction", "...");
    btnFileAction->SetWidth(28);

    Panel& choices = AddRow(*this);
    const auto labelled =
        [&choices](Label*& label, const char* labelName, const char* caption, const char* name, int width)
    {
        label = &AddLeft<Label>(choices, labelName, caption);
        label->SetLayout(VerticalAlignment::Center);
        ComboBox& box = AddLeft<ComboBox>(choices, name);
        box.SetStyle(ComboStyle::DropDownList);
        box.SetWidth(width);
        box.GetBorderSpacing().right = 12;
        label->SetFocusControl(&box);
        return &box;
    };
    lbxCategories = labelled(lblCategories, "lblCategories", "C&ategories:", "lbxCategories", 150);
    cbCommandSortOrder = labelled(lblSortOrder, "lblSortOrder", "So&rt order:", "cbCommandSortOrder", 190);
    lblFilter = &AddLeft<Label>(choices, "lblFilter", "&Filter");
    lblFilter->SetLayout(VerticalAlignment::Center);
    edtFilter = &AddLeft<Edit>(choices, "edtFilter");
    edtFilter->SetAlign(Align::Client);
    lblFilter->SetFocusControl(edtFilter);
    // The filter keeps room to type in: the two lists give up width first.
    FitRowWidths(choices, {{lbxCategories, 150}, {cbCommandSortOrder, 190}}, 70, 100);

    lblCommands = &AddTop<Label>(*this, "lblCommands", "Co&mmands:");

    Panel& bottom = Add<Panel>();
    bottom.SetName("pnlHotkeys");
    bottom.SetBevelOuter(Bevel::None);
    bottom.SetShowCaption(false);
    bottom.SetAlign(Align::Bottom);
    bottom.SetHeight(130);
    bottom.GetBorderSpacing().top = 6;
    Panel& buttons = bottom.Add<Panel>();
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetShowCaption(false);
    buttons.SetAlign(Align::Right);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().left = 6;
    const auto button = [&buttons](const char* name)
    {
        Button& added = buttons.Add<Button>();
        added.SetName(name);
        added.SetAlign(Align::Top);
        added.SetAutoSize(true);
        added.GetConstraints().minWidth = 110;
        added.GetBorderSpacing().bottom = 4;
        return &added;
    };
    btnAddHotKey = button("btnAddHotKey");
    btnEditHotkey = button("btnEditHotkey");
    btnDeleteHotKey = button("btnDeleteHotKey");
    stgHotkeys = &bottom.Add<StringGrid>();
    stgHotkeys->SetName("stgHotkeys");
    stgHotkeys->SetAlign(Align::Client);
    SetUpGrid(*stgHotkeys, {"Hotkey", "Parameters", "Controls"});

    stgCommands = &Add<THotkeysCommandGrid>();
    stgCommands->SetName("stgCommands");
    stgCommands->SetAlign(Align::Client);
    stgCommands->GetBorderSpacing().top = 2;
    // The titles' places 0, 1 and 2 are the field numbers for name, hot keys and description. They
    // name the fields even after the user has dragged the columns about; CommandColumn gives a
    // field's present column.
    SetUpGrid(*stgCommands, {"Command", "Hotkeys", "Description"});
    // The widths come from AutoSizeCommandColumns, so the grid's own filling is off.
    stgCommands->SetAutoFillColumns(false);
    lblCommands->SetFocusControl(stgCommands);

    alMainActionList = &Make<ActionList>();
    alMainActionList->SetName("alMainActionList");
    // The handler is copied into the action, so the lambdas passed below may be temporaries. They
    // capture the page, which therefore must outlive the action list's use.
    const auto action = [this](const char* name, const char* caption, const char* shortCut, auto handler)
    {
        Action& added = alMainActionList->Add(name, caption, TextToShortCut(shortCut));
        added.onExecute = [handler](Action& fired) { handler(fired); };
        return &added;
    };
    actSaveNow = action("actSaveNow", "Save now", "Ctrl+S", [this](Action&) { SaveNow(); });
    // Rename and Copy are the same operation; the flag only decides whether the old file is
    // removed afterwards.
    actRename = action("actRename", "Rename", "Shift+F6", [this](Action&) { CopySetup(true); });
    actCopy = action("actCopy", "Copy", "F5", [this](Action&) { CopySetup(false); });
    actDelete = action("actDelete", "Delete", "F8", [this](Action&) { DeleteSetup(); });
    actRestoreDefault =
        action("actRestoreDefault", "Restore RV default", "Ctrl+Shift+R", [this](Action&) { RestoreDefault(); });
    actAddHotKey = action("actAddHotKey", "Add &hotkey", "F7", [this](Action&) { AddHotkey(); });
    actEditHotKey = action("actEditHotKey", "&Edit hotkey", "F4", [this](Action&) { EditHotkey(); });
    // Del only in the hot-key grid: as an action key it would take Del from the filter box.
    actDeleteHotKey = action("actDeleteHotKey", "&Delete hotkey", "", [this](Action&) { DeleteHotkey(); });
    actPreviousCategory = action("actPreviousCategory", "Previous category", "", [this](Action&) { NextCategory(-1); });
    // These are the minus and plus of the numeric pad, given as key codes, so the keys of the main
    // block do not change the category.
    actPreviousCategory->SetShortCut({VK_SUBTRACT, ShiftCtrl});
    actNextCategory = action("actNextCategory", "Next category", "", [this](Action&) { NextCategory(1); });
    actNextCategory->SetShortCut({VK_ADD, ShiftCtrl});
    actSortByCommand =
        action("actSortByCommand", "Sort by command name", "Ctrl+F3", [this](Action&) { SelectSortOrder(0); });
    actSortByHotKeysGrouped = action("actSortByHotKeysGrouped", "Sort by hotkeys (grouped)", "Ctrl+F4",
                                     [this](Action&) { SelectSortOrder(1); });
    actSortByHotKeysOnePerLine = action("actSortByHotKeysOnePerLine", "Sort by hotkeys (one per row)", "Ctrl+F5",
                                        [this](Action&) { SelectSortOrder(2); });
    actPopupFileRelatedMenu = action("actPopupFileRelatedMenu", "Make popup the file related menu", "F9",
                                     [this](Action&)
                                     {
                                         const Point centre = btnFileAction->ClientToScreen(
                                             {btnFileAction->Width() / 2, btnFileAction->Height() / 2});
                                         pmShortcutMenu->Popup(centre, btnFileAction);
                                     });
    // Nothing is selected yet. stgCommandsSelectCell and stgHotkeysSelectCell turn these actions
    // on once a data row is current.
    for (Action* disabled : {actAddHotKey, actEditHotKey, actDeleteHotKey})
        disabled->SetEnabled(false);
    btnAddHotKey->SetAction(actAddHotKey);
    btnEditHotkey->SetAction(actEditHotKey);
    btnDeleteHotKey->SetAction(actDeleteHotKey);

    pmShortcutMenu = &Make<PopupMenu>();
    pmShortcutMenu->SetName("pmShortcutMenu");
    const auto item = [](MenuItem& parent, Action* bound) { parent.Add(bound->Caption()).SetAction(bound); };
    MenuItem& root = pmShortcutMenu->Items();
    for (Action* bound : {actSaveNow, actRename, actCopy, actDelete, actRestoreDefault})
        item(root, bound);
    root.AddSeparator();
    MenuItem& categories = root.Add("Categories");
    item(categories, actPreviousCategory);
    item(categories, actNextCategory);
    MenuItem& sortOrder = root.Add("Sort order");
    for (Action* bound : {actSortByCommand, actSortByHotKeysGrouped, actSortByHotKeysOnePerLine})
        item(sortOrder, bound);
    MenuItem& command = root.Add("Command");
    for (Action* bound : {actAddHotKey, actEditHotKey, actDeleteHotKey})
        item(command, bound);
    SetPopupMenu(pmShortcutMenu);

    // The button goes through the same action as F9, so both open the menu at the same place, the
    // middle of the button.
    btnFileAction->onClick = [this](Control&) { actPopupFileRelatedMenu->Execute(btnFileAction); };
    lbSCFilesList->onChange = [this](ComboBox&) { lbSCFilesListChange(); };
    lbxCategories->onChange = [this](ComboBox&) { lbxCategoriesChange(); };
    cbCommandSortOrder->onChange = [this](ComboBox&) { cbCommandSortOrderChange(); };
    edtFilter->onChange = [this](Edit&) { edtFilterChange(); };
    stgCommands->onSelection = [this](DrawGrid&, int, int row) { stgCommandsSelectCell(row); };
    stgCommands->onDblClick = [this](Control&) { AddHotkey(); };
    stgCommands->onHeaderClick = [this](DrawGrid&, bool isColumn, int index)
    {
        if (isColumn)
            stgCommandsHeaderClick(index);
    };
    stgCommands->onResize = [this](Control&) { AutoSizeCommandColumns(); };
    stgCommands->SetOption(GridColMoving, true);
    stgCommands->onColumnMoved = [this](DrawGrid&, int from, int to)
    {
        // Repeats the grid's column move in m_commandFields, which holds the field shown in each
        // column. From {0, 1, 2}, moving column 0 to 2 gives {1, 2, 0}, and moving column 2 to 0
        // gives {2, 0, 1}. If the two got out of step, names and hot keys would be read from the
        // wrong cells.
        const auto first = m_commandFields.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
        // The grid colours by column number, so it has to be told where the hot keys are now.
        stgCommands->hotkeysColumn = CommandColumn(1);
        AutoSizeCommandColumns();
    };
    stgHotkeys->onSelection = [this](DrawGrid&, int, int row) { stgHotkeysSelectCell(row); };
    stgHotkeys->onDblClick = [this](Control&) { EditHotkey(); };
    stgHotkeys->onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift)
    {
        // Only Del alone deletes the hot key; with any of the modifiers in kKeyModifiers the key
        // is left as it is.
        if (key == VK_DELETE && (shift & kKeyModifiers) == 0)
        {
            DeleteHotkey();
            key = 0;
        }
    };
    stgHotkeys->onResize = [this](Control&) { StretchHotkeyColumns(); };
}

// Defined here because the type of m_editForm's object is complete in this file, which its
// unique_ptr needs to destroy it.
TfrmOptionsHotkeys::~TfrmOptionsHotkeys() = default;

void TfrmOptionsHotkeys::Init()
{
    m_modified = false;
    cbCommandSortOrder->SetItems(SplitItems(rsHotkeySortOrder.Text()));
    btnAddHotKey->SetCaption(actAddHotKey->Caption());
    btnEditHotkey->SetCaption(actEditHotKey->Caption());
    btnDeleteHotKey->SetCaption(actDeleteHotKey->Caption());
}

void TfrmOptionsHotkeys::Load()
{
    // A stored number outside the list is brought to the nearest order: 7 shows as 2 and -1 as 0.
    // The order is set before the lists are filled, since FillCommandList reads it from the box.
    const int order = std::clamp(OptionsSettings().hotKeySortOrder, 0, 2);
    cbCommandSortOrder->SetItemIndex(order);
    FillSCFilesList();
    FillCategoriesList();
    lbxCategoriesChange();
}

TOptionsSaveFlags TfrmOptionsHotkeys::Save()
{
    // The name has to be stored before WriteActiveSetup, which takes the file from the settings
    // and not from the box.
    if (lbSCFilesList->ItemIndex() >= 0)
        OptionsSettings().nameShortcutFile = lbSCFilesList->Items()[static_cast<size_t>(lbSCFilesList->ItemIndex())];
    WriteActiveSetup();
    return 0;
}

std::string TfrmOptionsHotkeys::SetupFilePath(const std::string& fileName) const
{
    // The parts are joined as they are, so ConfigDir has to end with a path separator.
    return config::ConfigDir + fileName;
}

bool TfrmOptionsHotkeys::WriteActiveSetup()
{
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    // Gives false when there is no manager or when its Save reports failure; the window is told to
    // commit only after a successful write.
    if (manager == nullptr || !manager->Save(SetupFilePath(OptionsSettings().nameShortcutFile)))
        return false;
    // What is written stands: Cancel no longer takes it back.
    if (TfrmOptions* window = GetOptionsForm())
        window->CommitImmediate(TImmediatePart::Hotkeys);
    return true;
}

void TfrmOptionsHotkeys::FillSCFilesList()
{
    // While this flag is set, lbSCFilesListChange returns at once, so filling the box cannot be
    // taken for the user choosing another setup, which would load it over the keys in memory.
    m_updatingShortcutsFiles = true;
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    // When nothing matches, the search handle is invalid and the list stays empty. A folder whose
    // name ends in .scf is skipped.
    const HANDLE search = ::FindFirstFileW(framework::Widen(config::ConfigDir + "*.scf").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                names.push_back(framework::Narrow(found.cFileName));
        while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    std::sort(names.begin(), names.end());
    lbSCFilesList->SetItems(names);
    // The active setup is looked for without regard to case. If its file is not there, the first
    // one is shown: with a.scf and b.scf on disk and c.scf in the settings, the box shows a.scf.
    // The setting is not changed here. An empty list selects nothing.
    int selected = names.empty() ? -1 : 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], OptionsSettings().nameShortcutFile))
            selected = static_cast<int>(i);
    lbSCFilesList->SetItemIndex(selected);
    m_updatingShortcutsFiles = false;
}

// The box shows translated names in sorted order, so its position says nothing about the form.
// m_hotkeysCategories keeps the form names in their first order, and m_categoryIndexes leads from
// a box position to them. Both are rebuilt together.
void TfrmOptionsHotkeys::FillCategoriesList()
{
    rtl::TStringList names;
    rtl::TStringList translated;
    commands::GetCategoriesList(names, translated);
    m_hotkeysCategories.clear();
    m_categoryIndexes.clear();
    struct Entry
    {
        std::string shown;
        int index;
    };
    std::vector<Entry> entries;
    // The main category is held back from the sort and put first. With Viewer, Main, Editor and
    // the same words shown, the box reads Main, Editor, Viewer and m_categoryIndexes becomes {1,
    // 2, 0}.
    int mainIndex = -1;
    for (int i = 0; i < names.Count(); ++i)
    {
        m_hotkeysCategories.push_back(names[i]);
        if (names[i] == "Main" && translated[i] == commands::rsHotkeyCategoryMain.Str())
            mainIndex = i;
        else
            entries.push_back({translated[i], i});
    }
    // The sort is stable, so categories whose captions differ only in case keep the order in which
    // they were listed.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b)
                     { return rtl::Utf8LowerCase(a.shown) < rtl::Utf8LowerCase(b.shown); });
    if (mainIndex >= 0)
        entries.insert(entries.begin(), Entry{translated[mainIndex], mainIndex});
    std::vector<std::string> items;
    for (const Entry& entry : entries)
    {
        items.push_back(entry.shown);
        m_categoryIndexes.push_back(entry.index);
    }
    lbxCategories->SetItems(items);
    lbxCategories->SetItemIndex(items.empty() ? -1 : 0);
}

// Goes from the box position through m_categoryIndexes to the form name. An empty result stands
// for no category, and callers test for it.
std::string TfrmOptionsHotkeys::SelectedFormName() const
{
    const int item = lbxCategories->ItemIndex();
    if (item < 0 || static_cast<size_t>(item) >= m_categoryIndexes.size())
        return {};
    const int index = m_categoryIndexes[static_cast<size_t>(item)];
    return index >= 0 && static_cast<size_t>(index) < m_hotkeysCategories.size()
               ? m_hotkeysCategories[static_cast<size_t>(index)]
               : std::string();
}

std::string TfrmOptionsHotkeys::SelectedCommand() const
{
    const int row = stgCommands->Row();
    // The name is read from wherever its column has been dragged. The title row and a row past the
    // end give an empty text.
    return row >= 1 && row < stgCommands->RowCount() ? stgCommands->Cell(CommandColumn(0), row) : std::string();
}

// The reverse of m_commandFields: with {1, 2, 0}, field 0 is found in column 2. A field that is
// not in the list falls back to its own number.
int TfrmOptionsHotkeys::CommandColumn(int field) const
{
    for (size_t col = 0; col < m_commandFields.size(); ++col)
        if (m_commandFields[col] == field)
            return static_cast<int>(col);
    return field;
}

// Puts the fields in the order of the columns: with {1, 2, 0} the row reads hot keys, description,
// name. The entries of m_commandFields are used as indexes here and so must stay within 0 to 2.
std::vector<std::string> TfrmOptionsHotkeys::CommandRowTexts(const TCommandRow& row) const
{
    const std::string* fields[] = {&row.Name, &row.Hotkeys, &row.Description};
    std::vector<std::string> texts;
    for (const int field : m_commandFields)
        texts.push_back(*fields[field]);
    return texts;
}

// Only looks the form up and does not create it. A form without an entry gives null, which is an
// ordinary case for the callers: its commands are listed without keys.
hotkeys::THMForm* TfrmOptionsHotkeys::SelectedFormHolder() const
{
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    const std::string name = SelectedFormName();
    return manager != nullptr && !name.empty() ? manager->Forms().Find(name) : nullptr;
}

void TfrmOptionsHotkeys::FillCommandList(const std::string& filter)
{
    const std::string formName = SelectedFormName();
    // The names and captions are asked once a category, not at each letter of the filter.
    const int order = std::max(cbCommandSortOrder->ItemIndex(), 0);
    // The index also holds each command's keys, so a change of keys must empty m_commandsCategory
    // to have it built again; UpdateCommandsHotkeys and lbxCategoriesChange do so. With the same
    // category and order, only the filter below runs again.
    if (formName != m_commandsCategory || formName.empty() || order != m_indexOrder)
    {
        TStringArray names;
        TStringArray descriptions;
        if (!formName.empty())
            CategoryCommands(formName, names, descriptions);
        m_rowsIndex = BuildCommandRowsIndex(names, descriptions, SelectedFormHolder(), order);
        m_commandsCategory = formName;
        m_indexOrder = order;
    }
    m_rows = FilterCommandRows(m_rowsIndex, filter);
    // Selection events raised while the rows are replaced would read half-filled cells. The flag
    // makes stgCommandsSelectCell ignore them until the rows and widths are in place.
    m_filling = true;
    stgCommands->BeginUpdate();
    stgCommands->SetRowCount(static_cast<int>(m_rows.size()) + 1);
    for (size_t i = 0; i < m_rows.size(); ++i)
        stgCommands->SetRowTexts(static_cast<int>(i) + 1, CommandRowTexts(m_rows[i]));
    stgCommands->EndUpdate();
    AutoSizeCommandColumns();
    m_filling = false;
    // Must come after the flag is cleared, so that the selection counts. Without commands, the
    // title row becomes current, which the handler takes as no data.
    stgCommands->SetRow(m_rows.empty() ? 0 : 1);
    stgCommands->SetTopRow(1);
    // Called directly, because the current row may have had this number before, while the command
    // in it is a different one. If an event has already filled the hot keys, the handler sees the
    // same command and does not fill them twice.
    stgCommandsSelectCell(stgCommands->Row());
}

// Lists the keys of one command in the selected form. Keys of the form itself come first, a row
// each, and then those bound to single controls. m_hotkeyItems keeps a copy of every row's hot
// key, so a row remains usable when the manager's own object goes.
void TfrmOptionsHotkeys::FillHotkeyList(const std::string& command)
{
    m_hotkeyItems.clear();
    m_shownHotkeysCommand = command;
    hotkeys::THMForm* holder = SelectedFormHolder();
    if (command.empty() || holder == nullptr)
    {
        stgHotkeys->SetRowCount(1);
        return;
    }
    std::vector<std::vector<std::string>> texts;
    // Adds to m_hotkeyItems and to the texts together, which keeps their indexes equal; the merge
    // below relies on that.
    const auto addRow = [&](const hotkeys::THotkey& hotkey, const std::string& control)
    {
        THotkeyItem item;
        item.Hotkey = hotkey.Clone();
        if (!control.empty())
            item.Controls.push_back(control);
        m_hotkeyItems.push_back(std::move(item));
        texts.push_back({Joined(hotkey.Shortcuts, " "), Joined(hotkey.Params, " "),
                         control.empty() ? std::string() : control + ";"});
    };
    for (size_t i = 0; i < holder->Hotkeys.Count(); ++i)
        if (holder->Hotkeys[i].Command == command)
            addRow(holder->Hotkeys[i], {});
    for (size_t c = 0; c < holder->Controls.Count(); ++c)
    {
        const hotkeys::THMControl& control = holder->Controls[c];
        for (size_t i = 0; i < control.Hotkeys.Count(); ++i)
        {
            const hotkeys::THotkey& hotkey = control.Hotkeys[i];
            if (hotkey.Command != command)
                continue;
            // The same keys with the same parameters share one row, also when the row came from
            // the form itself. If Ctrl+C is bound on the form and on controls A and B, there is
            // one row whose last cell reads "A;B;". With other parameters it gets a row of its
            // own.
            auto same = std::find_if(m_hotkeyItems.begin(), m_hotkeyItems.end(),
                                     [&hotkey](const THotkeyItem& item) {
                                         return item.Hotkey->Shortcuts == hotkey.Shortcuts &&
                                                item.Hotkey->Params == hotkey.Params;
                                     });
            if (same == m_hotkeyItems.end())
                addRow(hotkey, control.Name);
            else
            {
                same->Controls.push_back(control.Name);
                texts[static_cast<size_t>(same - m_hotkeyItems.begin())][2] += control.Name + ";";
            }
        }
    }
    // One update of the grid for the rows and the widths: each change on its own repaints it.
    stgHotkeys->BeginUpdate();
    // Going down to the title row first leaves no data row of the previous command behind.
    stgHotkeys->SetRowCount(1);
    stgHotkeys->SetRowCount(static_cast<int>(texts.size()) + 1);
    for (size_t i = 0; i < texts.size(); ++i)
        stgHotkeys->SetRowTexts(static_cast<int>(i) + 1, texts[i]);
    // The natural widths and their sum are kept, so a resize can spread the spare room again
    // without measuring any text.
    m_hotkeysAutoColWidths = AutoSizeGrid(*stgHotkeys, m_hotkeyWidths);
    m_hotkeysAutoGridWidth = 0;
    for (const int width : m_hotkeysAutoColWidths)
        m_hotkeysAutoGridWidth += width;
    StretchHotkeyColumns();
    stgHotkeys->EndUpdate();
    stgHotkeysSelectCell(stgHotkeys->Row());
}

void TfrmOptionsHotkeys::AutoSizeCommandColumns()
{
    // The widths go by column position, so the last column takes the spare room, whichever field
    // it shows. At a client width of 600 with 150 and 100 used, it gets 350, or its own width if
    // that is larger.
    const std::vector<int> widths = AutoSizeGrid(*stgCommands, m_commandWidths);
    // The description takes what is left.
    const int used = widths[0] + widths[1];
    stgCommands->SetColWidth(2, std::max(widths[2], stgCommands->ClientWidth() - used));
}

void TfrmOptionsHotkeys::StretchHotkeyColumns()
{
    // Before the first fill there are no kept widths, and a resize then changes nothing.
    if (m_hotkeysAutoColWidths.size() != static_cast<size_t>(stgHotkeys->ColCount()))
        return;
    const int client = stgHotkeys->ClientWidth();
    // Shares the spare room equally among the three columns. Natural widths of 200 in a client
    // width of 260 give each column 20 more. If the client is narrower, the natural widths stay.
    const int extra = client > m_hotkeysAutoGridWidth ? (client - m_hotkeysAutoGridWidth) / 3 : 0;
    for (size_t i = 0; i < m_hotkeysAutoColWidths.size(); ++i)
        stgHotkeys->SetColWidth(static_cast<int>(i), m_hotkeysAutoColWidths[i] + extra);
}

// Brings the command grid up to date after the keys have changed. Emptying the two remembered
// names is what makes the next FillCommandList build its index anew and the next
// stgCommandsSelectCell read the hot keys again, even for the same category and command.
void TfrmOptionsHotkeys::UpdateCommandsHotkeys()
{
    m_commandsCategory.clear();
    m_shownHotkeysCommand.clear();
    const int order = std::max(cbCommandSortOrder->ItemIndex(), 0);
    // In the orders by key, a new or removed key can move, add or drop rows, so the list is filled
    // again. What is restored is the row number, not the command, which may now stand elsewhere.
    if (order != 0)
    {
        const int row = stgCommands->Row();
        FillCommandList(edtFilter->Text());
        if (row < stgCommands->RowCount())
            stgCommands->SetRow(row);
        return;
    }
    // In the order by name, a key does not move a command, so the hot-key cells are rewritten in
    // place and the selection and scroll position stay.
    hotkeys::THMForm* holder = SelectedFormHolder();
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        m_rows[i].Hotkeys = holder ? HotkeysToText(CollectCommandHotkeys(*holder, m_rows[i].Name)) : std::string();
        stgCommands->SetCell(CommandColumn(1), static_cast<int>(i) + 1, m_rows[i].Hotkeys);
    }
}

// Looks for the caption shown in the box, in any case, and not for the form name. An unknown
// category leaves the page as it is.
void TfrmOptionsHotkeys::SelectCommand(const std::string& category)
{
    const std::vector<std::string>& items = lbxCategories->Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (SameText(items[i], category))
        {
            lbxCategories->SetItemIndex(static_cast<int>(i));
            lbxCategoriesChange();
            return;
        }
}

void TfrmOptionsHotkeys::lbSCFilesListChange()
{
    if (m_updatingShortcutsFiles)
        return;
    config::TMainSettings& settings = OptionsSettings();
    // Asked while the settings still name the previous setup, so that Yes writes the changed keys
    // to that file and not to the one just chosen.
    if (!isOkToContinueRegardingModifiedOrNot())
    {
        // On Cancel, filling the list again brings the box back to the setup in the settings.
        FillSCFilesList();
        return;
    }
    const int index = lbSCFilesList->ItemIndex();
    if (index < 0)
        return;
    settings.nameShortcutFile = lbSCFilesList->Items()[static_cast<size_t>(index)];
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
    {
        try
        {
            // A failure to load is shown to the user, and the lists below are still refilled from
            // what the manager then holds.
            manager->Load(SetupFilePath(settings.nameShortcutFile));
        }
        catch (const std::exception& error)
        {
            controls::MsgError(error.what());
        }
    }
    m_modified = false;
    FillCategoriesList();
    lbxCategoriesChange();
}

void TfrmOptionsHotkeys::lbxCategoriesChange()
{
    if (lbxCategories->ItemIndex() < 0)
        return;
    // Emptied even if the category is the one already shown: after another setup is loaded the
    // form has the same name but other keys.
    m_commandsCategory.clear();
    m_shownHotkeysCommand.clear();
    // Emptying the filter box would call edtFilterChange; the flag stops that, so the list is
    // filled once, by the call below.
    m_filling = true;
    edtFilter->SetText({});
    m_filling = false;
    FillCommandList({});
}

void TfrmOptionsHotkeys::edtFilterChange()
{
    if (!m_filling && lbxCategories->ItemIndex() >= 0)
        FillCommandList(edtFilter->Text());
}

void TfrmOptionsHotkeys::cbCommandSortOrderChange()
{
    config::TMainSettings& settings = OptionsSettings();
    const int order = cbCommandSortOrder->ItemIndex();
    // Returns when the order is already the stored one, which also makes a second call for the
    // same choice harmless.
    if (order < 0 || order == settings.hotKeySortOrder)
        return;
    const int previous = settings.hotKeySortOrder;
    settings.hotKeySortOrder = order;
    // One row per key gives a different number of rows than the other two orders, so going to or
    // from order 2 needs a new fill. Between 0 and 1 the same rows only change places.
    if (order == 2 || previous == 2)
        FillCommandList(edtFilter->Text());
    else
    {
        // m_rows is sorted with the grid, because a grid row is looked up in it by number.
        // m_indexOrder keeps the old order, so the next letter of the filter builds the index
        // anew.
        SortCommandRows(m_rows, order);
        for (size_t i = 0; i < m_rows.size(); ++i)
            stgCommands->SetRowTexts(static_cast<int>(i) + 1, CommandRowTexts(m_rows[i]));
        // The current row number has not changed, but another command may stand there now, so its
        // keys are looked up.
        stgCommandsSelectCell(stgCommands->Row());
    }
}

void TfrmOptionsHotkeys::SelectSortOrder(int order)
{
    cbCommandSortOrder->SetItemIndex(order);
    // The handler is called directly, so this works whether or not setting the box raises
    // onChange; a repeated call stops at the comparison with the stored order.
    cbCommandSortOrderChange();
}

// A click on the name title sorts by name. Clicks on the hot-key title go from order 0 to 1, then
// to 2, and from there between 1 and 2. The column is turned into a field first, so this holds
// after columns have been moved. The description does not sort.
void TfrmOptionsHotkeys::stgCommandsHeaderClick(int col)
{
    const int current = std::max(cbCommandSortOrder->ItemIndex(), 0);
    int order = current;
    const int field = col >= 0 && col < static_cast<int>(m_commandFields.size()) ? m_commandFields[col] : -1;
    if (field == 0)
        order = 0;
    else if (field == 1)
        order = current == 0 ? 1 : (current == 1 ? 2 : 1);
    else
        return;
    if (order != current)
        SelectSortOrder(order);
}

void TfrmOptionsHotkeys::stgCommandsSelectCell(int row)
{
    if (m_filling)
        return;
    // Each action's state changes once: every change repaints its button.
    const bool data = row >= 1 && row < stgCommands->RowCount();
    // A filter letter mostly leaves the same command on top: its keys are shown already.
    const std::string command = data ? stgCommands->Cell(CommandColumn(0), row) : std::string();
    // Only the edit and delete actions are set again here. The remembered command is empty after
    // any change of keys, which leads to the full fill instead.
    if (data && command == m_shownHotkeysCommand && !m_shownHotkeysCommand.empty())
        stgHotkeysSelectCell(stgHotkeys->Row());
    else if (data)
        FillHotkeyList(command);
    else
    {
        // Without a command there must be no hot keys either: leaving old items would let
        // EditHotkey and DeleteHotkey work on a command no longer shown.
        m_hotkeyItems.clear();
        m_shownHotkeysCommand.clear();
        stgHotkeys->SetRowCount(1);
        stgHotkeysSelectCell(0);
    }
    actAddHotKey->SetEnabled(data);
}

void TfrmOptionsHotkeys::stgHotkeysSelectCell(int row)
{
    // The row is a parameter, so callers can pass 0 for nothing selected; any row from 1 up to the
    // last turns the two actions on.
    const bool data = row >= 1 && row < stgHotkeys->RowCount();
    actEditHotKey->SetEnabled(data);
    actDeleteHotKey->SetEnabled(data);
}

// The common end of adding and editing. Adding passes no hot key and no controls. A refused dialog
// leaves the lists and m_modified as they were; after an accepted one, both grids are brought up
// to date and the setup counts as changed.
void TfrmOptionsHotkeys::ShowEditHotkeyForm(bool editMode, const std::string& command, const hotkeys::THotkey* hotkey,
                                            const std::vector<std::string>& controls)
{
    const std::string formName = SelectedFormName();
    if (formName.empty())
        return;
    // The dialog is made at its first use and then kept for the life of the page.
    if (!m_editForm)
        m_editForm = std::make_unique<TfrmEditHotkey>();
    if (!m_editForm->Execute(editMode, formName, command, hotkey, controls, 0))
        return;
    const std::unique_ptr<hotkeys::THotkey> result = m_editForm->CloneNewHotkey();
    // SelectedFormHolder only finds forms that have an entry, so one is made sure of before the
    // lists are read again.
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
        manager->Forms().FindOrCreate(formName);
    // The order matters: in the orders by key this refills the commands and may select another
    // one. FillHotkeyList then shows the keys of the command that was edited.
    UpdateCommandsHotkeys();
    FillHotkeyList(command);
    // Selects the row of the new hot key. The result is a copy, so it is found by its contents and
    // not by its address. When no row matches, the current row stays.
    for (size_t i = 0; result && i < m_hotkeyItems.size(); ++i)
        if (m_hotkeyItems[i].Hotkey->SameAs(*result))
        {
            stgHotkeys->SetRow(static_cast<int>(i) + 1);
            break;
        }
    stgHotkeysSelectCell(stgHotkeys->Row());
    m_modified = true;
}

void TfrmOptionsHotkeys::AddHotkey()
{
    const std::string command = SelectedCommand();
    if (!command.empty())
        ShowEditHotkeyForm(false, command, nullptr, {});
}

void TfrmOptionsHotkeys::EditHotkey()
{
    const int row = stgHotkeys->Row();
    // With two items, rows 1 and 2 are valid. Row 0 is the title, which is current when the list
    // is empty, and is refused here before 1 is subtracted.
    if (row < 1 || static_cast<size_t>(row) > m_hotkeyItems.size())
        return;
    // The item goes with the refill: the dialog gets copies.
    const std::unique_ptr<hotkeys::THotkey> hotkey = m_hotkeyItems[static_cast<size_t>(row) - 1].Hotkey->Clone();
    const std::vector<std::string> controls = m_hotkeyItems[static_cast<size_t>(row) - 1].Controls;
    ShowEditHotkeyForm(true, hotkey->Command, hotkey.get(), controls);
}

void TfrmOptionsHotkeys::DeleteHotkey()
{
    const int row = stgHotkeys->Row();
    if (row < 1 || static_cast<size_t>(row) > m_hotkeyItems.size())
        return;
    const int commandRow = stgCommands->Row();
    // A copy is needed, because filling the lists again clears m_hotkeyItems, and because it
    // serves as the pattern for several removals.
    const std::unique_ptr<hotkeys::THotkey> deleted = m_hotkeyItems[static_cast<size_t>(row) - 1].Hotkey->Clone();
    if (hotkeys::THMForm* holder = SelectedFormHolder())
    {
        // One row can stand for the same hot key on several controls and on the form, so it is
        // looked for in each of these lists and removed wherever it is found. Removing it in one
        // place only would bring the row back at the next fill.
        for (size_t c = 0; c < holder->Controls.Count(); ++c)
            if (hotkeys::THotkey* found = holder->Controls[c].Hotkeys.FindByContents(*deleted))
                holder->Controls[c].Hotkeys.Remove(found);
        if (hotkeys::THotkey* found = holder->Hotkeys.FindByContents(*deleted))
            holder->Hotkeys.Remove(found);
    }
    // Also empties the remembered command, so the stgCommandsSelectCell call at the end reads the
    // keys again although the command may be the same.
    UpdateCommandsHotkeys();
    m_modified = true;
    if (stgCommands->CanFocus())
        stgCommands->SetFocus();
    // In the orders by key, the deletion can take a row away. If the old row was the last one, the
    // selection made by the fill stays.
    if (commandRow < stgCommands->RowCount())
        stgCommands->SetRow(commandRow);
    stgCommandsSelectCell(stgCommands->Row());
}

// Asks about changed keys before an operation that replaces or rewrites the setup. Only Cancel
// gives false, and the caller must then stop without touching anything. No lets the caller go on
// without saving.
bool TfrmOptionsHotkeys::isOkToContinueRegardingModifiedOrNot()
{
    if (!m_modified)
        return true;
    const std::string& active = OptionsSettings().nameShortcutFile;
    switch (controls::MsgBox(FormatOne(rsHotkeyModified.Str(), active),
                             {filesources::msmbYes, filesources::msmbNo, filesources::msmbCancel},
                             filesources::msmbCancel, filesources::msmbCancel))
    {
    case filesources::msmbYes:
        WriteActiveSetup();
        m_modified = false;
        return true;
    case filesources::msmbCancel:
        return false;
    default:
        return true;
    }
}

// Asks until the name can be used or the user gives up. The parameter is the proposal on entry and
// is changed only when the result is true. An unfit name, or No to overwriting, asks again with
// the text just typed; Cancel ends with false.
bool TfrmOptionsHotkeys::GetANewSetupName(std::string& name)
{
    std::string typed = name;
    for (;;)
    {
        if (!controls::ShowInputQuery(rsHotkeyNewName.Str(), rsHotkeyInputNewName.Str(), typed))
            return false;
        const std::string plain = SetupNameOfFile(typed);
        // Only a plain file name: a typed path would write, and with Rename delete, files elsewhere.
        if (!IsPlainSetupName(plain))
        {
            controls::MsgError(rsHotkeyPlainName.Str());
            continue;
        }
        // Any answer but the invalid mark means that something has this name, be it a file or a
        // folder.
        if (::GetFileAttributesW(framework::Widen(SetupFilePath(plain + ".scf")).c_str()) != INVALID_FILE_ATTRIBUTES)
        {
            const filesources::TMyMsgButton answer = controls::MsgBox(
                rsHotkeySetupExists.Str(), {filesources::msmbYes, filesources::msmbNo, filesources::msmbCancel},
                filesources::msmbCancel, filesources::msmbCancel);
            if (answer == filesources::msmbNo)
                continue;
            if (answer != filesources::msmbYes)
                return false;
        }
        // The text is returned as typed, without the clean-up used for the checks, so the caller
        // has to apply SetupNameOfFile to it as well.
        name = typed;
        return true;
    }
}

// Writes the keys in memory under a new name instead of copying the file, and makes the new setup
// the active one.
void TfrmOptionsHotkeys::CopySetup(bool rename)
{
    if (!isOkToContinueRegardingModifiedOrNot())
        return;
    config::TMainSettings& settings = OptionsSettings();
    std::string name = SetupNameOfFile(FormatOne(rsHotkeyCopyOf.Str(), settings.nameShortcutFile));
    if (!GetANewSetupName(name))
        return;
    const std::string previous = settings.nameShortcutFile;
    // The setting changes first, because WriteActiveSetup takes the file name from it; the old
    // name has been copied above for the rename.
    settings.nameShortcutFile = SetupNameOfFile(name) + ".scf";
    WriteActiveSetup();
    // Renaming to the name it has keeps the file.
    if (rename && !SameText(previous, settings.nameShortcutFile))
        ::DeleteFileW(framework::Widen(SetupFilePath(previous)).c_str());
    RefillAll();
}

void TfrmOptionsHotkeys::DeleteSetup()
{
    // With one file left, deleting is refused, so there is a setup to fall back on afterwards.
    if (lbSCFilesList->Items().size() < 2)
    {
        controls::MsgError(rsHotkeyKeepOne.Str());
        return;
    }
    const int index = lbSCFilesList->ItemIndex();
    if (index < 0)
        return;
    // A copy, since the list's items are replaced by FillSCFilesList before the name is done with.
    const std::string fileName = lbSCFilesList->Items()[static_cast<size_t>(index)];
    if (controls::MsgBox(FormatOne(rsHotkeyEraseSetup.Str(), SetupNameOfFile(fileName)),
                         {filesources::msmbYes, filesources::msmbCancel}, filesources::msmbCancel,
                         filesources::msmbCancel) != filesources::msmbYes)
        return;
    ::DeleteFileW(framework::Widen(SetupFilePath(fileName)).c_str());
    const bool active = SameText(fileName, OptionsSettings().nameShortcutFile);
    FillSCFilesList();
    if (active && lbSCFilesList->ItemIndex() >= 0)
    {
        // The keys in memory were the deleted setup's: the setup now shown is loaded, as choosing it
        // would, so that no Save writes the deleted keys over it.
        lbSCFilesListChange();
        return;
    }
    // Another setup than the active one was deleted, so the keys in memory stay, and the lists are
    // only shown anew.
    FillCategoriesList();
    lbxCategoriesChange();
}

void TfrmOptionsHotkeys::RestoreDefault()
{
    if (!isOkToContinueRegardingModifiedOrNot())
        return;
    if (controls::MsgBox(rsHotkeyRestoreDefault.Str(), {filesources::msmbYes, filesources::msmbCancel},
                         filesources::msmbCancel, filesources::msmbCancel) != filesources::msmbYes)
        return;
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    if (manager == nullptr)
        return;
    // The manager is emptied before the defaults go in, so they do not mix with the keys held
    // until now. The active setup's file is then loaded as when it is chosen in the list, and a
    // failure there is shown without leaving the lists unfilled.
    manager->ClearAll();
    config::TMainSettings& settings = OptionsSettings();
    config::AddDefaultHotkeys(*manager, config::SystemConfigFiles(), config::ConfigDir, settings.nameShortcutFile);
    try
    {
        manager->Load(SetupFilePath(settings.nameShortcutFile));
    }
    catch (const std::exception& error)
    {
        controls::MsgError(error.what());
    }
    FillCategoriesList();
    lbxCategoriesChange();
}

void TfrmOptionsHotkeys::SaveNow()
{
    WriteActiveSetup();
    m_modified = false;
}

void TfrmOptionsHotkeys::NextCategory(int step)
{
    const int count = static_cast<int>(lbxCategories->Items().size());
    if (count == 0)
        return;
    int index = lbxCategories->ItemIndex();
    // Only the sign of the step counts, and the ends join: with four categories, going on from 3
    // leads to 0 and going back from 0 leads to 3. With none selected, the two directions give the
    // first and the last.
    if (step > 0)
        index = index + 1 >= count ? 0 : index + 1;
    else
        index = index <= 0 ? count - 1 : index - 1;
    lbxCategories->SetItemIndex(index);
    // The call fills the commands of the new category and empties the filter, as a choice in the
    // box does.
    lbxCategoriesChange();
}

// Used after the active setup's name has changed. The categories come before the commands, because
// lbxCategoriesChange reads the category selected by the fill.
void TfrmOptionsHotkeys::RefillAll()
{
    FillSCFilesList();
    FillCategoriesList();
    lbxCategoriesChange();
}

void TfrmOptionsHotkeys::AddDeleteWithShiftHotkey(bool useTrash)
{
    hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    if (manager == nullptr)
        return;
    // Turns the questions of the pairing function into message boxes, so that function needs no
    // windows of its own. The object lives only for the call below.
    class TDialogs final : public IDeletePairingDialogs
    {
    public:
        virtual ~TDialogs() = default;
        void WarnSequence(const std::string& text) override { controls::MsgWarning(text); }
        bool AskChangeShortcut(const std::string& text) override { return controls::MsgYesNo(text); }
        bool AskFixParameter(const std::string& text) override { return controls::MsgYesNo(text); }
        bool AskAddShortcut(const std::string& text) override { return controls::MsgYesNo(text); }
    } dialogs;
    // The namespace has to be written out: inside the class, the plain name means this method.
    options::AddDeleteWithShiftHotkey(*manager, useTrash, dialogs);
    // The manager's keys are changed in any case; only the redrawing needs a chosen category.
    // UpdateCommandsHotkeys has forgotten the shown command, so the call after it reads that
    // command's keys afresh.
    if (!SelectedFormName().empty())
    {
        UpdateCommandsHotkeys();
        stgCommandsSelectCell(stgCommands->Row());
    }
}

} // namespace options
