/*
 * Implements the option pages for five kinds of plug-ins and a group page for the path style and
 * the Lua library. The five list pages share one base with the grid, the buttons and the dragging;
 * each edits its own copy, m_list, which Load takes from the configured list and Save gives back.
 * Grid row 0 holds the titles, so the base passes row - 1 to the page's methods for deleting and
 * moving. The group page writes the path style to the settings at once, where ApplyPluginPathStyle
 * reads it for the next plug-in added.
 */
#include "options/pages/OptionsPlugins.h"

#include "config/GlobalSettings.h"
#include "controls/MenuModelMenus.h"
#include "controls/ShowMsg.h"
#include "filesources/plugins/DefaultPlugins.h"
#include "filesources/plugins/PluginWfx.h"
#include "filesources/plugins/TweakPluginDlg.h"
#include "filesources/plugins/WdxHost.h"
#include "filesources/plugins/lua/LuaWdx.h"
#include "foundation/PathUtils.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"
#include "options/pages/PluginsRules.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/DragManager.h"
#include "platform/rtl/HandleStream.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorPlugins{"ulng.rsoptionseditorplugins", "Plugins"};
const foundation::ResourceString rsOptionsEditorPluginsRsx{"ulng.rsoptionseditorpluginsrsx", "Search plugins"};
const foundation::ResourceString rsOptionsEditorPluginsWcx{"ulng.rsoptionseditorpluginswcx", "Packer plugins"};
const foundation::ResourceString rsOptionsEditorPluginsWdx{"ulng.rsoptionseditorpluginswdx", "Content plugins"};
const foundation::ResourceString rsOptionsEditorPluginsWfx{"ulng.rsoptionseditorpluginswfx", "File system plugins"};
const foundation::ResourceString rsOptionsEditorPluginsWlx{"ulng.rsoptionseditorpluginswlx", "Viewer plugins"};
const foundation::ResourceString rsMsgInvalidPlugin{"ulng.rsmsginvalidplugin", "This is not a valid plugin!"};
const foundation::ResourceString rsMsgNotImplemented{"ulng.rsmsgnotimplemented", "Not implemented."};
const foundation::ResourceString rsMsgErrEOpen{"ulng.rsmsgerreopen", "Cannot open existing file"};
const foundation::ResourceString rsMsgProblemLoadingLuaLibrary{"ulng.rsmsgproblemloadinglualibrary",
                                                               "ERROR: Problem loading Lua library file \"%s\""};
const foundation::ResourceString rsMsgWantToConfigureLibraryLocation{"ulng.rsmsgwanttoconfigurelibrarylocation",
                                                                     "Do you want to configure Lua library location?"};
const foundation::ResourceString rsOptPluginsActive{"ulng.rsoptpluginsactive", "Active"};
const foundation::ResourceString rsOptPluginsName{"ulng.rsoptpluginsname", "Name"};
const foundation::ResourceString rsOptPluginsRegisteredFor{"ulng.rsoptpluginsregisteredfor", "Registered for"};
const foundation::ResourceString rsOptPluginsFileName{"ulng.rsoptpluginsfilename", "File name"};
const foundation::ResourceString rsOptPluginsDescription{"ulng.rsoptpluginsdescription", "Description"};
const foundation::ResourceString rsOptPluginsEnable{"ulng.rsoptpluginsenable", "E&nable"};
const foundation::ResourceString rsOptPluginsDisable{"ulng.rsoptpluginsdisable", "D&isable"};
const foundation::ResourceString rsOptPluginShowByExtension{"ulng.rsoptpluginshowbyextension", "By extension"};
const foundation::ResourceString rsOptPluginShowByPlugin{"ulng.rsoptpluginshowbyplugin", "By Plugin"};
const foundation::ResourceString rsOptEnterExt{"ulng.rsoptenterext", "Enter extension"};
const foundation::ResourceString rsOptAssocPluginWith{"ulng.rsoptassocpluginwith", "Associate plugin \"%s\" with:"};
const foundation::ResourceString rsOptPluginAlreadyAssigned{
    "ulng.rsoptpluginalreadyassigned", "Plugin %s is already assigned for the following extensions:"};
const foundation::ResourceString rsOptPluginSortOnlyWhenByExtension{
    "ulng.rsoptpluginsortonlywhenbyextension",
    "Sorting WCX plugins is only possible when showing plugins by extension!"};
// Holds the three choices of cbPluginFilenameStyle, whose position is stored as the style. The
// order therefore has to stay the same in each translation.
const foundation::ResourceString rsPluginFilenameStyleList{
    "ulng.rspluginfilenamestylelist", "With complete absolute path;Path relative to %s;Relative to the following"};
const foundation::ResourceString rsMsgSelectLuaLibrary{"ulng.rsmsgselectlualibrary", "Select Lua library file"};
const foundation::ResourceString rsFilterLibraries{"ulng.rsfilterlibraries", "Library files"};
const foundation::ResourceString rsFilterAnyFiles{"ulng.rsfilteranyfiles", "Any files"};

constexpr const char* kHelp = "/configuration.html#ConfigPlugins";

// Only the first "%s" is replaced, and a text without one comes back unchanged. Two places take
// two nested calls: "Archive plugins (%s)|%s" with "*.wcx;*.wcx64" becomes "Archive plugins
// (*.wcx;*.wcx64)|*.wcx;*.wcx64".
std::string Replaced(std::string text, std::string_view value)
{
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// The separator goes in only when something is there already: {"zip", "rar"} gives "zip rar", and
// an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : " ") + item;
    return text;
}

std::string PluginName(const std::string& fileName)
{
    return foundation::ExtractNameWithoutExt(fileName);
}

// The library checked, switched to its "64" variant where that exists.
bool CheckLibrary(std::string& fileName)
{
    // The name is taken by reference and may be another one afterwards, so callers work out path
    // and name only after this call. Messages are shown through the callback, so they just return
    // on failure.
    return filesources::CheckPlugin(fileName, [](const std::string& message) { controls::MsgError(message); });
}

int TextWidthIn(Control& control, const std::string& text)
{
    HDC dc = ::GetDC(control.Handle());
    int width = 0;
    {
        // The inner block destroys the canvas before ReleaseDC gives back the device context it
        // draws on.
        Canvas canvas(dc, control.Dpi());
        canvas.SetFont(control.GetFont());
        width = canvas.TextWidth(text);
    }
    ::ReleaseDC(control.Handle(), dc);
    return width;
}

// These signs are more than display: the UpdatePluginButtons methods read them back from the grid
// to choose the caption of the enable button.
std::string Sign(bool enabled)
{
    return enabled ? "+" : "-";
}

} // namespace

// Takes style and base folder from the settings at the time of the call, so a change on the group
// page counts for the next plug-in without a Save.
std::string ApplyPluginPathStyle(const std::string& path)
{
    const config::TMainSettings& settings = OptionsSettings();
    return options::ApplyPluginPathStyle(path, settings.pluginsPluginFilenameStyle,
                                         settings.pluginsPluginPathToBeRelativeTo);
}

// ---------------------------------------------------------------------------------------------------
// The base

TfrmOptionsPluginsBase::TfrmOptionsPluginsBase(const TOptionsEditorClass& editorClass, filesources::TPluginKind kind)
    : TOptionsEditor(editorClass)
    , m_kind(kind)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    // Description on top, buttons at the bottom; the grid is added last with Align::Client and
    // gets the space between them.
    pnlPlugIn = &AddRow(*this);
    pnlPlugIn->SetName("pnlPlugIn");
    lblPlugInDescription = &AddTop<Label>(*pnlPlugIn, "lblPlugInDescription");
    lblPlugInDescription->SetWordWrap(true);

    pnlButton = &Add<Panel>();
    pnlButton->SetName("pnlButton");
    pnlButton->SetBevelOuter(Bevel::None);
    pnlButton->SetShowCaption(false);
    pnlButton->SetAlign(Align::Bottom);
    pnlButton->SetAutoSize(true);
    pnlButton->GetBorderSpacing().top = 6;
    // Each button starts with the "not implemented" message. A page that shows a button without
    // giving it an onClick of its own therefore still answers the click.
    const auto button = [this](const char* name, const char* caption)
    {
        Button& b = AddLeft<Button>(*pnlButton, name, caption);
        b.SetAutoSize(true);
        b.GetConstraints().minWidth = 80;
        b.onClick = [this](Control&) { btnPluginsNotImplementedClick(); };
        return &b;
    };
    btnToggleOptionPlugins = button("btnToggleOptionPlugins", "By Plugin");
    btnToggleOptionPlugins->Hide();
    btnAddPlugin = button("btnAddPlugin", "A&dd");
    btnEnablePlugin = button("btnEnablePlugin", "E&nable");
    btnRemovePlugin = button("btnRemovePlugin", "&Remove");
    btnTweakPlugin = button("btnTweakPlugin", "&Tweak");
    btnConfigPlugin = button("btnConfigPlugin", "Con&figure");
    // Removing, tweaking and adding are attached here for all pages, while the derived
    // constructors attach enabling and configuring where their kind supports them.
    btnRemovePlugin->onClick = [this](Control&) { btnRemovePluginClick(); };
    btnTweakPlugin->onClick = [this](Control&) { btnTweakPluginClick(); };
    btnAddPlugin->onClick = [this](Control&) { btnAddPluginClick(); };

    stgPlugins = &Add<StringGrid>();
    stgPlugins->SetName("stgPlugins");
    stgPlugins->SetAlign(Align::Client);
    stgPlugins->GetBorderSpacing().top = 4;
    stgPlugins->SetFixedCols(0);
    // The one row is the title row, so an empty grid has a row count of 1, not 0.
    stgPlugins->SetRowCount(1);
    stgPlugins->SetFixedRows(1);
    stgPlugins->SetOptions(GridFixedVertLine | GridFixedHorzLine | GridVertLine | GridHorzLine | GridRowSelect |
                           GridColSizing);
    stgPlugins->SetShowHint(true);
    stgPlugins->onMouseDown = [this](Control&, const MouseEvent& event)
    {
        if (event.button == MouseButton::Left && event.clickCount == 2)
        {
            // A double click is a shortcut for the tweak button and obeys the same state: a
            // built-in content module, for which the button is disabled, opens nothing.
            if (btnTweakPlugin->IsEnabled() && btnTweakPlugin->IsVisible())
                btnTweakPluginClick();
            return;
        }
        const GridCell cell = stgPlugins->MouseToCell(event.point);
        if (event.button == MouseButton::Left && cell.row >= 1)
        {
            // The start row is kept for stgPluginsDragDrop, which learns only the drop point. The
            // threshold lets a plain click still just select the row.
            m_dragRow = cell.row;
            stgPlugins->BeginDrag(DragStart::AfterThreshold);
        }
    };
    // Accepts only drags that began in this grid and are over a plug-in row; the title row and the
    // space outside the rows are refused.
    stgPlugins->onDragOver = [this](Control&, framework::DragObject& source, Point point, DragState, bool& accept)
    { accept = source.Source() == stgPlugins && stgPlugins->MouseToCell(point).row >= 1; };
    stgPlugins->onDragDrop = [this](Control&, framework::DragObject&, Point point) { stgPluginsDragDrop(point); };
    stgPlugins->onMouseMove = [this](Control&, unsigned, Point point)
    {
        const GridCell cell = stgPlugins->MouseToCell(point);
        std::string hint;
        // Off the cells the hint stays empty, which also removes one left from the cell before.
        if (cell.IsValid() && cell.row < stgPlugins->RowCount() && cell.col < stgPlugins->ColCount())
        {
            const std::string& text = stgPlugins->Cell(cell.col, cell.row);
            hint = PluginCellHint(text, stgPlugins->ColWidth(cell.col), TextWidthIn(*stgPlugins, text));
        }
        if (hint != stgPlugins->Hint())
            stgPlugins->SetHint(hint);
    };
}

// Sets up the four-column form. Pages with three columns call this first and then reduce the
// columns and write their own titles over these.
void TfrmOptionsPluginsBase::Init()
{
    const std::string titles[] = {rsOptPluginsActive.Str(), rsOptPluginsName.Str(), rsOptPluginsRegisteredFor.Str(),
                                  rsOptPluginsFileName.Str()};
    stgPlugins->SetColCount(4);
    for (int c = 0; c < 4; ++c)
        stgPlugins->SetCell(c, 0, titles[c]);
    // From here on moving the selection refreshes the buttons; SelectRow suppresses this event and
    // calls UpdatePluginButtons itself.
    stgPlugins->onSelection = [this](DrawGrid&, int, int) { UpdatePluginButtons(); };
}

void TfrmOptionsPluginsBase::SetDescription(const std::string& description, const std::string& filter)
{
    lblPlugInDescription->SetCaption(description);
    m_filter = filter;
}

void TfrmOptionsPluginsBase::SetButtonsShown(bool enable, bool configure)
{
    btnEnablePlugin->SetVisible(enable);
    btnConfigPlugin->SetVisible(configure);
}

// Returns 0 for no plug-in selected. That value is free for this because row 0 holds the titles,
// and a caller has to test for it before using row - 1 as an index.
int TfrmOptionsPluginsBase::SelectedRow() const
{
    const int row = stgPlugins->Row();
    return row >= 1 && row < stgPlugins->RowCount() ? row : 0;
}

// A row out of range, 0 included, leaves the selection alone but still refreshes the buttons. The
// move suppresses its events, so the refresh here is the one that counts.
void TfrmOptionsPluginsBase::SelectRow(int row)
{
    if (row >= 1 && row < stgPlugins->RowCount())
        stgPlugins->MoveTo(0, row, CursorScroll::Full, CursorEvents::Suppress);
    UpdatePluginButtons();
}

// Replaces the whole content and keeps the selection by row number, not by plug-in. With row 5
// selected and three rows left, RowCount() is 4 and row 3 gets selected; with no rows left the
// result is 0.
void TfrmOptionsPluginsBase::SetRows(const std::vector<std::vector<std::string>>& rows)
{
    const int previous = SelectedRow();
    stgPlugins->BeginUpdate();
    stgPlugins->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        stgPlugins->SetRowTexts(static_cast<int>(r) + 1, rows[r]);
    stgPlugins->EndUpdate();
    stgPlugins->AutoSizeColumns(60);
    SelectRow(previous > 0 ? std::min(previous, stgPlugins->RowCount() - 1) : 0);
}

// The common rule that a button needs a selected row. Derived pages call this first and then
// narrow it or change a caption, so the order matters.
void TfrmOptionsPluginsBase::UpdatePluginButtons()
{
    const bool selected = SelectedRow() > 0;
    btnEnablePlugin->SetEnabled(selected);
    btnRemovePlugin->SetEnabled(selected);
    btnTweakPlugin->SetEnabled(selected);
    btnConfigPlugin->SetEnabled(selected);
}

void TfrmOptionsPluginsBase::btnPluginsNotImplementedClick()
{
    controls::MsgError(rsMsgNotImplemented.Str());
}

// Cancelling or an empty name ends the action; otherwise the page's ActualAddPlugin does the
// checking and reports failures itself.
void TfrmOptionsPluginsBase::btnAddPluginClick()
{
    OpenDialog dialog;
    dialog.filter = m_filter;
    if (dialog.Execute(this) && !dialog.fileName.empty())
        ActualAddPlugin(dialog.fileName);
}

// Expects the new plug-in in the last grid row, so the callers must have updated the grid before.
// Depending on the setting the tweak dialog follows at once.
void TfrmOptionsPluginsBase::AfterAdd()
{
    SelectRow(stgPlugins->RowCount() - 1);
    if (OptionsSettings().pluginsAutoTweak && btnTweakPlugin->IsEnabled())
        btnTweakPluginClick();
}

void TfrmOptionsPluginsBase::ShowInvalidPlugin(const std::string& text)
{
    controls::MsgError(text.empty() ? rsMsgInvalidPlugin.Str() : text);
}

void TfrmOptionsPluginsBase::btnRemovePluginClick()
{
    const int row = SelectedRow();
    if (row == 0)
        return;
    // Must come before DeleteRow: the packer page reads the cells of this row to find the entries
    // to delete.
    ActualDeletePlugin(row - 1);
    stgPlugins->DeleteRow(row);
    // The next plug-in moves up into the freed row and gets selected; after deleting the last one
    // it is the row above. With rows 1 to 3 and row 3 deleted, RowCount() is 3 and row 2 is
    // selected.
    if (stgPlugins->RowCount() > 1)
        SelectRow(std::min(row, stgPlugins->RowCount() - 1));
    else
        UpdatePluginButtons();
}

void TfrmOptionsPluginsBase::btnTweakPluginClick()
{
    const int row = SelectedRow();
    if (row == 0)
        return;
    filesources::TTweakPluginLists lists;
    FillTweakLists(lists);
    const filesources::TTweakPluginListsScope scope(lists);
    config::TMainSettings& settings = OptionsSettings();
    if (filesources::ShowTweakPluginDlg(m_kind, row - 1, settings.pluginsTweakWidth, settings.pluginsTweakHeight))
        FillPluginGrid();
}

// Dragging row 2 onto row 4 moves list index 1 to index 3, fills the grid anew and selects row 4.
void TfrmOptionsPluginsBase::stgPluginsDragDrop(Point point)
{
    const int target = stgPlugins->MouseToCell(point).row;
    if (target < 1 || m_dragRow < 1 || target == m_dragRow || target >= stgPlugins->RowCount())
        return;
    ActualPluginsMove(m_dragRow - 1, target - 1);
    FillPluginGrid();
    SelectRow(target);
}

// ---------------------------------------------------------------------------------------------------
// Search plug-ins

const TOptionsEditorClass TfrmOptionsPluginsRSX::kClass{
    "TfrmOptionsPluginsRSX", &rsOptionsEditorPluginsRsx, " (.RSX)", 6, false, kHelp, &MakePage<TfrmOptionsPluginsRSX>};

TfrmOptionsPluginsRSX::TfrmOptionsPluginsRSX()
    : TfrmOptionsPluginsOf(kClass, filesources::pkSearch)
{
    // Before the texts are translated by their identifiers.
    SetDescription("Searc&h plugins allow one to use alternative search algorithms or external tools (like "
                   "\"locate\", etc.)",
                   "Search plugins (*.rsx)|*.rsx");
    // Search plug-ins have neither a switch nor a settings dialog here, so those two buttons are
    // hidden.
    SetButtonsShown(false, false);
}

void TfrmOptionsPluginsRSX::Init()
{
    // The base writes four titles, so it has to run before the columns are cut to three.
    TfrmOptionsPluginsBase::Init();
    stgPlugins->SetColCount(3);
    stgPlugins->SetRowTexts(0, {rsOptPluginsName.Str(), rsOptPluginsDescription.Str(), rsOptPluginsFileName.Str()});
}

void TfrmOptionsPluginsRSX::Load()
{
    // The page edits this copy, so leaving without Save keeps the configured plug-ins as they
    // were.
    m_list.Assign(filesources::ConfiguredSearchPlugins());
    FillPluginGrid();
}

TOptionsSaveFlags TfrmOptionsPluginsRSX::Save()
{
    filesources::ConfiguredSearchPlugins().Assign(m_list);
    return 0;
}

void TfrmOptionsPluginsRSX::FillPluginGrid()
{
    std::vector<std::vector<std::string>> rows;
    for (int32_t i = 0; i < m_list.Count(); ++i)
    {
        const filesources::TRsxModule& module = *m_list.GetRsxModule(i);
        rows.push_back({module.Name, module.Description, module.FileName});
    }
    SetRows(rows);
}

// The plug-in goes into the list first because loading works by index; if it can't be loaded, the
// entry is taken out again and the grid has not changed yet.
void TfrmOptionsPluginsRSX::ActualAddPlugin(std::string fileName)
{
    if (!CheckLibrary(fileName))
        return;
    const std::string path = ApplyPluginPathStyle(fileName);
    const std::string name = PluginName(fileName);
    const int32_t index = m_list.Add(name, path, {});
    if (!m_list.LoadModuleByIndex(index))
    {
        m_list.DeleteItem(index);
        ShowInvalidPlugin();
        return;
    }
    // AfterAdd selects the last grid row, so the grid has to show the new entry by then.
    FillPluginGrid();
    AfterAdd();
}

void TfrmOptionsPluginsRSX::ActualDeletePlugin(int32_t index)
{
    m_list.DeleteItem(index);
}

void TfrmOptionsPluginsRSX::ActualPluginsMove(int32_t fromIndex, int32_t toIndex)
{
    m_list.Move(fromIndex, toIndex);
}

// Runs each stored path through convert and shows the result. Only the copy changes; Save makes it
// permanent.
void TfrmOptionsPluginsRSX::ConvertPaths(const std::function<std::string(const std::string&)>& convert)
{
    for (int32_t i = 0; i < m_list.Count(); ++i)
        m_list.GetRsxModule(i)->FileName = convert(m_list.GetRsxModule(i)->FileName);
    FillPluginGrid();
}

// ---------------------------------------------------------------------------------------------------
// Packer plug-ins

const TOptionsEditorClass TfrmOptionsPluginsWCX::kClass{
    "TfrmOptionsPluginsWCX", &rsOptionsEditorPluginsWcx, " (.WCX)", 6, false, kHelp, &MakePage<TfrmOptionsPluginsWCX>};

TfrmOptionsPluginsWCX::TfrmOptionsPluginsWCX()
    : TfrmOptionsPluginsOf(kClass, filesources::pkPacker)
{
    // Before the texts are translated by their identifiers.
    SetDescription("Pack&er plugins are used to work with archives",
                   Replaced(Replaced("Archive plugins (%s)|%s", "*.wcx;*.wcx64"), "*.wcx;*.wcx64"));
    btnToggleOptionPlugins->Show();
    btnToggleOptionPlugins->onClick = [this](Control&) { btnToggleViewClick(); };
    btnEnablePlugin->onClick = [this](Control&) { btnEnablePluginClick(); };
    btnConfigPlugin->onClick = [this](Control&) { btnConfigPluginClick(); };
}

void TfrmOptionsPluginsWCX::Init()
{
    TfrmOptionsPluginsBase::Init();
}

// 0 shows one row per plug-in with all its extensions, 1 one row per list entry. A stored value
// other than 1 counts as 0. Row - 1 is a list index only in mode 1, which is why several methods
// below ask for the mode first.
int32_t TfrmOptionsPluginsWCX::ViewMode() const
{
    return OptionsSettings().pluginsWCXConfigViewMode == 1 ? 1 : 0;
}

void TfrmOptionsPluginsWCX::Load()
{
    m_list.Assign(filesources::ConfiguredPackerPlugins());
    FillPluginGrid();
}

TOptionsSaveFlags TfrmOptionsPluginsWCX::Save()
{
    filesources::ConfiguredPackerPlugins().Assign(m_list);
    return 0;
}

void TfrmOptionsPluginsWCX::FillPluginGrid()
{
    // The caption names the view that a click leads to, not the present one.
    btnToggleOptionPlugins->SetCaption(ViewMode() == 0 ? rsOptPluginShowByExtension.Str()
                                                       : rsOptPluginShowByPlugin.Str());
    std::vector<std::vector<std::string>> rows;
    for (const TWcxRow& row : BuildWcxRows(m_list, ViewMode()))
        rows.push_back({row.begin(), row.end()});
    SetRows(rows);
}

void TfrmOptionsPluginsWCX::UpdatePluginButtons()
{
    TfrmOptionsPluginsBase::UpdatePluginButtons();
    const int row = SelectedRow();
    // Tests just the first character, after making sure the cell isn't empty, so a longer text
    // that begins with '-' counts as disabled as well.
    const bool disabled = row > 0 && !stgPlugins->Cell(0, row).empty() && stgPlugins->Cell(0, row)[0] == '-';
    btnEnablePlugin->SetCaption(row == 0 || disabled ? rsOptPluginsEnable.Str() : rsOptPluginsDisable.Str());
}

void TfrmOptionsPluginsWCX::btnToggleViewClick()
{
    // Goes straight to the settings, without waiting for Save, since ViewMode reads it from there.
    OptionsSettings().pluginsWCXConfigViewMode = ViewMode() == 0 ? 1 : 0;
    FillPluginGrid();
}

void TfrmOptionsPluginsWCX::btnEnablePluginClick()
{
    const int row = SelectedRow();
    if (row == 0)
        return;
    if (ViewMode() == 0)
    {
        // In the grouped view the cells themselves identify the entries; ToggleWcxGroup switches
        // them in m_list and returns the new text for the first cell.
        const TWcxRow cells{stgPlugins->Cell(0, row), stgPlugins->Cell(1, row), stgPlugins->Cell(2, row),
                            stgPlugins->Cell(3, row)};
        stgPlugins->SetCell(0, row, ToggleWcxGroup(m_list, cells));
    }
    else
    {
        // One row is one entry here, and the sign is read back from the list so that both agree.
        m_list.SetEnabled(row - 1, !m_list.GetEnabled(row - 1));
        stgPlugins->SetCell(0, row, Sign(m_list.GetEnabled(row - 1)));
    }
    UpdatePluginButtons();
}

void TfrmOptionsPluginsWCX::ActualDeletePlugin(int32_t index)
{
    // Undoes the row - 1 of btnRemovePluginClick to get at the cells, which still exist because
    // the grid row is deleted afterwards.
    const int row = index + 1;
    if (ViewMode() == 0)
        RemoveWcxGroup(m_list, {stgPlugins->Cell(0, row), stgPlugins->Cell(1, row), stgPlugins->Cell(2, row),
                                stgPlugins->Cell(3, row)});
    else
        m_list.Delete(index);
}

void TfrmOptionsPluginsWCX::ActualPluginsMove(int32_t fromIndex, int32_t toIndex)
{
    // The indices fit the list because stgPluginsDragDrop lets a move through only in the view
    // with one row per entry.
    m_list.Move(fromIndex, toIndex);
}

// The base method can't be used since a grouped row is no list index. File name and first
// extension of the row lead to the entry; if none matches, nothing opens.
void TfrmOptionsPluginsWCX::btnTweakPluginClick()
{
    const int row = SelectedRow();
    if (row == 0)
        return;
    const std::vector<std::string> extensions = SplitWcxExtensions(stgPlugins->Cell(2, row));
    const int32_t index = m_list.Find(stgPlugins->Cell(3, row), extensions.empty() ? std::string() : extensions[0]);
    if (index < 0)
        return;
    filesources::TTweakPluginLists lists;
    // The dialog gets the page's copy, so its changes too wait for Save.
    lists.packer = &m_list;
    const filesources::TTweakPluginListsScope scope(lists);
    config::TMainSettings& settings = OptionsSettings();
    if (filesources::ShowTweakPluginDlg(m_kind, index, settings.pluginsTweakWidth, settings.pluginsTweakHeight))
        FillPluginGrid();
}

void TfrmOptionsPluginsWCX::btnConfigPluginClick()
{
    const int row = SelectedRow();
    if (row == 0)
        return;
    const std::string path = stgPlugins->Cell(3, row);
    if (filesources::TWcxModule* module = filesources::ConfiguredPackerPlugins().LoadModule(path))
        module->ShowConfiguration(stgPlugins->Handle());
    else
        controls::MsgError(rsMsgErrEOpen.Str() + ": " + path);
}

// A grouped row may stand for several entries, so there is no single index to move; the user is
// told to switch the view.
void TfrmOptionsPluginsWCX::stgPluginsDragDrop(Point point)
{
    if (ViewMode() == 0)
    {
        controls::MsgError(rsOptPluginSortOnlyWhenByExtension.Str());
        return;
    }
    TfrmOptionsPluginsBase::stgPluginsDragDrop(point);
}

void TfrmOptionsPluginsWCX::ActualAddPlugin(std::string fileName)
{
    if (!CheckLibrary(fileName))
        return;
    const std::string path = ApplyPluginPathStyle(fileName);
    int32_t flags = 0;
    // Loading proves that the file is a plug-in of this kind and hands over the flags that
    // AddWcxExtensions needs below.
    if (!filesources::ConfiguredPackerPlugins().LoadModule(path, flags))
    {
        ShowInvalidPlugin();
        return;
    }
    std::string answer;
    if (!controls::ShowInputQuery(rsOptEnterExt.Str(), Replaced(rsOptAssocPluginWith.Str(), path), answer))
        return;
    // Some extensions may be taken and others not: the taken ones are named in a warning, and the
    // rest are still added. Only when nothing was added does the method stop there.
    const TWcxAddResult result = AddWcxExtensions(m_list, answer, flags, path);
    if (!result.alreadyAssigned.empty())
        controls::MsgWarning(Replaced(rsOptPluginAlreadyAssigned.Str(), path) + "\r\n" +
                             Joined(result.alreadyAssigned));
    if (result.added.empty())
        return;
    const int row = stgPlugins->RowCount();
    stgPlugins->SetRowCount(row + 1);
    stgPlugins->SetRowTexts(row, {"+", PluginName(path), Joined(result.added), path});
    AfterAdd();
}

// Works on the list entries, so the view mode makes no difference; FillPluginGrid then rebuilds
// the rows for the present mode.
void TfrmOptionsPluginsWCX::ConvertPaths(const std::function<std::string(const std::string&)>& convert)
{
    for (int32_t i = 0; i < m_list.Count(); ++i)
        m_list.SetFileName(i, convert(m_list.GetFileName(i)));
    FillPluginGrid();
}

// ---------------------------------------------------------------------------------------------------
// Content plug-ins

const TOptionsEditorClass TfrmOptionsPluginsWDX::kClass{
    "TfrmOptionsPluginsWDX", &rsOptionsEditorPluginsWdx, " (.WDX)", 6, false, kHelp, &MakePage<TfrmOptionsPluginsWDX>};

TfrmOptionsPluginsWDX::TfrmOptionsPluginsWDX()
    : TfrmOptionsPluginsOf(kClass, filesources::pkContent)
{
    // Before the texts are translated by their identifiers.
    SetDescription("Content plu&gins allow one to display extended file details like mp3 tags or image attributes "
                   "in file lists, or use them in search and multi-rename tool",
                   Replaced(Replaced("Content plugins (%s;*.lua)|%s;*.lua", "*.wdx;*.wdx64"), "*.wdx;*.wdx64"));
    SetButtonsShown(false, false);
}

void TfrmOptionsPluginsWDX::Init()
{
    TfrmOptionsPluginsBase::Init();
    stgPlugins->SetColCount(3);
    stgPlugins->SetRowTexts(0, {rsOptPluginsName.Str(), rsOptPluginsRegisteredFor.Str(), rsOptPluginsFileName.Str()});
}

void TfrmOptionsPluginsWDX::Load()
{
    m_list.Assign(filesources::ConfiguredContentModules());
    FillPluginGrid();
}

TOptionsSaveFlags TfrmOptionsPluginsWDX::Save()
{
    // Columns and searches may be inside the modules now: the old ones go when they are done.
    filesources::ConfiguredContentModules().Replace(m_list);
    return 0;
}

void TfrmOptionsPluginsWDX::FillPluginGrid()
{
    std::vector<std::vector<std::string>> rows;
    for (int32_t i = 0; i < m_list.Count(); ++i)
    {
        const filesources::TWDXModule& module = *m_list.GetWdxModule(i);
        rows.push_back({module.GetName(), module.GetDetectStr(), module.GetFileName()});
    }
    SetRows(rows);
}

// Built-in modules can be selected but not removed or tweaked. Without a selection the list isn't
// asked, since index -1 would be no entry.
void TfrmOptionsPluginsWDX::UpdatePluginButtons()
{
    TfrmOptionsPluginsBase::UpdatePluginButtons();
    const int row = SelectedRow();
    const filesources::TWDXModule* module = row > 0 ? m_list.GetWdxModule(row - 1) : nullptr;
    const bool editable = module != nullptr && !module->IsBuiltIn();
    btnRemovePlugin->SetEnabled(editable);
    btnTweakPlugin->SetEnabled(editable);
    btnConfigPlugin->SetEnabled(editable);
}

void TfrmOptionsPluginsWDX::ActualAddPlugin(std::string fileName)
{
    // A script is no library and skips that check. The length test comes first because size() - 4
    // would wrap around for shorter names.
    const bool script = fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".lua") == 0;
    if (!script && !CheckLibrary(fileName))
        return;
    const std::string path = ApplyPluginPathStyle(fileName);
    const int32_t index = m_list.Add(PluginName(fileName), path, {});
    filesources::TWDXModule& module = *m_list.GetWdxModule(index);
    // Only a loaded module can be asked for its detect string, so that is set here and not in Add.
    if (module.LoadModule())
    {
        module.SetDetectStr(module.CallContentGetDetectString());
        FillPluginGrid();
        AfterAdd();
        return;
    }
    // Has to be worked out before DeleteItem, which removes the module that the reference stands
    // for. It is true only for a Lua module while no Lua library is loaded.
    const bool luaMissing = dynamic_cast<lua::TLuaWdx*>(&module) != nullptr && !lua::IsLuaLibLoaded();
    m_list.DeleteItem(index);
    if (!luaMissing)
    {
        ShowInvalidPlugin();
        return;
    }
    // With the library missing the script itself may be fine, so the user is offered the group
    // page, where the library path is set, instead of the invalid plug-in message.
    const std::string question = Replaced(rsMsgProblemLoadingLuaLibrary.Str(), OptionsSettings().luaPathToLibrary) +
                                 "\n" + rsMsgWantToConfigureLibraryLocation.Str();
    if (controls::MsgYesNo(question, filesources::msmbYes))
        ShowOptions(TfrmOptionsPluginsGroup::kClass);
}

void TfrmOptionsPluginsWDX::ActualDeletePlugin(int32_t index)
{
    m_list.DeleteItem(index);
}

void TfrmOptionsPluginsWDX::ActualPluginsMove(int32_t fromIndex, int32_t toIndex)
{
    m_list.Move(fromIndex, toIndex);
}

void TfrmOptionsPluginsWDX::ConvertPaths(const std::function<std::string(const std::string&)>& convert)
{
    // Built-in modules are left as they are; only the others get a new path.
    for (int32_t i = 0; i < m_list.Count(); ++i)
        if (filesources::TWDXModule* module = m_list.GetWdxModule(i); !module->IsBuiltIn())
            module->SetFileName(convert(module->GetFileName()));
    FillPluginGrid();
}

// ---------------------------------------------------------------------------------------------------
// File-system plug-ins

const TOptionsEditorClass TfrmOptionsPluginsWFX::kClass{
    "TfrmOptionsPluginsWFX", &rsOptionsEditorPluginsWfx, " (.WFX)", 6, false, kHelp, &MakePage<TfrmOptionsPluginsWFX>};

TfrmOptionsPluginsWFX::TfrmOptionsPluginsWFX()
    : TfrmOptionsPluginsOf(kClass, filesources::pkFileSystem)
{
    // Before the texts are translated by their identifiers.
    SetDescription("Fi&le system plugins allow access to disks inaccessible by operating system or to external "
                   "devices like smartphones.",
                   Replaced(Replaced("File system plugins (%s)|%s", "*.wfx;*.wfx64"), "*.wfx;*.wfx64"));
    btnEnablePlugin->onClick = [this](Control&) { btnEnablePluginClick(); };
    btnConfigPlugin->onClick = [this](Control&) { btnConfigPluginClick(); };
}

void TfrmOptionsPluginsWFX::Init()
{
    TfrmOptionsPluginsBase::Init();
    stgPlugins->SetColCount(3);
    stgPlugins->SetRowTexts(0, {rsOptPluginsActive.Str(), rsOptPluginsName.Str(), rsOptPluginsFileName.Str()});
}

void TfrmOptionsPluginsWFX::Load()
{
    m_list.Assign(filesources::ConfiguredFileSystemPlugins());
    FillPluginGrid();
}

TOptionsSaveFlags TfrmOptionsPluginsWFX::Save()
{
    filesources::ConfiguredFileSystemPlugins().Assign(m_list);
    return 0;
}

void TfrmOptionsPluginsWFX::FillPluginGrid()
{
    std::vector<std::vector<std::string>> rows;
    for (int32_t i = 0; i < m_list.Count(); ++i)
        rows.push_back({Sign(m_list.GetEnabled(i)), m_list.GetName(i), m_list.GetFileName(i)});
    SetRows(rows);
}

void TfrmOptionsPluginsWFX::UpdatePluginButtons()
{
    TfrmOptionsPluginsBase::UpdatePluginButtons();
    const int row = SelectedRow();
    // Without a selection the button is disabled and shows the enabling caption.
    btnEnablePlugin->SetCaption(row == 0 || stgPlugins->Cell(0, row) == "-" ? rsOptPluginsEnable.Str()
                                                                            : rsOptPluginsDisable.Str());
}

void TfrmOptionsPluginsWFX::btnEnablePluginClick()
{
    const int row = SelectedRow();
    if (row == 0)
        return;
    // List first, then the cell from the list, and last the caption, which depends on the cell.
    m_list.SetEnabled(row - 1, !m_list.GetEnabled(row - 1));
    stgPlugins->SetCell(0, row, Sign(m_list.GetEnabled(row - 1)));
    UpdatePluginButtons();
}

void TfrmOptionsPluginsWFX::btnConfigPluginClick()
{
    const int row = SelectedRow();
    if (row == 0)
        return;
    const std::string path = m_list.GetFileName(row - 1);
    // The configured list loads the module, while the path comes from the page's copy, so a
    // plug-in added just now can be configured before Save.
    filesources::TWFXModule* module = filesources::ConfiguredFileSystemPlugins().LoadModule(path);
    if (module == nullptr)
    {
        controls::MsgError(rsMsgErrEOpen.Str() + ": " + path);
        return;
    }
    // The module is initialized before its dialog is asked for; the grid's handle is passed as the
    // window for that dialog.
    module->InitializeModule();
    module->ShowProperties(stgPlugins->Handle());
}

void TfrmOptionsPluginsWFX::ActualAddPlugin(std::string fileName)
{
    if (!CheckLibrary(fileName))
        return;
    const std::string path = ApplyPluginPathStyle(fileName);
    std::string rootName;
    if (!filesources::ConfiguredFileSystemPlugins().LoadModule(path, rootName))
    {
        ShowInvalidPlugin();
        return;
    }
    // The name that the plug-in reports for itself takes precedence; the file name without
    // extension stands in when it reports none.
    m_list.Add(rootName.empty() ? PluginName(path) : rootName, path);
    FillPluginGrid();
    AfterAdd();
}

void TfrmOptionsPluginsWFX::ActualDeletePlugin(int32_t index)
{
    m_list.Delete(index);
}

void TfrmOptionsPluginsWFX::ActualPluginsMove(int32_t fromIndex, int32_t toIndex)
{
    m_list.Move(fromIndex, toIndex);
}

void TfrmOptionsPluginsWFX::ConvertPaths(const std::function<std::string(const std::string&)>& convert)
{
    for (int32_t i = 0; i < m_list.Count(); ++i)
        m_list.SetFileName(i, convert(m_list.GetFileName(i)));
    FillPluginGrid();
}

// ---------------------------------------------------------------------------------------------------
// Viewer plug-ins

const TOptionsEditorClass TfrmOptionsPluginsWLX::kClass{
    "TfrmOptionsPluginsWLX", &rsOptionsEditorPluginsWlx, " (.WLX)", 6, false, kHelp, &MakePage<TfrmOptionsPluginsWLX>};

TfrmOptionsPluginsWLX::TfrmOptionsPluginsWLX()
    : TfrmOptionsPluginsOf(kClass, filesources::pkLister)
{
    // Before the texts are translated by their identifiers.
    SetDescription("Vie&wer plugins allow one to display file formats like images, spreadsheets, databases etc. in "
                   "Viewer (F3, Ctrl+Q)",
                   Replaced(Replaced("Viewer plugins (%s)|%s", "*.wlx;*.wlx64"), "*.wlx;*.wlx64"));
    SetButtonsShown(true, false);
    btnEnablePlugin->onClick = [this](Control&) { btnEnablePluginClick(); };
}

void TfrmOptionsPluginsWLX::Init()
{
    TfrmOptionsPluginsBase::Init();
}

void TfrmOptionsPluginsWLX::Load()
{
    m_list.Assign(filesources::ConfiguredListerPlugins());
    FillPluginGrid();
}

TOptionsSaveFlags TfrmOptionsPluginsWLX::Save()
{
    filesources::ConfiguredListerPlugins().Assign(m_list);
    return 0;
}

void TfrmOptionsPluginsWLX::FillPluginGrid()
{
    std::vector<std::vector<std::string>> rows;
    for (int32_t i = 0; i < m_list.Count(); ++i)
    {
        const filesources::TWlxModule& module = *m_list.GetWlxModule(i);
        rows.push_back({Sign(module.Enabled), module.Name, module.GetDetectStr(), module.FileName});
    }
    SetRows(rows);
}

void TfrmOptionsPluginsWLX::UpdatePluginButtons()
{
    TfrmOptionsPluginsBase::UpdatePluginButtons();
    const int row = SelectedRow();
    btnEnablePlugin->SetCaption(row == 0 || stgPlugins->Cell(0, row) == "-" ? rsOptPluginsEnable.Str()
                                                                            : rsOptPluginsDisable.Str());
}

void TfrmOptionsPluginsWLX::btnEnablePluginClick()
{
    const int row = SelectedRow();
    if (row == 0)
        return;
    filesources::TWlxModule& module = *m_list.GetWlxModule(row - 1);
    // The reference points into m_list, so the switch takes effect in the copy and the cell
    // follows it.
    module.Enabled = !module.Enabled;
    stgPlugins->SetCell(0, row, Sign(module.Enabled));
    UpdatePluginButtons();
}

void TfrmOptionsPluginsWLX::ActualAddPlugin(std::string fileName)
{
    if (!CheckLibrary(fileName))
        return;
    const std::string path = ApplyPluginPathStyle(fileName);
    const int32_t index = m_list.Add(PluginName(fileName), path, {});
    if (!m_list.LoadModuleByIndex(index))
    {
        // Read right after the failed load, because DeleteItem and the message calls may set
        // another error code.
        const DWORD error = ::GetLastError();
        m_list.DeleteItem(index);
        ShowInvalidPlugin(rsMsgInvalidPlugin.Str() + "\r\n\r\n" + rtl::SysErrorMessage(error));
        return;
    }
    filesources::TWlxModule& module = *m_list.GetWlxModule(index);
    // Only possible once the module is loaded; the string then shows up in the third column.
    module.SetDetectStr(module.CallListGetDetectString());
    FillPluginGrid();
    AfterAdd();
}

void TfrmOptionsPluginsWLX::ActualDeletePlugin(int32_t index)
{
    m_list.DeleteItem(index);
}

void TfrmOptionsPluginsWLX::ActualPluginsMove(int32_t fromIndex, int32_t toIndex)
{
    m_list.Move(fromIndex, toIndex);
}

void TfrmOptionsPluginsWLX::ConvertPaths(const std::function<std::string(const std::string&)>& convert)
{
    for (int32_t i = 0; i < m_list.Count(); ++i)
        m_list.GetWlxModule(i)->FileName = convert(m_list.GetWlxModule(i)->FileName);
    FillPluginGrid();
}

// ---------------------------------------------------------------------------------------------------
// The group page

const TOptionsEditorClass TfrmOptionsPluginsGroup::kClass{
    "TfrmOptionsPluginsGroup", &rsOptionsEditorPlugins, {}, 6, false, kHelp, &MakePage<TfrmOptionsPluginsGroup>};

TfrmOptionsPluginsGroup::TfrmOptionsPluginsGroup()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbConfiguration = &AddGroup(*this, "gbConfiguration", "Configuration:");
    ckbAutoTweak = &AddTop<CheckBox>(*gbConfiguration, "ckbAutoTweak",
                                     "When adding a new plugin, automatically go in tweak window");
    lblPluginFilenameStyle =
        &AddTop<Label>(*gbConfiguration, "lblPluginFilenameStyle", "Plugin filename style when adding a new plugin:");
    cbPluginFilenameStyle = &AddTop<ComboBox>(*gbConfiguration, "cbPluginFilenameStyle");
    cbPluginFilenameStyle->SetStyle(ComboStyle::DropDownList);
    lblPluginFilenameStyle->SetFocusControl(cbPluginFilenameStyle);
    lbPathToBeRelativeTo = &AddTop<Label>(*gbConfiguration, "lbPathToBeRelativeTo", "Path to be relative to:");
    Panel& relativeRow = AddRow(*gbConfiguration);
    btnPathToBeRelativeToHelper = &AddPathButton(relativeRow, "btnPathToBeRelativeToHelper");
    dePathToBeRelativeTo = &relativeRow.Add<controls::TDirectoryEdit>();
    dePathToBeRelativeTo->SetName("dePathToBeRelativeTo");
    dePathToBeRelativeTo->SetAlign(Align::Client);
    dePathToBeRelativeTo->SetAutoSize(false);
    dePathToBeRelativeTo->GetConstraints().minHeight = 23;
    lbPathToBeRelativeTo->SetFocusControl(dePathToBeRelativeTo);
    Panel& allRow = AddRow(*gbConfiguration);
    btnPathToBeRelativeToAll = &AddLeft<Button>(allRow, "btnPathToBeRelativeToAll",
                                                "Apply current settings to all current configured plugins");
    btnPathToBeRelativeToAll->SetAutoSize(true);
    lblLuaLibraryFilename = &AddTop<Label>(*gbConfiguration, "lblLuaLibraryFilename", "Lua library file to use:");
    Panel& luaRow = AddRow(*gbConfiguration);
    btnLuaLibraryFilename = &AddPathButton(luaRow, "btnLuaLibraryFilename");
    fneLuaLibraryFilename = &AddFileNameBox(luaRow, "fneLuaLibraryFilename");
    lblLuaLibraryFilename->SetFocusControl(fneLuaLibraryFilename);
    // One menu serves both path buttons; each click passes it together with its own edit.
    pmPathToBeRelativeToHelper = &Make<PopupMenu>();
    pmPathToBeRelativeToHelper->SetName("pmPathToBeRelativeToHelper");

    cbPluginFilenameStyle->onChange = [this](ComboBox&)
    {
        cbPluginFilenameStyleChange();
        StoreStyle();
    };
    // Each change is stored at once, so a plug-in added on another page while the window is open
    // already gets the new style.
    dePathToBeRelativeTo->Field().onChange = [this](Edit&) { StoreStyle(); };
    ckbAutoTweak->onChange = [this](CheckBox&) { StoreStyle(); };
    btnPathToBeRelativeToHelper->onClick = [this](Control&)
    { controls::ShowPathHelperMenu(*pmPathToBeRelativeToHelper, *dePathToBeRelativeTo, true, *this); };
    btnLuaLibraryFilename->onClick = [this](Control&)
    { controls::ShowPathHelperMenu(*pmPathToBeRelativeToHelper, *fneLuaLibraryFilename, false, *this); };
    btnPathToBeRelativeToAll->onClick = [this](Control&) { btnPathToBeRelativeToAllClick(); };
    // A chosen library path is rewritten in the same style as plug-in paths before it is accepted.
    fneLuaLibraryFilename->onAcceptFileName = [](controls::TFileNameEdit&, std::string& fileName)
    {
        fileName = ApplyPluginPathStyle(fileName);
        return true;
    };
}

void TfrmOptionsPluginsGroup::Init()
{
    fneLuaLibraryFilename->dialogTitle = rsMsgSelectLuaLibrary.Str();
    fneLuaLibraryFilename->filter = rsFilterLibraries.Str() + "|*.dll|" + rsFilterAnyFiles.Str() + "|*";
    // The variable is put in after translation, which keeps only placeholders of its own kind.
    cbPluginFilenameStyle->SetItems(SplitItems(Replaced(rsPluginFilenameStyleList.Str(), "%NAVIGATOR_PATH%")));
    // Cleared only here, so once a new library was set, each later Save of this page still reports
    // the restart.
    m_needsRestart = false;
}

void TfrmOptionsPluginsGroup::Load()
{
    // Filling the controls may fire their change handlers, and StoreStyle would then write values
    // not yet loaded over the settings. The flag holds it back until all controls are filled.
    m_loading = true;
    const config::TMainSettings& settings = OptionsSettings();
    ckbAutoTweak->SetChecked(settings.pluginsAutoTweak);
    // Keeps the index within the three items: -1 becomes 0 and 7 becomes 2.
    cbPluginFilenameStyle->SetItemIndex(std::clamp(settings.pluginsPluginFilenameStyle, 0, 2));
    dePathToBeRelativeTo->SetDirectory(settings.pluginsPluginPathToBeRelativeTo);
    fneLuaLibraryFilename->SetFileName(settings.luaPathToLibrary);
    // The path is expanded first, so that the file dialog starts in a real folder; without a
    // folder part its start stays as it was.
    const std::string folder = foundation::ExtractDirPart(ExpandPluginPath(settings.luaPathToLibrary));
    if (!folder.empty())
        fneLuaLibraryFilename->initialDir = folder;
    cbPluginFilenameStyleChange();
    m_loading = false;
}

void TfrmOptionsPluginsGroup::StoreStyle()
{
    if (m_loading)
        return;
    config::TMainSettings& settings = OptionsSettings();
    settings.pluginsAutoTweak = ckbAutoTweak->Checked();
    // With no item chosen the index is -1, which is stored as 0.
    settings.pluginsPluginFilenameStyle = std::max(cbPluginFilenameStyle->ItemIndex(), 0);
    settings.pluginsPluginPathToBeRelativeTo = dePathToBeRelativeTo->Directory();
}

TOptionsSaveFlags TfrmOptionsPluginsGroup::Save()
{
    StoreStyle();
    config::TMainSettings& settings = OptionsSettings();
    const std::string library = fneLuaLibraryFilename->FileName();
    // An unchanged path skips all this, so modules and library stay loaded.
    if (settings.luaPathToLibrary != library)
    {
        // Each Lua module's lock waits for a call that is inside it, and held it keeps a worker from
        // loading the module again before the library is gone.
        filesources::TWDXModuleList& modules = filesources::ConfiguredContentModules();
        std::vector<std::unique_lock<std::recursive_mutex>> calls;
        for (int32_t i = 0; i < modules.Count(); ++i)
            if (auto* module = dynamic_cast<lua::TLuaWdx*>(modules.GetWdxModule(i)))
            {
                // Moving the lock into the vector keeps it held after this pass of the loop, until
                // calls.clear() once the library is unloaded.
                calls.push_back(module->LockCalls());
                module->UnloadModule();
            }
        lua::UnloadLuaLib();
        calls.clear();
        // Stored even if loading fails below; the user then gets a message and the restart is
        // still asked for.
        settings.luaPathToLibrary = library;
        if (!lua::LoadLuaLib(ExpandPluginPath(library)))
            controls::MsgError(Replaced(rsMsgProblemLoadingLuaLibrary.Str(), library));
        m_needsRestart = true;
    }
    return m_needsRestart ? TOptionsSaveFlags{osfNeedsRestart} : TOptionsSaveFlags{0};
}

void TfrmOptionsPluginsGroup::cbPluginFilenameStyleChange()
{
    const bool relative = cbPluginFilenameStyle->ItemIndex() == pfsRelativeToFolder;
    lbPathToBeRelativeTo->SetVisible(relative);
    dePathToBeRelativeTo->Parent()->SetVisible(relative);
}

// Opens each list page in turn, so that FindEditor can find its editor, and has it convert its
// copy. The converted paths stay in the pages until they are saved.
void TfrmOptionsPluginsGroup::btnPathToBeRelativeToAllClick()
{
    SaveConfig();
    // Paths are expanded to their full form first; otherwise a path already in one relative style
    // could not be turned into another.
    const auto convert = [](const std::string& path) { return ApplyPluginPathStyle(ExpandPluginPath(path)); };
    const TOptionsEditorClass* pages[] = {&TfrmOptionsPluginsRSX::kClass, &TfrmOptionsPluginsWCX::kClass,
                                          &TfrmOptionsPluginsWDX::kClass, &TfrmOptionsPluginsWFX::kClass,
                                          &TfrmOptionsPluginsWLX::kClass};
    // Belongs to pages by position. The first page with at least this many plug-ins is shown at
    // the end; for content plug-ins one isn't enough.
    const int32_t wanted[] = {1, 1, 2, 1, 1};
    const TOptionsEditorClass* first = nullptr;
    for (size_t i = 0; i < std::size(pages); ++i)
    {
        IOptionsHost* host = ShowOptions(*pages[i]);
        // A missing host or an editor of another type gives a null pointer, and that page is
        // skipped.
        auto* page = host ? dynamic_cast<TfrmOptionsPluginsBase*>(host->FindEditor(*pages[i])) : nullptr;
        if (page == nullptr)
            continue;
        page->ConvertPaths(convert);
        if (first == nullptr && page->PluginCount() >= wanted[i])
            first = pages[i];
    }
    // The Lua path gets the same treatment but only in the edit; if it differs, Save notices that
    // and loads the library anew.
    fneLuaLibraryFilename->SetFileName(convert(fneLuaLibraryFilename->FileName()));
    ShowOptions(first ? *first : kClass);
}

} // namespace options
