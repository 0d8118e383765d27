/*
 * Lets the user edit the column sets of the file views: the columns of a set, their fonts and
 * colours, and two live previews. A chosen set is assigned from the shared list to m_editedSet,
 * and the page works on that object until a button puts a set back into the list. Grid rows,
 * m_rowPrms and the columns of m_editedSet run in parallel and must change together. User changes
 * end in UpdateColumnClass, which reads the controls into m_editedSet, compares signatures and
 * refreshes the previews. m_updatingControls marks changes made by the code, which must not be
 * written back.
 */
#include "options/pages/OptionsCustomColumns.h"

#include "controls/ShowMsg.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/plugins/WfxModule.h"
#include "fileviews/ColumnsFileView.h"
#include "foundation/FilePrimitives.h"
#include "foundation/LocalClock.h"
#include "foundation/StringUtils.h"
#include "options/OptionsSignatures.h"
#include "options/OptionsWindow.h"
#include "options/pages/CustomColumnsRules.h"
#include "options/pages/PageLayout.h"

#include <algorithm>

namespace options
{

using namespace framework;
using namespace pages;
using fileviews::TColPrm;
using fileviews::TPanelColumnsClass;

namespace
{

const foundation::ResourceString rsOptionsEditorCustomColumns{"ulng.rsoptionseditorcustomcolumns", "Custom columns"};
const foundation::ResourceString rsMenuConfigureEnterCustomColumnName{"ulng.rsmenuconfigureentercustomcolumnname",
                                                                      "Enter new custom columns name"};
const foundation::ResourceString rsMenuConfigColumnsAlreadyExists{"ulng.rsmenuconfigcolumnsalreadyexists",
                                                                  "A columns view with that name already exists."};
const foundation::ResourceString rsMenuConfigColumnsSaveToChange{
    "ulng.rsmenuconfigcolumnssavetochange",
    "To change current editing colmuns view, either SAVE, COPY or DELETE current editing one"};
const foundation::ResourceString rsConfColumnsCaption{"ulng.rsconfcolcaption", "Caption"};
const foundation::ResourceString rsConfColumnsWidth{"ulng.rsconfcolwidth", "Width"};
const foundation::ResourceString rsConfColumnsAlign{"ulng.rsconfcolalign", "Align"};
const foundation::ResourceString rsConfColumnsFieldCont{"ulng.rsconfcolfieldcont", "Field contents"};
const foundation::ResourceString rsConfColumnsMove{"ulng.rsconfcolmove", "Move"};
const foundation::ResourceString rsConfColumnsDelete{"ulng.rsconfcoldelete", "Delete"};
const foundation::ResourceString rsConfColumnsColumn{"ulng.rsconfcolumns", "Column"};
const foundation::ResourceString rsPreviewCaption{
    "ulng.rsconfcustheader",
    "Below is a preview. You may move cursor and select files to get immediately an actual look and feel of the "
    "various settings."};

// The position is the alignment number kept in a column: 0, 1 or 2. UpdatePageInfoFromColumnClass
// picks the text by that number and UpdateColumnClass turns the text back with StrToAlign, so
// texts and order have to agree with that function.
constexpr const char* kAligns[] = {"<-", "->", "="};
constexpr const char* kCurrentMarker = "--->";

// One colour setting of a column: the name of its control, its caption, and the field of TColPrm
// that it edits. The member pointer lets one loop or one line serve all the colours.
struct ColorRow
{
    const char* name;
    const char* caption;
    config::TColor TColPrm::*member;
};
// The order has to follow the page's tags, because a row is found as tag - kTextColor. The tag
// kTextColor + 3, for example, reaches the fourth row, MarkColor. A row out of place would make a
// control edit another colour.
constexpr std::array<ColorRow, TfrmOptionsCustomColumns::kColorCount> kColorRows = {{
    {"cbForeColor", "Text color:", &TColPrm::TextColor},
    {"cbBackColor", "Background:", &TColPrm::Background},
    {"cbBackColor2", "Background 2:", &TColPrm::Background2},
    {"cbMarkColor", "Mark color:", &TColPrm::MarkColor},
    {"cbCursorColor", "Cursor color:", &TColPrm::CursorColor},
    {"cbCursorText", "Cursor text:", &TColPrm::CursorText},
    {"cbInactiveCursorColor", "Inactive cursor color:", &TColPrm::InactiveCursorColor},
    {"cbInactiveMarkColor", "Inactive mark color:", &TColPrm::InactiveMarkColor},
}};

// Makes a bare container without bevel or caption. T lets the same code make the preview hosts.
template <class T = Panel> T& AddPanel(Control& parent, Align align)
{
    T& panel = parent.Add<T>();
    panel.SetBevelOuter(Bevel::None);
    panel.SetShowCaption(false);
    panel.SetAlign(align);
    return panel;
}

Button& AddSmallButton(Panel& row, const char* name, const char* caption, int width)
{
    Button& button = AddLeft<Button>(row, name, caption);
    button.SetWidth(width);
    button.GetBorderSpacing().right = 2;
    return button;
}

// Copies one setting (by the page's tags) from one column's parameters to another's.
void CopySetting(int tag, const TColPrm& from, TColPrm& to)
{
    using Page = TfrmOptionsCustomColumns;
    // The font counts as one setting, so its name, size and style are copied together. Settings
    // under other tags keep the values that the target has.
    switch (tag)
    {
    case Page::kFont:
        to.FontName = from.FontName;
        to.FontSize = from.FontSize;
        to.FontStyle = from.FontStyle;
        break;
    case Page::kUseInvertedSelection:
        to.UseInvertedSelection = from.UseInvertedSelection;
        break;
    case Page::kUseInactiveSelColor:
        to.UseInactiveSelColor = from.UseInactiveSelColor;
        break;
    case Page::kAllowOverColor:
        to.Overcolor = from.Overcolor;
        break;
    default:
        // The range test keeps the subtraction inside kColorRows; a tag that fits nothing copies
        // nothing.
        if (tag >= Page::kTextColor && tag <= Page::kInactiveMarkColor)
        {
            const auto member = kColorRows[static_cast<size_t>(tag - Page::kTextColor)].member;
            to.*member = from.*member;
        }
        break;
    }
}

// The function is made on first use, which avoids relying on the order in which static objects are
// set up. It is returned by reference so that InstallCustomColumnsOptions can replace it. An empty
// function means that no active view can be asked for.
std::function<fileviews::TFileView*()>& ActiveViewHook()
{
    static std::function<fileviews::TFileView*()> s_hook;
    return s_hook;
}

} // namespace

const TOptionsEditorClass TfrmOptionsCustomColumns::kClass{
    "TfrmOptionsCustomColumns",          &rsOptionsEditorCustomColumns,      {}, 30, false,
    "/configuration.html#ConfigColumns", &MakePage<TfrmOptionsCustomColumns>};

// askName and showError are replaceable functions, so the button handlers can run without opening
// a dialog; the ones set here show the real windows.
TfrmOptionsCustomColumns::TfrmOptionsCustomColumns()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    askName = [](const std::string& caption, const std::string& prompt, std::string& value)
    { return controls::ShowInputQuery(caption, prompt, value); };
    showError = [](const std::string& message) { controls::MsgError(message); };
    BuildSetRows();
    BuildGrid();
    BuildSettings();
}

void TfrmOptionsCustomColumns::BuildSetRows()
{
    Panel& row = AddRow(*this);
    lblFileSystem = &AddLeft<Label>(row, "lblFileSystem", "&File system:");
    lblFileSystem->SetLayout(VerticalAlignment::Center);
    cmbFileSystem = &AddLeft<ComboBox>(row, "cmbFileSystem");
    cmbFileSystem->SetStyle(ComboStyle::DropDownList);
    cmbFileSystem->SetWidth(130);
    lblFileSystem->SetFocusControl(cmbFileSystem);
    lblConfigColumns = &AddLeft<Label>(row, "lblConfigColumns", "&Columns view:");
    lblConfigColumns->SetLayout(VerticalAlignment::Center);
    lblConfigColumns->GetBorderSpacing().left = 8;
    cbConfigColumns = &row.Add<ComboBox>();
    cbConfigColumns->SetName("cbConfigColumns");
    cbConfigColumns->SetStyle(ComboStyle::DropDownList);
    cbConfigColumns->SetAlign(Align::Client);
    cbConfigColumns->SetShowHint(true);
    lblConfigColumns->SetFocusControl(cbConfigColumns);

    // Buttons alone do not size the row.
    Panel& buttons = AddRow(*this);
    buttons.SetAutoSize(false);
    buttons.SetHeight(27);
    btnSaveConfigColumns = &AddLeft<Button>(buttons, "btnSaveConfigColumns", "Sa&ve");
    btnSaveAsConfigColumns = &AddLeft<Button>(buttons, "btnSaveAsConfigColumns", "Save &as");
    btnNewConfig = &AddLeft<Button>(buttons, "btnNewConfig", "&New");
    btnRenameConfigColumns = &AddLeft<Button>(buttons, "btnRenameConfigColumns", "&Rename");
    btnDeleteConfigColumns = &AddLeft<Button>(buttons, "btnDeleteConfigColumns", "&Delete");
    // The position gives the tag: Save is 1, Save as 2, New 3 and Rename 4, the numbers that
    // btnSaveConfigColumnsClick switches on. Delete is left out because it has a handler of its
    // own.
    const std::array<Button*, 4> setButtons = {btnSaveConfigColumns, btnSaveAsConfigColumns, btnNewConfig,
                                               btnRenameConfigColumns};
    for (size_t i = 0; i < setButtons.size(); ++i)
    {
        setButtons[i]->SetTag(static_cast<int>(i) + 1);
        setButtons[i]->SetWidth(80);
        setButtons[i]->onClick = [this](Control& sender) { btnSaveConfigColumnsClick(sender.Tag()); };
    }
    btnDeleteConfigColumns->SetWidth(80);
    btnDeleteConfigColumns->onClick = [this](Control&) { btnDeleteConfigColumnsClick(); };
    chkUseCustomView = &AddTop<CheckBox>(*this, "chkUseCustomView", "Use custom font and colo&r for this view");
    // While the page is being filled the whole handler is skipped; UpdatePageInfoFromColumnClass
    // calls chkUseCustomViewChange itself.
    chkUseCustomView->onChange = [this](CheckBox&)
    {
        if (m_updatingControls)
            return;
        chkUseCustomViewChange();
        UpdateColumnClass();
    };

    cmbFileSystem->onSelect = [this](ComboBox&) { cmbFileSystemChange(); };
    cbConfigColumns->onSelect = [this](ComboBox&) { cbConfigColumnsChange(); };
}

void TfrmOptionsCustomColumns::BuildGrid()
{
    stgColumns = &AddTop<StringGrid>(*this, "stgColumns");
    stgColumns->SetHeight(132);
    stgColumns->SetColCount(kGridColumns);
    // The one row is the header. Column i of the set is shown in row i + 1 throughout this page.
    stgColumns->SetRowCount(1);
    stgColumns->SetFixedCols(1);
    stgColumns->SetFixedRows(1);
    stgColumns->SetDefaultRowHeight(22);
    stgColumns->SetOption(GridEditing, true);
    stgColumns->SetOption(GridAutoAppendRow, true);
    stgColumns->SetOption(GridColSizing, true);
    // One width for each grid column, in the order of the kCol constants.
    const int widths[kGridColumns] = {46, 90, 60, 50, 200, 40, 60};
    for (int col = 0; col < kGridColumns; ++col)
        stgColumns->SetColWidth(col, widths[col]);
    stgColumns->onSelectEditor = [this](StringGrid&, int col, int row, CellEditor& editor)
    { SelectEditor(col, row, editor); };
    stgColumns->onCellEdited = [this](StringGrid&, int, int)
    {
        if (!m_updatingControls)
            UpdateColumnClass();
    };
    stgColumns->onEditingDone = [this](StringGrid&, int, int, bool)
    {
        if (!m_updatingControls)
            UpdateColumnClass();
    };
    // The contents cell and the delete cell both have a button, so the grid column decides which
    // action is meant.
    stgColumns->onEditorButtonClick = [this](StringGrid&, int col, int row)
    {
        if (col == kColContents)
            btnAddClick();
        else if (col == kColDelete)
            BitBtnDeleteFieldClick(row);
    };
    // Remembers the row whose arrows are being used. onUpDownClick then moves that row.
    stgColumns->onUpDownChanging = [this](StringGrid&, int, int row, bool&) { m_upDownRow = row; };
    // The up-down holds the negated row number, so that a step up gives a smaller row. In row 3
    // the position is -3; one step up makes it -2, and the call becomes MoveColumn(3, 2).
    stgColumns->onUpDownClick = [this](StringGrid&, int, int, int position)
    {
        if (m_upDownRow >= 1)
            MoveColumn(m_upDownRow, -position);
    };
    stgColumns->onAppendRow = [this](StringGrid&) { AddNewField(); };
    // A move within the same row loads nothing, and neither does one that the code makes while it
    // updates the grid. Row 0 is the header and has no column behind it.
    stgColumns->onSelection = [this](DrawGrid&, int, int row)
    {
        if (!m_updatingControls && row >= 1 && row - 1 != m_currentColumn)
            LoadCustColumn(row - 1);
    };
    pmStringGrid = &Make<PopupMenu>();
    pmStringGrid->Add("Add column", [this](MenuItem&) { AddNewField(); }).SetHint("miAddColumn");
    stgColumns->SetPopupMenu(pmStringGrid);
    pmFields = &Make<PopupMenu>();
}

// Builds the settings of the current column in a scroll box on the left and the previews beside
// it. Each setting has a tag, and that tag links its control, its "R" and "All" buttons and the
// code that stores, copies or resets it.
void TfrmOptionsCustomColumns::BuildSettings()
{
    Panel& body = AddPanel(*this, Align::Client);
    body.GetBorderSpacing().top = 4;
    sbSettings = &body.Add<ScrollBox>();
    sbSettings->SetName("sbSettings");
    sbSettings->SetAlign(Align::Left);
    sbSettings->SetWidth(384);
    sbSettings->SetHorizontalScrolling(false);

    cbApplyChangeForAllColumns = &AddTop<CheckBox>(*sbSettings, "cbApplyChangeForAllColumns",
                                                   "When clicking to change something, change for all columns");
    cbApplyChangeForAllColumns->onChange = [this](CheckBox&) { cbApplyChangeForAllColumnsChange(); };

    Panel& current = AddRow(*sbSettings);
    btnPrev = &AddSmallButton(current, "btnPrev", "<", 24);
    btnNext = &AddSmallButton(current, "btnNext", ">", 24);
    btnPrev->onClick = [this](Control&) { btnPrevClick(); };
    btnNext->onClick = [this](Control&) { btnNextClick(); };
    Label& customize = AddLeft<Label>(current, "lblConfigViewNr", "Customize column:");
    customize.SetLayout(VerticalAlignment::Center);
    lblCurrentColumn = &AddLeft<Label>(current, "lblCurrentColumn", " ");
    lblCurrentColumn->SetLayout(VerticalAlignment::Center);

    // Every row: a label of 96, the setting's controls, "R" and "All".
    auto addEnds = [this](Panel& row, int tag)
    {
        Button& reset = AddSmallButton(row, ("btnReset" + std::to_string(tag)).c_str(), "R", 22);
        reset.SetTag(tag);
        reset.GetBorderSpacing().left = 2;
        reset.onClick = [this](Control& sender) { btnResetClick(sender.Tag()); };
        btnReset[static_cast<size_t>(tag)] = &reset;
        Button& all = AddSmallButton(row, ("btnAll" + std::to_string(tag)).c_str(), "All", 34);
        all.SetHint("Apply modification to all columns");
        all.SetShowHint(true);
        all.SetTag(tag);
        all.onClick = [this](Control& sender) { btnAllClick(sender.Tag()); };
        btnAll[static_cast<size_t>(tag)] = &all;
    };
    auto addLabel = [](Panel& row, const std::string& name, const char* caption) -> Label&
    {
        Label& label = AddLeft<Label>(row, name.c_str(), caption);
        label.SetLayout(VerticalAlignment::Center);
        label.SetAutoSize(false);
        label.SetWidth(96);
        return label;
    };

    Panel& fontRow = AddRow(*sbSettings);
    addLabel(fontRow, "lblFontName", "Font:");
    edtFont = &AddLeft<Edit>(fontRow, "edtFont");
    edtFont->SetWidth(78);
    edtFont->SetReadOnly(true);
    edtFont->GetBorderSpacing().right = 2;
    btnFont = &AddSmallButton(fontRow, "btnFont", "...", 24);
    btnFont->onClick = [this](Control&) { btnFontClick(); };
    sneFontSize = &AddLeft<SpinEdit>(fontRow, "sneFontSize");
    sneFontSize->SetWidth(44);
    sneFontSize->SetRange(8, 25);
    sneFontSize->GetBorderSpacing().right = 0;
    // The spin edit covers the size alone; the font's name and style come from the dialog in
    // btnFontClick. Both report under the tag kFont.
    sneFontSize->onChange = [this](SpinEdit&) { StoreControl(kFont); };
    addEnds(fontRow, kFont);

    for (size_t i = 0; i < kColorRows.size(); ++i)
    {
        const int tag = kTextColor + static_cast<int>(i);
        Panel& row = AddRow(*sbSettings);
        row.GetBorderSpacing().top = 2;
        // Adding 2 skips the "cb" of the control's name, so "cbForeColor" gives the label name
        // "lblForeColor".
        Label& label = addLabel(row, std::string("lbl") + (kColorRows[i].name + 2), kColorRows[i].caption);
        auto& box = AddLeft<controls::TLUXColorBoxButton>(row, kColorRows[i].name);
        box.SetWidth(128);
        box.GetBorderSpacing().right = 0;
        box.SetTag(tag);
        addEnds(row, tag);
        label.SetFocusControl(&box.ColorBox());
        // The tag is captured by value because the loop variable is gone when the user picks a
        // colour.
        box.ColorBox().onChange = [this, tag](ComboBox&) { StoreControl(tag); };
        colorBoxes[i] = &box;
        colorLabels[i] = &label;
    }
    // Describes a check box row. The member pointer says which of the page's members receives the
    // box that the loop creates.
    struct FlagRow
    {
        const char* name;
        const char* caption;
        int tag;
        CheckBox* TfrmOptionsCustomColumns::*control;
    };
    static constexpr FlagRow kFlagRows[] = {
        {"cbUseInvertedSelection", "Use Inverted Selection", kUseInvertedSelection,
         &TfrmOptionsCustomColumns::cbUseInvertedSelection},
        {"cbUseInactiveSelColor", "Use Inactive Sel Color", kUseInactiveSelColor,
         &TfrmOptionsCustomColumns::cbUseInactiveSelColor},
        {"cbAllowOverColor", "Allow Overcolor", kAllowOverColor, &TfrmOptionsCustomColumns::cbAllowOverColor},
    };
    for (const FlagRow& flag : kFlagRows)
    {
        Panel& row = AddRow(*sbSettings);
        row.GetBorderSpacing().top = 2;
        row.SetAutoSize(false);
        row.SetHeight(24);
        CheckBox& box = AddLeft<CheckBox>(row, flag.name, flag.caption);
        box.SetAutoSize(false);
        box.SetWidth(296);
        box.GetBorderSpacing().right = 0;
        box.SetTag(flag.tag);
        addEnds(row, flag.tag);
        const int tag = flag.tag;
        // StoreControl ignores the change while the page is being filled, but the enabled state of
        // the inactive colours still follows the box.
        box.onChange = [this, tag](CheckBox&)
        {
            StoreControl(tag);
            if (tag == kUseInactiveSelColor)
                cbUseInactiveSelColorChange();
        };
        this->*flag.control = &box;
    }

    // The settings in this panel belong to the whole set and not to one column, so they have no
    // tag and no "All" button.
    pnlCommon = &AddPanel(*sbSettings, Align::Top);
    pnlCommon->SetName("pnlCommon");
    pnlCommon->SetAutoSize(true);
    pnlCommon->GetBorderSpacing().top = 6;
    Panel& borderRow = AddRow(*pnlCommon);
    cbCursorBorder = &AddLeft<CheckBox>(borderRow, "cbCursorBorder", "Cursor border");
    cbCursorBorder->SetAutoSize(false);
    cbCursorBorder->SetWidth(96);
    cbCursorBorderColor = &AddLeft<controls::TLUXColorBoxButton>(borderRow, "cbCursorBorderColor");
    cbCursorBorderColor->SetWidth(128);
    cbCursorBorderColor->GetBorderSpacing().right = 0;
    btnResetCursorBorder = &AddSmallButton(borderRow, "btnResetCursorBorder", "R", 22);
    btnResetCursorBorder->GetBorderSpacing().left = 2;
    Panel& frameRow = AddRow(*pnlCommon);
    frameRow.SetAutoSize(false);
    frameRow.SetHeight(24);
    cbUseFrameCursor = &AddLeft<CheckBox>(frameRow, "cbUseFrameCursor", "Use Frame Cursor");
    cbUseFrameCursor->SetAutoSize(false);
    cbUseFrameCursor->SetWidth(296);
    cbUseFrameCursor->GetBorderSpacing().right = 0;
    btnResetFrameCursor = &AddSmallButton(frameRow, "btnResetFrameCursor", "R", 22);
    btnResetFrameCursor->GetBorderSpacing().left = 2;

    // The enabled state follows each change, even one made by the code. The write to the set is
    // left out while the controls are being filled, because they may then hold a mix of old and
    // new values.
    cbCursorBorder->onChange = [this](CheckBox&)
    {
        cbCursorBorderChange();
        if (!m_updatingControls)
            UpdateColumnClass();
    };
    cbCursorBorderColor->ColorBox().onChange = [this](ComboBox&)
    {
        if (!m_updatingControls)
            UpdateColumnClass();
    };
    cbUseFrameCursor->onChange = [this](CheckBox&)
    {
        cbUseFrameCursorChange();
        if (!m_updatingControls)
            UpdateColumnClass();
    };
    // Takes the values that hold outside custom views. The closing update is needed because the
    // box may change before the colour does: it reads both when they are final. Without a
    // configuration the colour stays as it is.
    btnResetCursorBorder->onClick = [this](Control&)
    {
        const config::TMainSettings& settings = OptionsSettings();
        cbCursorBorder->SetChecked(settings.colorsUseCursorBorder);
        if (config::TColorThemes* themes = Themes())
            cbCursorBorderColor->SetSelected(static_cast<uint32_t>(themes->FilePanelColors().CursorBorderColor));
        UpdateColumnClass();
    };
    // Works like the reset above, for a value that comes from the settings alone.
    btnResetFrameCursor->onClick = [this](Control&)
    {
        cbUseFrameCursor->SetChecked(OptionsSettings().colorsUseFrameCursor);
        UpdateColumnClass();
    };

    // Shown in place of the other settings when the set does not use its own look;
    // chkUseCustomViewChange swaps them.
    btnGotoSetDefault = &AddTop<Button>(*sbSettings, "btnGotoSetDefault", "Go to set default");
    btnGotoSetDefault->SetVisible(false);
    btnGotoSetDefault->onClick = [](Control&) { ShowOptionsByName("TfrmOptionsFilePanelsColors"); };

    Panel& previews = AddPanel(body, Align::Client);
    previews.GetBorderSpacing().left = 8;
    lblPreview = &AddTop<Label>(previews, "lblPreview", std::string(rsPreviewCaption.Text()));
    lblPreview->SetWordWrap(true);
    lblPreview->GetBorderSpacing().top = 0;
    pnlLeft = &AddPanel<TPreviewHost>(previews, Align::Top);
    pnlLeft->SetName("pnlLeft");
    pnlLeft->SetHeight(150);
    pnlLeft->GetBorderSpacing().top = 4;
    pnlRight = &AddPanel<TPreviewHost>(previews, Align::Client);
    pnlRight->SetName("pnlRight");
    pnlRight->GetBorderSpacing().top = 4;
}

// Null when the page runs without a configuration, so each caller has to test the result.
config::TColorThemes* TfrmOptionsCustomColumns::Themes() const
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    return configuration ? &configuration->objects.colorThemes : nullptr;
}

// Fills the header row. This happens once, because SetRowTexts and the row changes made later
// start at row 1.
void TfrmOptionsCustomColumns::Init()
{
    stgColumns->SetCell(kColMarker, 0, std::string(rsConfColumnsColumn.Text()));
    stgColumns->SetCell(kColCaption, 0, std::string(rsConfColumnsCaption.Text()));
    stgColumns->SetCell(kColWidth, 0, std::string(rsConfColumnsWidth.Text()));
    stgColumns->SetCell(kColAlign, 0, std::string(rsConfColumnsAlign.Text()));
    stgColumns->SetCell(kColContents, 0, std::string(rsConfColumnsFieldCont.Text()));
    stgColumns->SetCell(kColMove, 0, std::string(rsConfColumnsMove.Text()));
    stgColumns->SetCell(kColDelete, 0, std::string(rsConfColumnsDelete.Text()));
}

// Makes two views of the current folder, one active and one inactive, so that the colours for both
// states can be seen side by side. Dragging a column edge in either one comes back through
// OnColumnResized and changes the set.
void TfrmOptionsCustomColumns::CreatePreviews()
{
    const std::string folder = foundation::GetCurrentDir();
    auto make = [&](Panel& parent, bool active) -> fileviews::TColumnsFileView&
    {
        fileviews::TColumnsFileView& view = fileviews::CreateColumnsFileView(
            parent, filesources::IFileSourceRef(new filesources::TFileSystemFileSource()), folder);
        view.SetAlign(Align::Client);
        view.SetPreview(true);
        view.SetActive(active, false);
        view.OnColumnResized = [this](fileviews::TColumnsFileView&, int column, int width)
        { OnColumnResized(column, width); };
        return view;
    };
    m_previewLeft = &make(*pnlLeft, true);
    m_previewRight = &make(*pnlRight, false);
    m_previewLeft->onEnter = [this](Control&) { pnlLeftEnter(); };
    m_previewRight->onEnter = [this](Control&) { pnlRightEnter(); };
}

// Fills the lists, picks the set that the active view uses if it can be found, and loads that set
// once at the end. m_setLoaded is false until then, so the selections made on the way load
// nothing.
void TfrmOptionsCustomColumns::Load()
{
    m_editedSet = std::make_unique<TPanelColumnsClass>();
    m_setLoaded = false;
    // The views are kept when the page is loaded again; Done clears the pointers.
    if (!m_previewLeft)
        CreatePreviews();
    FillFileSystemList();
    bool selected = false;
    if (ActiveViewHook())
    {
        // The active view may be of another kind, and then the cast gives null and the first set
        // stays selected.
        auto* active = dynamic_cast<fileviews::TColumnsFileView*>(ActiveViewHook()());
        if (active)
        {
            const fileviews::TPanelColumnsClass* set = active->GetColumnsClass();
            // The file system has to be selected before the name is searched for, because the list
            // of sets holds only those of the selected file system.
            const int fileSystem = set ? cmbFileSystem->IndexOf(set->FileSystem) : -1;
            if (fileSystem >= 0)
            {
                cmbFileSystem->SetItemIndex(fileSystem);
                cmbFileSystemChange();
                const int index = cbConfigColumns->IndexOf(set->Name);
                if (index >= 0)
                {
                    cbConfigColumns->SetItemIndex(index);
                    selected = true;
                }
            }
        }
    }
    if (!selected && cbConfigColumns->ItemIndex() < 0 && !cbConfigColumns->Items().empty())
        cbConfigColumns->SetItemIndex(0);
    m_setLoaded = true;
    // With m_setLoaded now true, this is the call that fills m_editedSet and the controls from the
    // selected set.
    cbConfigColumnsChange();
    m_updatingControls = true;
    cbApplyChangeForAllColumns->SetChecked(OptionsSettings().customColumnsChangeAllColumns);
    m_updatingControls = false;
    cbApplyChangeForAllColumnsChange();
    // The signature taken with the set is out of date, since the box for all columns was set after
    // it and counts in ExtraSignature. Without a new one the page could seem changed as soon as it
    // opens.
    RetakeSignature();
}

// Does what the Save button does. With no set in the list that call returns at once, and just the
// check box is stored.
TOptionsSaveFlags TfrmOptionsCustomColumns::Save()
{
    OptionsSettings().customColumnsChangeAllColumns = cbApplyChangeForAllColumns->Checked();
    btnSaveConfigColumnsClick(1);
    return 0;
}

// Dropping m_editedSet makes UpdateColumnClass return early, so a late callback from a control
// finds nothing to write. The preview pointers are cleared for the same reason: RefreshPreviews
// and the enter handlers test them.
void TfrmOptionsCustomColumns::Done()
{
    m_previewsShown = false;
    m_previewLeft = nullptr;
    m_previewRight = nullptr;
    m_rowPrms.clear();
    m_editedSet.reset();
}

// Adds the edited set to the page's signature, as it is no control of the page. Each result is the
// seed of the next step, and without a set the seed passes on unchanged.
uint32_t TfrmOptionsCustomColumns::ExtraSignature(uint32_t seed)
{
    if (m_editedSet)
        seed = m_editedSet->GetSignature(seed);
    return Int32Signature(seed, cbApplyChangeForAllColumns->Checked() ? 1 : 0);
}

LRESULT TfrmOptionsCustomColumns::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The theme changed: the set as stored, in the new theme's colours.
    if (message == TfrmOptions::kThemeChangedMessage && m_setLoaded)
        cbConfigColumnsChange();
    return TOptionsEditor::WindowProc(message, wParam, lParam);
}

// The general entry comes first and the configured plugins follow. Selecting it also fills the
// list of sets, so the caller finds both lists ready.
void TfrmOptionsCustomColumns::FillFileSystemList()
{
    std::vector<std::string> items{std::string(fileviews::kGeneralFileSystem)};
    const filesources::TWFXModuleList& plugins = filesources::ConfiguredFileSystemPlugins();
    for (int32_t i = 0; i < plugins.Count(); ++i)
        items.push_back(plugins.GetName(i));
    cmbFileSystem->SetItems(std::move(items));
    cmbFileSystem->SetItemIndex(0);
    cmbFileSystemChange();
}

// Falls back to the general file system when nothing is selected, so a set is not left with an
// empty file system name.
std::string TfrmOptionsCustomColumns::SelectedFileSystem() const
{
    const int index = cmbFileSystem->ItemIndex();
    return index >= 0 ? cmbFileSystem->Items()[static_cast<size_t>(index)] : std::string(fileviews::kGeneralFileSystem);
}

// Returns the index in the shared list, which differs from the position in the combo box because
// the box shows the sets of one file system. If sets 1 and 3 belong to it, the second item has
// position 1 but returns 3. The result is -1 when nothing is selected.
int TfrmOptionsCustomColumns::SelectedSetIndex() const
{
    const int index = cbConfigColumns->ItemIndex();
    return index >= 0 ? static_cast<int>(cbConfigColumns->ItemObject(index)) : -1;
}

// The indexes stored with the items go stale as soon as a set is added to the list or removed from
// it, so the box has to be filled again after such a change. The callers select an item
// afterwards.
void TfrmOptionsCustomColumns::FillColumnsList()
{
    const fileviews::TPanelColumnsList& list = fileviews::ColumnSetList();
    cbConfigColumns->ClearItems();
    for (const int index : ColumnSetsOfFileSystem(list, SelectedFileSystem()))
    {
        cbConfigColumns->AddItem(list.NameAt(index));
        cbConfigColumns->SetItemObject(static_cast<int>(cbConfigColumns->Items().size()) - 1, index);
    }
}

// Fills the list of sets for the chosen file system and loads the first one. Without a set the
// grid and the settings are emptied or disabled, while New is left alone, since
// btnSaveConfigColumnsClick can make a first set without an existing one.
void TfrmOptionsCustomColumns::cmbFileSystemChange()
{
    FillColumnsList();
    const bool hasSets = !cbConfigColumns->Items().empty();
    if (!hasSets)
    {
        stgColumns->HideEditor();
        stgColumns->SetRowCount(1);
        // Goes together with the single header row: without it LoadCustColumn would accept a
        // column that the grid no longer has.
        m_rowPrms.clear();
        btnRenameConfigColumns->SetEnabled(false);
        btnDeleteConfigColumns->SetEnabled(false);
        btnSaveConfigColumns->SetEnabled(false);
    }
    else
    {
        cbConfigColumns->SetItemIndex(0);
        cbConfigColumnsChange();
    }
    stgColumns->SetEnabled(hasSets);
    sbSettings->SetEnabled(hasSets);
    chkUseCustomView->SetEnabled(hasSets);
    btnSaveAsConfigColumns->SetEnabled(hasSets);
    cbConfigColumns->SetEnabled(hasSets);
}

// Selects a set by name from outside the page and returns false if it cannot be shown, either
// because no set has that name or because its file system is not in the box.
bool TfrmOptionsCustomColumns::SelectColumnSet(const std::string& name)
{
    fileviews::TPanelColumnsList& list = fileviews::ColumnSetList();
    const int index = list.IndexOf(name);
    if (index < 0)
        return false;
    const int fileSystem = cmbFileSystem->IndexOf(list.SetAt(index)->FileSystem);
    if (fileSystem < 0)
        return false;
    cmbFileSystem->SetItemIndex(fileSystem);
    // Refills the box and loads the first set of that file system; the wanted one is selected over
    // it below.
    cmbFileSystemChange();
    const int item = cbConfigColumns->IndexOf(list.NameAt(index));
    if (item < 0)
        return false;
    cbConfigColumns->SetItemIndex(item);
    cbConfigColumnsChange();
    return true;
}

// Replaces what is being edited with the stored set, so changes that were not saved are gone. The
// guard also stops the calls that Load causes while it is still choosing.
void TfrmOptionsCustomColumns::cbConfigColumnsChange()
{
    const int index = SelectedSetIndex();
    if (!m_setLoaded || index < 0 || index >= fileviews::ColumnSetList().Count())
        return;
    m_editedSet->Assign(fileviews::ColumnSetList().SetAt(index));
    // The comparison point is taken right after the set was assigned, before the grid is filled,
    // so that later edits are measured against the stored set.
    RetakeSignature();
    EnableSetList(true);
    UpdatePageInfoFromColumnClass();
}

// While there are unsaved changes the box, New and Rename are locked and the hint says why;
// otherwise picking another set would lose the edits. Save works the other way round and is
// enabled just for a changed set.
void TfrmOptionsCustomColumns::EnableSetList(bool unchanged)
{
    cbConfigColumns->SetEnabled(unchanged);
    cbConfigColumns->SetHint(unchanged ? std::string() : std::string(rsMenuConfigColumnsSaveToChange.Text()));
    btnSaveConfigColumns->SetEnabled(!unchanged);
    btnRenameConfigColumns->SetEnabled(unchanged);
    btnNewConfig->SetEnabled(unchanged);
    btnDeleteConfigColumns->SetEnabled(true);
}

// Writes m_editedSet into the grid, the per-column settings and the controls of the whole set,
// then shows the first column and the previews.
void TfrmOptionsCustomColumns::UpdatePageInfoFromColumnClass()
{
    m_updatingControls = true;
    stgColumns->HideEditor();
    // The grid needs a row to edit, so a set without columns gets one. The grid and m_rowPrms are
    // emptied first because AddNewField appends to both of them.
    if (m_editedSet->GetCount() == 0)
    {
        m_updatingControls = false;
        stgColumns->SetRowCount(1);
        m_rowPrms.clear();
        AddNewField();
        m_updatingControls = true;
    }
    const int count = m_editedSet->GetCount();
    stgColumns->SetRowCount(count + 1);
    m_rowPrms.clear();
    for (int i = 0; i < count; ++i)
    {
        // A stored alignment outside the table is brought to its nearest end: 7 shows as entry 2
        // and -1 as entry 0. Without this the index would leave kAligns.
        const int align = std::clamp(m_editedSet->GetColumnAlign(i), 0, 2);
        stgColumns->SetRowTexts(i + 1,
                                {"", m_editedSet->GetColumnTitle(i), std::to_string(m_editedSet->GetColumnWidth(i)),
                                 kAligns[align], m_editedSet->GetColumnFuncString(i), "", ""});
        std::unique_ptr<TColPrm> prm = m_editedSet->GetColumnPrm(i);
        // A column without settings of its own gets a default bundle, so that m_rowPrms has one
        // entry for each row.
        m_rowPrms.push_back(prm ? *prm : TColPrm());
    }
    chkUseCustomView->SetChecked(m_editedSet->CustomView);
    chkUseCustomViewChange();
    cbCursorBorder->SetChecked(m_editedSet->CursorBorder);
    cbCursorBorderColor->SetSelected(static_cast<uint32_t>(m_editedSet->CursorBorderColor));
    cbUseFrameCursor->SetChecked(m_editedSet->UseFrameCursor);
    cbUseFrameCursorChange();
    m_updatingControls = false;
    // Set before the settings are shown, as the previous set may have had more columns and its
    // index could be past the end of this one.
    m_currentColumn = 0;
    LoadCustColumn(0);
    RefreshPreviews();
}

void TfrmOptionsCustomColumns::RefreshPreviews()
{
    // A folder is listed again only for other fields: titles, widths and colours need a redraw.
    std::string functions;
    // The line break keeps the fields apart: without it the fields "ab" and "c" would look the
    // same as "a" and "bc", and a needed reload would be missed.
    for (int i = 0; i < m_editedSet->GetCount(); ++i)
        functions += m_editedSet->GetColumnFuncString(i) + '\n';
    // The first display after Load does not reload either, because there is no earlier list of
    // fields to compare with.
    const bool reload = m_previewsShown && functions != m_previewFunctions;
    m_previewFunctions = std::move(functions);
    m_previewsShown = true;
    for (fileviews::TColumnsFileView* view : {m_previewLeft, m_previewRight})
    {
        if (!view)
            continue;
        // Each view takes ownership of the set it is given, so both get an object of their own and
        // m_editedSet stays with the page.
        auto copy = std::make_unique<TPanelColumnsClass>();
        copy->Assign(m_editedSet.get());
        view->SetPrivateColumnSet(std::move(copy));
        if (reload)
            view->Reload();
    }
}

// Reads the grid and the controls back into m_editedSet. It does not test m_updatingControls, so
// the event handlers have to do that before they call it.
void TfrmOptionsCustomColumns::UpdateColumnClass()
{
    if (!m_editedSet)
        return;
    const int rows = stgColumns->RowCount() - 1;
    // Stops at the shorter of the two, so a row without a column in the set, or the reverse, is
    // passed over.
    for (int i = 0; i < rows && i < m_editedSet->GetCount(); ++i)
    {
        fileviews::TPanelColumn& column = *m_editedSet->GetColumnItem(i);
        column.Title = stgColumns->Cell(kColCaption, i + 1);
        column.Width = WidthOfCell(stgColumns->Cell(kColWidth, i + 1));
        column.Align = fileviews::StrToAlign(stgColumns->Cell(kColAlign, i + 1));
        column.SetFuncString(stgColumns->Cell(kColContents, i + 1));
        // The settings are written with the column they belong to; this is why a change in
        // m_rowPrms has no effect on the set until this method runs.
        if (i < static_cast<int>(m_rowPrms.size()))
            m_editedSet->SetColumnPrm(i, m_rowPrms[static_cast<size_t>(i)]);
    }
    m_editedSet->FileSystem = SelectedFileSystem();
    m_editedSet->CustomView = chkUseCustomView->Checked();
    m_editedSet->CursorBorder = cbCursorBorder->Checked();
    m_editedSet->CursorBorderColor = static_cast<config::TColor>(cbCursorBorderColor->Selected());
    m_editedSet->UseFrameCursor = cbUseFrameCursor->Checked();
    const int index = cbConfigColumns->ItemIndex();
    if (index >= 0)
        m_editedSet->Name = cbConfigColumns->Items()[static_cast<size_t>(index)];
    // The state comes from comparing signatures and not from a flag, so an edit that is taken back
    // by hand unlocks the list again.
    EnableSetList(ComputeSignature() == LastSignature());
    RefreshPreviews();
}

// Serves Save, Save as, New and Rename, told apart by the button's tag. The page is first read
// into a copy of the edited set, the list is changed, and then the page is loaded again from the
// list with the resulting set selected.
void TfrmOptionsCustomColumns::btnSaveConfigColumnsClick(int tag)
{
    // Without a set there is nothing to save or rename, and just New goes on. The copy below stays
    // null in that case, which the branch for New does not use.
    if (cbConfigColumns->Items().empty() && tag != 3)
        return;
    fileviews::TPanelColumnsList& list = fileviews::ColumnSetList();
    std::unique_ptr<TPanelColumnsClass> copy;
    if (!cbConfigColumns->Items().empty())
    {
        // The editor is closed before the cells are read.
        stgColumns->HideEditor();
        UpdateColumnClass();
        copy = std::make_unique<TPanelColumnsClass>();
        copy->Assign(m_editedSet.get());
    }
    const int index = SelectedSetIndex();
    const std::string stamp = foundation::DateTimeStamp(foundation::LocalNow());
    std::string selectName;
    switch (tag)
    {
    case 1: // Save
        if (index < 0 || index >= list.Count())
            return;
        selectName = copy->Name;
        // Deleting and inserting at the same index keeps the set's place in the list. The copy is
        // moved away here, so its name was taken before.
        list.Delete(index);
        list.Insert(index, std::move(copy));
        break;
    case 2: // Save as
    {
        std::string answer = ProposedSetName(copy->Name, stamp);
        const bool answered = askName(std::string(rsOptionsEditorCustomColumns.Text()),
                                      std::string(rsMenuConfigureEnterCustomColumnName.Text()), answer);
        // An empty result means that nothing is to be saved; the list and the edits on the page
        // then stay as they are.
        const std::optional<std::string> name = SaveAsName(list, answered, answer, copy->Name, stamp);
        if (!name)
            return;
        copy->Name = *name;
        copy->SetUnique({});
        selectName = *name;
        list.Add(std::move(copy));
        break;
    }
    case 3: // New
    {
        // Starts from the default set and not from the edited one. The time stamp in the name
        // tells it apart from earlier new sets, and it goes to the file system that is selected on
        // the page.
        auto set = std::make_unique<TPanelColumnsClass>();
        set->MakeDefault();
        set->Name = set->Name + " (" + stamp + ")";
        set->FileSystem = SelectedFileSystem();
        selectName = set->Name;
        list.Add(std::move(set));
        break;
    }
    case 4: // Rename
    {
        if (index < 0 || index >= list.Count())
            return;
        std::string answer = copy->Name;
        if (!askName(std::string(rsOptionsEditorCustomColumns.Text()),
                     std::string(rsMenuConfigureEnterCustomColumnName.Text()), answer))
            return;
        // An empty name ends the rename silently, while a name in use is reported. In both cases
        // the list has not been touched yet.
        switch (CheckSetRename(list, answer))
        {
        case TRenameCheck::Empty:
            return;
        case TRenameCheck::Taken:
            showError(std::string(rsMenuConfigColumnsAlreadyExists.Text()));
            return;
        case TRenameCheck::Accepted:
            break;
        }
        copy->Name = answer;
        selectName = answer;
        list.Delete(index);
        list.Insert(index, std::move(copy));
        break;
    }
    default:
        return;
    }
    // The list and the grid show the stored set; the page is unchanged again.
    const bool hadSets = !cbConfigColumns->Items().empty();
    FillColumnsList();
    const int item = cbConfigColumns->IndexOf(selectName);
    cbConfigColumns->SetItemIndex(item);
    // The controls were disabled while there was no set, and cmbFileSystemChange enables them. It
    // also selects the first item, which is why the wanted one is selected once more after it.
    if (!hadSets)
        cmbFileSystemChange();
    if (item >= 0)
        cbConfigColumns->SetItemIndex(item);
    cbConfigColumnsChange();
}

void TfrmOptionsCustomColumns::btnDeleteConfigColumnsClick()
{
    const int index = SelectedSetIndex();
    fileviews::TPanelColumnsList& list = fileviews::ColumnSetList();
    if (!CanDeleteColumnSet(list, index))
        return;
    list.Delete(index);
    // The stored indexes have shifted, so the box is filled again, and the first remaining set of
    // the file system is loaded.
    cmbFileSystemChange();
}

// Chooses the editor for a cell. Cells that no case covers, such as the header and the marker,
// keep the kind None and cannot be edited.
void TfrmOptionsCustomColumns::SelectEditor(int col, int row, CellEditor& editor)
{
    editor.kind = CellEditorKind::None;
    if (row < 1)
        return;
    const int columns = stgColumns->RowCount() - 1;
    switch (col)
    {
    case kColCaption:
        editor.kind = CellEditorKind::Text;
        break;
    case kColWidth:
        editor.kind = CellEditorKind::SpinEdit;
        editor.minValue = 0;
        editor.maxValue = 1000;
        break;
    case kColAlign:
        editor.kind = CellEditorKind::PickList;
        editor.items = {kAligns[0], kAligns[1], kAligns[2]};
        break;
    case kColContents:
        editor.kind = CellEditorKind::EditButton;
        editor.buttonCaption = "+";
        break;
    case kColMove:
        editor.kind = CellEditorKind::UpDown;
        // The limits are the negated row numbers. With five columns the grid has six rows, so the
        // position runs from -5 for the last column to -1 for the first, and the arrows stop at
        // both ends.
        editor.minValue = 1 - stgColumns->RowCount();
        editor.maxValue = -1;
        editor.position = -row;
        break;
    case kColDelete:
        // A set keeps at least one column, so the last one gets no delete button.
        if (columns > 1)
        {
            editor.kind = CellEditorKind::Button;
            editor.buttonCaption = std::string(rsConfColumnsDelete.Text());
        }
        break;
    default:
        break;
    }
    // Opening an editor makes its row the current column, so that the settings below belong to the
    // row being edited.
    if (row - 1 != m_currentColumn)
        LoadCustColumn(row - 1);
}

// Appends a column to the grid, m_rowPrms and m_editedSet at once. The old row count is the new
// row: with three columns it is 4, and the column gets index 3 in the set.
void TfrmOptionsCustomColumns::AddNewField()
{
    stgColumns->HideEditor();
    const int row = stgColumns->RowCount();
    stgColumns->SetRowCount(row + 1);
    stgColumns->SetRowTexts(row, {"", "", "50", kAligns[0], "", "", ""});
    m_rowPrms.emplace_back();
    // Width and alignment repeat the cell texts above, "50" and the first entry of kAligns. All
    // three parts must have the new column before the update below reads them row by row.
    m_editedSet->Add("", "", 50, 0);
    UpdateColumnClass();
}

// Takes the row number of the grid. The last remaining column is refused here as well, not just by
// the missing button.
void TfrmOptionsCustomColumns::BitBtnDeleteFieldClick(int row)
{
    const int index = row - 1;
    if (index < 0 || index >= m_editedSet->GetCount() || m_editedSet->GetCount() <= 1)
        return;
    stgColumns->HideEditor();
    m_rowPrms.erase(m_rowPrms.begin() + index);
    m_editedSet->Delete(index);
    stgColumns->DeleteRow(row);
    UpdateColumnClass();
    // Shows the column that moved into the gap, or the new last one: after deleting index 3 of
    // four columns, index 2 is shown.
    LoadCustColumn(std::min(index, m_editedSet->GetCount() - 1));
}

// Moves a column in the set, the settings and the grid. Both positions are grid rows starting at
// 1; a target outside the columns, or the same row, changes nothing.
void TfrmOptionsCustomColumns::MoveColumn(int fromRow, int toRow)
{
    const int count = m_editedSet->GetCount();
    if (fromRow < 1 || toRow < 1 || fromRow > count || toRow > count || fromRow == toRow)
        return;
    const int from = fromRow - 1;
    const int to = toRow - 1;
    auto column = std::move(m_editedSet->Columns[static_cast<size_t>(from)]);
    m_editedSet->Columns.erase(m_editedSet->Columns.begin() + from);
    // The target index needs no correction after the removal, in either direction. Moving A in A B
    // C D from index 0 to 2 leaves B C D, and inserting at 2 gives B C A D.
    m_editedSet->Columns.insert(m_editedSet->Columns.begin() + to, std::move(column));
    TColPrm prm = m_rowPrms[static_cast<size_t>(from)];
    m_rowPrms.erase(m_rowPrms.begin() + from);
    m_rowPrms.insert(m_rowPrms.begin() + to, prm);
    // The texts are read before the row is deleted, because the grid is their source here.
    std::vector<std::string> texts;
    for (int col = 0; col < kGridColumns; ++col)
        texts.push_back(stgColumns->Cell(col, fromRow));
    // Keeps the grid's events from reading it back while a row is missing; the texts would then
    // land on the wrong columns.
    m_updatingControls = true;
    stgColumns->HideEditor();
    stgColumns->DeleteRow(fromRow);
    stgColumns->InsertRow(toRow);
    stgColumns->SetRowTexts(toRow, std::move(texts));
    stgColumns->MoveTo(kColMove, toRow, CursorScroll::Full, CursorEvents::Suppress);
    m_updatingControls = false;
    UpdateColumnClass();
    LoadCustColumn(to);
    // The up-down goes with its row.
    stgColumns->ShowEditor();
}

// Makes a column the current one, moves the arrow in the marker column to its row and shows its
// settings. An index without settings is ignored, which also covers an empty set.
void TfrmOptionsCustomColumns::LoadCustColumn(int index)
{
    if (index < 0 || index >= static_cast<int>(m_rowPrms.size()))
        return;
    m_currentColumn = index;
    for (int row = 1; row < stgColumns->RowCount(); ++row)
        stgColumns->SetCell(kColMarker, row, row - 1 == index ? kCurrentMarker : "");
    ShowCurrentColumn();
}

void TfrmOptionsCustomColumns::ShowCurrentColumn()
{
    const TColPrm& prm = m_rowPrms[static_cast<size_t>(m_currentColumn)];
    // The old flag is put back at the end instead of false, because this also runs inside longer
    // updates that still need the protection.
    const bool updating = m_updatingControls;
    m_updatingControls = true;
    // Expects m_currentColumn to be a valid index; the callers check it or have just set it.
    lblCurrentColumn->SetCaption(stgColumns->Cell(kColCaption, m_currentColumn + 1));
    edtFont->SetText(prm.FontName);
    sneFontSize->SetValue(prm.FontSize);
    for (size_t i = 0; i < kColorRows.size(); ++i)
        colorBoxes[i]->SetSelected(static_cast<uint32_t>(prm.*kColorRows[i].member));
    cbUseInvertedSelection->SetChecked(prm.UseInvertedSelection);
    cbUseInactiveSelColor->SetChecked(prm.UseInactiveSelColor);
    cbAllowOverColor->SetChecked(prm.Overcolor);
    cbUseInactiveSelColorChange();
    m_updatingControls = updating;
}

void TfrmOptionsCustomColumns::btnPrevClick()
{
    const int count = static_cast<int>(m_rowPrms.size());
    if (count == 0)
        return;
    // Adding the count keeps the value from going negative, so the first column leads to the last:
    // with four columns, (0 + 3) % 4 is 3.
    LoadCustColumn((m_currentColumn + count - 1) % count);
    // The cursor follows without raising events, as the column has already been loaded.
    stgColumns->MoveTo(kColCaption, m_currentColumn + 1, CursorScroll::Full, CursorEvents::Suppress);
}

void TfrmOptionsCustomColumns::btnNextClick()
{
    const int count = static_cast<int>(m_rowPrms.size());
    if (count == 0)
        return;
    // The last column leads back to the first: with four columns, (3 + 1) % 4 is 0.
    LoadCustColumn((m_currentColumn + 1) % count);
    stgColumns->MoveTo(kColCaption, m_currentColumn + 1, CursorScroll::Full, CursorEvents::Suppress);
}

// Takes one control's value into the settings of the current column. The flag test is vital here:
// ShowCurrentColumn fills these same controls, and each change would otherwise be stored as if the
// user had made it.
void TfrmOptionsCustomColumns::StoreControl(int tag)
{
    if (m_updatingControls || m_currentColumn < 0 || m_currentColumn >= static_cast<int>(m_rowPrms.size()))
        return;
    TColPrm& prm = m_rowPrms[static_cast<size_t>(m_currentColumn)];
    switch (tag)
    {
    case kFont:
        prm.FontSize = static_cast<int32_t>(sneFontSize->Value());
        break;
    case kUseInvertedSelection:
        prm.UseInvertedSelection = cbUseInvertedSelection->Checked();
        break;
    case kUseInactiveSelColor:
        prm.UseInactiveSelColor = cbUseInactiveSelColor->Checked();
        break;
    case kAllowOverColor:
        prm.Overcolor = cbAllowOverColor->Checked();
        break;
    default:
        if (tag >= kTextColor && tag <= kInactiveMarkColor)
            prm.*kColorRows[static_cast<size_t>(tag - kTextColor)].member =
                static_cast<config::TColor>(colorBoxes[static_cast<size_t>(tag - kTextColor)]->Selected());
        break;
    }
    CustomSomethingChanged(tag);
}

// Both ways end in UpdateColumnClass, since ApplyToAll calls it too, so the set and the previews
// are brought up to date either way.
void TfrmOptionsCustomColumns::CustomSomethingChanged(int tag)
{
    if (cbApplyChangeForAllColumns->Checked())
        ApplyToAll(tag);
    else
        UpdateColumnClass();
}

void TfrmOptionsCustomColumns::ApplyToAll(int tag)
{
    if (m_currentColumn < 0 || m_currentColumn >= static_cast<int>(m_rowPrms.size()))
        return;
    // Copied by value, because the loop also writes to the element it comes from. Just the setting
    // under the given tag is passed on; the columns keep their other differences.
    const TColPrm current = m_rowPrms[static_cast<size_t>(m_currentColumn)];
    for (TColPrm& prm : m_rowPrms)
        CopySetting(tag, current, prm);
    UpdateColumnClass();
}

void TfrmOptionsCustomColumns::btnAllClick(int tag)
{
    ApplyToAll(tag);
}

void TfrmOptionsCustomColumns::btnResetClick(int tag)
{
    if (m_currentColumn < 0 || m_currentColumn >= static_cast<int>(m_rowPrms.size()))
        return;
    // A new bundle holds the panel-wide values: the main font, the theme's colours, the settings' flags.
    CopySetting(tag, TColPrm(), m_rowPrms[static_cast<size_t>(m_currentColumn)]);
    // The control shows the reset value before the change is passed on. With the box for all
    // columns ticked, the reset goes to each of them.
    ShowCurrentColumn();
    CustomSomethingChanged(tag);
}

// Sets the dialog to the column's font and takes name, size and style back together. Cancelling
// leaves the settings untouched.
void TfrmOptionsCustomColumns::btnFontClick()
{
    if (m_currentColumn < 0 || m_currentColumn >= static_cast<int>(m_rowPrms.size()))
        return;
    TColPrm& prm = m_rowPrms[static_cast<size_t>(m_currentColumn)];
    m_fontDialog.font.SetName(prm.FontName);
    m_fontDialog.font.SetPointSize(prm.FontSize);
    m_fontDialog.font.SetStyle(static_cast<unsigned>(prm.FontStyle));
    if (!m_fontDialog.Execute(this))
        return;
    prm.FontName = m_fontDialog.font.Name();
    prm.FontSize = m_fontDialog.font.PointSize();
    prm.FontStyle = static_cast<int32_t>(m_fontDialog.font.Style());
    // Filling the controls here does not store anything again, so the change is passed on
    // explicitly below.
    ShowCurrentColumn();
    CustomSomethingChanged(kFont);
}

// Shows either the settings or the button that leads to the general colours, never both.
void TfrmOptionsCustomColumns::chkUseCustomViewChange()
{
    const bool custom = chkUseCustomView->Checked();
    for (Control* control : sbSettings->Controls())
        if (control != btnGotoSetDefault)
            control->SetVisible(custom);
    btnGotoSetDefault->SetVisible(!custom);
    // When the user turns custom settings on, the cursor options start from the general ones.
    // While a set is being loaded this is skipped, because the set brings its own values.
    if (custom && !m_updatingControls)
    {
        const config::TMainSettings& settings = OptionsSettings();
        // The three controls are filled as a group, so that their handlers do not write a
        // half-filled state to the set; the caller updates it afterwards.
        m_updatingControls = true;
        cbCursorBorder->SetChecked(settings.colorsUseCursorBorder);
        if (config::TColorThemes* themes = Themes())
            cbCursorBorderColor->SetSelected(static_cast<uint32_t>(themes->FilePanelColors().CursorBorderColor));
        cbUseFrameCursor->SetChecked(settings.colorsUseFrameCursor);
        m_updatingControls = false;
        cbUseFrameCursorChange();
        LoadCustColumn(0);
    }
}

void TfrmOptionsCustomColumns::cbApplyChangeForAllColumnsChange()
{
    const bool all = cbApplyChangeForAllColumns->Checked();
    // The "All" buttons have no use while each change already goes to all columns.
    for (int tag = 0; tag < kSettings; ++tag)
        btnAll[static_cast<size_t>(tag)]->SetEnabled(!all);
    if (!all)
    {
        btnAll[kInactiveCursorColor]->SetEnabled(cbUseInactiveSelColor->Checked());
        btnAll[kInactiveMarkColor]->SetEnabled(cbUseInactiveSelColor->Checked());
    }
    // The loop has also switched the button for the cursor text, which depends on the frame
    // cursor, so that rule is applied again last.
    cbUseFrameCursorChange();
}

void TfrmOptionsCustomColumns::cbUseInactiveSelColorChange()
{
    const bool on = cbUseInactiveSelColor->Checked();
    const bool all = cbApplyChangeForAllColumns->Checked();
    // Both colours have an effect just with the box ticked, so label, box and buttons follow it.
    // The "All" button also needs the box for all columns to be clear.
    for (const int tag : {kInactiveCursorColor, kInactiveMarkColor})
    {
        const auto i = static_cast<size_t>(tag - kTextColor);
        colorLabels[i]->SetEnabled(on);
        colorBoxes[i]->SetEnabled(on);
        btnReset[static_cast<size_t>(tag)]->SetEnabled(on);
        btnAll[static_cast<size_t>(tag)]->SetEnabled(on && !all);
    }
}

// A frame cursor replaces the border and the cursor text colour, so their controls are disabled
// while it is chosen.
void TfrmOptionsCustomColumns::cbUseFrameCursorChange()
{
    const bool frame = cbUseFrameCursor->Checked();
    btnResetFrameCursor->SetEnabled(frame);
    cbCursorBorder->SetEnabled(!frame);
    const auto cursorText = static_cast<size_t>(kCursorText - kTextColor);
    colorLabels[cursorText]->SetEnabled(!frame);
    colorBoxes[cursorText]->SetEnabled(!frame);
    btnReset[kCursorText]->SetEnabled(!frame);
    btnAll[kCursorText]->SetEnabled(!frame && !cbApplyChangeForAllColumns->Checked());
    // Has to come after cbCursorBorder was enabled or disabled, as the method reads that state.
    cbCursorBorderChange();
}

void TfrmOptionsCustomColumns::cbCursorBorderChange()
{
    // The colour can be changed only if the border is ticked and also available, so a border that
    // is ticked but overruled by the frame cursor keeps its colour locked.
    const bool on = cbCursorBorder->Checked() && cbCursorBorder->Enabled();
    cbCursorBorderColor->SetEnabled(on);
    btnResetCursorBorder->SetEnabled(on);
}

void TfrmOptionsCustomColumns::btnAddClick()
{
    FillFieldMenu();
    Button& plus = stgColumns->ButtonEditEditor().ButtonPart();
    // The menu opens at the lower left corner of the plus button, converted to screen coordinates.
    pmFields->Popup(plus.ClientToScreen({0, plus.Height()}), &plus);
}

// Rebuilds the menu of fields for the selected file system. The handlers keep references into
// m_fieldMenu, so that tree must stay unchanged as long as the menu items made from it can be
// clicked.
void TfrmOptionsCustomColumns::FillFieldMenu()
{
    filesources::FillContentFieldMenu(m_fieldMenu, SelectedFileSystem());
    pmFields->Items().Clear();
    // A named std::function is needed because the lambda calls itself. At each level the child
    // becomes the node and the node becomes the grandparent, so a leaf knows the two levels above
    // it.
    std::function<void(MenuItem&, const filesources::TContentFieldMenuItem&, const filesources::TContentFieldMenuItem*)>
        fill = [&](MenuItem& parent, const filesources::TContentFieldMenuItem& node,
                   const filesources::TContentFieldMenuItem* grandParent)
    {
        for (const filesources::TContentFieldMenuItem& child : node.Items)
        {
            MenuItem& item = parent.Add(child.Caption);
            item.SetHint(child.Hint);
            item.SetTag(child.Tag);
            // An entry without children inserts a field; one with children just opens the next
            // level and gets no handler.
            if (child.Items.empty())
                item.onClick = [this, &child, &node, grandParent](MenuItem&)
                { MenuFieldsClick(child, &node, grandParent); };
            else
                fill(item, child, &node);
        }
    };
    fill(pmFields->Items(), m_fieldMenu, nullptr);
}

// Adds the chosen field to the contents of the grid's current row. If the entry yields no text,
// nothing changes.
void TfrmOptionsCustomColumns::MenuFieldsClick(const filesources::TContentFieldMenuItem& item,
                                               const filesources::TContentFieldMenuItem* parent,
                                               const filesources::TContentFieldMenuItem* grandParent)
{
    const int row = stgColumns->Row();
    if (row < 1 || row >= stgColumns->RowCount())
        return;
    // The root of the menu is no item of it.
    const filesources::TContentFieldMenuItem* menuParent = parent == &m_fieldMenu ? nullptr : parent;
    const filesources::TContentFieldMenuItem* menuGrandParent = grandParent == &m_fieldMenu ? nullptr : grandParent;
    const std::string token = filesources::ContentFieldInsertText(item, menuParent, menuGrandParent);
    if (token.empty())
        return;
    m_updatingControls = true;
    // A title that the user has typed is kept; an empty one is filled from the chosen field.
    if (stgColumns->Cell(kColCaption, row).empty())
        stgColumns->SetCell(kColCaption, row, ColumnTitleOfField(item, menuParent));
    const std::string contents = AppendFieldToken(stgColumns->Cell(kColContents, row), token);
    stgColumns->SetCell(kColContents, row, contents);
    // An open editor holds its own text, so it is given the new contents as well; otherwise it
    // would go on showing the old ones.
    if (stgColumns->EditorMode() && stgColumns->EditorCol() == kColContents && stgColumns->EditorRow() == row)
        stgColumns->ButtonEditEditor().SetText(contents);
    m_updatingControls = false;
    UpdateColumnClass();
    // The title may have been filled in just now, and the caption above the settings shows it.
    ShowCurrentColumn();
}

// The preview counts columns from 0 and the grid has its header in row 0, so preview column 2 goes
// to row 3. The update then gives both previews the same width.
void TfrmOptionsCustomColumns::OnColumnResized(int column, int width)
{
    if (column < 0 || column + 1 >= stgColumns->RowCount())
        return;
    stgColumns->SetCell(kColWidth, column + 1, std::to_string(width));
    UpdateColumnClass();
}

// Entering one preview makes the other inactive, so the two looks stay visible side by side. The
// test covers the time when only one view exists or Done has cleared the pointers.
void TfrmOptionsCustomColumns::pnlLeftEnter()
{
    if (m_previewLeft && m_previewRight)
    {
        m_previewLeft->SetActive(true, false);
        m_previewRight->SetActive(false, false);
    }
}

void TfrmOptionsCustomColumns::pnlRightEnter()
{
    if (m_previewLeft && m_previewRight)
    {
        m_previewRight->SetActive(true, false);
        m_previewLeft->SetActive(false, false);
    }
}

// The name is read before the options window opens, and an empty name stands for a view without a
// set. If the page cannot select it, the selection made by Load stays.
void ShowCustomColumnsOptions(const fileviews::TColumnsFileView& view)
{
    const std::string name = view.GetColumnsClass() ? view.GetColumnsClass()->Name : std::string();
    IOptionsHost* host = ShowOptions(TfrmOptionsCustomColumns::kClass);
    if (!host)
        return;
    if (auto* page = dynamic_cast<TfrmOptionsCustomColumns*>(host->FindEditor(TfrmOptionsCustomColumns::kClass)))
        page->SelectColumnSet(name);
}

// Stores the function that Load uses to find the active view and connects the views to this page.
// An empty function undoes this: the views then get a default set of hooks.
void InstallCustomColumnsOptions(std::function<fileviews::TFileView*()> activeView)
{
    ActiveViewHook() = std::move(activeView);
    fileviews::TColumnsFileViewHooks hooks;
    if (!ActiveViewHook())
    {
        fileviews::SetColumnsFileViewHooks(std::move(hooks));
        return;
    }
    hooks.showColumnsOptions = [](fileviews::TColumnsFileView& view) { ShowCustomColumnsOptions(view); };
    fileviews::SetColumnsFileViewHooks(std::move(hooks));
}

} // namespace options
