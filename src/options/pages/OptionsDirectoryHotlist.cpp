/*
 * Builds an options page where a tree of directory shortcuts is edited, a smaller page that sets
 * how their paths are written, and the selection dialog that import and export share. Load fills
 * the tree from a working list copied from the configuration, and the nodes point at that list's
 * entries, so an edit lands in its entry at once but reaches the configured list in Save, which
 * rebuilds the working list from the tree first. Commands carry integer tags that pick their
 * variant. tvDirectoryHotlistSelectionChanged brings fields and actions in line with the selected
 * node, and m_loading silences it and EditChanged while code fills the controls.
 */
#include "options/pages/OptionsDirectoryHotlist.h"

#include "config/ConfigPaths.h"
#include "config/ForeignManager.h"
#include "config/FormSessionStorage.h"
#include "config/SpecialDir.h"
#include "controls/MenuModelMenus.h"
#include "controls/ShowMsg.h"
#include "editor/search/EditSearchReplace.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathVariables.h"
#include "options/ControlSignatures.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsMisc.h"
#include "options/pages/OptionsToolbar.h"
#include "options/pages/PageLayout.h"
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace options
{

using namespace framework;
using namespace pages;
using config::THotDir;
using config::THotDirKind;

namespace
{

const foundation::ResourceString rsOptionsEditorDirectoryHotlist{"ulng.rsoptionseditordirectoryhotlist",
                                                                 "Directory Hotlist"};
const foundation::ResourceString rsOptionsEditorDirectoryHotlistExtra{"ulng.rsoptionseditordirectoryhotlistextra",
                                                                      "Directory Hotlist Extra"};
// The parts become the radio group's items, and the position of the chosen one is what Save
// stores, so a translation must keep their number and order. ExecuteHotlistAction reads the value
// back: 0 adds before the first node, 1 after the last, and the rest goes to the closest match.
const foundation::ResourceString rsHotDirWhereToAddNewEntry{"ulng.rshotdirwheretoaddnewentry",
                                                            "Add at &beginning;Add at the end;Smart add"};
// The position in this list is the value kept in an entry's pathSort and targetSort: "none" is 0
// and "Name, z-a" is 2. Reordering the parts, here or in a translation, would change the meaning
// of stored entries. The commas belong to the captions; the semicolons part the items.
const foundation::ResourceString rsHotDirSortOrder{
    "ulng.rshotdirsortorder", "none;Name, a-z;Name, z-a;Ext, a-z;Ext, z-a;Size 9-0;Size 0-9;Date 9-0;Date 0-9"};
// The path styles, one text each: the program folder's variable is no text to translate.
const foundation::ResourceString rsPathAbsolute{"ulng.rstoolbarpathabsolute", "With complete absolute path"};
// Init of the extra page puts a literal variable name in place of %s, so the translated text needs
// the marker but not the variable itself.
const foundation::ResourceString rsPathRelativeTo{"ulng.rstoolbarpathrelativeto", "Path relative to %s"};
const foundation::ResourceString rsPathRelativeToFollowing{"ulng.rstoolbarpathrelativetofollowing",
                                                           "Relative to the following"};
const foundation::ResourceString rsMsgHotDirDeleteAllEntries{
    "ulng.rsmsghotdirdeleteallentries",
    "Are you sure you want to remove all entries of your Directory Hotlist? (There is no \"undo\" to this action!)"};
const foundation::ResourceString rsMsgHotDirWhatToDelete{
    "ulng.rsmsghotdirwhattodelete",
    "Do you want to delete all elements inside the sub-menu [%s]?\nAnswering NO will delete only menu delimiters but "
    "will keep element inside sub-menu."};
// Fill hands out its values strictly by position and treats %d and %s alike. A translation that
// names the file before the count would therefore show the two swapped.
const foundation::ResourceString rsMsgHotDirTotalBackuped{"ulng.rsmsghotdirtotalbackuped",
                                                          "Total entries saved: %d\n\nBackup filename: %s"};
// This text has no marker: the count is appended to its end, which is why the trailing blank
// matters.
const foundation::ResourceString rsMsgHotDirTotalExported{"ulng.rsmsghotdirtotalexported", "Total entries exported: "};
const foundation::ResourceString rsMsgHotDirErrorBackuping{"ulng.rsmsghotdirerrorbackuping",
                                                           "Error backuping entries..."};
const foundation::ResourceString rsMsgHotDirErrorExporting{"ulng.rsmsghotdirerrorexporting",
                                                           "Error exporting entries..."};
const foundation::ResourceString rsMsgHotDirNothingToExport{"ulng.rsmsghotdirnothingtoexport",
                                                            "Nothing selected to export!"};
const foundation::ResourceString rsMsgHotDirNumberNewEntries{"ulng.rsmsghotdirnumbernewentries",
                                                             "Number of new entries: %d"};
const foundation::ResourceString rsMsgHotDirRestoreWhat{
    "ulng.rsmsghotdirrestorewhat", "Warning! When restoring a .hotlist backup file, this will erase existing list to "
                                   "replace by the imported one.\n\nAre you sure you want to proceed?"};
const foundation::ResourceString rsMsgNoReplacement{"ulng.rsmsgnoreplacement", "No replacement took place."};
const foundation::ResourceString rsMsgReplacementCount{"ulng.rsmsgreplacementcount", "Number of replacement: %d"};
// This text and the next three are the starting values of a typed entry or a new sub menu. They
// are written into the entry as they stand and wait for the user to overwrite them.
const foundation::ResourceString rsMsgHotDirName{"ulng.rsmsghotdirname", "Hotdir name"};
const foundation::ResourceString rsMsgHotDirPath{"ulng.rsmsghotdirpath", "Hotdir path"};
const foundation::ResourceString rsMsgHotDirTarget{"ulng.rsmsghotdirtarget", "Hotdir target"};
const foundation::ResourceString rsMsgHotDirSubMenuName{"ulng.rsmsghotdirsubmenuname", "Submenu name"};
const foundation::ResourceString rsMsgHotDirSimpleName{"ulng.rsmsghotdirsimplename", "&Name:"};
const foundation::ResourceString rsMsgHotDirSimpleMenu{"ulng.rsmsghotdirsimplemenu", "Menu &name:"};
const foundation::ResourceString rsMsgHotDirJustPath{"ulng.rsmsghotdirjustpath", "&Path:"};
const foundation::ResourceString rsMsgHotDirSimpleCommand{"ulng.rsmsghotdirsimplecommand", "Command:"};
const foundation::ResourceString rsMsgHotDirSimpleSeparator{"ulng.rsmsghotdirsimpleseparator", "(separator)"};
const foundation::ResourceString rsMsgHotDirSimpleEndOfMenu{"ulng.rsmsghotdirsimpleendofmenu", "(end of sub menu)"};
const foundation::ResourceString rsMsgHotDirNothing{"ulng.rsmsghotdirnothing", "Nothing..."};
const foundation::ResourceString rsHotDirForceSortingOrderChoices{"ulng.rshotdirforcesortingorderchoices",
                                                                  "Determine if you want the active frame to be sorted "
                                                                  "in a specified order after changing directory"};
const foundation::ResourceString rsHotDirTargetSortHint{"ulng.rshotdirtargetsorthint",
                                                        "Determine if you want the not active frame to be sorted in a "
                                                        "specified order after changing directory"};
const foundation::ResourceString rsPathHelperHint{
    "ulng.rspathhelperhint",
    "Some functions to select appropriate path relative, absolute, windows special folders, etc."};
const foundation::ResourceString rsSelectDir{"ulng.rsselectdir", "Select a directory"};
const foundation::ResourceString rsMsgHotDirLocateHotlistFile{"ulng.rsmsghotdirlocatehotlistfile",
                                                              "Locate \".hotlist\" file to import"};
const foundation::ResourceString rsMsgHotDirRestoreFile{"ulng.rsmsghotdirrestorefile",
                                                        "Enter location and filename of Directory Hotlist to restore"};
const foundation::ResourceString rsMsgHotDirWhereToSave{
    "ulng.rsmsghotdirwheretosave", "Enter location and filename where to save a Directory Hotlist file"};

// Captions and patterns alternate, parted by bars, so a new file type needs both parts.
const char kHotlistOpenFilter[] = "Directory Hotlist files|*.hotlist|.xml Config files|*.xml|Any files|*";
const char kHotlistSaveFilter[] = "Directory Hotlist files|*.hotlist";

// Tag bits of the exchange entries: the target, and erasing the other manager's menu first.
constexpr int kTargetMask = 3;
constexpr int kTargetForeign = 0;
constexpr int kTargetFile = 1;
constexpr int kTargetBackup = 2;
// The flag lies above the target bits, so target and flag travel in one menu tag. For
// kTargetForeign | kEraseExisting the tag is 128: masking with 3 gives 0, the other manager, and
// masking with 128 is non-zero, so its menu is erased first. Export looks at the flag for that
// target alone.
constexpr int kEraseExisting = 128;

// Replaces the %s and %d markers of a text with the values, from left to right, without looking at
// which of the two letters it meets. The format comes in by value and is edited in place. Surplus
// values are dropped once no marker is left, and surplus markers stay in the text.
std::string Fill(std::string format, std::initializer_list<std::string> values)
{
    size_t from = 0;
    for (const std::string& value : values)
    {
        // Passes over percent signs that are followed by some other character, so a text such as
        // "50% of %d" gets its value at the second sign and not at the first.
        size_t at = format.find('%', from);
        while (at != std::string::npos && at + 1 < format.size() && format[at + 1] != 's' && format[at + 1] != 'd')
            at = format.find('%', at + 1);
        if (at == std::string::npos)
            break;
        format.replace(at, 2, value);
        // The search goes on behind the inserted value. A folder or menu name that itself contains
        // "%s" is thus shown as it is instead of swallowing the next value.
        from = at + value.size();
    }
    return format;
}

// SortTreeRuns takes this as its test for separators. A node that carries no entry counts as an
// ordinary one.
bool IsHotlistSeparator(const TreeNode& node)
{
    const THotDir* entry = HotDirOf(node);
    return entry != nullptr && entry->kind == config::hdkSeparator;
}

// The four marks drawn here when the icon theme has none: a folder, a red cross, a folder with a red
// corner, a green plus. Premultiplied, so a colour's channels are scaled by its alpha (all opaque).
void FillFallbackHotlistImages(ImageList& images, int size)
{
    images.SetSize(size, size);
    // Paints one mark into a bitmap of its own and returns it. The bitmap starts with alpha 0, so
    // whatever no box or cross covers stays transparent in the tree.
    const auto draw = [size](int kind)
    {
        Bitmap bitmap(size, size);
        bitmap.Clear(kColorWindow, 0);
        std::uint32_t* pixels = bitmap.Pixels();
        // Clips at the bitmap's edges, so the shapes may reach past them without writing outside
        // the pixel buffer. The alpha byte is forced to 255 here, which is why the colours below
        // are plain RGB values.
        const auto put = [&](int x, int y, std::uint32_t rgb)
        {
            if (x >= 0 && y >= 0 && x < size && y < size)
                pixels[y * size + x] = 0xFF000000u | rgb;
        };
        const auto box = [&](int left, int top, int right, int bottom, std::uint32_t rgb)
        {
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    put(x, y, rgb);
        };
        // The shapes are laid out on a grid of sixteen units. The division drops the remainder: 16
        // to 31 pixels give a unit of 1, and 32 give 2. Below 16 the result would be 0 and the
        // shapes would vanish, so it is held at 1 and put cuts off what does not fit.
        const int unit = std::max(1, size / 16);
        // Three boxes painted over one another: the tab, the body in the darker colour, then a
        // lighter body one unit smaller on each side, which leaves the darker one visible as a
        // border.
        const auto folder = [&]
        {
            box(1 * unit, 3 * unit, 7 * unit, 5 * unit, 0xC89B3C);
            box(1 * unit, 5 * unit, 15 * unit, 14 * unit, 0xC89B3C);
            box(2 * unit, 6 * unit, 14 * unit, 13 * unit, 0xF2CE6B);
        };
        // Draws both diagonals in one pass over the rows, each stroke two units wide. With a unit
        // of 1 and an extent of 11, row 0 paints columns 0 and 1 and columns 10 and 11 counted
        // from left, so the cross is one column wider than its extent.
        const auto cross = [&](int left, int top, int extent)
        {
            for (int i = 0; i < extent; ++i)
                for (int t = 0; t < 2 * unit; ++t)
                {
                    put(left + i + t, top + i, 0xD42020);
                    put(left + extent - 1 - i + t, top + i, 0xD42020);
                }
        };
        switch (kind)
        {
        case config::kHotlistImageSubmenu:
            folder();
            break;
        case config::kHotlistImageMissing:
            cross(2 * unit, 2 * unit, 11 * unit);
            break;
        case config::kHotlistImageSubmenuWithMissing:
            folder();
            cross(8 * unit, 8 * unit, 7 * unit);
            break;
        default:
            // Right and bottom edges are exclusive, so both bars are three units thick: the
            // upright one covers columns 7 to 9 and the level one rows 7 to 9, crossing in the
            // middle.
            box(7 * unit, 2 * unit, 9 * unit + unit, 14 * unit, 0x2E9E3E);
            box(2 * unit, 7 * unit, 14 * unit, 9 * unit + unit, 0x2E9E3E);
            break;
        }
        return bitmap;
    };
    // The place in the list is the image index that nodes refer to, so the loop value, the
    // kHotlistImage constants and the order of adding have to agree. The kind without a case of
    // its own gets the green plus.
    for (int kind = 0; kind < 4; ++kind)
        images.AddBitmap(draw(kind));
}

// A node keeps one picture for its normal and one for its selected state. Setting both to the same
// index keeps the mark from changing when the node is selected.
void SetNodeImage(TreeNode& node, int image)
{
    node.SetImageIndex(image);
    node.SetSelectedIndex(image);
}

} // namespace

// DeleteTreeNodes calls this to learn what should happen to a sub menu that still has content.
// Cancel is the preset answer, and anything but the three explicit choices is read as Cancel too,
// so a dismissed box never counts as consent.
TSubmenuDeleteAnswer AskDeleteSubmenuContent(const TreeNode& submenu)
{
    switch (controls::MsgBox(Fill(rsMsgHotDirWhatToDelete.Str(), {submenu.Text()}),
                             {filesources::msmbAll, filesources::msmbYes, filesources::msmbNo, filesources::msmbCancel},
                             filesources::msmbCancel, filesources::msmbCancel))
    {
    case filesources::msmbAll:
        return TSubmenuDeleteAnswer::All;
    case filesources::msmbYes:
        return TSubmenuDeleteAnswer::Yes;
    case filesources::msmbNo:
        return TSubmenuDeleteAnswer::No;
    default:
        return TSubmenuDeleteAnswer::Cancel;
    }
}

// Hands out the one shared set of replaceable dialogs, created at the first call. Each member is a
// callable that is tested before use: when it is set, the page calls it in place of the real
// window, menu or presence check, and when it is empty the real one runs. A replacement stays in
// force for later pages until it is taken out again.
THotlistPageDialogs& HotlistPageDialogs()
{
    static THotlistPageDialogs s_dialogs;
    return s_dialogs;
}

// The entry dialog

Tfrmhotdirexportimport::Tfrmhotdirexportimport()
{
    SetName("frmhotdirexportimport");
    SetCaption("Select the entries your want to import");
    SetPosition(FormPosition::ScreenCenter);
    // A modal dialog: minimised alone it would leave the options window disabled with nothing to see.
    SetBorderIcons(framework::BorderIconSystemMenu);
    SetBounds(0, 0, 460, 480);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    lblHintHoldControl =
        &AddTop<Label>(*this, "lblHintHoldControl", "Hold CTRL and click entries to select multiple ones");
    lbHint = &AddTop<Label>(*this, "lbHint", "When clicking a sub-menu, it will select the whole menu");
    Panel& buttons = AddRow(*this);
    buttons.SetAlign(Align::Bottom);
    btnCancelImportation = &AddLeft<Button>(buttons, "btnCancelImportation", "Cancel");
    btnCancelImportation->SetAlign(Align::Right);
    btnCancelImportation->SetCancel(true);
    // The three modal results are what the callers decide by: mrOk takes the selected nodes, mrAll
    // takes the whole tree whatever is selected, and mrCancel takes nothing. A further button
    // needs a result that both import and export understand.
    btnCancelImportation->SetModalResult(mrCancel);
    btnSelectionDone = &AddLeft<Button>(buttons, "btnSelectionDone", "Import selected");
    btnSelectionDone->SetAlign(Align::Right);
    btnSelectionDone->SetDefault(true);
    btnSelectionDone->SetModalResult(mrOk);
    // This caption, like that of the selection button and of the window, is only the starting
    // text: import and export set their own before the dialog is shown.
    btnSelectAll = &AddLeft<Button>(buttons, "btnSelectAll", "Import all!");
    btnSelectAll->SetAlign(Align::Right);
    btnSelectAll->SetModalResult(mrAll);
    for (Button* button : {btnCancelImportation, btnSelectionDone, btnSelectAll})
        button->SetWidth(120);
    tvDirectoryHotlistToExportImport = &Add<TreeView>();
    tvDirectoryHotlistToExportImport->SetName("tvDirectoryHotlistToExportImport");
    tvDirectoryHotlistToExportImport->SetAlign(Align::Client);
    tvDirectoryHotlistToExportImport->SetMultiSelect(true);
    tvDirectoryHotlistToExportImport->SetRowSelect(true);
    tvDirectoryHotlistToExportImport->GetBorderSpacing().top = 4;
    config::CreateFormSessionStorage(*this, "Tfrmhotdirexportimport");
}

// Appends a copy of every source node to the target, depth first, so order and nesting are kept.
// Only the nodes are new: each copy carries the same data pointer as its model. The target must
// therefore be emptied before the entries behind the source go away. Which branches are expanded
// is not carried over.
void CopyTTreeViewToAnother(const TreeModel& source, TreeModel& target)
{
    // A std::function and not a plain lambda, because the body has to call itself by name for the
    // children.
    const std::function<void(const TreeNode&, TreeNode*)> copy = [&](const TreeNode& node, TreeNode* parent)
    {
        TreeNode& made = target.Add(parent, node.Text(), node.Data());
        made.SetImageIndex(node.ImageIndex());
        made.SetSelectedIndex(node.SelectedIndex());
        for (int i = 0; i < node.Count(); ++i)
            copy(node.Item(i), &made);
    };
    target.BeginUpdate();
    for (int i = 0; i < source.RootCount(); ++i)
        copy(source.Root(i), nullptr);
    target.EndUpdate();
}

// The page

const TOptionsEditorClass TfrmOptionsDirectoryHotlist::kClass{
    "TfrmOptionsDirectoryHotlist", &rsOptionsEditorDirectoryHotlist,      {}, 33, false,
    "/directoryhotlist.html",      &MakePage<TfrmOptionsDirectoryHotlist>};

// Creates the controls and wires their events; no settings are read here. The lists behind the
// combo boxes and the radio group come in Init and the values in Load, so those two have to follow
// in that order.
TfrmOptionsDirectoryHotlist::TfrmOptionsDirectoryHotlist()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;
    SetHeight(520);

    pnlBottom = &Add<Panel>();
    pnlBottom->SetName("pnlBottom");
    pnlBottom->SetBevelOuter(Bevel::None);
    pnlBottom->SetShowCaption(false);
    pnlBottom->SetAlign(Align::Bottom);
    pnlBottom->SetAutoSize(true);
    // Makes one row of caption and edit field and stores both controls through the references it
    // is given. The row is returned so that the path and target rows can take a sort box and a
    // helper button as well. The fixed caption width keeps the three edit fields in line.
    const auto fieldRow =
        [this](Label*& label, const char* labelName, const char* caption, Edit*& edit, const char* editName)
    {
        Panel& row = AddRow(*pnlBottom);
        label = &AddLeft<Label>(row, labelName, caption);
        label->SetWidth(70);
        label->SetAutoSize(false);
        label->SetLayout(VerticalAlignment::Center);
        edit = &row.Add<Edit>();
        edit->SetName(editName);
        edit->SetAlign(Align::Client);
        // Ties the caption to its field, so that the accelerator marked by the ampersand moves the
        // focus into the edit.
        label->SetFocusControl(edit);
        return &row;
    };
    fieldRow(lblHotDirName, "lblHotDirName", "&Name:", lbleditHotDirName, "lbleditHotDirName");
    const auto sortBox = [](Panel& row, const char* name)
    {
        ComboBox& box = row.Add<ComboBox>();
        box.SetName(name);
        box.SetStyle(ComboStyle::DropDownList);
        box.SetAlign(Align::Right);
        box.SetWidth(110);
        box.GetBorderSpacing().left = 4;
        box.SetShowHint(true);
        return &box;
    };
    Panel* pathRow = fieldRow(lblHotDirPath, "lblHotDirPath", "&Path:", lbleditHotDirPath, "lbleditHotDirPath");
    cbSortHotDirPath = sortBox(*pathRow, "cbSortHotDirPath");
    btnRelativePath = &AddPathButton(*pathRow, "btnRelativePath");
    btnRelativePath->SetTag(2);
    Panel* targetRow =
        fieldRow(lblHotDirTarget, "lblHotDirTarget", "&Target:", lbleditHotDirTarget, "lbleditHotDirTarget");
    cbSortHotDirTarget = sortBox(*targetRow, "cbSortHotDirTarget");
    btnRelativeTarget = &AddPathButton(*targetRow, "btnRelativeTarget");
    btnRelativeTarget->SetTag(3);

    pnlButtons = &Add<Panel>();
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetBevelOuter(Bevel::None);
    pnlButtons->SetShowCaption(false);
    pnlButtons->SetAlign(Align::Right);
    pnlButtons->SetWidth(250);
    pnlButtons->GetBorderSpacing().left = 6;
    Panel& buttonGrid = pnlButtons->Add<Panel>();
    buttonGrid.SetBevelOuter(Bevel::None);
    buttonGrid.SetShowCaption(false);
    buttonGrid.SetAlign(Align::Top);
    // Four rows of 27 units plus the 2 units between them, the same figures the resize handler
    // uses.
    buttonGrid.SetHeight(4 * 29);
    // Names, captions, the member assignments below and the menu table in the click handler all
    // share one order. The tag is the index plus one, so btnDelete has index 2 and tag 3 and opens
    // menus[2]. A new button has to be put in at the same place in each of them.
    const char* const names[] = {"btnInsert", "btnAdd",    "btnDelete",        "btnExport",
                                 "btnImport", "btnBackup", "btnMiscellaneous", "btnSort"};
    const char* const captions[] = {"&Insert...", "A&dd...",    "De&lete...",        "E&xport...",
                                    "Impo&rt...", "Bac&kup...", "&Miscellaneous...", "&Sort..."};
    Button* buttons[8] = {};
    for (int i = 0; i < 8; ++i)
    {
        buttons[i] = &buttonGrid.Add<Button>();
        buttons[i]->SetName(names[i]);
        buttons[i]->SetCaption(captions[i]);
        buttons[i]->SetTag(i + 1);
    }
    btnInsert = buttons[0];
    btnAdd = buttons[1];
    btnDelete = buttons[2];
    btnExport = buttons[3];
    btnImport = buttons[4];
    btnBackup = buttons[5];
    btnMiscellaneous = buttons[6];
    btnSort = buttons[7];
    // Two columns, each half the panel less 3 pixels.
    buttonGrid.onResize = [buttons](Control& grid)
    {
        // With a client width of 250 each button is 122 wide; the second column starts at 128 and
        // ends at 250, exactly at the edge. Button 5 goes to column 5 % 2 = 1 and row 5 / 2 = 2.
        // The array of pointers is captured by value because the handler outlives the
        // constructor's local one.
        const int width = grid.ClientWidth() / 2 - 3;
        const int height = grid.Scale96(27);
        for (int i = 0; i < 8; ++i)
            buttons[i]->SetBounds((i % 2) * (width + 6), (i / 2) * (height + 2), width, height);
    };
    rgWhereToAdd = &AddRadioGroup(*pnlButtons, "rgWhereToAdd", "Addition from main panel");
    cbAddTarget = &AddTop<CheckBox>(*pnlButtons, "cbAddTarget", "&When adding directory, add also target");
    cbFullExpandTree = &AddTop<CheckBox>(*pnlButtons, "cbFullExpandTree", "Alwa&ys expand tree");
    cbShowPathInPopup = &AddTop<CheckBox>(*pnlButtons, "cbShowPathInPopup", "In pop&up, show [path also]");
    cbShowOnlyValidEnv = &AddTop<CheckBox>(*pnlButtons, "cbShowOnlyValidEnv", "Show only &valid environment variables");

    tvDirectoryHotlist = &Add<TreeView>();
    tvDirectoryHotlist->SetName("tvDirectoryHotlist");
    tvDirectoryHotlist->SetAlign(Align::Client);
    tvDirectoryHotlist->SetMultiSelect(true);
    tvDirectoryHotlist->SetExpandOnDblClick(false);

    // Has to run before the tree can report a selection: the handler enables and disables actions
    // and sort items that are created in here.
    BuildActionsAndMenus();

    for (Button* button : buttons)
        button->onClick = [this](Control& control)
        {
            // The table is built at the time of the click, from the members as they are then. The
            // range test below keeps a tag outside 1 to 8 from reading past its ends.
            PopupMenu* menus[] = {pmInsertDirectoryHotlist,        pmAddDirectoryHotlist,    pmDeleteDirectoryHotlist,
                                  pmExportDirectoryHotlist,        pmImportDirectoryHotlist, pmBackupDirectoryHotlist,
                                  pmMiscellaneousDirectoryHotlist, pmSortDirectoryHotlist};
            const intptr_t tag = control.Tag();
            POINT cursor{};
            ::GetCursorPos(&cursor);
            if (tag >= 1 && tag <= 8)
                Popup(*menus[tag - 1], {cursor.x, cursor.y});
        };
    tvDirectoryHotlist->onChange = [this](TreeView&, TreeNode*) { tvDirectoryHotlistSelectionChanged(); };
    // The drag starts only after the pointer has moved a little, so a plain click still selects.
    // Pressing the button on an empty area starts none.
    tvDirectoryHotlist->onMouseDown = [this](Control&, const MouseEvent& event)
    {
        if (event.button == MouseButton::Left && tvDirectoryHotlist->NodeAt(event.point) != nullptr)
            tvDirectoryHotlist->BeginDrag(DragStart::AfterThreshold, 5);
    };
    // Accepts only what was dragged from this very tree, since DropOnNode moves the tree's own
    // selection and would do so for a foreign drag as well.
    tvDirectoryHotlist->onDragOver = [this](Control&, framework::DragObject& source, Point, DragState, bool& accept)
    { accept = source.Source() == tvDirectoryHotlist; };
    // A drop beside the nodes has no target and changes nothing.
    tvDirectoryHotlist->onDragDrop = [this](Control&, framework::DragObject&, Point point)
    {
        if (TreeNode* target = tvDirectoryHotlist->NodeAt(point))
            DropOnNode(*target);
    };
    for (Edit* edit : {lbleditHotDirName, lbleditHotDirPath, lbleditHotDirTarget})
        edit->onChange = [this](Edit& changed) { EditChanged(changed); };
    // The chosen index goes straight into the selected node's entry. Filling the box from that
    // same entry would at most write the same number back, so this handler needs no loading guard.
    cbSortHotDirPath->onChange = [this](ComboBox& box)
    {
        if (TreeNode* node = tvDirectoryHotlist->Selected(); node && HotDirOf(*node))
            HotDirOf(*node)->pathSort = box.ItemIndex();
    };
    cbSortHotDirTarget->onChange = [this](ComboBox& box)
    {
        if (TreeNode* node = tvDirectoryHotlist->Selected(); node && HotDirOf(*node))
            HotDirOf(*node)->targetSort = box.ItemIndex();
    };
    btnRelativePath->onClick = [this](Control&) { ShowPathHelper(*lbleditHotDirPath); };
    btnRelativeTarget->onClick = [this](Control&) { ShowPathHelper(*lbleditHotDirTarget); };
    cbFullExpandTree->onChange = [this](CheckBox&) { ApplyFullExpand(); };
    tvDirectoryHotlist->onEnter = [this](Control&) { tvDirectoryHotlist->Invalidate(); };
}

TfrmOptionsDirectoryHotlist::~TfrmOptionsDirectoryHotlist()
{
    // The nodes hold the working list's entries: they go first.
    tvDirectoryHotlist->Items().Clear();
}

void TfrmOptionsDirectoryHotlist::BuildActionsAndMenus()
{
    actList = &Make<ActionList>();
    actList->SetName("actList");
    // Registers one command and passes the fired action's own tag to the handler, so one method
    // can serve a family of commands that differ by their number. The handler is copied into the
    // action and so may be a local lambda.
    const auto action =
        [this](const char* name, const char* caption, const char* shortCut, int tag, std::function<void(int)> handler)
    {
        Action& added = actList->Add(name, caption, TextToShortCut(shortCut));
        added.SetTag(tag);
        added.onExecute = [handler](Action& fired) { handler(static_cast<int>(fired.Tag())); };
        return &added;
    };
    const auto insertOrAdd = [this](int tag) { actInsertOrAddSomethingExecute(tag); };
    // One row describes a pair of commands that do the same thing before or after the selected
    // node. A row without names stands for a menu separator.
    struct InsertAction
    {
        const char* insertName;
        const char* insertCaption;
        const char* addName;
        const char* addCaption;
        const char* insertKey;
        const char* addKey;
        int tag;
    };
    const InsertAction insertActions[] = {
        {"actInsertBrowsedDir", "Insert directory I will bro&wse to", "actAddBrowsedDir",
         "Add directory I will bro&wse to", "", "", 1},
        {"actInsertTypedDir", "Insert directory I will type", "actAddTypedDir", "Add directory I will type", "F9",
         "Ctrl+F9", 2},
        {"actInsertActiveFrameDir", "Insert directory of the &active frame", "actAddActiveFrameDir",
         "Add directory of the &active frame", "", "", 3},
        {"actInsertBothFrameDir", "Insert &directories of the active && inactive frames", "actAddBothFrameDir",
         "Add &directories of the active && inactive frames", "", "", 4},
        {"actInsertSelectionsFromFrame", "Insert current &selected or active directories of active frame",
         "actAddSelectionsFromFrame", "Add current &selected or active directories of active frame", "", "", 9},
        {"actInsertCopyOfEntry", "Insert a copy of the selected entry", "actAddCopyOfEntry",
         "Add a copy of the selected entry", "F5", "Ctrl+F5", 7},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"actInsertSeparator", "Insert a separator", "actAddSeparator", "Add a separator", "F10", "Ctrl+F10", 5},
        {"actInsertSubMenu", "Insert sub menu", "actAddSubMenu", "Add a sub menu", "F7", "Ctrl+F7", 6},
    };
    pmInsertDirectoryHotlist = &Make<PopupMenu>();
    pmAddDirectoryHotlist = &Make<PopupMenu>();
    for (const InsertAction& entry : insertActions)
    {
        if (entry.insertName == nullptr)
        {
            pmInsertDirectoryHotlist->Items().AddSeparator();
            pmAddDirectoryHotlist->Items().AddSeparator();
            continue;
        }
        Action* insert = action(entry.insertName, entry.insertCaption, entry.insertKey, entry.tag, insertOrAdd);
        // The second command of a pair has the tag of the first plus 16. The kind of entry
        // therefore has to stay below 16, or it would run into the bits that give the position.
        Action* add = action(entry.addName, entry.addCaption, entry.addKey, entry.tag + 16, insertOrAdd);
        pmInsertDirectoryHotlist->Items().Add({}).SetAction(insert);
        pmAddDirectoryHotlist->Items().Add({}).SetAction(add);
        // These two are kept in members because their state depends on the selected entry; the
        // other commands of the table stay enabled at all times.
        if (entry.tag == 7)
        {
            actInsertCopyOfEntry = insert;
            actAddCopyOfEntry = add;
        }
    }

    const auto remove = [this](int tag) { actDeleteSomethingExecute(tag); };
    // The numbers 1 to 3 go unchanged to DeleteTreeNodes as its mode. The three actions are kept
    // because the selection decides whether they are enabled, while deleting everything asks for
    // itself and needs no selection.
    actDeleteSelectedItem = action("actDeleteSelectedItem", "Delete selected item", "F8", 1, remove);
    actDeleteSubMenuKeepElem =
        action("actDeleteSubMenuKeepElem", "Delete just sub-menu but keep elements", "Ctrl+F8", 2, remove);
    actDeleteSubMenuAndElem =
        action("actDeleteSubMenuAndElem", "Delete sub-menu and all its elements", "Ctrl+Shift+F8", 3, remove);
    Action* deleteAll =
        action("actDeleteAll", "Delete all!", "Ctrl+Shift+Alt+F8", 0, [this](int) { actDeleteAllExecute(); });
    pmDeleteDirectoryHotlist = &Make<PopupMenu>();
    pmDeleteDirectoryHotlist->Items().Add({}).SetAction(actDeleteSelectedItem);
    pmDeleteDirectoryHotlist->Items().AddSeparator();
    pmDeleteDirectoryHotlist->Items().Add({}).SetAction(actDeleteSubMenuKeepElem);
    pmDeleteDirectoryHotlist->Items().Add({}).SetAction(actDeleteSubMenuAndElem);
    pmDeleteDirectoryHotlist->Items().AddSeparator();
    pmDeleteDirectoryHotlist->Items().Add({}).SetAction(deleteAll);

    pmExportDirectoryHotlist = &Make<PopupMenu>();
    // The tag is captured by value, since each menu item outlives the call that made it.
    const auto exportItem = [this](const char* caption, int tag)
    { pmExportDirectoryHotlist->Items().Add(caption, [this, tag](MenuItem&) { miExportToAnythingClick(tag); }); };
    exportItem("to a Directory &Hotlist file (.hotlist)", kTargetFile);
    pmExportDirectoryHotlist->Items().AddSeparator();
    exportItem("to a \"winnav.ini\" of VN (keep existing)", kTargetForeign);
    exportItem("to a \"winnav.ini\" of VN (erase existing)", kTargetForeign | kEraseExisting);
    const auto gotoForeign = [](MenuItem&) { ShowMiscOptionsPage(); };
    pmExportDirectoryHotlist->Items().Add("Go to &configure VN related info", gotoForeign);
    pmImportDirectoryHotlist = &Make<PopupMenu>();
    pmImportDirectoryHotlist->Items().Add("from a Directory &Hotlist file (.hotlist)",
                                          [this](MenuItem&) { miImportFromAnythingClick(kTargetFile); });
    pmImportDirectoryHotlist->Items().AddSeparator();
    pmImportDirectoryHotlist->Items().Add("from \"winnav.ini\" of VN",
                                          [this](MenuItem&) { miImportFromAnythingClick(kTargetForeign); });
    pmImportDirectoryHotlist->Items().Add("Go to &configure VN related info", gotoForeign);
    pmBackupDirectoryHotlist = &Make<PopupMenu>();
    miSaveBackupHotlist = &pmBackupDirectoryHotlist->Items().Add(
        "&Save a backup of current Directory Hotlist", [this](MenuItem&) { miExportToAnythingClick(kTargetBackup); });
    pmBackupDirectoryHotlist->Items().Add("&Restore a backup of Directory Hotlist",
                                          [this](MenuItem&) { miImportFromAnythingClick(kTargetBackup); });

    Action* moveUp =
        action("actMoveToPrevious", "Move to previous", "Ctrl+Up", 0, [this](int) { actMoveToPreviousExecute(); });
    Action* moveDown = action("actMoveToNext", "Move to next", "Ctrl+Down", 0, [this](int) { actMoveToNextExecute(); });
    Action* cut = action("actCut", "Cut selection of entries", "Ctrl+Shift+X", 0, [this](int) { actCutExecute(); });
    actPaste = action("actPaste", "Paste what was cut", "Ctrl+Shift+V", 0, [this](int) { actPasteExecute(); });
    // Nothing has been cut yet. actCutExecute is the one place that enables this action.
    actPaste->SetEnabled(false);
    // The tags are a set of bits, tested with hrfPath and hrfTarget: 1 is the path, 2 the target,
    // and 3 = 1 | 2 searches both.
    const auto replace = [this](int tag) { actSearchAndReplaceExecute(tag); };
    Action* replacePath = action("actSearchAndReplaceInPath", "Search && replace in &path", "", 1, replace);
    Action* replaceTarget =
        action("actSearchAndReplaceInTargetPath", "Search && replace in &target path", "", 2, replace);
    Action* replaceBoth =
        action("actSearchAndReplaceInPathAndTarget", "Search && replace in both path and target", "Alt+F7", 3, replace);
    // Runs the same method as the button beside the field. The shortcut can be pressed while that
    // row is hidden, on a separator for instance, and ShowPathHelper then returns at once.
    Action* tweakPath =
        action("actTweakPath", "Tweak path", "Ctrl+Shift+P", 2, [this](int) { ShowPathHelper(*lbleditHotDirPath); });
    Action* tweakTarget = action("actTweakTargetPath", "Tweak target path", "Ctrl+Shift+T", 3,
                                 [this](int) { ShowPathHelper(*lbleditHotDirTarget); });
    // Lets the navigation commands pass on what they found without a test of their own. When there
    // is no such node, the selection stays where it is.
    const auto selectNode = [this](TreeNode* node)
    {
        if (node != nullptr)
            SelectOnly(node);
    };
    Action* focusTree = action("actFocusTreeWindow", "Focus tree window", "F2", 0,
                               [this](int)
                               {
                                   if (tvDirectoryHotlist->CanFocus())
                                       tvDirectoryHotlist->SetFocus();
                               });
    Action* first = action("actGotoFirstItem", "Goto first item", "Ctrl+Home", 0,
                           [this, selectNode](int) { selectNode(tvDirectoryHotlist->Items().First()); });
    Action* previous = action("actGoToPreviousItem", "Go to previous item", "", 0,
                              [this, selectNode](int)
                              {
                                  if (TreeNode* node = tvDirectoryHotlist->Selected())
                                      selectNode(PreviousShownNode(tvDirectoryHotlist->Items(), *node));
                              });
    Action* next = action("actGoToNextItem", "Go to next item", "", 0,
                          [this, selectNode](int)
                          {
                              if (TreeNode* node = tvDirectoryHotlist->Selected())
                                  selectNode(NextShownNode(tvDirectoryHotlist->Items(), *node));
                          });
    Action* last = action("actGotoLastItem", "Goto last item", "Ctrl+End", 0,
                          [this, selectNode](int)
                          {
                              const auto& rows = tvDirectoryHotlist->Items().Rows();
                              // Calling back() on an empty vector is undefined, so an empty tree
                              // has to be ruled out first.
                              if (!rows.empty())
                                  selectNode(rows.back().node);
                          });
    Action* expand = action("actExpandItem", "Expand item", "Ctrl+Right", 0,
                            [this](int)
                            {
                                if (TreeNode* node = tvDirectoryHotlist->Selected(); node && node->Count() > 0)
                                    node->Expand();
                            });
    Action* openAll = action("actOpenAllBranches", "Open all branches", "", 0,
                             [this](int)
                             {
                                 tvDirectoryHotlist->FullExpand();
                                 if (TreeNode* node = tvDirectoryHotlist->Selected())
                                     tvDirectoryHotlist->MakeVisible(*node);
                             });
    Action* collapse = action("actCollapseItem", "Collapse item", "Ctrl+Left", 0,
                              [this](int)
                              {
                                  if (TreeNode* node = tvDirectoryHotlist->Selected())
                                      node->Collapse(Recursive::Yes);
                              });
    Action* collapseAll = action("actCollapseAll", "Collapse all", "", 0,
                                 [this](int)
                                 {
                                     tvDirectoryHotlist->FullCollapse();
                                     if (TreeNode* node = tvDirectoryHotlist->Selected())
                                         tvDirectoryHotlist->MakeVisible(*node);
                                 });

    pmMiscellaneousDirectoryHotlist = &Make<PopupMenu>();
    MenuItem& misc = pmMiscellaneousDirectoryHotlist->Items();
    misc.Add("Test resultin&g menu", [this](MenuItem&) { miTestResultingHotlistMenuClick(); });
    MenuItem& navigate = misc.Add("&Navigate...");
    for (Action* entry :
         {focusTree, first, previous, next, last, expand, openAll, collapse, collapseAll, moveUp, moveDown})
        navigate.Add({}).SetAction(entry);
    misc.AddSeparator();
    misc.Add({}).SetAction(cut);
    misc.Add({}).SetAction(actPaste);
    misc.AddSeparator();
    MenuItem& searchMenu = misc.Add("Search and &replace...");
    for (Action* entry : {replacePath, replaceTarget, replaceBoth})
        searchMenu.Add({}).SetAction(entry);
    // These items run the actions instead of being bound to them, which lets them keep captions
    // with accelerators that the actions do not have.
    misc.Add("Tweak &path", [tweakPath](MenuItem&) { tweakPath->Execute(); });
    misc.Add("Tweak &target path", [tweakTarget](MenuItem&) { tweakTarget->Execute(); });
    misc.AddSeparator();
    misc.Add("Scan all &hotdir's path to validate the ones that actually exist",
             [this](MenuItem&) { miDetectIfPathExistClick(1); });
    misc.Add("&Scan all hotdir's path && target to validate the ones that actually exist",
             [this](MenuItem&) { miDetectIfPathExistClick(2); });

    pmSortDirectoryHotlist = &Make<PopupMenu>();
    const char* const sortCaptions[] = {
        "...single &group of item(s) only", "...current le&vel of item(s) selected only",
        "...&content of submenu(s) selected, no sublevel", "...content of submenu(s) selected and &all sublevels",
        "...everything, from A to &Z!"};
    // The number picks the extent of the sort and goes on to SortTreeRuns: 1 is the narrowest and
    // 5 the whole tree. Items 3 and 4 work on the content of sub menus, so they are remembered and
    // enabled only while the selected node has children.
    for (int tag = 1; tag <= 5; ++tag)
    {
        MenuItem& item = pmSortDirectoryHotlist->Items().Add(sortCaptions[tag - 1], [this, tag](MenuItem&)
                                                             { miSortDirectoryHotlistClick(tag); });
        if (tag == 3 || tag == 4)
            submenuSortItems.push_back(&item);
    }
    // This menu and the next stay empty here. The path helper and the menu test fill them each
    // time they are needed.
    pmPathHelper = &Make<PopupMenu>();
    pmHotDirTestMenu = &Make<PopupMenu>();
}

// Returns a borrowed pointer into the configuration, or null when the environment has none. Load
// then starts with an empty working list, Save keeps the result to the page, and the backup does
// nothing.
config::TDirectoryHotlist* TfrmOptionsDirectoryHotlist::GlobalHotlist() const
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    return configuration ? &configuration->objects.hotlist : nullptr;
}

TNameOrder TfrmOptionsDirectoryHotlist::NameOrder() const
{
    return NameOrderOf(OptionsSettings());
}

// Both pages go through here, so they agree on the base folder used while none is set. An empty
// setting is replaced in the returned style only; the setting itself stays empty.
TToolbarPathStyle HotlistPathStyleOf(const config::TMainSettings& settings)
{
    TToolbarPathStyle style;
    style.filenameStyle = settings.miscellaneousFilenameStyle;
    style.pathToBeRelativeTo = settings.miscellaneousPathToBeRelativeTo.empty()
                                   ? "%NAVIGATOR_PATH%"
                                   : settings.miscellaneousPathToBeRelativeTo;
    style.modifierElements = settings.miscellaneousPathModifierElements;
    return style;
}

TToolbarPathStyle TfrmOptionsDirectoryHotlist::PathStyle() const
{
    return HotlistPathStyleOf(OptionsSettings());
}

void TfrmOptionsDirectoryHotlist::Init()
{
    // Runs while all three field rows are showing and pins the panel at that height. The panel
    // sizes itself to its content, so without the limit it would shrink and grow, and the tree
    // above with it, each time a selection hides or shows a row.
    pnlBottom->GetConstraints().minHeight = pnlBottom->Height();
    rgWhereToAdd->SetItems(SplitItems(rsHotDirWhereToAddNewEntry.Str()));
    // The combo boxes need their items before a selection can set an index in them, hence here and
    // not in Load.
    const std::vector<std::string> orders = SplitItems(rsHotDirSortOrder.Str());
    cbSortHotDirPath->SetItems(orders);
    cbSortHotDirTarget->SetItems(orders);
}

void TfrmOptionsDirectoryHotlist::Load()
{
    // Held until the tree is filled, so that the selection changes of a half-built tree do not
    // reach the fields.
    m_loading = true;
    const config::TMainSettings& settings = OptionsSettings();
    btnRelativePath->SetHint(rsPathHelperHint.Str());
    btnRelativeTarget->SetHint(rsPathHelperHint.Str());
    cbSortHotDirPath->SetHint(rsHotDirForceSortingOrderChoices.Str());
    cbSortHotDirTarget->SetHint(rsHotDirTargetSortHint.Str());
    // The stored number may lie outside the three choices, for example after the file was edited
    // by hand: 7 becomes 2 and -1 becomes 0.
    rgWhereToAdd->SetItemIndex(std::clamp(settings.miscellaneousWhereToAddNewHotDir, 0, 2));
    cbAddTarget->SetChecked(settings.miscellaneousHotDirAddTargetOrNot);
    cbFullExpandTree->SetChecked(settings.miscellaneousHotDirFullExpandOrNot);
    cbShowPathInPopup->SetChecked(settings.miscellaneousShowPathInPopup);
    cbShowOnlyValidEnv->SetChecked(settings.miscellaneousShowOnlyValidEnv);
    m_cut.Clear();
    // The copy from the configuration is made once per page. A later Load fills the tree again
    // from the same working list, so changes already noted in its entries are kept.
    if (!m_working)
    {
        m_working = std::make_unique<config::TDirectoryHotlist>();
        if (const config::TDirectoryHotlist* global = GlobalHotlist())
            global->CopyTo(*m_working);
    }
    // The main window's marks, or ours while its icon theme has none.
    ImageList* images = OptionsEnvironment().hotlistImages;
    // Nodes refer to four images by number, so a list with fewer is of no use even when it exists.
    // The replacement is drawn once, at the scaled size, and then reused.
    if (images == nullptr || images->Count() < 4)
    {
        if (m_fallbackImages == nullptr)
        {
            m_fallbackImages = &Make<ImageList>();
            FillFallbackHotlistImages(*m_fallbackImages, Scale96(16));
        }
        images = m_fallbackImages;
    }
    tvDirectoryHotlist->SetImages(images);
    m_working->FillTreeView(tvDirectoryHotlist->Items(), -1);
    ApplyFullExpand();
    // Has to be cleared before RefreshTreeView: the selection handler returns at once while the
    // flag is set, and the fields would stay unfilled. With an empty tree First gives null, and
    // only fields and buttons are refreshed.
    m_loading = false;
    RefreshTreeView(tvDirectoryHotlist->Items().First());
}

// Brings the page's state into the settings and the configured list. The copy and the page's own
// list stay separate objects afterwards, so the user can go on editing without touching what was
// saved.
TOptionsSaveFlags TfrmOptionsDirectoryHotlist::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    // Moves, drops and sorts change the tree alone, so the list takes its order and nesting from
    // the tree before it is copied. Copying first would save the former arrangement.
    m_working->RebuildFromTreeView(*tvDirectoryHotlist);
    if (config::TDirectoryHotlist* global = GlobalHotlist())
        m_working->CopyTo(*global);
    settings.miscellaneousHotDirAddTargetOrNot = cbAddTarget->Checked();
    settings.miscellaneousHotDirFullExpandOrNot = cbFullExpandTree->Checked();
    settings.miscellaneousShowPathInPopup = cbShowPathInPopup->Checked();
    // The list of special folders is populated again only when the box really changed, and after
    // the new value has been stored.
    if (cbShowOnlyValidEnv->Checked() != settings.miscellaneousShowOnlyValidEnv)
    {
        settings.miscellaneousShowOnlyValidEnv = cbShowOnlyValidEnv->Checked();
        if (config::TSpecialDirList* specialDirs = config::gSpecialDirList())
            specialDirs->PopulateSpecialDir();
    }
    // A radio group with nothing chosen reports -1, which is stored as 0.
    settings.miscellaneousWhereToAddNewHotDir = std::max(0, rgWhereToAdd->ItemIndex());
    ApplyFullExpand();
    tvDirectoryHotlistSelectionChanged();
    return 0;
}

uint32_t TfrmOptionsDirectoryHotlist::ExtraSignature(uint32_t seed)
{
    // A running scan changes entries step by step. Answering with the last signature keeps such a
    // half-way state from being taken for a change by the user.
    if (m_scanRunning)
        return LastSignature();
    // The list as the tree shows it, without refilling the tree (which would drop the scan's marks);
    // what a scan or a sort notes in the entries is no change.
    config::TDirectoryHotlist shown;
    shown.AddFromTreeViewSelection(tvDirectoryHotlist->Items(), {}, nullptr, true);
    for (size_t i = 0; i < shown.Count(); ++i)
    {
        shown.GetHotDir(i).existenceState = 0;
        shown.GetHotDir(i).groupNumber = 0;
    }
    seed = shown.ComputeSignature(seed);
    // The result of each control is the seed for the next, so the order is part of the signature.
    // The element type is spelled out because a radio group and check boxes have no common type
    // that could be deduced.
    for (Component* control : std::initializer_list<Component*>{rgWhereToAdd, cbAddTarget, cbFullExpandTree,
                                                                cbShowPathInPopup, cbShowOnlyValidEnv})
        seed = ControlSignature(*control, seed);
    return seed;
}

void TfrmOptionsDirectoryHotlist::ApplyFullExpand()
{
    if (cbFullExpandTree->Checked())
        tvDirectoryHotlist->FullExpand();
    else
        tvDirectoryHotlist->FullCollapse();
}

// The tree allows several selected nodes. Selecting null first drops them all, so that the node
// ends up as the only one. The handler is called directly at the end, so the fields are refreshed
// even if the tree reports no change.
void TfrmOptionsDirectoryHotlist::SelectOnly(TreeNode* node)
{
    tvDirectoryHotlist->SetSelected(nullptr);
    tvDirectoryHotlist->SetSelected(node);
    tvDirectoryHotlistSelectionChanged();
}

// The usual last step after a change to the tree. With null the selection is left alone and only
// the fields are brought up to date. Export and backup are enabled while at least one root node
// exists, which has to be judged again after entries were added or removed.
void TfrmOptionsDirectoryHotlist::RefreshTreeView(TreeNode* node)
{
    if (node != nullptr)
        SelectOnly(node);
    else
        tvDirectoryHotlistSelectionChanged();
    const bool any = tvDirectoryHotlist->Items().RootCount() > 0;
    btnExport->SetEnabled(any);
    miSaveBackupHotlist->SetEnabled(any);
}

void TfrmOptionsDirectoryHotlist::FocusNameField()
{
    if (lbleditHotDirName->CanFocus())
        lbleditHotDirName->SetFocus();
}

// Shows the selected entry in the fields and decides which commands apply. It works on the tree's
// current selection, so it can be called at any time outside loading, as often as needed.
void TfrmOptionsDirectoryHotlist::tvDirectoryHotlistSelectionChanged()
{
    if (m_loading)
        return;
    // From here on the fields are set by code. The flag keeps EditChanged from writing these texts
    // back into the entry and keeps this method from entering itself.
    m_loading = true;
    TreeNode* node = tvDirectoryHotlist->Selected();
    const THotDir* entry = node ? HotDirOf(*node) : nullptr;
    // Without a node or an entry the kind is hdkNone, which ends in the default branch below. The
    // branches that read from entry are thus reached only when there is one.
    const THotDirKind kind = entry ? entry->kind : config::hdkNone;
    const bool path = kind == config::hdkChangePath;
    const bool command = kind == config::hdkCommand;
    lbleditHotDirName->SetReadOnly(kind != config::hdkChangePath && kind != config::hdkSubmenuStart &&
                                   kind != config::hdkCommand);
    switch (kind)
    {
    case config::hdkChangePath:
    case config::hdkCommand:
        lblHotDirName->SetCaption(rsMsgHotDirSimpleName.Str());
        lbleditHotDirName->SetText(entry->name);
        break;
    case config::hdkSubmenuStart:
        lblHotDirName->SetCaption(rsMsgHotDirSimpleMenu.Str());
        lbleditHotDirName->SetText(entry->name);
        break;
    case config::hdkSeparator:
        lblHotDirName->SetCaption({});
        lbleditHotDirName->SetText(rsMsgHotDirSimpleSeparator.Str());
        break;
    case config::hdkSubmenuEnd:
        lblHotDirName->SetCaption({});
        lbleditHotDirName->SetText(rsMsgHotDirSimpleEndOfMenu.Str());
        break;
    default:
        lblHotDirName->SetCaption({});
        lbleditHotDirName->SetText(rsMsgHotDirNothing.Str());
        break;
    }
    // Hides the whole row with its caption and buttons, not just the edit field. A command keeps
    // its text in the entry's path, so it shares the path row under another caption, without sort
    // box and helper. Separators and sub menus show the name row alone.
    lbleditHotDirPath->Parent()->SetVisible(path || command);
    lbleditHotDirTarget->Parent()->SetVisible(path);
    ArrangeFieldRows();
    cbSortHotDirPath->SetVisible(path);
    btnRelativePath->SetVisible(path);
    if (path || command)
    {
        lblHotDirPath->SetCaption(path ? rsMsgHotDirJustPath.Str() : rsMsgHotDirSimpleCommand.Str());
        lbleditHotDirPath->SetText(entry->path);
        // The field shows the path as stored, variables included, and the hint what it resolves
        // to. A command is no path and gets no hint.
        lbleditHotDirPath->SetHint(path ? foundation::ExpandFullPath(entry->path) : std::string());
        lbleditHotDirPath->SetShowHint(path);
    }
    if (path)
    {
        cbSortHotDirPath->SetItemIndex(entry->pathSort);
        lbleditHotDirTarget->SetText(entry->target);
        lbleditHotDirTarget->SetHint(foundation::ExpandFullPath(entry->target));
        lbleditHotDirTarget->SetShowHint(true);
        cbSortHotDirTarget->SetItemIndex(entry->targetSort);
    }
    const bool anySelected = node != nullptr;
    const bool empty = tvDirectoryHotlist->Items().RootCount() == 0;
    // A new entry is placed relative to the selected node. Without a selection there is no such
    // place, except in an empty tree, where none is needed.
    btnAdd->SetEnabled(anySelected || empty);
    btnInsert->SetEnabled(anySelected || empty);
    btnMiscellaneous->SetEnabled(anySelected || empty);
    actDeleteSelectedItem->SetEnabled(anySelected && kind != config::hdkSubmenuEnd);
    const bool submenu = anySelected && node->Count() > 0;
    actDeleteSubMenuKeepElem->SetEnabled(submenu);
    actDeleteSubMenuAndElem->SetEnabled(submenu);
    for (MenuItem* item : submenuSortItems)
        item->SetEnabled(submenu);
    // Follows the test in actInsertOrAddSomethingExecute, which copies neither the start nor the
    // end of a sub menu, so the command is not offered where it would do nothing.
    const bool copyable = anySelected && kind != config::hdkSubmenuStart && kind != config::hdkSubmenuEnd;
    actInsertCopyOfEntry->SetEnabled(copyable);
    actAddCopyOfEntry->SetEnabled(copyable);
    m_loading = false;
    // Moves on to the name field so that typing renames the entry at once. While the options
    // window's own tree has the focus it is left there, or loading this page would pull the user
    // out of it. Opening the page with nothing selected moves no focus either.
    if (TfrmOptions* window = GetOptionsForm(); window && !window->tvTreeView->Focused() && anySelected)
        FocusNameField();
}

void TfrmOptionsDirectoryHotlist::ArrangeFieldRows()
{
    // Rows shown again keep their order under the name: the layout stacks by the rows' tops.
    int top = 0;
    // Hidden rows get a position too, so they are in the right place when shown again. With rows
    // 25 high the tops are 0, 35 and 70; the extra 10 only keeps the values apart.
    for (Edit* edit : {lbleditHotDirName, lbleditHotDirPath, lbleditHotDirTarget})
    {
        Control& row = *edit->Parent();
        row.SetTop(top);
        top += row.Height() + 10;
    }
}

// Writes what the user types into the selected entry at once; there is no separate step to accept
// it. Text set by code is told apart by the loading flag, by the missing selection or by the field
// not having the focus.
void TfrmOptionsDirectoryHotlist::EditChanged(Edit& edit)
{
    TreeNode* node = tvDirectoryHotlist->Selected();
    if (m_loading || node == nullptr || !edit.Focused())
        return;
    THotDir* entry = HotDirOf(*node);
    if (entry == nullptr)
        return;
    // The name is also the node's text, so the change goes through a helper that is given the
    // node. Path and target are not shown in the tree and go directly into the entry.
    if (&edit == lbleditHotDirName)
        RenameHotDirNode(*node, edit.Text());
    else if (&edit == lbleditHotDirPath)
    {
        entry->path = edit.Text();
        // The result of an earlier scan belonged to the former path, so the entry goes back to the
        // unchecked state.
        entry->existenceState = 0;
    }
    else if (&edit == lbleditHotDirTarget)
        entry->target = edit.Text();
}

// Opens the helper menu for one of the two path fields. The field gets the focus first because
// EditChanged ignores fields without it. The text is compared before and after the menu, and a
// difference is stored explicitly; should the field have reported the change already, the same
// text is merely written twice.
void TfrmOptionsDirectoryHotlist::ShowPathHelper(Edit& edit)
{
    if (!edit.IsVisible())
        return;
    if (edit.CanFocus())
        edit.SetFocus();
    const std::string before = edit.Text();
    controls::ShowPathHelperMenu(*pmPathHelper, edit, true, *this);
    if (edit.Text() != before)
        EditChanged(edit);
}

void TfrmOptionsDirectoryHotlist::Popup(PopupMenu& menu, Point screenPoint)
{
    if (HotlistPageDialogs().popup)
        HotlistPageDialogs().popup(menu, screenPoint);
    else
        menu.Popup(screenPoint, this);
}

// Creates an entry and its node relative to the selected node and returns the node, which is never
// null. The new node is not selected here, so a caller that adds several keeps the same anchor
// unless it moves the selection itself. A pending cut is dropped, since the tree it referred to
// changes.
TreeNode* TfrmOptionsDirectoryHotlist::ActualAddDirectories(THotDirKind kind, const std::string& name,
                                                            const std::string& path, const std::string& target,
                                                            int where)
{
    m_cut.Clear();
    actPaste->SetEnabled(false);
    auto entry = std::make_unique<THotDir>();
    entry->kind = kind;
    entry->name = name;
    const TToolbarPathStyle style = PathStyle();
    // Only a directory's path is rewritten to the chosen style; the path of a command is its
    // command text and is taken literally. The first argument tells path (0) and target (1) apart,
    // because the style can apply to either one alone.
    entry->path = kind == config::hdkChangePath ? ApplyFilenameStyle(0, path, style) : path;
    if (!target.empty())
        entry->target = ApplyFilenameStyle(1, target, style);
    // The plain pointer is taken before ownership moves into the working list. The node borrows
    // the entry and the list owns it, so the node must be gone before the list is.
    THotDir* data = entry.get();
    m_working->Add(std::move(entry));
    const std::string text = kind == config::hdkSeparator ? std::string(config::kHotlistSeparatorText) : name;
    TreeNode& node = InsertTreeNode(tvDirectoryHotlist->Items(), tvDirectoryHotlist->Selected(), where, text, data);
    if (kind == config::hdkChangePath)
        SetNodeImage(node, config::kHotlistImageNewAddition);
    else if (kind == config::hdkSubmenuStart)
        SetNodeImage(node, config::kHotlistImageSubmenu);
    return &node;
}

void TfrmOptionsDirectoryHotlist::actInsertOrAddSomethingExecute(int tag)
{
    // The low four bits are the kind of entry and the next four the position. The command that
    // adds a copy has tag 7 + 16 = 23: 23 & 15 is 7, and (23 >> 4) + 1 is 2, after the selected
    // node. The inserting one has tag 7 and gives position 1, before it.
    const int what = tag & 15;
    const int where = ((tag >> 4) & 15) + 1;
    TreeNode* selected = tvDirectoryHotlist->Selected();
    const THotDir* selectedEntry = selected ? HotDirOf(*selected) : nullptr;
    const TOptionsEnvironment& environment = OptionsEnvironment();
    const auto activePath = [&environment]
    { return environment.activePanelPath ? environment.activePanelPath() : std::string(); };
    TreeNode* added = nullptr;
    switch (what)
    {
    case 1:
    {
        // Browsing starts at the folder of the selected entry, with its variables resolved, since
        // the dialog needs a real path. For other kinds of entry it starts at the active panel's
        // folder.
        std::string folder = selectedEntry && selectedEntry->kind == config::hdkChangePath
                                 ? foundation::ExpandFullPath(selectedEntry->path)
                                 : activePath();
        bool chosen = false;
        if (HotlistPageDialogs().selectDirectory)
            chosen = HotlistPageDialogs().selectDirectory(folder);
        else
        {
            SelectDirectoryDialog dialog;
            dialog.title = rsSelectDir.Str();
            dialog.directory = folder;
            chosen = dialog.Execute(this);
            folder = dialog.directory;
        }
        if (chosen)
            added = ActualAddDirectories(config::hdkChangePath, HotDirNameOfPath(folder, false), folder, {}, where);
        break;
    }
    case 2:
        added = ActualAddDirectories(config::hdkChangePath, rsMsgHotDirName.Str(), rsMsgHotDirPath.Str(),
                                     cbAddTarget->Checked() ? rsMsgHotDirTarget.Str() : std::string(), where);
        // The placeholders are texts to overwrite, not paths to style.
        if (added)
        {
            HotDirOf(*added)->path = rsMsgHotDirPath.Str();
            if (cbAddTarget->Checked())
                HotDirOf(*added)->target = rsMsgHotDirTarget.Str();
        }
        break;
    case 3:
    case 4:
    {
        const std::string path = activePath();
        std::string target;
        // Both kinds take the active panel's folder as path and differ only in the target, which
        // stays empty for kind 3 or when the environment offers no second panel.
        if (what == 4 && environment.inactivePanelPath)
            target = environment.inactivePanelPath();
        added = ActualAddDirectories(config::hdkChangePath, HotDirNameOfPath(path, false), path, target, where);
        break;
    }
    case 5:
        added = ActualAddDirectories(config::hdkSeparator, {}, {}, {}, where);
        break;
    case 6:
    {
        TreeNode* submenu = ActualAddDirectories(config::hdkSubmenuStart, rsMsgHotDirSubMenuName.Str(), {}, {}, where);
        // ActualAddDirectories places relative to the selected node, so the new sub menu has to be
        // selected before its first child can go inside. The child gives the user something to
        // fill in, and it is the child that ends up selected.
        SelectOnly(submenu);
        added = ActualAddDirectories(config::hdkChangePath, rsMsgHotDirName.Str(), {}, {}, twFirstChild);
        HotDirOf(*added)->path = rsMsgHotDirPath.Str();
        submenu->Expand();
        break;
    }
    case 7:
        if (selectedEntry && selectedEntry->kind != config::hdkSubmenuStart &&
            selectedEntry->kind != config::hdkSubmenuEnd)
        {
            // The values are copied before the list is changed. Path and target are passed empty
            // and assigned afterwards, so the copy has exactly the texts of its model and is not
            // put through the path style again.
            const THotDir copy = *selectedEntry;
            added = ActualAddDirectories(copy.kind, copy.name, {}, {}, where);
            HotDirOf(*added)->path = copy.path;
            HotDirOf(*added)->target = copy.target;
            HotDirOf(*added)->pathSort = copy.pathSort;
            HotDirOf(*added)->targetSort = copy.targetSort;
        }
        break;
    case 9:
    {
        std::vector<std::string> folders;
        if (environment.activePanelSelection)
            for (const std::string& name : environment.activePanelSelection(true))
                if (foundation::DirectoryExists(name))
                    folders.push_back(name);
        // All folders are placed relative to the same node, so adding after it puts each new one
        // in front of the one before. With A and B after X, adding B and then A gives X, A, B.
        // Adding before X needs no reversal: A and then B gives A, B, X.
        if (where == twAfter)
            std::reverse(folders.begin(), folders.end());
        for (const std::string& folder : folders)
        {
            TreeNode* node =
                ActualAddDirectories(config::hdkChangePath, HotDirNameOfPath(folder, false), folder, {}, where);
            // Makes the first folder in reading order the one selected at the end. When adding
            // before the anchor that is the first node made; when adding after it, the last one,
            // because of the reversal above.
            if (added == nullptr || where == twBefore)
                added = added ? added : node;
            if (where == twAfter)
                added = node;
        }
        break;
    }
    default:
        break;
    }
    // Reached without a node when the dialog was cancelled, no folder was selected or the entry
    // cannot be copied. Selection and focus then stay untouched.
    if (added == nullptr)
        return;
    SelectOnly(added);
    RefreshTreeView(added);
    FocusNameField();
}

// Carries out a request that came from outside the options window: 1 to 3 add the given directory,
// 4 looks up the entry closest to it, 6 adds the directories selected in the active panel, and 7
// shows the entry at a list index. Other numbers just show the page with its first node.
void TfrmOptionsDirectoryHotlist::ExecuteHotlistAction(int action, const std::string& sourcePath,
                                                       const std::string& targetPath, int index)
{
    TreeModel& tree = tvDirectoryHotlist->Items();
    TreeNode* result = nullptr;
    // Finds the node to add beside according to the user's setting, selects it, and leaves the
    // rest to ActualAddDirectories. In an empty tree the anchor stays null and the entry becomes
    // the first one.
    const auto addOne = [&](const std::string& path, const std::string& target)
    {
        int where = twBefore;
        TreeNode* anchor = nullptr;
        if (tree.RootCount() > 0)
            switch (OptionsSettings().miscellaneousWhereToAddNewHotDir)
            {
            case 0:
                anchor = tree.First();
                where = twBefore;
                break;
            case 1:
                anchor = tree.NodeAt(tree.Count() - 1);
                where = twAfter;
                break;
            default:
                // Here the last argument is an output as well: besides the neighbour, the search
                // tells on which side of it the new entry belongs.
                anchor = TryToGetCloserHotDir(
                    tree, path, [](std::string_view text) { return foundation::ExpandFullPath(text); }, NameOrder(),
                    where);
                break;
            }
        // The selection is how the anchor reaches ActualAddDirectories, so it is set even when it
        // is null; a node selected earlier would otherwise decide the place.
        tvDirectoryHotlist->SetSelected(anchor);
        return ActualAddDirectories(config::hdkChangePath, HotDirNameOfPath(path, true), path, target, where);
    };
    switch (action)
    {
    case 1:
    case 2:
    case 3:
        // Action 3 always takes the target, action 1 only when the box on this page is ticked, and
        // action 2 never.
        result =
            addOne(sourcePath, action == 3 || (action == 1 && cbAddTarget->Checked()) ? targetPath : std::string());
        break;
    case 4:
    {
        // Required by the call but not used afterwards: nothing is added here, only the node found
        // is wanted.
        int where = twAfter;
        result = TryToGetCloserHotDir(
            tree, sourcePath, [](std::string_view text) { return foundation::ExpandFullPath(text); }, NameOrder(),
            where);
        break;
    }
    case 6:
        if (OptionsEnvironment().activePanelSelection)
            for (const std::string& name : OptionsEnvironment().activePanelSelection(true))
                if (foundation::DirectoryExists(name))
                    result = addOne(name, {});
        break;
    case 7:
        // The index counts entries of the working list, which need not match the rows of the tree.
        // It is checked against both ends and then turned into a node by way of the entry it
        // refers to.
        if (index >= 0 && static_cast<size_t>(index) < m_working->Count())
            result = NodeOfData(tree, &m_working->GetHotDir(static_cast<size_t>(index)));
        break;
    default:
        break;
    }
    if (result == nullptr)
        result = tree.First();
    RefreshTreeView(result);
    // The page becomes the active one by the window's focus: the tree first, then the name field.
    if (tvDirectoryHotlist->CanFocus())
    {
        if (!tvDirectoryHotlist->Focused())
            tvDirectoryHotlist->SetFocus();
        if (!lbleditHotDirName->Focused())
            FocusNameField();
    }
}

// Rewrites the stored paths and targets of all directory entries to the current style. Nodes share
// these entries and show names, so the tree needs no refill; the final call only renews the
// fields. The configured list follows when the page is saved.
void TfrmOptionsDirectoryHotlist::ApplyFilenameStyleToAllEntries()
{
    const TToolbarPathStyle style = PathStyle();
    for (size_t i = 0; i < m_working->Count(); ++i)
    {
        THotDir& entry = m_working->GetHotDir(i);
        if (entry.kind != config::hdkChangePath)
            continue;
        entry.path = ApplyFilenameStyle(0, entry.path, style);
        if (!entry.target.empty())
            entry.target = ApplyFilenameStyle(1, entry.target, style);
    }
    tvDirectoryHotlistSelectionChanged();
}

void TfrmOptionsDirectoryHotlist::actDeleteSomethingExecute(int tag)
{
    // Read before the tree is disabled, since a disabled control cannot keep the focus; it is
    // given back at the end.
    const bool hadFocus = tvDirectoryHotlist->Focused();
    const std::vector<TreeNode*> selected = tvDirectoryHotlist->Selections();
    if (selected.empty())
        return;
    tvDirectoryHotlist->SetEnabled(false);
    // The selection is emptied while its nodes still exist, so the tree does not go on referring
    // to nodes that are about to be deleted. The vector taken above still names them for
    // DeleteTreeNodes.
    tvDirectoryHotlist->SetSelected(nullptr);
    const TTreeDeleteOutcome outcome =
        DeleteTreeNodes(tvDirectoryHotlist->Items(), selected, tag, AskDeleteSubmenuContent,
                        [this]
                        {
                            m_cut.Clear();
                            actPaste->SetEnabled(false);
                        });
    tvDirectoryHotlist->SetEnabled(true);
    TreeNode* select = outcome.cancelled ? (selected.empty() ? nullptr : selected.front()) : outcome.select;
    // When the deletion names no node to go on with, the first one is taken. In a tree that has
    // become empty this is null too, and RefreshTreeView then shows the fields without an entry.
    if (select == nullptr)
        select = tvDirectoryHotlist->Items().First();
    RefreshTreeView(select);
    if (hadFocus && tvDirectoryHotlist->CanFocus())
        tvDirectoryHotlist->SetFocus();
}

void TfrmOptionsDirectoryHotlist::actDeleteAllExecute()
{
    if (controls::MsgBox(rsMsgHotDirDeleteAllEntries.Str(), {filesources::msmbYes, filesources::msmbNo},
                         filesources::msmbNo, filesources::msmbNo) != filesources::msmbYes)
        return;
    tvDirectoryHotlist->Items().Clear();
    lbleditHotDirName->SetText({});
    lbleditHotDirPath->SetText({});
    lbleditHotDirTarget->SetText({});
    m_cut.Clear();
    actPaste->SetEnabled(false);
    // With null the fields change to the texts for no entry, and export and backup are disabled.
    RefreshTreeView(nullptr);
}

void TfrmOptionsDirectoryHotlist::actMoveToPreviousExecute()
{
    // MoveNodeUp reports whether anything moved. At the upper end nothing did, and a pending cut
    // stays as it was.
    if (TreeNode* node = tvDirectoryHotlist->Selected(); node && MoveNodeUp(tvDirectoryHotlist->Items(), *node))
    {
        m_cut.Clear();
        RefreshTreeView(node);
    }
}

void TfrmOptionsDirectoryHotlist::actMoveToNextExecute()
{
    if (TreeNode* node = tvDirectoryHotlist->Selected(); node && MoveNodeDown(tvDirectoryHotlist->Items(), *node))
    {
        m_cut.Clear();
        RefreshTreeView(node);
    }
}

void TfrmOptionsDirectoryHotlist::DropOnNode(TreeNode& target)
{
    // The whole selection moves, not just the node under the pointer when the drag began.
    const std::vector<TreeNode*> selected = tvDirectoryHotlist->Selections();
    if (selected.empty())
        return;
    MoveNodesToDropTarget(tvDirectoryHotlist->Items(), selected, target);
    m_cut.Clear();
    actPaste->SetEnabled(false);
}

void TfrmOptionsDirectoryHotlist::actCutExecute()
{
    const std::vector<TreeNode*> selected = tvDirectoryHotlist->Selections();
    if (selected.empty())
        return;
    // A new cut takes effect only with a non-empty selection; otherwise an earlier one stays
    // available.
    m_cut.Cut(selected);
    actPaste->SetEnabled(true);
}

void TfrmOptionsDirectoryHotlist::actPasteExecute()
{
    TreeNode* anchor = tvDirectoryHotlist->Selected();
    // Without a selected node there is no place to paste to. The cut is kept, so the user can
    // select one and try again.
    if (m_cut.Empty() || anchor == nullptr)
        return;
    const std::vector<TreeNode*> moved = m_cut.Paste(tvDirectoryHotlist->Items(), *anchor);
    // What was cut can be pasted once; a further paste needs a new cut.
    actPaste->SetEnabled(false);
    if (!moved.empty())
        RefreshTreeView(moved.front());
}

void TfrmOptionsDirectoryHotlist::actSearchAndReplaceExecute(int tag)
{
    std::string search;
    // Offers the text of a visible field as the starting search text, the path before the target.
    // For tag 3 on an entry with an empty path, the target is offered instead. The replacement
    // starts out equal to it, so a small change to a long path need not be typed in full.
    if ((tag & hrfPath) != 0 && lbleditHotDirPath->IsVisible() && !lbleditHotDirPath->Text().empty())
        search = lbleditHotDirPath->Text();
    else if ((tag & hrfTarget) != 0 && lbleditHotDirTarget->IsVisible())
        search = lbleditHotDirTarget->Text();
    std::string replace = search;
    bool caseSensitive = false;
    if (HotlistPageDialogs().searchReplace)
    {
        if (!HotlistPageDialogs().searchReplace(search, replace, caseSensitive))
            return;
    }
    else if (!AskSearchReplace(ParentForm(), search, replace, caseSensitive))
    {
        return;
    }
    // Works through the whole working list, not just the selected entry. The fields still show the
    // former texts afterwards, hence the refresh when something was replaced.
    const int count = ReplaceInHotlist(*m_working, tag, search, replace, caseSensitive);
    if (count == 0)
    {
        controls::MsgOK(rsMsgNoReplacement.Str());
        return;
    }
    tvDirectoryHotlistSelectionChanged();
    controls::MsgOK(Fill(rsMsgReplacementCount.Str(), {std::to_string(count)}));
}

void TfrmOptionsDirectoryHotlist::miSortDirectoryHotlistClick(int tag)
{
    SortTreeRuns(tvDirectoryHotlist->Items(), tvDirectoryHotlist->Selections(), tag, IsHotlistSeparator, NameOrder());
    // Sorting rearranges the nodes a pending cut refers to, so it is dropped like after any other
    // move.
    m_cut.Clear();
    actPaste->SetEnabled(false);
}

void TfrmOptionsDirectoryHotlist::miDetectIfPathExistClick(int tag)
{
    // The scan lets other events through while it waits, so the command could be started again
    // before the first run is over.
    if (m_scanRunning)
        return;
    TreeNode* remembered = tvDirectoryHotlist->Selected();
    // Emptying the name field would otherwise count as typing and give the selected entry an empty
    // name.
    m_loading = true;
    lbleditHotDirName->SetText({});
    lbleditHotDirName->SetEnabled(false);
    lbleditHotDirPath->Parent()->SetVisible(false);
    lbleditHotDirTarget->Parent()->SetVisible(false);
    ArrangeFieldRows();
    m_loading = false;
    config::HotDirPresenceServices services =
        HotlistPageDialogs().presence ? HotlistPageDialogs().presence() : config::SystemPresenceServices();
    // While the checks are pending the window takes no input and holds back a close, so that the page
    // and its tree outlive the scan.
    TfrmOptions* window = GetOptionsForm();
    if (window)
        window->BeginBusy();
    m_scanRunning = true;
    // The original callback is kept before it is replaced. Calling services.wait from within the
    // new one would call itself without end.
    const auto wait = services.wait;
    services.wait = [this, wait](int pending)
    {
        // The name field serves as a countdown of the checks still pending while the scan runs.
        lbleditHotDirName->SetText(std::to_string(pending));
        if (wait)
            wait(pending);
    };
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    config::MarkMissingHotDirs(tvDirectoryHotlist->Items(),
                               tag == 2 ? config::HotDirCheck::PathsAndTargets : config::HotDirCheck::Paths, services);
    ::SetCursor(previous);
    m_scanRunning = false;
    lbleditHotDirName->SetEnabled(true);
    TreeNode* select = remembered;
    // Looks for the first missing entry so that the user lands on something to repair. Nodes with
    // children are passed over, because a sub menu can carry the mark on account of its content.
    // If nothing is missing, the former selection returns.
    for (TreeNode* node = tvDirectoryHotlist->Items().First(); node != nullptr; node = node->Next())
        if (const THotDir* entry = HotDirOf(*node);
            entry && entry->existenceState == config::kHotDirMissing && node->Count() == 0)
        {
            select = node;
            break;
        }
    RefreshTreeView(select);
    tvDirectoryHotlist->Invalidate();
    FocusNameField();
    if (window)
        window->EndBusy();
}

// Describes what choosing an entry in the test menu would do, without doing it. Paths are shown
// resolved, while a command is shown as stored; kinds other than these two give just the name.
std::string TfrmOptionsDirectoryHotlist::WhereItWouldGoText(const THotDir& entry)
{
    std::string text = "This is hot dir named \"" + entry.name + "\"";
    if (entry.kind == config::hdkChangePath)
    {
        text +=
            "\r\n\r\nThis will change active frame to the following path:\r\n" + foundation::ExpandFullPath(entry.path);
        if (!entry.target.empty())
            text += "\r\n\r\nAnd inactive frame would change to the following path:\r\n" +
                    foundation::ExpandFullPath(entry.target);
    }
    else if (entry.kind == config::hdkCommand)
        text += "\r\n\r\nThis will execute the following command:\r\n" + entry.path;
    return text;
}

void TfrmOptionsDirectoryHotlist::miTestResultingHotlistMenuClick()
{
    // Menu items refer to entries by their index in the working list, so the list is first brought
    // into the order of the tree. The call returns the node to select afterwards, since the nodes
    // known before it may no longer be the right ones.
    TreeNode* selected = m_working->RebuildFromTreeView(tvDirectoryHotlist->Items(), tvDirectoryHotlist->Selected());
    ApplyFullExpand();
    RefreshTreeView(selected);
    config::HotlistMenuContext context;
    context.mode = 0;
    context.showPathInPopup = cbShowPathInPopup->Checked();
    context.expandPath = [](std::string_view path) { return foundation::ExpandFullPath(path); };
    const config::TMenuItemModel model = m_working->PopulateMenu(context);
    pmHotDirTestMenu->Items().Clear();
    controls::FillMenu(pmHotDirTestMenu->Items(), model,
                       [this](const config::TMenuItemModel& item)
                       {
                           // Not every menu item needs to stand for an entry, so the tag is
                           // checked at both ends before it is used as an index.
                           if (item.tag >= 0 && static_cast<size_t>(item.tag) < m_working->Count())
                               controls::MsgOK(WhereItWouldGoText(m_working->GetHotDir(static_cast<size_t>(item.tag))));
                       });
    // Opens at the upper right corner of the tree, so the menu does not cover the entries it was
    // built from.
    Popup(*pmHotDirTestMenu, tvDirectoryHotlist->ClientToScreen({tvDirectoryHotlist->Width(), 0}));
}

std::string TfrmOptionsDirectoryHotlist::BackupFolder() const
{
    return OptionsBackupFolder();
}

bool TfrmOptionsDirectoryHotlist::RunFileDialog(FileDialog& dialog)
{
    if (HotlistPageDialogs().runFileDialog)
        return HotlistPageDialogs().runFileDialog(dialog);
    return dialog.Execute(this);
}

int TfrmOptionsDirectoryHotlist::RunEntryDialog(Tfrmhotdirexportimport& dialog)
{
    if (HotlistPageDialogs().runEntryDialog)
        return HotlistPageDialogs().runEntryDialog(dialog);
    return dialog.ShowModal();
}

// Writes entries to one of three places. The backup saves the configured list without asking which
// entries, so changes on this page that have not been saved are not part of it. The other two let
// the user choose from a copy of the tree, which does include them.
void TfrmOptionsDirectoryHotlist::miExportToAnythingClick(int tag)
{
    const int target = tag & kTargetMask;
    std::string fileName;
    if (target == kTargetBackup)
    {
        const std::string folder = BackupFolder();
        const config::TDirectoryHotlist* global = GlobalHotlist();
        if (global == nullptr || !foundation::ForceDirectories(folder))
            return;
        // Two backups within one second both stay.
        fileName = FreeBackupFileName(folder, DateTimeStampNow(), ".hotlist",
                                      [](const std::string& name) { return foundation::FileExists(name); });
        if (global->ExportXmlFile(config::SystemConfigFiles(), fileName, true))
            controls::MsgOK(Fill(rsMsgHotDirTotalBackuped.Str(), {std::to_string(global->Count()), fileName}));
        else
            controls::MsgError(rsMsgHotDirErrorBackuping.Str());
        return;
    }
    // Filled only when the other manager is the target. Whether it holds a value later decides
    // between writing to that manager and writing a file.
    std::optional<config::TForeignManager> manager;
    if (target == kTargetFile)
    {
        SaveDialog dialog;
        dialog.filter = kHotlistSaveFilter;
        dialog.filterIndex = 1;
        dialog.defaultExt = "hotlist";
        dialog.title = rsMsgHotDirWhereToSave.Str();
        dialog.fileName = "New Directory Hotlist";
        if (!RunFileDialog(dialog))
            return;
        fileName = dialog.fileName;
    }
    else
    {
        manager.emplace(config::SystemForeignManager(OptionsSettings()));
        // Checked before the selection dialog opens, so that the user does not choose entries for
        // a manager that cannot be written.
        if (!manager->CheckForeignManagerReady())
            return;
    }
    Tfrmhotdirexportimport dialog;
    CopyTTreeViewToAnother(tvDirectoryHotlist->Items(), dialog.tvDirectoryHotlistToExportImport->Items());
    dialog.tvDirectoryHotlistToExportImport->FullExpand();
    dialog.btnSelectAll->SetCaption("Export all!");
    dialog.btnSelectionDone->SetCaption("Export selected");
    dialog.SetCaption("Export Directory Hotlist - Select the entries you want to export");
    const int answer = RunEntryDialog(dialog);
    TreeView& chooser = *dialog.tvDirectoryHotlistToExportImport;
    const bool all = answer == mrAll;
    // Both answers need something to work on: the selected entries must not be none, and for all
    // entries the tree must not be empty. Every other answer, cancelling included, ends here.
    if (!(answer == mrOk && !chooser.Selections().empty()) && !(all && chooser.Items().RootCount() > 0))
        return;
    config::TDirectoryHotlist chosen;
    chosen.AddFromTreeViewSelection(chooser, nullptr, all);
    // The dialog's nodes show the page's entries: they go before anything else can.
    chooser.Items().Clear();
    // The list can still be empty although nodes were selected, so the outcome and not the
    // selection is tested.
    if (chosen.Count() == 0)
    {
        controls::MsgOK(rsMsgHotDirNothingToExport.Str());
        return;
    }
    const bool written = manager ? config::ExportHotlistToForeignManager(chosen, *manager, (tag & kEraseExisting) != 0)
                                 : chosen.ExportXmlFile(config::SystemConfigFiles(), fileName, true);
    if (written)
        controls::MsgOK(rsMsgHotDirTotalExported.Str() + std::to_string(chosen.Count()));
    else
        controls::MsgError(rsMsgHotDirErrorExporting.Str());
}

// Reads entries into a list of its own first and adds them to the page only after the user has
// agreed, so a cancelled import leaves the page as it was. A backup replaces the present entries
// as a whole, while the other sources add to them.
void TfrmOptionsDirectoryHotlist::miImportFromAnythingClick(int tag)
{
    const int target = tag & kTargetMask;
    config::TDirectoryHotlist read;
    if (target == kTargetForeign)
    {
        config::TForeignManager manager = config::SystemForeignManager(OptionsSettings());
        // A negative result ends the import before a dialog appears.
        if (config::ImportHotlistFromForeignManager(read, manager) < 0)
            return;
    }
    else
    {
        OpenDialog dialog;
        dialog.filter = kHotlistOpenFilter;
        dialog.filterIndex = 1;
        dialog.defaultExt = "hotlist";
        if (target == kTargetBackup)
        {
            // The folder is created when needed, so the dialog can start there even before the
            // first backup was made.
            if (!foundation::ForceDirectories(BackupFolder()))
                return;
            dialog.initialDir = BackupFolder();
            dialog.title = rsMsgHotDirRestoreFile.Str();
        }
        else
            dialog.title = rsMsgHotDirLocateHotlistFile.Str();
        if (!RunFileDialog(dialog))
            return;
        read.ImportXmlFile(config::SystemConfigFiles(), dialog.fileName);
    }
    Tfrmhotdirexportimport dialog;
    read.FillTreeView(*dialog.tvDirectoryHotlistToExportImport, -1);
    dialog.tvDirectoryHotlistToExportImport->FullExpand();
    dialog.btnSelectAll->SetCaption("Import all!");
    dialog.btnSelectionDone->SetCaption("Import selected");
    dialog.SetCaption("Import Directory Hotlist - Select the entries you want to import");
    // Stays at cancel unless the user confirms. A backup is not offered for picking entries: a Yes
    // to the warning counts as choosing all of them, and the dialog serves only as the holder of
    // the tree.
    int answer = mrCancel;
    if (target == kTargetBackup)
    {
        if (controls::MsgBox(rsMsgHotDirRestoreWhat.Str(),
                             {filesources::msmbYes, filesources::msmbNo, filesources::msmbCancel},
                             filesources::msmbCancel, filesources::msmbCancel) == filesources::msmbYes)
            answer = mrAll;
    }
    else
        answer = RunEntryDialog(dialog);
    TreeView& chooser = *dialog.tvDirectoryHotlistToExportImport;
    const bool all = answer == mrAll;
    if (!(answer == mrOk && !chooser.Selections().empty()) && !(all && chooser.Items().RootCount() > 0))
        return;
    m_cut.Clear();
    actPaste->SetEnabled(false);
    // The present entries are removed only here, after the confirmation and after the test that
    // there is something to restore. An empty or unreadable backup thus does not cost the user the
    // existing list.
    if (target == kTargetBackup)
        tvDirectoryHotlist->Items().Clear();
    const size_t added = m_working->AddFromTreeViewSelection(chooser, tvDirectoryHotlist, all);
    // The chooser's nodes refer to entries of the list that was read, so they are dropped while
    // that list still exists.
    chooser.Items().Clear();
    // Sub menus that came in without a picture get the folder mark. A node that already has an
    // image, for example one marked by a scan, keeps it.
    for (TreeNode* node = tvDirectoryHotlist->Items().First(); node != nullptr; node = node->Next())
        if (node->Count() > 0 && node->ImageIndex() < 0)
            SetNodeImage(*node, config::kHotlistImageSubmenu);
    if (added == 0)
        return;
    TreeModel& tree = tvDirectoryHotlist->Items();
    RefreshTreeView(tree.NodeAt(tree.Count() - 1));
    FocusNameField();
    controls::MsgOK(Fill(rsMsgHotDirNumberNewEntries.Str(), {std::to_string(added)}));
}

// The extra page

const TOptionsEditorClass TfrmOptionsDirectoryHotlistExtra::kClass{
    "TfrmOptionsDirectoryHotlistExtra",       &rsOptionsEditorDirectoryHotlistExtra,      {}, 33, false,
    "/configuration.html#ConfigDirHotlistEx", &MakePage<TfrmOptionsDirectoryHotlistExtra>};

// Builds the controls for the path style. The combo box decides whether the field for the base
// folder is shown, and the button at the end applies the style to entries that exist already.
TfrmOptionsDirectoryHotlistExtra::TfrmOptionsDirectoryHotlistExtra()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbDirectoryHotlistOptionsExtra = &AddGroup(*this, "gbDirectoryHotlistOptionsExtra", "Paths");
    lbWayToSetPaths =
        &AddTop<Label>(*gbDirectoryHotlistOptionsExtra, "lbWayToSetPaths", "Way to set paths when adding them:");
    cbDirectoryHotlistFilenameStyle =
        &AddTop<ComboBox>(*gbDirectoryHotlistOptionsExtra, "cbDirectoryHotlistFilenameStyle");
    cbDirectoryHotlistFilenameStyle->SetStyle(ComboStyle::DropDownList);
    lbWayToSetPaths->SetFocusControl(cbDirectoryHotlistFilenameStyle);
    lbPathToBeRelativeTo =
        &AddTop<Label>(*gbDirectoryHotlistOptionsExtra, "lbPathToBeRelativeTo", "Path to be relative to:");
    Panel& row = AddRow(*gbDirectoryHotlistOptionsExtra);
    btnPathToBeRelativeToHelper = &AddPathButton(row, "btnPathToBeRelativeToHelper");
    dePathToBeRelativeTo = &row.Add<Edit>();
    dePathToBeRelativeTo->SetName("dePathToBeRelativeTo");
    dePathToBeRelativeTo->SetAlign(Align::Client);
    lbPathToBeRelativeTo->SetFocusControl(dePathToBeRelativeTo);
    lblApplySettingsFor =
        &AddTop<Label>(*gbDirectoryHotlistOptionsExtra, "lblApplySettingsFor", "Do this for paths of:");
    ckbDirectoryHotlistSource =
        &AddTop<CheckBox>(*gbDirectoryHotlistOptionsExtra, "ckbDirectoryHotlistSource", "Source");
    ckbDirectoryHotlistTarget =
        &AddTop<CheckBox>(*gbDirectoryHotlistOptionsExtra, "ckbDirectoryHotlistTarget", "Target");
    Panel& buttonRow = AddRow(*gbDirectoryHotlistOptionsExtra);
    btnPathToBeRelativeToAll =
        &AddLeft<Button>(buttonRow, "btnPathToBeRelativeToAll", "Apply current settings to directory hotlist");
    btnPathToBeRelativeToAll->SetAutoSize(true);
    pmPathToBeRelativeToHelper = &Make<PopupMenu>();

    cbDirectoryHotlistFilenameStyle->onChange = [this](ComboBox&) { UpdateVisibility(); };
    btnPathToBeRelativeToAll->onClick = [this](Control&) { btnPathToBeRelativeToAllClick(); };
    btnPathToBeRelativeToHelper->onClick = [this](Control&)
    { controls::ShowPathHelperMenu(*pmPathToBeRelativeToHelper, *dePathToBeRelativeTo, true, *this); };
}

// The position of an item is the stored style, and UpdateVisibility depends on the third one being
// the style with a folder of its own. A translation without the %s marker is used as it stands.
void TfrmOptionsDirectoryHotlistExtra::Init()
{
    std::string relative = rsPathRelativeTo.Str();
    if (const size_t at = relative.find("%s"); at != std::string::npos)
        relative.replace(at, 2, "%NAVIGATOR_PATH%");
    cbDirectoryHotlistFilenameStyle->SetItems({rsPathAbsolute.Str(), relative, rsPathRelativeToFollowing.Str()});
}

// A base folder is only needed for style 2. Hiding the parent row takes the helper button away
// together with the field.
void TfrmOptionsDirectoryHotlistExtra::UpdateVisibility()
{
    const bool relativeTo = cbDirectoryHotlistFilenameStyle->ItemIndex() == 2;
    lbPathToBeRelativeTo->SetVisible(relativeTo);
    dePathToBeRelativeTo->Parent()->SetVisible(relativeTo);
}

void TfrmOptionsDirectoryHotlistExtra::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    // The box has three items, so a stored number outside 0 to 2 is moved to the nearest of them.
    cbDirectoryHotlistFilenameStyle->SetItemIndex(std::clamp(settings.miscellaneousFilenameStyle, 0, 2));
    // Goes through the shared helper, so a setting that is still empty shows the default variable
    // instead of a blank field.
    dePathToBeRelativeTo->SetText(HotlistPathStyleOf(settings).pathToBeRelativeTo);
    ckbDirectoryHotlistSource->SetChecked((settings.miscellaneousPathModifierElements & 1) != 0);
    ckbDirectoryHotlistTarget->SetChecked((settings.miscellaneousPathModifierElements & 2) != 0);
    UpdateVisibility();
}

TOptionsSaveFlags TfrmOptionsDirectoryHotlistExtra::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.miscellaneousFilenameStyle = std::max(0, cbDirectoryHotlistFilenameStyle->ItemIndex());
    settings.miscellaneousPathToBeRelativeTo = dePathToBeRelativeTo->Text();
    // Bit 1 stands for paths and bit 2 for targets, the same bits Load tests: target alone is
    // stored as 2, both as 3, and 0 means that neither box is ticked.
    settings.miscellaneousPathModifierElements =
        (ckbDirectoryHotlistSource->Checked() ? 1 : 0) | (ckbDirectoryHotlistTarget->Checked() ? 2 : 0);
    return 0;
}

// Applies the style to the entries on the other page and then shows that page, so the user sees
// the outcome before it is saved with the list.
void TfrmOptionsDirectoryHotlistExtra::btnPathToBeRelativeToAllClick()
{
    // The other page takes its style from the settings and not from these controls, so what is
    // shown here has to be stored first.
    SaveConfig();
    IOptionsHost* host = OptionsHost();
    if (host == nullptr)
        return;
    if (auto* page = dynamic_cast<TfrmOptionsDirectoryHotlist*>(host->FindEditor(TfrmOptionsDirectoryHotlist::kClass)))
    {
        page->ApplyFilenameStyleToAllEntries();
        ShowOptions(TfrmOptionsDirectoryHotlist::kClass);
    }
}

// The way in for the rest of the program: opens the options on the hotlist page and passes the
// request on. The paths serve the actions that add or look up a directory, the index only the one
// that shows a given entry. If the window or the page is not available, nothing happens.
void WorkWithDirectoryHotlistInOptions(int action, const std::string& sourcePath, const std::string& targetPath,
                                       int index)
{
    IOptionsHost* host = ShowOptions(TfrmOptionsDirectoryHotlist::kClass);
    if (host == nullptr)
        return;
    if (auto* page = dynamic_cast<TfrmOptionsDirectoryHotlist*>(host->FindEditor(TfrmOptionsDirectoryHotlist::kClass)))
        page->ExecuteHotlistAction(action, sourcePath, targetPath, index);
}

} // namespace options
