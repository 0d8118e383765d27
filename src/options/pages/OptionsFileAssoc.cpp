/*
 * Builds two options pages: one edits file types with their icon, extensions and actions, the
 * other the settings for adding such entries. The first page works on its own copy, m_exts; Load
 * reads that copy from the file, the handlers change it, and Save writes it back when its
 * signature differs, then reloads the program's global list from the file. The selection drives
 * the display: choosing a type fills the extension and action lists, and choosing an action fills
 * the four action fields. The rows of the type list, m_exts and m_icons share one index and must
 * change together. The extra page stores its choices in the settings, from which the first page
 * takes its path style.
 */
#include "options/pages/OptionsFileAssoc.h"

#include "config/ConfigChain.h"
#include "config/ConfigFiles.h"
#include "config/PercentVariableMenu.h"
#include "controls/MenuModelMenus.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/DebugLog.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "options/OptionsPageRules.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsToolTips.h"
#include "options/pages/PageLayout.h"
#include "options/pages/PluginsRules.h"
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"
#include "platform/rtl/Format.h"

#include <windows.h>

#include <algorithm>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

// The strings hold a translation key and the English default. Those with "%s" go through
// rtl::Format, except the style list, which Init of the extra page completes itself.
const foundation::ResourceString rsOptionsEditorFileAssoc{"ulng.rsoptionseditorfileassoc", "File associations"};
const foundation::ResourceString rsOptionsEditorFileAssocExtra{"ulng.rsoptionseditorfileassicextra",
                                                               "File associations extra"};
const foundation::ResourceString rsMsgEnterName{"ulng.rsmsgentername", "Enter name:"};
const foundation::ResourceString rsMsgEnterFileExt{"ulng.rsmsgenterfileext", "Enter file extension:"};
const foundation::ResourceString rsMsgEnterCustomAction{"ulng.rsmsgentercustomaction", "Enter custom action name:"};
const foundation::ResourceString rsMsgSelectExecutableFile{"ulng.rsmsgselectexecutablefile",
                                                           "Select executable file for"};
const foundation::ResourceString rsFilterExecutableFiles{"ulng.rsfilterexecutablefiles", "Executables files"};
const foundation::ResourceString rsFilterAnyFiles{"ulng.rsfilteranyfiles", "Any files"};
const foundation::ResourceString rsExtsNotRecognized{"ulng.rsmsgextensionnotrecognized",
                                                     "Extension of selected file is not in any recognized file types"};
const foundation::ResourceString rsSelectWhichTypeToAdd{"ulng.rsmsgselectwhichfiletypetoaddext",
                                                        "Select to which file type to add extension \"%s\""};
const foundation::ResourceString rsCreateNewFileType{"ulng.rsmsgcreatenewfiletype",
                                                     "< Create a new file type \"%s files\" >"};
const foundation::ResourceString rsEnterNameNewFileType{"ulng.rsmsgenternamenewfiletype",
                                                        "Enter name of new file type to create for extension \"%s\""};
// One text holds the three entries of the style box, parted by ";". Their order is the stored
// number of the style, 0 to 2, so a translation has to keep both the order and the separators.
const foundation::ResourceString rsFileAssocFilenameStyleList{
    "ulng.rsfileassocfilenamestylelist", "With complete absolute path;Path relative to %s;Relative to the following"};
const foundation::ResourceString rsMsgCannotKeepDamaged{"ulng.rsmsgcannotkeepdamagedassoc",
                                                        "The damaged file \"%s\" could not be kept, so it is not "
                                                        "replaced: %s"};
const foundation::ResourceString rsMsgCannotSaveAssoc{"ulng.rsmsgcannotsaveassoc", "Unable to create file \"%s\""};

// Indexed directly by the numbers of the pmCommands entries, 2 to 6. The two empty strings in
// front fill places 0 and 1, so that 2 gives "{!VIEWER}" and 6 gives "{!SHELL}".
constexpr const char* kCommandTexts[] = {"", "", "{!VIEWER}", "{!RV-VIEWER}", "{!EDITOR}", "{!RV-EDITOR}", "{!SHELL}"};

// Makes the borderless panel at the right edge of a group that holds its buttons. The group's
// list, added afterwards with Align::Client, takes the width that is left.
Panel& AddButtonColumn(Control& parent, int width)
{
    Panel& column = parent.Add<Panel>();
    column.SetBevelOuter(Bevel::None);
    column.SetShowCaption(false);
    column.SetAlign(Align::Right);
    column.SetWidth(width);
    column.GetBorderSpacing().left = 6;
    return column;
}

Button& AddColumnButton(Panel& column, const char* name, const char* caption)
{
    Button& button = AddTop<Button>(column, name, caption);
    button.GetBorderSpacing().top = 1;
    // Automatic sizing goes off before the height is set, so that the caption does not decide the
    // height and the column's buttons stay equally high.
    button.SetAutoSize(false);
    button.SetHeight(24);
    return button;
}

// The fixed width of 95 makes the edit fields of the four action rows start at the same x,
// whatever the length of their captions.
Label& AddFieldLabel(Panel& row, const char* name, const char* caption)
{
    Label& label = AddLeft<Label>(row, name, caption);
    label.SetAutoSize(false);
    label.SetWidth(95);
    label.SetLayout(VerticalAlignment::Center);
    return label;
}

// The list texts without icons: as the type list draws its names.
void DrawListText(ListBox& list, int index, Canvas& canvas, const Rect& rect, ListItemState state, int left)
{
    const bool focused = list.Focused();
    Color back = list.EffectiveColor();
    Color text = kColorWindowText;
    if (state.selected)
    {
        // A selected row in a list without the focus gets the paler colour and keeps the normal
        // text colour, so the user still sees which type the right side shows.
        back = focused ? kColorHighlight : kColorGradientInactiveCaption;
        text = focused ? kColorHighlightText : kColorWindowText;
    }
    canvas.FillRect(rect, back);
    canvas.SetTextColor(text);
    // Windows may ask an owner-drawn list box without rows to draw item -1 for its focus. The
    // background and the focus frame are drawn then, but no text is looked up.
    if (index >= 0 && index < static_cast<int>(list.Items().size()))
        canvas.TextRect({rect.left + left, rect.top, rect.right, rect.bottom}, list.Items()[static_cast<size_t>(index)],
                        TextVCenter | TextSingleLine | TextNoPrefix);
    // Drawn last, since the filled background would otherwise cover the frame.
    if (state.focused)
        canvas.DrawFocusRect(rect);
}

void FollowDrag(ListBox& list, Point point)
{
    // Near an edge the list scrolls one row toward it.
    const int edge = list.Scale96(15);
    // The scroll position is asked from the window itself. Scrolling up is stopped here at row 0;
    // scrolling down needs no such test, because the list box limits the top index to its own
    // range.
    const int top = static_cast<int>(::SendMessageW(list.Handle(), LB_GETTOPINDEX, 0, 0));
    if (point.y < edge && top > 0)
        ::SendMessageW(list.Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(top - 1), 0);
    else if (point.y > list.ClientHeight() - edge)
        ::SendMessageW(list.Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(top + 1), 0);
}

// Lets the user reorder a list by dragging a row within it. The handlers show the target and
// accept the drop; the actual move is left to the drop function, which takes the list's selected
// row as the source and gets just the point. The list is captured by reference, which holds
// because the handlers belong to that same list.
void MakeDragSortable(ListBox& list, std::function<void(Point)> drop)
{
    list.onMouseDown = [](Control& control, const MouseEvent& event)
    {
        // Dragging begins after the mouse has moved some way, so a plain click still just selects.
        // Without a selected row there is nothing to move.
        if (event.button == MouseButton::Left && static_cast<ListBox&>(control).ItemIndex() >= 0)
            control.BeginDrag(DragStart::AfterThreshold);
    };
    list.onDragOver = [&list](Control&, framework::DragObject& source, Point point, DragState, bool& accept)
    {
        // Each sortable list takes rows from itself alone: an extension dragged over the action
        // list is refused.
        accept = source.Source() == &list;
        if (accept)
            FollowDrag(list, point);
    };
    list.onDragDrop = [drop = std::move(drop)](Control&, framework::DragObject&, Point point) { drop(point); };
}

// Where an item dropped at `point` goes: the row under it, the last one below the rows.
int DropIndex(const ListBox& list, Point point)
{
    const int count = static_cast<int>(list.Items().size());
    const int at = list.ItemAtPos(point);
    // With five rows a point on the second gives 1 and a point below the rows gives 4. An empty
    // list gives -1, so callers check that a row is selected before they use the result.
    return at < 0 || at >= count ? count - 1 : at;
}

// Moves one item so that it ends at index `to`. With A, B, C, D a move from 0 to 2 gives B, C, A,
// D, and a move from 3 to 1 gives A, D, B, C. Indexes outside the vector change nothing. Items are
// moved and not copied, so vectors of unique_ptr work too.
template <class T> void MoveItem(std::vector<T>& items, int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= static_cast<int>(items.size()) ||
        to >= static_cast<int>(items.size()))
        return;
    T moved = std::move(items[static_cast<size_t>(from)]);
    // Erasing comes first: the insert position then counts in the shortened vector, which is what
    // makes `to` the final index in both directions.
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(moved));
}

// Read afresh from the settings at each use, so a style stored by the extra page holds for the
// next path added here without reloading the page.
TFileNameStyle StyleOfSettings()
{
    const config::TMainSettings& settings = OptionsSettings();
    return {settings.internalAssociationsFilenameStyle, settings.internalAssociationsPathToBeRelativeTo,
            settings.internalAssociationsPathModifierElements};
}

config::IConfigFiles& Files()
{
    return config::SystemConfigFiles();
}

// Gives an empty string when the options run without a configuration. Load then leaves the list
// empty and Save writes nothing.
std::string ConfigDirOfOptions()
{
    if (config::TConfigChain* chain = OptionsEnvironment().configuration)
        return chain->Location().configDir;
    return {};
}

// Gives the real path behind a stored name for dialogs and start folders; the stored text keeps
// its variables. An empty name stays empty and is not passed on for expansion.
std::string Expanded(const std::string& name)
{
    return name.empty() ? name : ExpandPluginPath(name);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// File associations

const TOptionsEditorClass TfrmOptionsFileAssoc::kClass{
    "TfrmOptionsFileAssoc",         &rsOptionsEditorFileAssoc, {}, 34, false, "/configuration.html#ConfigAssociations",
    &MakePage<TfrmOptionsFileAssoc>};

// Builds the controls first, then the four popup menus, then connects the handlers. The handlers
// reach other controls through the members, so a control has to be created before an event can
// need it. The data comes later, with Load.
TfrmOptionsFileAssoc::TfrmOptionsFileAssoc()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;
    SetHeight(470);

    pnlLeftSettings = &Add<Panel>();
    pnlLeftSettings->SetName("pnlLeftSettings");
    pnlLeftSettings->SetBevelOuter(Bevel::None);
    pnlLeftSettings->SetShowCaption(false);
    pnlLeftSettings->SetAlign(Align::Left);
    pnlLeftSettings->SetWidth(220);
    gbFileTypes = &pnlLeftSettings->Add<GroupBox>();
    gbFileTypes->SetName("gbFileTypes");
    gbFileTypes->SetCaption("File types");
    gbFileTypes->SetAlign(Align::Client);
    gbFileTypes->GetChildSizing().leftRightSpacing = 6;
    gbFileTypes->GetChildSizing().topBottomSpacing = 6;
    Panel& typeButtons = gbFileTypes->Add<Panel>();
    typeButtons.SetBevelOuter(Bevel::None);
    typeButtons.SetShowCaption(false);
    typeButtons.SetAlign(Align::Bottom);
    typeButtons.SetHeight(29);
    btnAddNewType = &typeButtons.Add<Button>();
    btnAddNewType->SetName("btnAddNewType");
    btnAddNewType->SetCaption("A&dd");
    btnRemoveType = &typeButtons.Add<Button>();
    btnRemoveType->SetName("btnRemoveType");
    btnRemoveType->SetCaption("&Remove");
    btnRenameType = &typeButtons.Add<Button>();
    btnRenameType->SetName("btnRenameType");
    btnRenameType->SetCaption("R&ename");
    typeButtons.onResize = [this](Control& panel)
    {
        // Three equal buttons with two gaps of 4 share the panel, hence the 8. A client width of
        // 212 gives buttons of 68 at 0, 72 and 144, the last ending at 212.
        const int width = (panel.ClientWidth() - 8) / 3;
        const int height = panel.Scale96(25);
        Button* const buttons[] = {btnAddNewType, btnRemoveType, btnRenameType};
        for (int i = 0; i < 3; ++i)
            buttons[i]->SetBounds(i * (width + 4), panel.Scale96(4), width, height);
    };
    lbFileTypes = &gbFileTypes->Add<ListBox>();
    lbFileTypes->SetName("lbFileTypes");
    lbFileTypes->SetAlign(Align::Client);
    // Owner drawn from the start: the style is the window's own. Load sets the row height.
    lbFileTypes->SetOwnerDraw(36);

    pnlRightSettings = &Add<Panel>();
    pnlRightSettings->SetName("pnlRightSettings");
    pnlRightSettings->SetBevelOuter(Bevel::None);
    pnlRightSettings->SetShowCaption(false);
    pnlRightSettings->SetAlign(Align::Client);
    pnlRightSettings->GetBorderSpacing().left = 6;

    gbIcon = &AddGroup(*pnlRightSettings, "gbIcon", "Icon");
    gbIcon->GetBorderSpacing().top = 0;
    Panel& iconRow = AddRow(*gbIcon);
    sbtnIcon = &iconRow.Add<SpeedButton>();
    sbtnIcon->SetName("sbtnIcon");
    sbtnIcon->SetAlign(Align::Left);
    sbtnIcon->SetWidth(44);
    sbtnIcon->SetHeight(44);
    sbtnIcon->SetShowCaption(false);
    sbtnIcon->SetFlat(false);
    sbtnIcon->GetBorderSpacing().right = 6;
    Panel& iconEditRow = iconRow.Add<Panel>();
    iconEditRow.SetBevelOuter(Bevel::None);
    iconEditRow.SetShowCaption(false);
    iconEditRow.SetAlign(Align::Client);
    btnRelativePathIcon = &AddPathButton(iconEditRow, "btnRelativePathIcon");
    btnIconSelectFilename = &AddPathButton(iconEditRow, "btnIconSelectFilename", "...", 25);
    btnIconSelectFilename->SetHint("");
    edIconFileName = &iconEditRow.Add<Edit>();
    edIconFileName->SetName("edIconFileName");
    edIconFileName->SetAlign(Align::Top);
    edIconFileName->GetBorderSpacing().top = 10;

    gbActionDescription = &pnlRightSettings->Add<GroupBox>();
    gbActionDescription->SetName("gbActionDescription");
    gbActionDescription->SetCaption("Action description");
    gbActionDescription->SetAlign(Align::Bottom);
    gbActionDescription->SetAutoSize(true);
    gbActionDescription->GetChildSizing().leftRightSpacing = 8;
    gbActionDescription->GetChildSizing().topBottomSpacing = 6;
    gbActionDescription->GetBorderSpacing().top = 6;
    Panel& nameRow = AddRow(*gbActionDescription);
    Label& nameLabel = AddFieldLabel(nameRow, "lblAction", "Action &name:");
    edbActionName = &nameRow.Add<EditButton>();
    edbActionName->SetName("edbActionName");
    edbActionName->SetAlign(Align::Client);
    edbActionName->ButtonPart().SetCaption(">>");
    nameLabel.SetFocusControl(edbActionName);
    Panel& commandRow = AddRow(*gbActionDescription);
    Label& commandLabel = AddFieldLabel(commandRow, "lblCommand", "Co&mmand:");
    btnRelativeCommand = &AddPathButton(commandRow, "btnRelativeCommand");
    btnCommands = &AddPathButton(commandRow, "btnCommands", ">>", 30);
    btnCommands->SetHint("");
    fneCommand = &AddFileNameBox(commandRow, "fneCommand");
    commandLabel.SetFocusControl(fneCommand);
    Panel& paramsRow = AddRow(*gbActionDescription);
    Label& paramsLabel = AddFieldLabel(paramsRow, "lblExternalParameters", "Parame&ters:");
    btnParametersHelper = &AddPathButton(paramsRow, "btnParametersHelper", "%", 25);
    btnParametersHelper->SetHint("Variable reminder helper");
    edtParams = &paramsRow.Add<Edit>();
    edtParams->SetName("edtParams");
    edtParams->SetAlign(Align::Client);
    paramsLabel.SetFocusControl(edtParams);
    Panel& startRow = AddRow(*gbActionDescription);
    Label& startLabel = AddFieldLabel(startRow, "lblStartPath", "Start pat&h:");
    btnStartPathVarHelper = &AddPathButton(startRow, "btnStartPathVarHelper", "%", 25);
    btnStartPathVarHelper->SetHint("Variable reminder helper");
    btnStartPathPathHelper = &AddPathButton(startRow, "btnStartPathPathHelper");
    deStartPath = &startRow.Add<controls::TDirectoryEdit>();
    deStartPath->SetName("deStartPath");
    deStartPath->SetAlign(Align::Client);
    deStartPath->SetAutoSize(false);
    deStartPath->GetConstraints().minHeight = 23;
    startLabel.SetFocusControl(deStartPath);

    gbExts = &pnlRightSettings->Add<GroupBox>();
    gbExts->SetName("gbExts");
    gbExts->SetCaption("Extensions");
    gbExts->SetAlign(Align::Top);
    gbExts->SetHeight(130);
    gbExts->GetChildSizing().leftRightSpacing = 6;
    gbExts->GetChildSizing().topBottomSpacing = 4;
    gbExts->GetBorderSpacing().top = 6;
    // Two by two: the group is low.
    Panel& extButtons = AddButtonColumn(*gbExts, 200);
    btnInsertExt = &AddColumnButton(extButtons, "btnInsertExt", "&Insert");
    btnInsertExt->SetTag(1);
    btnAddExt = &AddColumnButton(extButtons, "btnAddExt", "Add");
    btnEditExt = &AddColumnButton(extButtons, "btnEditExt", "Edi&t");
    btnRemoveExt = &AddColumnButton(extButtons, "btnRemoveExt", "Re&move");
    extButtons.onResize = [this](Control& panel)
    {
        // The order in this array decides the places: Insert and Add in the upper row, Edit and
        // Remove in the lower one.
        Button* const buttons[] = {btnInsertExt, btnAddExt, btnEditExt, btnRemoveExt};
        const int width = (panel.ClientWidth() - panel.Scale96(4)) / 2;
        const int height = panel.Scale96(24);
        for (int i = 0; i < 4; ++i)
        {
            // AddColumnButton stacks its buttons by alignment. That has to be switched off, or the
            // layout would put them back in one column over the bounds set next.
            buttons[i]->SetAlign(Align::None);
            // The remainder of i by 2 is the column and the quotient the row. At 96 DPI and 200
            // wide the buttons are 98 by 24, so i = 3 lands at x 102, y 26.
            buttons[i]->SetBounds((i % 2) * (width + panel.Scale96(4)), (i / 2) * (height + panel.Scale96(2)), width,
                                  height);
        }
    };
    lbExts = &gbExts->Add<ListBox>();
    lbExts->SetName("lbExts");
    lbExts->SetAlign(Align::Client);
    lbExts->SetMultiColumn(true);
    lbExts->SetColumnWidth(120);

    gbActions = &pnlRightSettings->Add<GroupBox>();
    gbActions->SetName("gbActions");
    gbActions->SetCaption("Actions");
    gbActions->SetAlign(Align::Client);
    gbActions->GetChildSizing().leftRightSpacing = 6;
    gbActions->GetChildSizing().topBottomSpacing = 4;
    gbActions->GetBorderSpacing().top = 6;
    Panel& actionButtons = AddButtonColumn(*gbActions, 100);
    btnUpAct = &AddColumnButton(actionButtons, "btnUpAct", "&Up");
    btnDownAct = &AddColumnButton(actionButtons, "btnDownAct", "Do&wn");
    btnInsertAct = &AddColumnButton(actionButtons, "btnInsertAct", "Insert");
    btnInsertAct->SetTag(kActionInsert);
    btnAddAct = &AddColumnButton(actionButtons, "btnAddAct", "A&dd");
    btnCloneAct = &AddColumnButton(actionButtons, "btnCloneAct", "C&lone");
    btnRemoveAct = &AddColumnButton(actionButtons, "btnRemoveAct", "Remo&ve");
    lbActions = &gbActions->Add<ListBox>();
    lbActions->SetName("lbActions");
    lbActions->SetAlign(Align::Client);

    pmActions = &Make<PopupMenu>();
    pmActions->SetName("pmActions");
    // The numbers are stored as tags and taken apart again by miActionsClick: a kind, plus
    // kActionWith for the entries that ask for a program. -1 marks the separator and never becomes
    // a tag.
    const std::pair<const char*, int> actionItems[] = {
        {"Open", kActionOpen},
        {"View", kActionView},
        {"Edit", kActionEdit},
        {"Custom", kActionCustom},
        {"-", -1},
        {"Open with...", kActionOpen + kActionWith},
        {"View with...", kActionView + kActionWith},
        {"Edit with...", kActionEdit + kActionWith},
        {"Custom with...", kActionCustom + kActionWith},
    };
    for (const auto& [caption, number] : actionItems)
    {
        if (number < 0)
        {
            pmActions->Items().AddSeparator();
            continue;
        }
        // The tag and m_menuRenames are read at the click, not now. One menu can therefore serve
        // inserting, adding and renaming, as long as ShowActionsMenu sets both before it opens.
        MenuItem& item = pmActions->Add(caption, [this](MenuItem& clicked)
                                        { miActionsClick(static_cast<int>(clicked.Tag()), m_menuRenames); });
        item.SetTag(number);
    }
    pmCommands = &Make<PopupMenu>();
    pmCommands->SetName("pmCommands");
    // Numbers 2 to 6 are places in kCommandTexts; 7 has no fixed text and is handled on its own in
    // miCommandsClick.
    const std::pair<const char*, int> commandItems[] = {{"Open in Viewer", 2},  {"Open in Internal Viewer", 3},
                                                        {"Open in Editor", 4},  {"Open in Internal Editor", 5},
                                                        {"Run in terminal", 6}, {"Get output from command", 7}};
    for (const auto& [caption, number] : commandItems)
        pmCommands->Add(caption, [this](MenuItem& clicked) { miCommandsClick(static_cast<int>(clicked.Tag())); })
            .SetTag(number);
    pmPathHelper = &Make<PopupMenu>();
    pmPathHelper->SetName("pmPathHelper");
    pmFocusShortcuts = &Make<PopupMenu>();
    pmFocusShortcuts->SetName("pmFocusShortcuts");

    lbFileTypes->onSelectionChange = [this](ListBox&) { lbFileTypesSelectionChange(); };
    lbFileTypes->onDrawItem = [this](ListBox& list, int index, Canvas& canvas, const Rect& rect, ListItemState state)
    {
        // The text starts after a margin, the icon and a gap: at 96 DPI with icons of 32 that is 2
        // + 32 + 6 = 40. A type without a picture leaves the icon's place empty, so the names stay
        // in line.
        const int left = list.Scale96(2);
        // The manager gives the icons at the screen's density.
        DrawListText(list, index, canvas, rect, state, left + list.Scale96(m_iconSize) + list.Scale96(6));
        // Both checks are needed. Entries are null for types without a picture, and the list may
        // repaint while m_icons is shorter than the rows, as in btnRemoveTypeClick, which erases
        // the icon before the row.
        if (index >= 0 && index < static_cast<int>(m_icons.size()) && m_icons[static_cast<size_t>(index)])
        {
            const Bitmap& icon = *m_icons[static_cast<size_t>(index)];
            // An icon lower than the row is centred in it.
            canvas.Draw(rect.left + left, rect.top + (rect.Height() - icon.Height()) / 2, icon);
        }
    };
    MakeDragSortable(*lbFileTypes, [this](Point point) { lbFileTypesDragDrop(point); });
    MakeDragSortable(*lbExts, [this](Point point) { lbExtsDragDrop(point); });
    MakeDragSortable(*lbActions, [this](Point point) { lbActionsDragDrop(point); });
    lbExts->onSelectionChange = [this](ListBox&) { UpdateEnabledStates(); };
    lbActions->onSelectionChange = [this](ListBox&) { lbActionsSelectionChange(); };
    btnAddNewType->onClick = [this](Control&) { btnAddNewTypeClick(); };
    btnRemoveType->onClick = [this](Control&) { btnRemoveTypeClick(); };
    btnRenameType->onClick = [this](Control&) { btnRenameTypeClick(); };
    sbtnIcon->onClick = [this](Control&) { sbtnIconClick(); };
    btnIconSelectFilename->onClick = [this](Control&) { sbtnIconClick(); };
    edIconFileName->onChange = [this](Edit&)
    {
        // Text put in by the page while the flag is set is not treated as a user's edit.
        if (!m_updatingFields)
            SetIconFileName(edIconFileName->Text());
    };
    btnRelativePathIcon->onClick = [this](Control&)
    {
        edIconFileName->SetFocus();
        controls::ShowPathHelperMenu(*pmPathHelper, *edIconFileName, false, *this);
    };
    btnInsertExt->onClick = [this](Control&) { btnInsertAddExtClick(true); };
    btnAddExt->onClick = [this](Control&) { btnInsertAddExtClick(false); };
    btnEditExt->onClick = [this](Control&) { btnEditExtClick(); };
    btnRemoveExt->onClick = [this](Control&) { btnRemoveExtClick(); };
    btnUpAct->onClick = [this](Control&) { btnUpActClick(); };
    btnDownAct->onClick = [this](Control&) { btnDownActClick(); };
    btnCloneAct->onClick = [this](Control&) { btnCloneActClick(); };
    btnRemoveAct->onClick = [this](Control&) { btnRemoveActClick(); };
    btnInsertAct->onClick = [this](Control&) { ShowActionsMenu(true, false); };
    btnAddAct->onClick = [this](Control&) { ShowActionsMenu(false, false); };
    // The button beside the name opens the same menu as Add, but in rename mode: the choice
    // changes the selected action and makes no new one.
    edbActionName->onButtonClick = [this](EditButton&) { ShowActionsMenu(false, true); };
    btnCommands->onClick = [this](Control&)
    {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        pmCommands->Popup({cursor.x, cursor.y}, btnCommands);
    };
    edbActionName->Field().onChange = [this](Edit&) { edbActionNameChange(); };
    fneCommand->Field().onChange = [this](Edit&) { fneCommandChange(); };
    edtParams->onChange = [this](Edit&) { edtParamsChange(); };
    deStartPath->Field().onChange = [this](Edit&) { deStartPathChange(); };
    // A file picked through the box's dialog is turned into the configured style, absolute or
    // relative, before the field takes it. Text typed into the field does not pass here and stays
    // as typed.
    fneCommand->onAcceptFileName = [this](controls::TFileNameEdit&, std::string& fileName)
    {
        fileName = ApplyFileNameStyle(TFileNameKind::Command, fileName);
        return true;
    };
    // The start path has its own kind, since the settings switch the path style separately for
    // icons, commands and starting paths.
    deStartPath->onAcceptDirectory = [this](controls::TDirectoryEdit&, std::string& directory)
    {
        directory = ApplyFileNameStyle(TFileNameKind::StartPath, directory);
        return true;
    };
    btnRelativeCommand->onClick = [this](Control&)
    {
        fneCommand->SetFocus();
        controls::ShowPathHelperMenu(*pmPathHelper, *fneCommand, false, *this);
    };
    btnStartPathPathHelper->onClick = [this](Control&)
    {
        deStartPath->SetFocus();
        controls::ShowPathHelperMenu(*pmPathHelper, *deStartPath, true, *this);
    };
    btnParametersHelper->onClick = [this](Control&) { config::ShowPercentVariableMenu(*edtParams); };
    btnStartPathVarHelper->onClick = [this](Control&) { config::ShowPercentVariableMenu(deStartPath->Field()); };
    onResize = [this](Control&) { FrameResize(); };
}

TfrmOptionsFileAssoc::~TfrmOptionsFileAssoc() = default;

void TfrmOptionsFileAssoc::Init()
{
    m_exts.Clear();
    // Alt+1 to Alt+5 go to the five groups.
    Control* const targets[] = {lbFileTypes, edIconFileName, lbExts, lbActions, &edbActionName->Field()};
    // The shortcuts hang on entries of a menu that is not opened here. 32817 is 0x8000 for Alt
    // plus 0x31, the character "1"; i = 4 gives 32821, which is Alt+5.
    for (int i = 0; i < 5; ++i)
    {
        MenuItem& item = pmFocusShortcuts->Add(std::to_string(i + 1),
                                               [target = targets[i]](MenuItem&)
                                               {
                                                   // The action name field is disabled while no action
                                                   // is selected, so its shortcut then does nothing.
                                                   if (target->CanFocus())
                                                       target->SetFocus();
                                               });
        item.SetShortCut(static_cast<ShortCut>(32817 + i));
    }
    // Pairs of description and patterns separated by "|". miActionsClick reuses this filter for
    // its own program dialog, so it must be set before that menu is used.
    fneCommand->filter = rsFilterExecutableFiles.Str() + "|*.exe;*.com;*.bat|" + rsFilterAnyFiles.Str() + "|*";
}

// Drops the pictures and the working copy when the page is finished with. Load fills them anew.
void TfrmOptionsFileAssoc::Done()
{
    m_icons.clear();
    m_glyph.reset();
    m_exts.Clear();
}

// Returns the picture for a stored icon name, or null when the name is empty, no icon manager
// exists, or the file yields no picture of its own. Callers treat null as "no icon". Variables are
// expanded for the loading alone; the stored name keeps them.
std::unique_ptr<Bitmap> TfrmOptionsFileAssoc::IconOf(const std::string& iconFile, int size) const
{
    if (iconFile.empty() || fileviews::icons::PixMapManager == nullptr)
        return nullptr;
    int source = 0;
    std::unique_ptr<Bitmap> bitmap =
        fileviews::icons::PixMapManager->LoadIconBitmap(foundation::ExpandVariables(iconFile), size, true, &source);
    // The stand-in picture says the file gave none.
    if (source == 6)
        return nullptr;
    return bitmap;
}

// Numbers the group captions, reads the associations into the working copy, records their
// signature for Save, sizes the rows to icon and font, and fills the lists. It may run again on
// the same page, so each step has to start from a known state.
void TfrmOptionsFileAssoc::Load()
{
    const std::pair<GroupBox*, const char*> groups[] = {{gbFileTypes, "&1 - "},
                                                        {gbIcon, "&2 - "},
                                                        {gbExts, "&3 - "},
                                                        {gbActions, "&4 - "},
                                                        {gbActionDescription, "&5 - "}};
    for (const auto& [group, prefix] : groups)
    {
        // The plain caption is kept in the hint the first time, and the prefix is put before that
        // copy. Building on the caption itself would add a further "&1 - " at each load. The input
        // boxes use the same hint for their titles.
        if (group->Hint().empty())
            group->SetHint(group->Caption());
        group->SetCaption(prefix + group->Hint());
    }
    // Limits a setting from the configuration to 16 to 256, as both the pictures and the row
    // height are computed from it.
    m_iconSize = std::clamp(OptionsSettings().iconsSize, 16, 256);
    m_exts.Clear();
    std::string error;
    m_damaged = false;
    const std::string dir = ConfigDirOfOptions();
    // A failed read sets m_damaged but does not stop the page. Save uses the flag to put the
    // unreadable file aside before it writes a new one.
    if (!dir.empty() && !m_exts.LoadFromFile(Files(), dir, error))
    {
        m_damaged = true;
        foundation::LogDebug("File associations not read: ", error);
    }
    // Taken after a failed read as well: as long as the user changes nothing the signatures agree,
    // and Save leaves the damaged file untouched.
    m_savedSignature = m_exts.ComputeSignature(0);
    int textHeight = 16;
    if (HDC dc = ::GetDC(nullptr))
    {
        Canvas canvas(dc, Dpi());
        canvas.SetFont(lbFileTypes->GetFont());
        // Heights are brought back to units of 96 DPI, because SetOwnerDraw is given such units.
        // The std::max keeps a DPI of 0 from being a divisor.
        textHeight = canvas.TextHeight("Pp") * 96 / std::max(Dpi(), 1);
        ::ReleaseDC(nullptr, dc);
    }
    // The taller of text and icon decides, with 4 units of room. At 96 DPI, text of 16 and icons
    // of 32 give rows of 36.
    const int rowHeight = std::max(textHeight, m_iconSize * 96 / std::max(Dpi(), 1)) + 4;
    lbFileTypes->SetOwnerDraw(rowHeight);
    // If the list's window already exists, the new height is also sent to it directly, in real
    // pixels.
    if (lbFileTypes->Handle())
        ::SendMessageW(lbFileTypes->Handle(), LB_SETITEMHEIGHT, 0, lbFileTypes->Scale96(rowHeight));
    FillTypeList(m_exts.Count() > 0 ? 0 : -1);
}

// Rebuilds the type list and its icons from m_exts, then shows the type at `selected`, or none for
// -1. Use it after a change that can touch many types; the handlers for a single type update their
// row alone.
void TfrmOptionsFileAssoc::FillTypeList(int selected)
{
    m_icons.clear();
    std::vector<std::string> names;
    for (size_t i = 0; i < m_exts.Count(); ++i)
    {
        names.push_back(m_exts.GetItem(i).name);
        // A null icon is stored too. Leaving it out would shift the pictures of the following
        // types by one row.
        m_icons.push_back(IconOf(m_exts.GetItem(i).iconFile, m_iconSize));
    }
    lbFileTypes->SetItems(std::move(names));
    lbFileTypes->SetItemIndex(selected);
    // Called directly, so that the right side is filled whether or not the list reports a
    // selection set by code.
    lbFileTypesSelectionChange();
}

// Writes the working copy if it changed, keeps an unreadable old file under a backup name, and
// then reads the new file into the global list. It returns 0 on each path; failures to back up or
// to write are shown to the user here.
TOptionsSaveFlags TfrmOptionsFileAssoc::Save()
{
    // Unchanged data writes nothing: a file that did not exist is not made, a damaged one stays.
    const uint32_t signature = m_exts.ComputeSignature(0);
    if (signature == m_savedSignature)
        return 0;
    const std::string dir = ConfigDirOfOptions();
    if (dir.empty())
        return 0;
    const std::string fileName = dir + std::string(config::TExts::kFileName);
    config::IConfigFiles& files = Files();
    if (m_damaged && files.FileExists(fileName))
    {
        std::string backup = fileName + ".bak";
        // Looks for a free name, so that earlier backups are not overwritten: ".bak" first, then
        // ".1.bak", ".2.bak" and so on after the file's name.
        for (int number = 1; files.FileExists(backup); ++number)
            backup = fileName + "." + std::to_string(number) + ".bak";
        // If the damaged file cannot be moved, nothing is written. m_damaged and the old signature
        // stay as they are, so the next Save tries again.
        if (!files.RenameFile(fileName, backup))
        {
            controls::MsgError(rtl::Format(rsMsgCannotKeepDamaged.Text(), {fileName, files.LastErrorMessage()}));
            return 0;
        }
        foundation::LogDebug("The damaged file ", fileName, " was kept as ", backup);
    }
    // From here the damaged file lies under its backup name or no longer exists, so a later Save
    // must not move a new, good file aside.
    m_damaged = false;
    const std::string version =
        OptionsEnvironment().configuration ? OptionsEnvironment().configuration->objects.exts.versionText : "";
    if (!m_exts.SaveToXmlFile(files, fileName, version))
    {
        controls::MsgError(rtl::Format(rsMsgCannotSaveAssoc.Text(), {fileName}));
        return 0;
    }
    // Set after the write has succeeded. After a failed write the signatures still differ, and the
    // next Save makes another attempt.
    m_savedSignature = signature;
    if (config::TConfigChain* chain = OptionsEnvironment().configuration)
    {
        config::TExts& global = chain->objects.exts;
        // The global list is emptied and read back from the file, not copied from m_exts, so the
        // program works with what was really stored.
        global.Clear();
        try
        {
            global.LoadFromXmlFile(files, fileName);
        }
        catch (const std::exception& e)
        {
            // A failed second read is logged and no more: the file has been written by then, and
            // the page still holds its own copy.
            foundation::LogDebug("File associations not read again: ", e.what());
        }
        for (size_t i = 0; i < global.Count(); ++i)
        {
            config::TExtAction& type = global.GetItem(i);
            // The freshly read types need their icon numbers looked up again. -1 stands for no
            // icon and is also used when there is no icon manager.
            type.iconIndex = type.iconFile.empty() || fileviews::icons::PixMapManager == nullptr
                                 ? -1
                                 : static_cast<int32_t>(fileviews::icons::PixMapManager->GetIconByName(
                                       foundation::ExpandVariables(type.iconFile)));
        }
    }
    return 0;
}

// The index is checked against m_exts, not against the rows, so a result of 0 or more can index
// m_exts directly. -1 means no type.
int TfrmOptionsFileAssoc::SelectedType() const
{
    const int index = lbFileTypes->ItemIndex();
    return index >= 0 && index < static_cast<int>(m_exts.Count()) ? index : -1;
}

// The pointer leads into m_exts. Fetch it again after types were added, removed or moved.
config::TExtAction* TfrmOptionsFileAssoc::CurrentType()
{
    const int index = SelectedType();
    return index >= 0 ? &m_exts.GetItem(static_cast<size_t>(index)) : nullptr;
}

// Null when no type or no action is selected. The action belongs to its type, so the pointer ends
// with the action's removal.
config::TExtActionCommand* TfrmOptionsFileAssoc::CurrentAction()
{
    config::TExtAction* type = CurrentType();
    const int index = lbActions->ItemIndex();
    if (type == nullptr || index < 0 || index >= static_cast<int>(type->actions.size()))
        return nullptr;
    return type->actions[static_cast<size_t>(index)].get();
}

void TfrmOptionsFileAssoc::btnAddNewTypeClick()
{
    std::string name;
    const std::string caption = EditorClass().GetTitle() + " - " + gbFileTypes->Hint();
    // Cancel and an empty name both leave the list as it was.
    if (!controls::ShowInputQuery(caption, rsMsgEnterName.Str(), name) || name.empty())
        return;
    auto type = std::make_unique<config::TExtAction>();
    type->name = name;
    type->iconIndex = -1;
    // The type, an empty icon place and the row are all appended before the selection moves, as
    // the selection handler uses the row's number as an index into m_exts.
    m_exts.AddItem(std::move(type));
    m_icons.push_back(nullptr);
    lbFileTypes->AddItem(name);
    lbFileTypes->SetItemIndex(static_cast<int>(m_exts.Count()) - 1);
    lbFileTypesSelectionChange();
}

void TfrmOptionsFileAssoc::btnRemoveTypeClick()
{
    const int index = SelectedType();
    if (index < 0)
        return;
    m_exts.DeleteItem(static_cast<size_t>(index));
    m_icons.erase(m_icons.begin() + index);
    lbFileTypes->DeleteItem(index);
    // The row above the removed one is selected: removing row 3 selects 2, removing row 0 selects
    // the new row 0, and an empty list gets -1.
    lbFileTypes->SetItemIndex(m_exts.Count() == 0 ? -1 : std::max(index - 1, 0));
    lbFileTypesSelectionChange();
}

void TfrmOptionsFileAssoc::btnRenameTypeClick()
{
    config::TExtAction* type = CurrentType();
    if (type == nullptr)
        return;
    std::string name = type->name;
    const std::string caption = EditorClass().GetTitle() + " - " + gbFileTypes->Hint();
    if (!controls::ShowInputQuery(caption, rsMsgEnterName.Str(), name))
        return;
    type->name = name;
    const int index = SelectedType();
    std::vector<std::string> items = lbFileTypes->Items();
    items[static_cast<size_t>(index)] = name;
    // The rows are replaced as a whole, so the selection is set again. The type shown is still the
    // same one, which is why the right side is not refilled.
    lbFileTypes->SetItems(std::move(items));
    lbFileTypes->SetItemIndex(index);
}

void TfrmOptionsFileAssoc::lbFileTypesDragDrop(Point point)
{
    const int from = SelectedType();
    if (from < 0)
        return;
    // A drop below the rows means the last place. The list is not empty here, since a type is
    // selected, so the index fits the casts that follow.
    const int to = DropIndex(*lbFileTypes, point);
    // The same move is made in the data, the icons and the rows. Missing one would show a type
    // under another's name or picture.
    m_exts.MoveItem(static_cast<size_t>(from), static_cast<size_t>(to));
    MoveItem(m_icons, from, to);
    std::vector<std::string> items = lbFileTypes->Items();
    MoveListItem(items, from, to);
    lbFileTypes->SetItems(std::move(items));
    lbFileTypes->SetItemIndex(to);
    lbFileTypesSelectionChange();
}

// Shows the extensions of the selected type, or an empty list. The buttons are left alone, so
// callers whose change may add the first row or remove the last one call UpdateEnabledStates
// afterwards.
void TfrmOptionsFileAssoc::FillExtList(int selected)
{
    config::TExtAction* type = CurrentType();
    lbExts->SetItems(type ? type->extensions : std::vector<std::string>{});
    lbExts->SetItemIndex(selected);
}

// Shows the actions of the selected type and selects one; -1 selects none. It ends by loading the
// action fields, so handlers that reorder or remove actions need no refresh of their own.
void TfrmOptionsFileAssoc::FillActionList(int selected)
{
    std::vector<std::string> names;
    if (config::TExtAction* type = CurrentType())
        for (const auto& action : type->actions)
            names.push_back(action->actionName);
    lbActions->SetItems(std::move(names));
    lbActions->SetItemIndex(selected);
    lbActionsSelectionChange();
}

// Brings the right side in line with the selected type: extensions, actions, icon button and icon
// name. Handlers that set the type list's selection themselves call it afterwards. Without a type
// the same controls are emptied.
void TfrmOptionsFileAssoc::lbFileTypesSelectionChange()
{
    // Both lists are emptied first, so no rows of the former type remain if no type is selected
    // now.
    lbActions->ClearItems();
    lbExts->ClearItems();
    m_glyph.reset();
    sbtnIcon->SetGlyph(Bitmap());
    m_updatingFields = true;
    if (config::TExtAction* type = CurrentType())
    {
        // The first extension and the first action are selected, or -1 for an empty list.
        FillExtList(type->extensions.empty() ? -1 : 0);
        FillActionList(type->actions.empty() ? -1 : 0);
        // The button's picture has a size of 32, whatever size the setting gives the icons in the
        // type list; m_icons holds those apart.
        m_glyph = IconOf(type->iconFile, 32);
        ShowGlyph();
        edIconFileName->SetText(type->iconFile);
    }
    else
    {
        lbActionsSelectionChange();
        edIconFileName->SetText({});
    }
    m_updatingFields = false;
    UpdateEnabledStates();
}

// Sets what can be used from the present selections, and empties the action fields when no action
// is selected. It changes no data, so it can be called after any change to the lists.
void TfrmOptionsFileAssoc::UpdateEnabledStates()
{
    config::TExtAction* type = CurrentType();
    const bool hasType = type != nullptr;
    const bool hasExts = hasType && !type->extensions.empty();
    const int actionIndex = lbActions->ItemIndex();
    const bool hasAction = hasType && actionIndex >= 0 && actionIndex < static_cast<int>(type->actions.size());
    gbIcon->SetEnabled(hasType);
    btnAddExt->SetEnabled(hasType);
    // Inserting needs an extension already there to insert before; Add, enabled for any type,
    // brings in the first.
    btnInsertExt->SetEnabled(hasExts);
    // Actions can be added once the type has an extension. Insert also needs a selected action to
    // go before.
    btnInsertAct->SetEnabled(hasExts && hasAction);
    btnAddAct->SetEnabled(hasExts);
    btnRemoveType->SetEnabled(hasType);
    btnRenameType->SetEnabled(hasType);
    const bool hasExt = hasType && lbExts->ItemIndex() >= 0;
    btnRemoveExt->SetEnabled(hasExt);
    btnEditExt->SetEnabled(hasExt);
    // With three actions, Up is off on row 0 and Down is off on row 2.
    btnUpAct->SetEnabled(hasAction && actionIndex > 0);
    btnDownAct->SetEnabled(hasAction && actionIndex + 1 < static_cast<int>(type->actions.size()));
    btnRemoveAct->SetEnabled(hasAction);
    btnCloneAct->SetEnabled(hasAction);
    for (Control* control : std::initializer_list<Control*>{edbActionName, fneCommand, edtParams, deStartPath,
                                                            btnCommands, btnRelativeCommand, btnParametersHelper,
                                                            btnStartPathPathHelper, btnStartPathVarHelper})
        control->SetEnabled(hasAction);
    if (!hasAction)
    {
        // The flag returns to the value found and not simply to false, so a caller that is filling
        // fields under the flag still has it set afterwards.
        const bool saved = m_updatingFields;
        m_updatingFields = true;
        edbActionName->SetText({});
        fneCommand->SetFileName({});
        edtParams->SetText({});
        deStartPath->SetDirectory({});
        m_updatingFields = saved;
    }
}

// Asks for an icon file, beginning at the present one with its variables expanded. A replacement
// set in FileTypePageDialogs is asked in place of the real dialog.
void TfrmOptionsFileAssoc::sbtnIconClick()
{
    std::string fileName = Expanded(edIconFileName->Text());
    bool chosen = false;
    if (FileTypePageDialogs().openIcon)
        chosen = FileTypePageDialogs().openIcon(fileName);
    else
        chosen = controls::ShowOpenIconDialog(fileName, {});
    if (!chosen)
        return;
    // The page's data is not touched here: the field's change handler passes the new text to
    // SetIconFileName.
    edIconFileName->SetText(ApplyFileNameStyle(TFileNameKind::Icon, fileName));
}

void TfrmOptionsFileAssoc::ShowGlyph()
{
    // Nothing to show. Callers have already emptied the button's glyph, so no earlier picture
    // remains.
    if (!m_glyph)
        return;
    // The button keeps a copy: the page keeps its own for the list.
    Bitmap copy(m_glyph->Width(), m_glyph->Height());
    copy.Clear(kColorBlack, 0);
    ::BitBlt(copy.Dc(), 0, 0, m_glyph->Width(), m_glyph->Height(), m_glyph->Dc(), 0, 0, SRCCOPY);
    sbtnIcon->SetGlyph(std::move(copy));
}

// Takes a new icon name for the selected type and refreshes the button and the type's row. The
// name is stored only if a picture can be loaded from it; otherwise the type is left without an
// icon. Do not pass the type's own iconFile as `name`: it is cleared below before `name` is read
// again.
void TfrmOptionsFileAssoc::SetIconFileName(const std::string& name)
{
    m_glyph.reset();
    sbtnIcon->SetGlyph(Bitmap());
    if (!name.empty())
        m_glyph = IconOf(name, 32);
    const int index = SelectedType();
    if (index >= 0)
    {
        config::TExtAction& type = m_exts.GetItem(static_cast<size_t>(index));
        m_icons[static_cast<size_t>(index)].reset();
        // The old number belonged to the former picture. Save finds new numbers for the global
        // list after it has been read back.
        type.iconIndex = -1;
        type.iconFile.clear();
        if (m_glyph)
        {
            type.iconFile = name;
            // Loaded a second time at the size of the list, since m_glyph was made for the button.
            m_icons[static_cast<size_t>(index)] = IconOf(name, m_iconSize);
        }
    }
    ShowGlyph();
    // The names of the rows have not changed, so a repaint is enough to show the new icon.
    lbFileTypes->Invalidate();
}

// Puts the typed extensions into the selected type, before row `at`, or at the end for -1, then
// shows the list with the row that InsertAddExtensions returns.
void TfrmOptionsFileAssoc::InsertAddExtensionToLists(const std::string& answer, int at)
{
    config::TExtAction* type = CurrentType();
    if (type == nullptr)
        return;
    const int selected = InsertAddExtensions(type->extensions, answer, at);
    FillExtList(selected);
    UpdateEnabledStates();
}

void TfrmOptionsFileAssoc::btnInsertAddExtClick(bool insert)
{
    if (CurrentType() == nullptr)
        return;
    std::string answer;
    if (!controls::ShowInputQuery(EditorClass().GetTitle(), rsMsgEnterFileExt.Str(), answer))
        return;
    const int selected = lbExts->ItemIndex();
    // Insert without a selected extension behaves as Add does.
    InsertAddExtensionToLists(answer, insert && selected >= 0 ? selected : -1);
}

void TfrmOptionsFileAssoc::btnEditExtClick()
{
    config::TExtAction* type = CurrentType();
    const int index = lbExts->ItemIndex();
    if (type == nullptr || index < 0 || index >= static_cast<int>(type->extensions.size()))
        return;
    std::string answer = type->extensions[static_cast<size_t>(index)];
    if (!controls::ShowInputQuery(EditorClass().GetTitle(), rsMsgEnterFileExt.Str(), answer))
        return;
    // The row to select comes from EditExtension, which works directly on the type's own vector.
    FillExtList(EditExtension(type->extensions, index, answer));
    UpdateEnabledStates();
}

void TfrmOptionsFileAssoc::btnRemoveExtClick()
{
    config::TExtAction* type = CurrentType();
    const int index = lbExts->ItemIndex();
    if (type == nullptr || index < 0 || index >= static_cast<int>(type->extensions.size()))
        return;
    type->extensions.erase(type->extensions.begin() + index);
    // The selection stays at the same place, so the following extension moves under it; after the
    // last of four is removed, min(3, 2) selects row 2.
    FillExtList(type->extensions.empty() ? -1 : std::min(index, static_cast<int>(type->extensions.size()) - 1));
    UpdateEnabledStates();
    // The Remove button has just been disabled if no extension is left, so the focus goes to the
    // list where that is possible.
    if (lbExts->CanFocus())
        lbExts->SetFocus();
}

void TfrmOptionsFileAssoc::lbExtsDragDrop(Point point)
{
    config::TExtAction* type = CurrentType();
    const int from = lbExts->ItemIndex();
    if (type == nullptr || from < 0 || from >= static_cast<int>(type->extensions.size()))
        return;
    const int to = DropIndex(*lbExts, point);
    // The data is moved and the list is then filled from it, so the rows cannot fall out of step
    // with the vector.
    MoveItem(type->extensions, from, to);
    FillExtList(to);
}

// Loads the selected action into the fields. The flag stops the change handlers meanwhile: after
// the first field is set, its handler would otherwise run while the other fields still show the
// former action.
void TfrmOptionsFileAssoc::lbActionsSelectionChange()
{
    m_updatingFields = true;
    if (config::TExtActionCommand* action = CurrentAction())
    {
        edbActionName->SetText(action->actionName);
        fneCommand->SetFileName(action->command);
        edtParams->SetText(action->parameters);
        deStartPath->SetDirectory(action->startPath);
    }
    m_updatingFields = false;
    // Without an action nothing was loaded above; this call then empties and disables the fields.
    UpdateEnabledStates();
}

void TfrmOptionsFileAssoc::lbActionsDragDrop(Point point)
{
    config::TExtAction* type = CurrentType();
    const int from = lbActions->ItemIndex();
    if (type == nullptr || from < 0 || from >= static_cast<int>(type->actions.size()))
        return;
    const int to = DropIndex(*lbActions, point);
    // The actions are held by pointer, so a move changes just their order and not the objects
    // themselves.
    MoveItem(type->actions, from, to);
    FillActionList(to);
}

void TfrmOptionsFileAssoc::btnUpActClick()
{
    config::TExtAction* type = CurrentType();
    const int index = lbActions->ItemIndex();
    if (type == nullptr || index <= 0 || index >= static_cast<int>(type->actions.size()))
        return;
    std::swap(type->actions[static_cast<size_t>(index)], type->actions[static_cast<size_t>(index - 1)]);
    // The selection goes along with the action, so repeated presses carry it on upwards.
    FillActionList(index - 1);
}

void TfrmOptionsFileAssoc::btnDownActClick()
{
    config::TExtAction* type = CurrentType();
    const int index = lbActions->ItemIndex();
    // The last action has nowhere to go: with three actions, index 2 gives 3 >= 3 and returns.
    if (type == nullptr || index < 0 || index + 1 >= static_cast<int>(type->actions.size()))
        return;
    std::swap(type->actions[static_cast<size_t>(index)], type->actions[static_cast<size_t>(index + 1)]);
    FillActionList(index + 1);
}

void TfrmOptionsFileAssoc::btnCloneActClick()
{
    config::TExtAction* type = CurrentType();
    config::TExtActionCommand* action = CurrentAction();
    if (type == nullptr || action == nullptr)
        return;
    const int index = lbActions->ItemIndex();
    // The copy goes directly below its original: cloning row 1 puts it at row 2 and moves the
    // former row 2 to 3.
    type->actions.insert(type->actions.begin() + index + 1, action->Clone());
    FillActionList(index + 1);
    // The copy has just been selected, so its name is in the field, and the cursor is put at the
    // end for the user to change it.
    edbActionName->Field().SetFocus();
    edbActionName->Field().SetSelection(static_cast<int>(edbActionName->Text().size()), 0);
}

void TfrmOptionsFileAssoc::btnRemoveActClick()
{
    config::TExtAction* type = CurrentType();
    const int index = lbActions->ItemIndex();
    if (type == nullptr || index < 0 || index >= static_cast<int>(type->actions.size()))
        return;
    type->actions.erase(type->actions.begin() + index);
    FillActionList(type->actions.empty() ? -1 : std::min(index, static_cast<int>(type->actions.size()) - 1));
    if (lbActions->CanFocus())
        lbActions->SetFocus();
}

// Opens the one action menu for three purposes. Insert mode travels in the tags of the entries,
// rename mode in m_menuRenames; both are set at each opening, so nothing remains from the last
// one.
void TfrmOptionsFileAssoc::ShowActionsMenu(bool insert, bool rename)
{
    m_menuInserts = insert;
    m_menuRenames = rename;
    for (MenuItem* item : pmActions->Items().Items())
        if (item->Caption() != "-")
            item->SetTag((item->Tag() & ~kActionInsert) | (insert ? kActionInsert : 0));
    POINT cursor{};
    ::GetCursorPos(&cursor);
    pmActions->Popup({cursor.x, cursor.y}, this);
}

// Carries out a menu choice: it asks for a custom name and a program where the entry needs them,
// then either changes the selected action or creates a new one. The questions come first, so a
// cancelled box or dialog leaves the type and its actions unchanged.
void TfrmOptionsFileAssoc::miActionsClick(int item, bool rename)
{
    config::TExtAction* type = CurrentType();
    if (type == nullptr)
        return;
    bool insert = (item & kActionInsert) != 0;
    // With no action selected there is no place to insert before, and the new action goes to the
    // end.
    if (type->actions.empty() || lbActions->ItemIndex() < 0)
        insert = false;
    // The two lowest bits are the kind; the program and insert marks are separate bits tested on
    // their own.
    const int kind = item & 3;
    const bool with = (item & kActionWith) != 0;
    config::TMainSettings& settings = OptionsSettings();
    std::string custom;
    if (kind == kActionCustom)
    {
        custom = settings.internalAssociationsLastCustomAction;
        if (!controls::ShowInputQuery(EditorClass().GetTitle(), rsMsgEnterCustomAction.Str(), custom))
            return;
        // The name is remembered as the proposal for the next custom action, even if the program
        // dialog that may follow is cancelled.
        settings.internalAssociationsLastCustomAction = custom;
    }
    std::string command;
    std::string program;
    if (with)
    {
        OpenDialog dialog;
        dialog.title = ActionProgramDialogTitle(kind, custom);
        dialog.filter = fneCommand->filter;
        dialog.initialDir = fneCommand->initialDir;
        // A cancelled choice changes nothing: an action without program would run nothing.
        if (!RunFileTypePageDialog(dialog, this))
            return;
        program = dialog.fileName;
        // `command` is the path in the configured style for storing. `program` keeps the path as
        // chosen, since the action's name and the icon are derived from it.
        command = ApplyFileNameStyle(TFileNameKind::Command, program);
    }
    const std::string name = ActionNameOf(kind + (with ? kActionWith : 0), custom, program);
    if (rename)
    {
        if (CurrentAction() == nullptr)
            return;
        // Set without the flag on purpose: the change handlers carry the new texts into the action
        // and its row. An entry without a program changes the name and leaves command and
        // parameters as they were.
        edbActionName->SetText(name);
        if (with)
        {
            fneCommand->SetFileName(command);
            edtParams->SetText("%p");
        }
        return;
    }
    // An entry without a program makes an action with just a name, whose command can be filled in
    // later through the fields.
    auto action = std::make_unique<config::TExtActionCommand>(name, with ? command : std::string(),
                                                              with ? std::string("%p") : std::string(), std::string());
    int at = static_cast<int>(type->actions.size());
    if (insert)
        at = lbActions->ItemIndex();
    type->actions.insert(type->actions.begin() + at, std::move(action));
    // A type without an icon takes that of the chosen program. A type that already has one keeps
    // it.
    if (with && type->iconFile.empty())
    {
        const std::string icon = ApplyFileNameStyle(TFileNameKind::Icon, program);
        type->iconFile = icon;
        // The flag keeps the field's handler out, so SetIconFileName runs once, through the direct
        // call below.
        m_updatingFields = true;
        edIconFileName->SetText(icon);
        m_updatingFields = false;
        SetIconFileName(icon);
    }
    // Selecting the new action comes before the focus: the name field is disabled until an action
    // is selected and could not take the focus earlier.
    FillActionList(at);
    edbActionNameChange();
    if (edbActionName->Field().CanFocus())
    {
        edbActionName->Field().SetFocus();
        edbActionName->Field().SetSelection(static_cast<int>(edbActionName->Text().size()), 0);
    }
}

// Puts a ready command into the command field; its change handler then stores it in the action.
// Numbers outside 2 to 7 do nothing.
void TfrmOptionsFileAssoc::miCommandsClick(int number)
{
    if (number >= 2 && number <= 6)
        fneCommand->SetFileName(kCommandTexts[number]);
    else if (number == 7)
    {
        const std::string command = fneCommand->FileName() + "<?"
                                                             "?>";
        fneCommand->SetFileName(command);
        fneCommand->Field().SetSelection(static_cast<int>(command.size()) - 2, 0);
    }
}

// Copies the typed name to the action and its row. An empty name is stored in the action, but the
// row keeps its last text, so that it remains visible in the list while the user types a new one.
void TfrmOptionsFileAssoc::edbActionNameChange()
{
    config::TExtActionCommand* action = CurrentAction();
    if (m_updatingFields || action == nullptr)
        return;
    const std::string name = edbActionName->Text();
    action->actionName = name;
    if (!name.empty())
    {
        const int index = lbActions->ItemIndex();
        std::vector<std::string> items = lbActions->Items();
        // The row is rewritten just when its text differs. Replacing the rows is followed by
        // selecting the action again, or the next typed character would find no current action.
        if (items[static_cast<size_t>(index)] != name)
        {
            items[static_cast<size_t>(index)] = name;
            lbActions->SetItems(std::move(items));
            lbActions->SetItemIndex(index);
        }
    }
}

void TfrmOptionsFileAssoc::fneCommandChange()
{
    config::TExtActionCommand* action = CurrentAction();
    if (m_updatingFields || action == nullptr)
        return;
    action->command = fneCommand->FileName();
    const std::string folder = foundation::ExtractDirPart(Expanded(action->command));
    // The next browse, and the program dialog of miActionsClick, start in the folder of this
    // command. A command without a folder part leaves the former start folder in place.
    if (!folder.empty())
        fneCommand->initialDir = folder;
}

void TfrmOptionsFileAssoc::edtParamsChange()
{
    if (config::TExtActionCommand* action = CurrentAction(); action && !m_updatingFields)
        action->parameters = edtParams->Text();
}

void TfrmOptionsFileAssoc::deStartPathChange()
{
    config::TExtActionCommand* action = CurrentAction();
    if (m_updatingFields || action == nullptr)
        return;
    action->startPath = deStartPath->Directory();
    // The folder dialog starts from the expanded path, while the action keeps the text with its
    // variables.
    deStartPath->rootDir = Expanded(action->startPath);
}

std::string TfrmOptionsFileAssoc::ApplyFileNameStyle(TFileNameKind kind, const std::string& name) const
{
    // The qualifier is needed: within the class the member of the same name hides the function of
    // the namespace.
    return options::ApplyFileNameStyle(kind, name, StyleOfSettings());
}

// Called by the extra page's button. It converts the working copy only, so the file changes with
// the next Save of this page. The type list is rebuilt with its selection kept, which also reloads
// the icons from their new names.
void TfrmOptionsFileAssoc::ApplyFileNameStyleToAll()
{
    options::ApplyFileNameStyleToAll(m_exts, StyleOfSettings());
    FillTypeList(SelectedType());
}

void TfrmOptionsFileAssoc::FrameResize()
{
    // The width is taken in units of 96 DPI. As many columns of at least 120 as fit share it
    // evenly: 400 gives three columns of 133. A list narrower than 120 gets one column, not below
    // 40 wide.
    const int width = lbExts->ClientWidth() * 96 / std::max(Dpi(), 1);
    const int columns = std::max(1, width / 120);
    lbExts->SetColumnWidth(std::max(40, width / columns));
    const int left = ClientWidth() / 3;
    // The extensions take a quarter of the height within limits. At 96 DPI a height of 400 gives
    // 100, 300 gives 90 and 600 gives 112; the actions get the rest.
    const int extsHeight = std::clamp(pnlRightSettings->ClientHeight() / 4, Scale96(90), Scale96(112));
    // Arranging may resize the page's parts and lead here again. Returning once both sizes fit
    // brings that to an end.
    if (pnlLeftSettings->Width() == left && gbExts->Height() == extsHeight)
        return;
    pnlLeftSettings->SetWidth(left);
    gbExts->SetHeight(extsHeight);
    ArrangeNow(*this);
}

// Prepares the page for the file under the cursor: its type and extension are selected if known,
// otherwise the user may be offered to add the extension. Folders, links to folders and files
// without an extension just get the focus on the type list.
void TfrmOptionsFileAssoc::MakeUsInPositionToWorkWithActiveFile(const config::IFileInfo* file)
{
    if (file != nullptr && !file->IsDirectory() && !file->IsLinkToDirectory() && !file->GetExtension().empty())
    {
        const std::string extension = file->GetExtension();
        config::TExtActionList actions;
        int32_t typeIndex = -1;
        const config::TExts* global =
            OptionsEnvironment().configuration ? &OptionsEnvironment().configuration->objects.exts : nullptr;
        if (global && global->CollectFileActions(*file, actions, &typeIndex, false) && typeIndex >= 0 &&
            typeIndex < static_cast<int32_t>(m_exts.Count()))
        {
            lbFileTypes->SetItemIndex(typeIndex);
            lbFileTypesSelectionChange();
            const std::vector<std::string>& exts = m_exts.GetItem(static_cast<size_t>(typeIndex)).extensions;
            // The comparison ignores case: for "png" the list "jpg", "PNG" gives row 1. If no
            // entry equals the extension, the first one is selected.
            int at = 0;
            for (size_t i = 0; i < exts.size(); ++i)
                if (exts[i].size() == extension.size() &&
                    std::equal(exts[i].begin(), exts[i].end(), extension.begin(),
                               [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                    at = static_cast<int>(i);
            lbExts->SetItemIndex(exts.empty() ? -1 : at);
            UpdateEnabledStates();
        }
        else if (OptionsSettings().internalAssociationsOfferToAddNewFileType)
        {
            // Row 0 offers a new type and the existing types follow, so a chosen row of 3 means
            // type 2. Only the leading part of the proposed name goes into the text, which brings
            // its own word for "files".
            std::vector<std::string> items{
                rtl::Format(rsCreateNewFileType.Text(), {NewFileTypeName(extension).substr(0, extension.size())})};
            for (size_t i = 0; i < m_exts.Count(); ++i)
                items.push_back(m_exts.GetItem(i).name);
            std::string value;
            int chosen = -1;
            if (controls::ShowInputListBox(rsExtsNotRecognized.Str(),
                                           rtl::Format(rsSelectWhichTypeToAdd.Text(), {extension}), items, value,
                                           chosen))
            {
                if (chosen > 0)
                {
                    lbFileTypes->SetItemIndex(chosen - 1);
                    lbFileTypesSelectionChange();
                    // The type has to be selected first, as the extension goes to whichever type
                    // is current.
                    InsertAddExtensionToLists(extension, -1);
                }
                else if (chosen == 0)
                {
                    std::string name = NewFileTypeName(extension);
                    if (controls::ShowInputQuery(rsExtsNotRecognized.Str(),
                                                 rtl::Format(rsEnterNameNewFileType.Text(), {extension}), name))
                    {
                        auto type = std::make_unique<config::TExtAction>();
                        type->name = name;
                        type->iconIndex = -1;
                        m_exts.AddItem(std::move(type));
                        m_icons.push_back(nullptr);
                        lbFileTypes->AddItem(name);
                        lbFileTypes->SetItemIndex(static_cast<int>(m_exts.Count()) - 1);
                        lbFileTypesSelectionChange();
                        // The extension is added before the action, so cancelling the program
                        // dialog that follows still leaves the new type with its extension.
                        InsertAddExtensionToLists(extension, -1);
                        miActionsClick(kActionOpen + kActionWith, false);
                    }
                }
            }
        }
    }
    if (lbFileTypes->CanFocus())
        lbFileTypes->SetFocus();
}

// ---------------------------------------------------------------------------------------------------
// File associations extra

const TOptionsEditorClass TfrmOptionsFileAssocExtra::kClass{"TfrmOptionsFileAssocExtra",
                                                            &rsOptionsEditorFileAssocExtra,
                                                            {},
                                                            36,
                                                            false,
                                                            "/configuration.html#ConfigAssociations",
                                                            &MakePage<TfrmOptionsFileAssocExtra>};

// Builds the check boxes, the path style controls and the button that applies the style to
// existing entries. The two change handlers connected at the end show or enable dependent
// controls; Load calls them once for the first state.
TfrmOptionsFileAssocExtra::TfrmOptionsFileAssocExtra()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    cbOfferToAddToFileAssociations =
        &AddTop<CheckBox>(*this, "cbOfferToAddToFileAssociations",
                          "Offer to add selection to file association when not included already");
    cbOfferToAddToFileAssociations->SetHint("When accessing file association, offer to add current selected file if "
                                            "not already included in a configured file type");
    cbOfferToAddToFileAssociations->SetShowHint(true);
    cbExtendedContextMenu = &AddTop<CheckBox>(*this, "cbExtendedContextMenu", "Extended context menu");
    gbExtendedContextMenuOptions = &AddGroup(*this, "gbExtendedContextMenuOptions", "Extended options items:");
    cbDefaultContextActions = &AddTop<CheckBox>(*gbExtendedContextMenuOptions, "cbDefaultContextActions",
                                                "Default context actions (View/Edit)");
    cbExecuteViaShell = &AddTop<CheckBox>(*gbExtendedContextMenuOptions, "cbExecuteViaShell", "Execute via shell");
    cbOpenSystemWithTerminalClose = &AddTop<CheckBox>(*gbExtendedContextMenuOptions, "cbOpenSystemWithTerminalClose",
                                                      "Execute via terminal and close");
    cbOpenSystemWithTerminalStayOpen = &AddTop<CheckBox>(
        *gbExtendedContextMenuOptions, "cbOpenSystemWithTerminalStayOpen", "Execute via terminal and stay open");
    cbIncludeConfigFileAssoc =
        &AddTop<CheckBox>(*gbExtendedContextMenuOptions, "cbIncludeConfigFileAssoc", "File association configuration");

    gbToolbarOptionsExtra = &AddGroup(*this, "gbToolbarOptionsExtra", "Paths");
    lblFileAssocFilenameStyle =
        &AddTop<Label>(*gbToolbarOptionsExtra, "lblFileAssocFilenameStyle",
                       "Way to set paths when adding elements for icons, commands and starting paths:");
    cbFileAssocFilenameStyle = &AddTop<ComboBox>(*gbToolbarOptionsExtra, "cbFileAssocFilenameStyle");
    cbFileAssocFilenameStyle->SetStyle(ComboStyle::DropDownList);
    lblFileAssocFilenameStyle->SetFocusControl(cbFileAssocFilenameStyle);
    lbPathToBeRelativeTo = &AddTop<Label>(*gbToolbarOptionsExtra, "lbPathToBeRelativeTo", "Path to be relative to:");
    pnlPathToBeRelativeTo = &AddRow(*gbToolbarOptionsExtra);
    btnPathToBeRelativeToHelper = &AddPathButton(*pnlPathToBeRelativeTo, "btnPathToBeRelativeToHelper");
    dePathToBeRelativeTo = &pnlPathToBeRelativeTo->Add<controls::TDirectoryEdit>();
    dePathToBeRelativeTo->SetName("dePathToBeRelativeTo");
    dePathToBeRelativeTo->SetAlign(Align::Client);
    dePathToBeRelativeTo->SetAutoSize(false);
    dePathToBeRelativeTo->GetConstraints().minHeight = 23;
    lbPathToBeRelativeTo->SetFocusControl(dePathToBeRelativeTo);
    ckbFileAssocIcons = &AddTop<CheckBox>(*gbToolbarOptionsExtra, "ckbFileAssocIcons", "Icons");
    ckbFileAssocCommand = &AddTop<CheckBox>(*gbToolbarOptionsExtra, "ckbFileAssocCommand", "Commands");
    ckbFileAssocStartPath = &AddTop<CheckBox>(*gbToolbarOptionsExtra, "ckbFileAssocStartPath", "Starting paths");
    Panel& allRow = AddRow(*gbToolbarOptionsExtra);
    btnPathToBeRelativeToAll = &AddLeft<Button>(allRow, "btnPathToBeRelativeToAll",
                                                "Apply current settings to all current configured filenames and paths");
    btnPathToBeRelativeToAll->SetAutoSize(true);
    pmPathToBeRelativeToHelper = &Make<PopupMenu>();
    pmPathToBeRelativeToHelper->SetName("pmPathToBeRelativeToHelper");

    cbExtendedContextMenu->onChange = [this](CheckBox&) { cbExtendedContextMenuChange(); };
    cbFileAssocFilenameStyle->onChange = [this](ComboBox&) { cbFileAssocFilenameStyleChange(); };
    btnPathToBeRelativeToHelper->onClick = [this](Control&)
    {
        dePathToBeRelativeTo->SetFocus();
        controls::ShowPathHelperMenu(*pmPathToBeRelativeToHelper, *dePathToBeRelativeTo, true, *this);
    };
    btnPathToBeRelativeToAll->onClick = [this](Control&) { btnPathToBeRelativeToAllClick(); };
}

void TfrmOptionsFileAssocExtra::Init()
{
    // The variable is put in after translation, which keeps only placeholders of its own kind.
    std::string styles = rsFileAssocFilenameStyleList.Str();
    if (const size_t at = styles.find("%s"); at != std::string::npos)
        styles.replace(at, 2, "%NAVIGATOR_PATH%");
    // The row numbers of this box are the stored style numbers, so the split has to keep the three
    // parts in order.
    cbFileAssocFilenameStyle->SetItems(SplitItems(styles));
}

void TfrmOptionsFileAssocExtra::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    cbOfferToAddToFileAssociations->SetChecked(settings.internalAssociationsOfferToAddNewFileType);
    cbExtendedContextMenu->SetChecked(settings.internalAssociationsExpandedContextMenu);
    cbDefaultContextActions->SetChecked(settings.internalAssociationsDefaultContextActions);
    cbExecuteViaShell->SetChecked(settings.internalAssociationsExecuteViaShell);
    cbOpenSystemWithTerminalClose->SetChecked(settings.internalAssociationsOpenSystemWithTerminalClose);
    cbOpenSystemWithTerminalStayOpen->SetChecked(settings.internalAssociationsOpenSystemWithTerminalStayOpen);
    cbIncludeConfigFileAssoc->SetChecked(settings.internalAssociationsIncludeFileAssociation);
    // A stored number outside the box's three rows is brought to the nearest one, so that a style
    // is always selected.
    cbFileAssocFilenameStyle->SetItemIndex(std::clamp(settings.internalAssociationsFilenameStyle, 0, 2));
    dePathToBeRelativeTo->SetDirectory(settings.internalAssociationsPathToBeRelativeTo);
    // One number holds three switches: 1 for icons, 2 for commands, 4 for starting paths. A value
    // of 5 checks icons and starting paths.
    const int32_t bits = settings.internalAssociationsPathModifierElements;
    ckbFileAssocIcons->SetChecked((bits & 1) != 0);
    ckbFileAssocCommand->SetChecked((bits & 2) != 0);
    ckbFileAssocStartPath->SetChecked((bits & 4) != 0);
    // Both are called directly to match the dependent controls to the loaded values, even when a
    // value equals the one already shown and reports no change.
    cbExtendedContextMenuChange();
    cbFileAssocFilenameStyleChange();
}

// Stores the controls in the settings without writing a file itself. btnPathToBeRelativeToAllClick
// also calls it, so it may run before the user confirms the options.
TOptionsSaveFlags TfrmOptionsFileAssocExtra::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.internalAssociationsOfferToAddNewFileType = cbOfferToAddToFileAssociations->Checked();
    settings.internalAssociationsExpandedContextMenu = cbExtendedContextMenu->Checked();
    settings.internalAssociationsDefaultContextActions = cbDefaultContextActions->Checked();
    settings.internalAssociationsExecuteViaShell = cbExecuteViaShell->Checked();
    settings.internalAssociationsOpenSystemWithTerminalClose = cbOpenSystemWithTerminalClose->Checked();
    settings.internalAssociationsOpenSystemWithTerminalStayOpen = cbOpenSystemWithTerminalStayOpen->Checked();
    settings.internalAssociationsIncludeFileAssociation = cbIncludeConfigFileAssoc->Checked();
    // With no row selected the stored style is kept, as -1 is not a style.
    if (cbFileAssocFilenameStyle->ItemIndex() >= 0)
        settings.internalAssociationsFilenameStyle = cbFileAssocFilenameStyle->ItemIndex();
    settings.internalAssociationsPathToBeRelativeTo = dePathToBeRelativeTo->Directory();
    settings.internalAssociationsPathModifierElements = (ckbFileAssocIcons->Checked() ? 1 : 0) |
                                                        (ckbFileAssocCommand->Checked() ? 2 : 0) |
                                                        (ckbFileAssocStartPath->Checked() ? 4 : 0);
    return 0;
}

void TfrmOptionsFileAssocExtra::cbExtendedContextMenuChange()
{
    gbExtendedContextMenuOptions->SetEnabled(cbExtendedContextMenu->Checked());
}

void TfrmOptionsFileAssocExtra::cbFileAssocFilenameStyleChange()
{
    // Row 2 is the style with a folder of the user's own; the other two need none, so the label
    // and the folder row are hidden.
    const bool relative = cbFileAssocFilenameStyle->ItemIndex() == 2;
    lbPathToBeRelativeTo->SetVisible(relative);
    pnlPathToBeRelativeTo->SetVisible(relative);
}

void TfrmOptionsFileAssocExtra::btnPathToBeRelativeToAllClick()
{
    // The settings have to be stored first: the associations page takes its style from there and
    // not from these controls.
    Save();
    IOptionsHost* host = OptionsHost();
    if (host == nullptr)
        return;
    // The cast gives null if the host has no such page, and then nothing is converted.
    if (auto* page = dynamic_cast<TfrmOptionsFileAssoc*>(host->FindEditor(TfrmOptionsFileAssoc::kClass)))
        page->ApplyFileNameStyleToAll();
    // The associations page is brought up so the user sees the converted entries before that page
    // saves them.
    if (TfrmOptions* window = GetOptionsForm())
        window->SelectPage(TfrmOptionsFileAssoc::kClass.name);
}

} // namespace options
